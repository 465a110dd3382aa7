/*
 * Pins the message ids and the table that maps them to names. Ids up to the 0x7200 family are
 * checked one by one as literals, because they do not share one layout. Later ids are checked by a
 * rule on their slot within a family of sixteen. The last test walks the whole table and requires
 * lookups by id and by name to agree.
 */
#include "app/NetProtocol.h"

#include <gtest/gtest.h>

#include <set>

namespace net_protocol_test {

TEST(NetProtocol, FixedIdsAndDepartures) {
    struct Case {
        uint16_t id;
        uint16_t want;
    };
    // The families here differ in layout: 0x7000 is a request followed by its reply at 0x7001,
    // while character creation has the reply at 0x7131 and the request after it at 0x7132.
    const Case cases[] = {
        {NetProtocol::cReqAuthenticate, 0x7000},     {NetProtocol::cResAuthenticate, 0x7001},
        {NetProtocol::cNotifyCharacterLoad, 0x7003}, {NetProtocol::cNotifyMapChat, 0x7012},
        {NetProtocol::cReqPickUpAll, 0x7082},        {NetProtocol::cResPickUpAll, 0x7083},
        {NetProtocol::cResServerClose, 0x7084},      {NetProtocol::cResBaguseItem, 0x7091},
        {NetProtocol::cReqListCharacter, 0x7120},    {NetProtocol::cResCreateCharacter, 0x7131},
        {NetProtocol::cReqCreateCharacter, 0x7132},  {NetProtocol::cResEnterGame, 0x7141},
        {NetProtocol::cReqEnterGame, 0x7142},        {NetProtocol::cReqSaveShortcut, 0x71A0},
        {NetProtocol::cNotifyLoadShortcut, 0x71A2},  {NetProtocol::cNotifyGuildMemberChange, 0x71E2},
        {NetProtocol::cReqListGuildFriend, 0x7200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id, c.want) << NetProtocol::log(c.want);
}

// An id modulo 16 is its slot in the family: 0 for a request, 1 for a reply, 2 for a notification.
// So 0x7B22 lies in slot 2 of the family that starts at 0x7B20.
TEST(NetProtocol, AssignedFamiliesFollowTheRule) {
    // Families of one name group share a base above the fixed table.
    EXPECT_EQ(NetProtocol::cResNormalChat, NetProtocol::cReqNormalChat + 1);
    EXPECT_EQ(NetProtocol::cNotifyNoramlChat, NetProtocol::cReqNormalChat + 2);
    EXPECT_EQ(NetProtocol::cResPing, NetProtocol::cReqPing + 1);
    EXPECT_EQ(NetProtocol::cNotifyPushScriptTable, NetProtocol::cReqPushScriptTable + 2);
    EXPECT_EQ(NetProtocol::cNotifyItemTalk, NetProtocol::cReqItemTalk + 2);
    EXPECT_EQ(NetProtocol::cReqPing % 16, 0);
    EXPECT_EQ(NetProtocol::cNotifyAlert % 16, 2);
    EXPECT_EQ(NetProtocol::cResKuafuAuth % 16, 1);
    EXPECT_EQ(NetProtocol::cCountDownFinish % 16, 0);
    // The core's actor messages continue after the client's families.
    EXPECT_EQ(NetProtocol::cNotifyMapMeet, 0x7B22);
    EXPECT_EQ(NetProtocol::cNotifyBuffDesp, 0x7B52);

    std::set<uint16_t> bases;
    for (const auto& e : NetProtocol::all()) {
        // The fixed table is left out, since an id such as 0x7132, a request in slot 2, would
        // break the rule.
        if (e.id < 0x7210)
            continue;
        int slot = e.id % 16;
        if (e.name.starts_with("cRes"))
            EXPECT_EQ(slot, 1) << e.name;
        else if (e.name.starts_with("cNotify"))
            EXPECT_EQ(slot, 2) << e.name;
        else
            EXPECT_EQ(slot, 0) << e.name;
    }
}

TEST(NetProtocol, ReverseTableCoversEveryIdOnce) {
    std::set<uint16_t> ids;
    std::set<std::string_view> names;
    for (const auto& e : NetProtocol::all()) {
        // insert reports false in second for a value already present, so a repeated id or name
        // fails here with the name of its entry.
        EXPECT_TRUE(ids.insert(e.id).second) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(NetProtocol::log(e.id), e.name);
        EXPECT_EQ(NetProtocol::idOf(e.name), e.id);
    }
    EXPECT_EQ(ids.size(), 257u);             // 253 the client uses, 4 the native core's own actor messages
    EXPECT_EQ(NetProtocol::log(0x7130), ""); // empty slot of the creation family
    EXPECT_EQ(NetProtocol::log(0x0001), "");
    EXPECT_FALSE(NetProtocol::idOf("cReqNothing").has_value());
}

} // namespace net_protocol_test
