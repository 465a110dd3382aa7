/*
 * Exercises map entry and exit, minimap data, monster search, collecting, return stones and spawn
 * point requests. The fixture puts the player's own role at (20, 20) on a 60 by 60 map in the
 * native core and replaces real time with a virtual clock, so time-outs can be stepped through
 * exactly. Tests feed server messages or call the client directly, then compare its state, its
 * events, the sent count and calls to the functions they hook into net.links. Core, clock and time
 * hook are global, so the fixture restores them afterwards.
 */
#include "NetTestUtil.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/Clock.h"

namespace net_client_map_test {

using namespace nettest;

struct Map : NetFixture {
    Map() {
        host::Clock::useVirtual();
        // Routes the game's time through the virtual clock; without this, advancing the clock
        // would not move the client's time-outs.
        game::hooks.clockMs = [] { return host::Clock::millis(); };
        core::resetAll();
        auto& nc = core::NativeNetClient::getInstance();
        nc.enterMap("m1", 60, 60);
        nc.addGhost(1, core::GHOST_THIS, 20, 20, "me");
    }
    ~Map() override {
        core::resetAll();
        game::hooks.clockMs = nullptr;
        host::Clock::useReal();
    }
    // Defaults describe a map where wandering is on and the type is 0. Tests vary just the id, so
    // a different outcome between two entries comes from the map's name.
    core::ByteArray enter(const std::string& id, int type = 0, int wander = 1) {
        core::ByteArray b = msg(NetProtocol::cNotifyMapEnter);
        b.writeString(id).writeInt(20).writeInt(20).writeInt(0).writeInt(7).writeString("f").writeString("名字");
        b.writeInt(0).writeInt(0).writeInt(wander).writeInt(type);
        return b;
    }
    core::ByteArray npc(const std::string& map, const std::string& name, int x) {
        core::ByteArray b = msg(NetProtocol::cNotifyMapMiniNpc);
        b.writeString(map).writeString(name).writeString("s").writeInt(x).writeInt(1).writeInt(0).writeInt(1);
        b.writeInt(1);
        return b;
    }
    // The number of ids is written as a short, and each ghost follows as an int and three shorts.
    core::ByteArray found(const std::string& map, std::vector<int> ids) {
        core::ByteArray b = msg(NetProtocol::cResFindMapGhost);
        b.writeString(map).writeString("").writeShort(int16_t(ids.size()));
        for (int id : ids)
            b.writeInt(id).writeShort(1).writeShort(2).writeShort(3);
        return b;
    }
    void enterInGame(const std::string& id) {
        // The hook stays set after this call, so later entries in the same test also count as
        // being in the game scene.
        net.links.isInGame = [] { return true; };
        feed(enter(id));
    }
};

TEST_F(Map, EntryResetsThePerMapStateAndAnnouncesIt) {
    record({std::string(Notify::EVENT_CHANGE_MAP), std::string(Notify::EVENT_MOVE_END),
            std::string(Notify::EVENT_MAP_ENTER), std::string(Notify::EVENT_CLOSE_PANEL),
            std::string(Notify::EVENT_ADD_ALERT), std::string(Notify::EVENT_MAP_LEAVE)});
    int stops = 0, clears = 0;
    // Adding the flag counts just the calls made with true, and the hook below counts just those
    // with an empty id and an empty list, so a call with wrong arguments leaves the total short.
    net.links.stopAutoFight = [&](bool keep) { stops += keep; };
    net.links.setMapGhostList = [&](const std::string& id, const auto& list) { clears += id.empty() && list.empty(); };
    // Outside the game scene the entry only records the map.
    feed(enter("m1"));
    EXPECT_EQ(net.mNetMap.mMapID, "m1");
    EXPECT_EQ(net.mNetMap.mMiniMapID, 7);
    EXPECT_TRUE(game::wanderFight);
    EXPECT_TRUE(events.empty());

    // Pretends a monster search is still pending, to show that entering a map drops it.
    net.mMapGhostReq = "m1";
    enterInGame("zozozeBattle");
    EXPECT_FALSE(net.mMapGhostReq.has_value());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(clears, 1);
    std::vector<std::string> names;
    for (const auto& e : events)
        names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{std::string(Notify::EVENT_ADD_ALERT), std::string(Notify::EVENT_CHANGE_MAP),
                                        std::string(Notify::EVENT_MOVE_END), std::string(Notify::EVENT_MAP_ENTER),
                                        std::string(Notify::EVENT_CLOSE_PANEL)}));
    EXPECT_EQ(events[0].get<std::string>("type"), "map");
    // JSON keeps numbers and booleans apart: the value is the number 1 for this map and the
    // boolean false for m2 below, so swapping 0 for false would fail the comparison.
    EXPECT_EQ(events[3].fields["PkEnable"], 1);
    EXPECT_EQ(events[4].get<std::string>("str"), "panel_minimap");
    events.clear();
    enterInGame("m2");
    EXPECT_EQ(events[3].fields["PkEnable"], false);

    net.mCharacter.mX = 5;
    feed(msg(NetProtocol::cNotifyMapLeave));
    // Leaving moves the current id to mLastMapID and empties mMapID, which sets up the entry
    // without a map further down.
    EXPECT_EQ(net.mNetMap.mLastMapID, "m2");
    EXPECT_FALSE(net.mNetMap.mMapID.has_value());
    EXPECT_EQ(net.mCharacter.mX, 0);
    EXPECT_EQ(events.back().name, Notify::EVENT_MAP_LEAVE);

    // Entering with no map known goes back to login.
    int messages = 0;
    // Counts the one expected text, so any other message would leave the total at 0.
    net.links.showMsg = [&](const std::string& text, double) { messages += text == "登录失败,请重试"; };
    net.GameEnterMap();
    EXPECT_EQ(messages, 1);
}

TEST_F(Map, NpcMarksExitsAndLinksKeepTheirRules) {
    feed(enter("m1"));
    feed(npc("m1", "老板", 1));
    feed(npc("m1", "铁匠", 2));
    // Marks are matched by name: the second one of this name takes over the first one's place, so
    // index 0 now has x 3 and the length stays 2.
    feed(npc("m1", "老板", 3)); // replaces, the list keeps its length
    feed(npc("m9", "外人", 4)); // another map: dropped
    ASSERT_EQ(net.mMiniNpc.size(), 2u);
    EXPECT_EQ(net.mMiniNpc[0].mX, 3);

    core::ByteArray links = msg(NetProtocol::cNotifyMiniMapConn);
    // The count covers pairs of source and target. The same pair is sent twice and both copies are
    // kept.
    links.writeInt(2).writeString("m1").writeString("m2").writeString("m1").writeString("m2");
    feed(links);
    EXPECT_EQ(net.mMiniMapConn["m1"], (std::vector<std::string>{"m2", "m2"}));

    feed(enter("m2"));
    EXPECT_TRUE(net.mMiniNpc.empty());
    EXPECT_EQ(net.mMiniMapConn["m1"].size(), 2u); // the graph lasts the session
}

TEST_F(Map, MonsterSearchAnswers) {
    feed(enter("m1"));
    int handed = 0;
    net.links.setMapGhostList = [&](const std::string&, const auto& list) { handed += int(list.size()); };
    net.reqFindMapGhost("m1", 10);
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqFindMapGhost);
    EXPECT_EQ(sent.readString(), "m1");
    EXPECT_EQ(sent.readShort(), 10);
    EXPECT_EQ(sent.readString(), "");
    EXPECT_EQ(sent.readShort(), 0);
    EXPECT_EQ(net.mMapGhostReq, "m1");

    feed(found("m1", {5, 6}));
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(net.mMapGhostList.size(), 2u);
    // An answer ends the pending request and records its map in mMapGhostRes, whether it holds
    // ghosts or, as in the next step, none.
    EXPECT_FALSE(net.mMapGhostReq.has_value());
    EXPECT_EQ(net.mMapGhostRes, "m1");

    net.reqFindMapGhost("m1", 10);
    feed(found("m1", {})); // empties the list without calling the main role
    EXPECT_TRUE(net.mMapGhostList.empty());
    EXPECT_EQ(handed, 2);
    EXPECT_FALSE(net.mMapGhostReq.has_value());
    // This answer is for a map neither entered nor asked for: its ghost is not stored and the
    // list's map id is emptied, yet mMapGhostRes still notes that m7 answered.
    feed(found("m7", {8}));
    EXPECT_TRUE(net.mMapGhostList.empty());
    EXPECT_EQ(net.mMapGhostMapId, "");
    EXPECT_EQ(net.mMapGhostRes, "m7");
}

TEST_F(Map, CollectSendsOneRequestAndNeverStaysBlocked) {
    record({std::string(Notify::EVENT_START_PROGRESS), std::string(Notify::EVENT_STOP_PROGRESS)});
    // The mine stands one tile to the right of the role, in reach, so the client has just to turn
    // before it can collect.
    core::NativeNetClient::getInstance().addGhost(50, core::GHOST_NPC, 21, 20, "mine");
    int turns = 0;
    net.links.setMainRoleDir = [&](int dir) { turns += dir == 2; };
    feed(enter("m1"));
    uint64_t before = sentCount();
    net.StartCollect(50);
    // The second call finds the first request still unanswered and sends nothing.
    net.StartCollect(50);
    EXPECT_EQ(sentCount(), before + 2); // the turn towards the mine, then the one collect request
    EXPECT_EQ(turns, 1);                // the mine lies to the right
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqCollectStart);
    EXPECT_EQ(sent.readInt(), 50);

    core::ByteArray bar = msg(NetProtocol::cNotifyShowProgressBar);
    bar.writeInt(4).writeString("采集");
    feed(bar);
    EXPECT_TRUE(net.m_bCollecting);
    EXPECT_FALSE(net.m_bReqCollect);
    // The bar value 4 leads to an end time 6000 ms from now. The exact comparison works because
    // the clock is not advanced between the message and the check.
    EXPECT_EQ(net.m_collectTime, game::getTime() + 6000);
    feed(msg(NetProtocol::cNotifyCollectBreak));
    EXPECT_FALSE(net.m_bCollecting);

    // A progress bar without a request only announces itself.
    feed(bar);
    EXPECT_FALSE(net.m_bCollecting);
    // The three events are the first bar, the break and this second bar.
    EXPECT_EQ(events.size(), 3u);

    // An unanswered request clears after its time-out, on a break, and at a map entry.
    net.StartCollect(50);
    EXPECT_TRUE(net.m_bReqCollect);
    before = sentCount();
    // After 9.9 seconds the request still blocks a new one; 0.2 seconds later, at 10.1, it has
    // expired. Just one message goes out then, as the role already faces the mine.
    host::Clock::advance(9.9);
    net.StartCollect(50);
    EXPECT_EQ(sentCount(), before);
    host::Clock::advance(0.2);
    net.StartCollect(50);
    EXPECT_EQ(sentCount(), before + 1);
    feed(msg(NetProtocol::cNotifyCollectBreak));
    EXPECT_FALSE(net.m_bReqCollect);
    net.StartCollect(50);
    feed(enter("m1"));
    EXPECT_FALSE(net.m_bReqCollect);
}

TEST_F(Map, StonesAreRefusedNextToAPlayerInADangerousArea) {
    auto& nc = core::NativeNetClient::getInstance();
    record({std::string(Notify::EVENT_ADD_ALERT), std::string(Notify::EVENT_OPEN_PANEL)});
    // Distance is measured in a straight line from (20, 20) and must be below 8. The first player
    // is exactly 8 away; the second is 5 and 6 tiles off, and the root of 61 is about 7.8.
    nc.addGhost(7, core::GHOST_PLAYER, 28, 20, "p"); // exactly 8 tiles: no block
    EXPECT_FALSE(net.has_near_player());
    nc.addGhost(8, core::GHOST_PLAYER, 25, 26, "q"); // 7.8 tiles
    EXPECT_TRUE(net.has_near_player());

    // The near player is still there, so this shows that the area type alone lifts the refusal.
    game::mpaAreatype = 1; // safe area: allowed
    uint64_t before = sentCount();
    net.useBackStone();
    EXPECT_EQ(sentCount(), before + 1);
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqPushScriptTable);
    EXPECT_EQ(sent.readString(), "gui.PanelBag.handlePanelData");
    EXPECT_EQ(sent.readString(), R"({"actionid":"useRandomhuicheng"})");

    game::mpaAreatype = 0;
    before = sentCount();
    net.useBackStone();
    net.useRandomStone();
    net.useBackStoneMainland();
    // All three stones are refused before anything is sent, and each gives its own alert text, in
    // the order of the calls.
    EXPECT_EQ(sentCount(), before);
    std::vector<std::string> texts;
    for (const auto& e : events)
        texts.push_back(e.get<std::string>("msg"));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"身边有玩家.不能回城", "身边有玩家.不能随机", "身边有玩家.不能传送大陆"}));
}

TEST_F(Map, SpawnPointsAreAskedAtMostOnceASecond) {
    feed(enter("m1"));
    uint64_t before = sentCount();
    net.ReqMapMonGen();
    net.ReqMapMonGen();
    // The second call falls in the same instant as the first and is dropped. Exactly one second
    // later the next one passes, so the limit itself already counts as waited, and two requests
    // are sent in total.
    host::Clock::advance(1.0);
    net.ReqMapMonGen("123");
    EXPECT_EQ(sentCount(), before + 2);

    core::ByteArray gen = msg(NetProtocol::cNotifyMapMonGen);
    gen.writeString("m1").writeShort(1).writeInt(3).writeString("boss").writeShort(4).writeShort(5).writeInt(0);
    feed(gen);
    ASSERT_EQ(net.mMapMonGen.size(), 1u);
    EXPECT_EQ(net.mMapMonGenId, "m1");
    gen = msg(NetProtocol::cNotifyMapMonGen);
    // The answer names another map and has no entries; the spawn points held for m1 go and the
    // stored map id becomes empty.
    gen.writeString("m2").writeShort(0);
    feed(gen);
    EXPECT_TRUE(net.mMapMonGen.empty());
    EXPECT_EQ(net.mMapMonGenId, "");
}

} // namespace net_client_map_test
