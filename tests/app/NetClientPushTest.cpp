/*
 * Feeds script-table pushes into the client under test and checks the state, events and requests
 * that follow. A test calls push() with a type and a body, then reads net's fields, the events
 * collected by record(), or the request that lastScript() unpacks. Settings go through UserConfig,
 * which is static and shared by the tests, so the fixture clears it on both sides of each test and
 * backs it with a store in a temporary directory. Several tests also send bodies that do not
 * parse, to pin down what stays unchanged.
 */
#include "NetTestUtil.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/util/Encoding.h"
#include "host/KeyValueStore.h"
#include "support/TempDir.h"

namespace net_client_push_test {

using namespace nettest;
using nlohmann::json;

struct Push : NetFixture {
    Push() {
        // The store is opened before UserConfig gets a pointer to it, and reset() comes first so
        // that settings left by an earlier test cannot leak in.
        store.open(dir / "settings.db");
        UserConfig::reset();
        UserConfig::setStorage(&store);
    }
    ~Push() override {
        // The destructor body runs before the members are destroyed, so UserConfig lets go of the
        // store while it still exists.
        UserConfig::setStorage(nullptr);
        UserConfig::reset();
    }
    void push(const std::string& type, const std::string& body) {
        core::ByteArray b = msg(NetProtocol::cNotifyPushScriptTable);
        // The integer between type and body is the compression flag; 0 means the body is plain
        // text.
        b.writeString(type).writeInt(0).writeString(body);
        feed(b);
    }
    // The last server-script request: (path, JSON payload).
    std::pair<std::string, json> lastScript() {
        // Fetch the message before looking at lastId, and read its strings in the order they were
        // written: path first, then payload.
        core::ByteArray sent = lastSent();
        EXPECT_EQ(lastId, NetProtocol::cReqPushScriptTable);
        std::string path = sent.readString();
        // With exceptions switched off, a payload that is no JSON gives a discarded value, so the
        // caller's comparison fails instead of the parse throwing.
        return {path, json::parse(sent.readString(), nullptr, false)};
    }
    // Declared before the store so that it is destroyed after it: the directory has to outlive the
    // open database file.
    testsupport::TempDir dir;
    host::KeyValueStore store;
};

TEST_F(Push, AlertButtonsAnswerWithWhatThePushCarried) {
    record({std::string(Notify::EVENT_PANEL_ON_ALERT)});
    push("alert", R"({"path":"s.p","actionid":"ok","cancelid":"no","param":{"k":1},"title":"t"})");
    ASSERT_EQ(events.size(), 1u);
    const NotifyEvent& e = events[0];
    EXPECT_EQ(e.get<std::string>("title"), "t");
    const auto* confirm = e.ref<std::function<void(int)>>("confirmCallBack");
    const auto* cancel = e.ref<std::function<void()>>("cancelCallBack");
    // Both pointers are checked before the calls below dereference them.
    ASSERT_TRUE(confirm && cancel);
    (*confirm)(3);
    auto [path, body] = lastScript();
    EXPECT_EQ(path, "s.p");
    // The confirm answer takes actionid from the push and adds the number given to the callback,
    // here 3, as args.
    EXPECT_EQ(body, json({{"actionid", "ok"}, {"param", {{"k", 1}}}, {"args", 3}}));
    (*cancel)();
    std::tie(path, body) = lastScript();
    // The cancel answer sends the pushed cancelid "no" under the key actionid, and it has no args.
    EXPECT_EQ(body, json({{"actionid", "no"}, {"param", {{"k", 1}}}}));
}

TEST_F(Push, HandledTypesAreNotForwardedAndMalformedBodiesDoNothing) {
    record({std::string(Notify::EVENT_PUSH_PANEL_DATA), std::string(Notify::EVENT_OPEN_PANEL),
            std::string(Notify::EVENT_SHOW_TIPS)});
    push("playcz", "{}");
    push("open", "not json");
    push("openTips", "[1");
    // All three pushes stay silent: playcz raises none of the recorded events, and the other two
    // bodies do not parse.
    EXPECT_TRUE(events.empty());
    push("open", R"({"name":"panel_bag","tab":2,"extend":{"a":1},"from":"x"})");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<std::string>("str"), "panel_bag");
    EXPECT_EQ(events[0].get<int>("tab"), 2);
    EXPECT_EQ(events[0].get<std::string>("from"), "x");
    push("somePanel", R"({"x":1})");
    // A type without a handler is forwarded. The count of 1 also proves that the four earlier
    // pushes, the broken ones included, were not.
    EXPECT_EQ(countOf(Notify::EVENT_PUSH_PANEL_DATA), 1u);
}

TEST_F(Push, ATalkPushThatDoesNotDecodeStillOpensTheDialogWithoutARecord) {
    record({std::string(Notify::EVENT_OPEN_PANEL), std::string(Notify::EVENT_FRESH_NPC),
            std::string(Notify::EVENT_PUSH_PANEL_DATA)});
    push("talk_npc", R"({"con_tab":[)");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, Notify::EVENT_OPEN_PANEL);
    EXPECT_EQ(events[0].get<std::string>("str"), "panel_npctalk");
    EXPECT_FALSE(events[0].fields.contains("talk_tab"));
    // A refresh that does not decode has nothing to redraw from.
    push("fresh_npc", "not json");
    // The count covers forwarding too, so a refresh that fails to decode is still treated as
    // handled.
    EXPECT_EQ(events.size(), 1u);
    push("talk_npc", R"({"func":"npc.a"})");
    ASSERT_EQ(events.size(), 2u);
    // When the body decodes, the whole object travels under talk_tab.
    EXPECT_EQ(events[1].fields.at("talk_tab"), json({{"func", "npc.a"}}));
}

TEST_F(Push, AutoCastListsChangeOnlyWhenTheyMust) {
    record({std::string(Notify::EVENT_SWITCH_AUTO_SKILL)});
    push("autoCast", "[3,4]");
    EXPECT_EQ(net.NetAutoSkills, json({3, 4}));
    push("autoCast", "oops"); // no JSON list: an empty one
    EXPECT_EQ(net.NetAutoSkills, json::array());
    push("switchAutoCast", R"({"skillType":5,"state":true})");
    push("switchAutoCast", R"({"skillType":5,"state":true})");  // already on
    push("switchAutoCast", R"({"skillType":6,"state":false})"); // not listed
    EXPECT_EQ(net.NetAutoSkills, json({5}));
    // One event for five pushes: only switching on 5 changed the list through a switch. The
    // repeat, the removal of the unlisted 6 and the two autoCast lists raise none.
    ASSERT_EQ(events.size(), 1u);
    push("switchAutoCast", R"({"skillType":5,"state":false})");
    EXPECT_EQ(net.NetAutoSkills, json::array());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Push, DieRecordsKeepTheLastTwentyPerCharacter) {
    // With 21 records and room for 20, the oldest goes: n runs from 2 at the front to 21 at the
    // back.
    for (int k = 1; k <= 21; ++k)
        push("dieRecord", json({{"data", {{"name", "甲"}, {"n", k}}}}).dump());
    // In the raw string, \n is a JSON escape that decodes to a real newline inside the name. It is
    // stripped before the name becomes a key, giving "乙forged".
    push("dieRecord", R"({"data":{"name":"乙\nforged","n":1}})");
    json a = UserConfig::getInfos("甲", "DieRecords");
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a.front()["n"], 2);
    EXPECT_EQ(a.back()["n"], 21);
    EXPECT_EQ(UserConfig::getInfos("乙forged", "DieRecords").size(), 1u); // control characters dropped
    // Saved: a fresh load of the store sees them.
    UserConfig::reset();
    // After reset() the store has to be attached again before loadConfig() can read from it.
    UserConfig::setStorage(&store);
    UserConfig::loadConfig();
    EXPECT_EQ(UserConfig::getInfos("甲", "DieRecords").size(), 20u);
}

TEST_F(Push, GroupAndTradeRecordPushes) {
    net.setKeyValueStore(&store);
    push("dissolveGroup", "");
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqLeaveGroup);
    net.mTradeLocalRecord = {"old"};
    // The body is not JSON here but the suffix of the storage key: "seed7" gives
    // "tradeRecordseed7", which then holds an empty list in Base64.
    push("clearTradeRecord", "seed7");
    EXPECT_TRUE(net.mTradeLocalRecord.empty());
    ASSERT_TRUE(store.get("tradeRecordseed7").has_value());
    EXPECT_EQ(util::FromBase64(*store.get("tradeRecordseed7")), "[]");
}

TEST_F(Push, TasksWarStateAndDailyLimits) {
    record({std::string(Notify::EVENT_TASK_CHANGE), std::string(Notify::EVENT_ITEM_USELIMIT_CHANGE)});
    push("taskChange",
         R"({"mTaskID":1000,"mState":21,"mName":"n","mShortDesp":{"target_type":"mon","target_name":"狼"}})");
    EXPECT_EQ(net.mTaskTargetMon, "狼");
    // State 21 is answered as the pair (2, 1), its tens digit and its units digit.
    EXPECT_EQ(net.checkTaskState(1000), std::make_pair(2, 1));

    push("KHcandidate", R"({"vorkasState":1,"KHcandidate":"g"})");
    // The war state is a set of bits, so the test masks out the one it means instead of comparing
    // the whole value.
    EXPECT_EQ(net.mWarState & Const::WAR_STATE::VORKAS, Const::WAR_STATE::VORKAS);
    EXPECT_EQ(net.KHcandidate, ""); // no main role: the candidate stays
    push("KHcandidate", R"({"vorkasState":0})");
    EXPECT_EQ(net.mWarState & Const::WAR_STATE::VORKAS, 0);

    push("ItemDailyLimit", R"({"data":[{"id":7,"leftTimes":0},{"id":"x"},{"id":8,"leftTimes":2}]})");
    // The entry with the text id "x" is skipped, while 7 counts although it has 0 uses left, which
    // makes two.
    EXPECT_EQ(net.itemDailyUseLimit.size(), 2u);
    push("ItemDailyLimitSingle", R"({"data":[{"id":9,"leftTimes":1}]})");
    // The single form merges into the table, so 9 joins 7 and 8. The full form below replaces the
    // table, and an empty list clears it.
    EXPECT_EQ(net.itemDailyUseLimit.size(), 3u);
    // Two limit pushes have arrived by now, but only one of them announced a change.
    EXPECT_EQ(countOf(Notify::EVENT_ITEM_USELIMIT_CHANGE), 1u);
    push("ItemDailyLimit", R"({"data":[]})");
    EXPECT_TRUE(net.itemDailyUseLimit.empty());
}

TEST_F(Push, RecycleGroupsStopAtTheirCapKeepingTheirPlaces) {
    push("Recitemnet_to", R"({"data":[{"levellist":[1,5]}]})");
    // This sends 50 groups more than fit. The surplus is refused and nothing is shifted out,
    // because a group's index says which sale type it belongs to.
    for (size_t k = 0; k < Const::CAP::recycleGroups + 50; ++k)
        push("Recitemnet_to", R"({"data":[{"levellist":[2,6]}]})");
    ASSERT_EQ(net.Recitemnet_to.size(), Const::CAP::recycleGroups);
    EXPECT_EQ(net.Recitemnet_to[0], json::parse(R"([{"levellist":[1,5]}])")) << "the first sale type keeps its group";

    net.Recitemnet_to = json::array();
    // The byte limit is separate from the count limit: ten bodies of 102400 characters are few
    // groups but about a million bytes. Some must be kept, but not beyond recycleBytes.
    const std::string big = R"({"data":[")" + std::string(100u << 10, 'x') + R"("]})";
    for (int k = 0; k < 10; ++k)
        push("Recitemnet_to", big);
    EXPECT_LE(util::jsonBytes(net.Recitemnet_to), Const::CAP::recycleBytes);
    EXPECT_FALSE(net.Recitemnet_to.empty());
}

} // namespace net_client_push_test
