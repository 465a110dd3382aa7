/*
 * Feeds hand-built server messages to the network client and checks the guild state it keeps, the
 * events it announces and the requests it sends. The builder functions write fields in the order
 * the wire expects, and the tests pass their results to feed() and then read the client's fields
 * or the recorded events. All cases share one fixture, which records the guild events and captures
 * alerts as text. Order matters within a test, because each message acts on the state left by the
 * ones before it.
 */
#include "SocialFixture.h"

#include "app/Const.h"
#include "app/util/AnnounceText.h"

namespace net_client_guild_test {

using namespace nettest;
using nlohmann::json;

// The count goes ahead of the names, so an empty vector still makes a valid message: a zero count
// with nothing after it, meaning no wars.
core::ByteArray guildWar(const std::vector<std::string>& names) {
    core::ByteArray m = msg(NetProtocol::cNotifyGuildWar);
    m.writeInt(int32_t(names.size()));
    for (const auto& n : names)
        m.writeString(n);
    return m;
}

// Only name and member count vary. The key is derived from the name, so a record filled from the
// wrong item shows up as a mismatched key; the other fields are constants that the listing test
// compares one by one.
core::ByteArray listItem(const std::string& name, int members) {
    core::ByteArray m = msg(NetProtocol::cNotifyListGuildItem);
    m.writeString(name).writeString("key-" + name).writeInt(members).writeString("about <b>");
    m.writeInt(80).writeInt(1).writeString("boss").writeInt(3).writeInt(900).writeInt(2).writeInt(1700000000);
    return m;
}

// Numeric fields grow with the 1-based position k, so a repeated name can be told apart by its
// values: the third record has level 30, fight 15000, guildpt 21 and entertime 1700000003. The
// level is written as a 16-bit value, so lists must stay short enough for 10 * k to fit.
core::ByteArray memberList(const std::string& guild, int listType, const std::vector<std::string>& names) {
    core::ByteArray m = msg(NetProtocol::cResListGuildMember);
    m.writeString(guild).writeInt(listType).writeInt(int32_t(names.size()));
    int16_t k = 0;
    for (const auto& n : names) {
        ++k;
        m.writeString(n).writeShort(102).writeShort(1).writeShort(200).writeShort(100).writeShort(int16_t(10 * k));
        m.writeInt(5000 * k).writeInt(7 * k).writeInt(1700000000 + k);
    }
    return m;
}

core::ByteArray guildInfo(const std::string& name, const std::string& notice) {
    core::ByteArray m = msg(NetProtocol::cResGetGuildInfo);
    m.writeString(name).writeInt(30).writeString("desp").writeString(notice).writeString("boss");
    m.writeInt(4).writeInt(1234).writeString("key-" + name);
    return m;
}

// Recording starts in the constructor, before any test feeds a message, so event counts cover the
// whole test. The alert hook captures this, which ties it to the fixture's lifetime.
struct Guild : SocialFixture {
    Guild() {
        record({std::string(Notify::EVENT_GUILD_WAR_CHANGE), std::string(Notify::EVENT_GUILD_LIST),
                std::string(Notify::EVENT_GUILD_MEMBER), std::string(Notify::EVENT_GUILD_INFO),
                std::string(Notify::EVENT_GUILD_MSG)});
        net.links.showAlert = [this](const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons, std::function<void(int)>) {
            // Flattens an alert to title|text|first button so that one string comparison covers
            // all three. An empty title leaves a leading bar, and the callback is never run, so no
            // button is ever pressed.
            alerts.push_back(title + "|" + text + "|" + (buttons.empty() ? "" : buttons[0]));
        };
    }
    std::vector<std::string> alerts;
};

TEST_F(Guild, WarCountSetsOrClearsOnlyTheGuildWarBit) {
    struct Case {
        int64_t before;
        std::vector<std::string> wars;
        int64_t after;
    };
    // The war flag is the bit of value 2 and the other bits must survive: 1 with a war becomes 3,
    // 3 without wars becomes 1. The last row checks that clearing an unset bit leaves 0.
    const Case cases[] = {
        {0, {"a", "b"}, 2}, {3, {}, 1}, {1, {"a"}, 3}, {2, {}, 0}, {0, {}, 0},
    };
    for (const Case& c : cases) {
        net.mWarState = c.before;
        feed(guildWar(c.wars));
        EXPECT_EQ(net.mWarState, c.after) << c.before << " with " << c.wars.size();
        EXPECT_EQ(net.GuildWar, c.wars);
    }
    // One event per message, even for the 0 to 0 case where the state did not change.
    EXPECT_EQ(countOf(Notify::EVENT_GUILD_WAR_CHANGE), std::size(cases));
}

TEST_F(Guild, ListingKeepsOneRecordPerNameFilledByTheLaterItem) {
    // Gives the begin message something to clear; without this record the emptiness check below
    // would prove nothing.
    feed(listItem("old", 1));
    feed(msg(NetProtocol::cNotifyListGuildBegin));
    EXPECT_TRUE(net.mGuildList.empty());
    feed(listItem("A", 10));
    feed(listItem("B", 20));
    feed(listItem("A", 11));
    // Items fill the list silently; the screens hear of it once, when the end message arrives.
    EXPECT_EQ(countOf(Notify::EVENT_GUILD_LIST), 0u);
    feed(msg(NetProtocol::cNotifyListGuildEnd));
    EXPECT_EQ(countOf(Notify::EVENT_GUILD_LIST), 1u);
    ASSERT_EQ(net.mGuildList.size(), 2u);
    EXPECT_EQ(net.mGuildList[0].mName, "A");
    EXPECT_EQ(net.mGuildList[0].mMemberNumber, 11);
    const GuildRecord* b = net.getGuildByName("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mGuildSeedId, "key-B");
    EXPECT_EQ(b->mMasterLevel, 80);
    EXPECT_EQ(b->entering, 1);
    EXPECT_EQ(b->mLeader, "boss");
    EXPECT_EQ(b->mLevelGuild, 3);
    EXPECT_EQ(b->mGuildExp, 900);
    EXPECT_EQ(b->mWarStatus, 2);
    EXPECT_EQ(b->mWarStartTime, 1700000000);
    EXPECT_EQ(b->mDesp, util::escapeRichText("about <b>"));
    EXPECT_EQ(net.getGuildByName("C"), nullptr);

    // The short form replaces the list and tells nobody.
    core::ByteArray shortForm = msg(NetProtocol::cResListGuild);
    shortForm.writeInt(1).writeString("S").writeInt(5).writeString("d").writeInt(60).writeString("lord");
    feed(shortForm);
    ASSERT_EQ(net.mGuildList.size(), 1u);
    EXPECT_EQ(net.mGuildList[0].mLeader, "lord");
    EXPECT_EQ(countOf(Notify::EVENT_GUILD_LIST), 1u);
}

TEST_F(Guild, TheGuildListKeepsItsCapAndRefusesBrokenNames) {
    feed(listItem("", 1));
    // The hex escape stops at the n, which is no hex digit, so the name holds a single control
    // byte 0x01.
    feed(listItem("bad\x01name", 1));
    EXPECT_TRUE(net.mGuildList.empty());
    // Sends three guilds more than the cap. The late ones are refused rather than pushing out the
    // first, which is why G0 can still be looked up below.
    for (size_t i = 0; i < socialcap::kMaxGuilds + 3; ++i)
        feed(listItem("G" + std::to_string(i), 1));
    EXPECT_EQ(net.mGuildList.size(), socialcap::kMaxGuilds);
    feed(listItem("G0", 99)); // a listed guild is still updated
    EXPECT_EQ(net.getGuildByName("G0")->mMemberNumber, 99);
}

TEST_F(Guild, MemberListsAttachToTheirGuildByType) {
    feed(listItem("A", 10));
    feed(memberList("A", 101, {"x", "y", "x"}));
    // This pointer is read again after the next member list, so that message has to update the
    // record in place.
    const GuildRecord* a = net.getGuildByName("A");
    ASSERT_EQ(a->mRealMembers.size(), 2u);
    EXPECT_EQ(a->mRealMembers.at("x").level, 30); // the later record of a name wins
    EXPECT_EQ(a->mRealMembers.at("y").fight, 10000);
    EXPECT_TRUE(a->mEnteringMembers.empty());
    auto ev = eventsNamed(Notify::EVENT_GUILD_MEMBER);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].get<int>("memberType"), 101);
    // y is the second record, so k is 2: guildpt is 7 * 2 and entertime is 1700000000 + 2.
    EXPECT_EQ(ev[0].fields["data"]["y"]["guildpt"], 14);
    EXPECT_EQ(ev[0].fields["data"]["y"]["entertime"], 1700000002);

    // Type 100 fills the entering members and must leave the two real members from type 101 alone.
    feed(memberList("A", 100, {"z"}));
    EXPECT_EQ(a->mEnteringMembers.size(), 1u);
    EXPECT_EQ(a->mRealMembers.size(), 2u);

    // A guild that is not listed: told to the screens, kept nowhere.
    feed(memberList("unlisted", 101, {"q"}));
    // One event for each of the three member lists, the unlisted guild's included.
    EXPECT_EQ(countOf(Notify::EVENT_GUILD_MEMBER), 3u);
    EXPECT_EQ(net.mGuildList.size(), 1u);
}

TEST_F(Guild, DetailsAppendAnUnknownGuildWithItsNoticeEscaped) {
    feed(guildInfo("new", "join <font color=#FF0000>us</font>"));
    const GuildRecord* g = net.getGuildByName("new");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mNotice.find('<'), std::string::npos);
    EXPECT_EQ(g->mNotice, util::escapeRichText("join <font color=#FF0000>us</font>"));
    EXPECT_EQ(g->mMemberNumber, 30);
    EXPECT_EQ(g->mGuildExp, 1234);
    EXPECT_EQ(g->mGuildSeedId, "key-new");
    EXPECT_EQ(countOf(Notify::EVENT_GUILD_INFO), 1u);

    // A notice longer than a screen shows is cut before a character.
    std::string wide = "a";
    // One single-byte letter followed by three-byte characters puts character boundaries at 1, 4,
    // 7 and so on, so a cut at an arbitrary byte may fall inside a character.
    while (wide.size() < (1u << 20))
        wide += "中";
    feed(guildInfo("new", wide));
    // The largest boundary within the limit: the leading byte plus as many whole three-byte
    // characters as fit. A limit of 12 would give 1 + 11 / 3 * 3 = 10 bytes.
    EXPECT_EQ(g->mNotice, wide.substr(0, 1 + (Const::CAP::screenTextBytes - 1) / 3 * 3));
}

TEST_F(Guild, OwnGuildChangesAreTold) {
    core::ByteArray m = msg(NetProtocol::cNotifyGuildInfo);
    m.writeString("A").writeInt(102).writeString("key");
    feed(m);
    // Same guild and key with the title going from 102 to 200, so only the title may be reported
    // as changed.
    core::ByteArray promoted = msg(NetProtocol::cNotifyGuildInfo);
    promoted.writeString("A").writeInt(200).writeString("key");
    feed(promoted);
    auto ev = eventsNamed(Notify::EVENT_GUILD_MSG);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_TRUE(ev[0].get<bool>("guildChanged"));
    EXPECT_TRUE(ev[0].get<bool>("titleChanged"));
    EXPECT_FALSE(ev[1].get<bool>("guildChanged"));
    EXPECT_TRUE(ev[1].get<bool>("titleChanged"));
    EXPECT_EQ(net.mCharacter.mGuildTitle, 200);
    EXPECT_EQ(net.mCharacter.mGuildSeedId, "key");

    core::ByteArray war = msg(NetProtocol::cNotifyWarInfo);
    war.writeInt(1).writeString("castle").writeString("lord");
    feed(war);
    EXPECT_EQ(net.mKingGuild, "castle");
    EXPECT_EQ(net.mKingOfKings, "lord");
}

TEST_F(Guild, NamesAndTextsAreCheckedBeforeSending) {
    const struct {
        const char* name;
        bool sent;
    } names[] = {{"Guild 1", false}, {"a!", false}, {"龙门", true}, {"Dragon9", true}};
    for (const auto& c : names) {
        // Cleared each round so the exact comparison below also proves that a refusal raises just
        // one alert.
        alerts.clear();
        uint64_t before = sentCount();
        net.CreateGuild(c.name, 0);
        EXPECT_EQ(sentCount(), before + (c.sent ? 1 : 0)) << c.name;
        if (c.sent) {
            core::ByteArray s = lastSent();
            EXPECT_EQ(lastId, NetProtocol::cReqCreateGuild);
            EXPECT_EQ(s.readString(), c.name);
            EXPECT_EQ(s.readInt(), 0);
        } else {
            EXPECT_EQ(alerts, std::vector<std::string>{"|名称中包含非法字符|确定"}) << c.name;
        }
    }
    alerts.clear();
    net.SetGuildInfo("龙门", "desp", "bad <notice>");
    EXPECT_EQ(alerts, std::vector<std::string>{"|文字中包含非法字符|确定"});
    alerts.clear();
    // Counted after the refused call, so the difference below belongs to the accepted one alone.
    uint64_t before = sentCount();
    net.SetGuildInfo("龙门", "desp", "欢迎");
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(sentCount(), before + 1);
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqSetGuildInfo);
    EXPECT_EQ(s.readString(), "龙门");
    EXPECT_EQ(s.readString(), "desp");
    EXPECT_EQ(s.readString(), "欢迎");
}

TEST_F(Guild, DepotAndLogsGoToTheScreensInWireOrder) {
    // The constructor does not record these events, so they must be registered before the first
    // feed.
    record({std::string(Notify::EVENT_GUILD_REPERTORY), std::string(Notify::EVENT_GUILD_HONGBAO_LOGS),
            std::string(Notify::EVENT_GUILD_HONGBAO_LOG), std::string(Notify::EVENT_GUILD_ITEM_LOGS)});
    core::ByteArray depot = msg(NetProtocol::cResListGuildDepot);
    depot.writeInt(2);
    // The price is above the 32-bit range, so a reader that narrowed it would fail the check.
    // Position 5 comes before position 2 to show that entries keep their wire order and are not
    // sorted by position.
    depot.writeInt(5).writeInt(1001).writeInt(3).writeInt(1).writeInt64(9000000000LL).writeInt(100);
    depot.writeInt(2).writeInt(1002).writeInt(4).writeInt(0).writeInt64(10).writeInt(0);
    feed(depot);
    auto d = eventsNamed(Notify::EVENT_GUILD_REPERTORY);
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].fields["data"].size(), 2u);
    EXPECT_EQ(d[0].fields["data"][0]["pos"], 5);
    EXPECT_EQ(d[0].fields["data"][0]["price"], 9000000000LL);
    EXPECT_EQ(d[0].fields["data"][1]["typeID"], 1002);

    core::ByteArray one = msg(NetProtocol::cNotifyGuildRedPacketLog);
    one.writeString("ann").writeInt(0).writeInt64(500).writeInt(3);
    feed(one);
    auto l = eventsNamed(Notify::EVENT_GUILD_HONGBAO_LOG);
    ASSERT_EQ(l.size(), 1u);
    // Compares the whole object, so a missing, renamed or additional key fails too.
    EXPECT_EQ(l[0].fields["log"], (json{{"sender", "ann"}, {"opCode", 0}, {"vcoin", 500}, {"num", 3}}));

    core::ByteArray items = msg(NetProtocol::cResGuildItemLog);
    items.writeInt(1).writeString("bob").writeString("剑").writeInt(2).writeInt(1700000000);
    feed(items);
    auto il = eventsNamed(Notify::EVENT_GUILD_ITEM_LOGS);
    ASSERT_EQ(il.size(), 1u);
    EXPECT_EQ(il[0].fields["logs"][0]["itemName"], "剑");
    EXPECT_EQ(il[0].fields["logs"][0]["opCode"], 2);
}

} // namespace net_client_guild_test
