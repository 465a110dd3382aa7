// Own items: the full list, item changes with their notices, sounds and events, depot slots, the
// inspected player's items, the item requests and the bag queries.
#include "NetOwnFixture.h"

#include "app/UserConfig.h"
#include "app/zuvek/GameRules.h"
#include "host/Director.h"
#include "host/Log.h"
#include "host/Scene.h"

namespace net_client_own_items_test {

using namespace nettest;
using nlohmann::json;

// The recycling tests spell this number out in the "1001rec" setting key, so a new value here must
// be changed there too.
constexpr int kDrug = 1001;
constexpr int kEquipTypeCode = Const::ITEM_TYPE_EQUIP;

struct OwnItems : OwnFixture {
    OwnItems() {
        record({std::string(Notify::EVENT_BETTER_ITEM), std::string(Notify::EVENT_ITEM_GOT_ANIMATION),
                std::string(Notify::EVENT_CHECK_BETTER_EQUIP), std::string(Notify::EVENT_MOUNT_CHANGE),
                std::string(Notify::EVENT_SOLT_CHANGE), std::string(Notify::EVENT_BAG_UNFULL),
                std::string(Notify::EVENT_PLAYEREQUIP_INFO), std::string(Notify::EVENT_FRESH_ITEM_PANEL),
                std::string(Notify::EVENT_OPEN_PANEL), std::string(Notify::EVENT_ALL_ITEM_LOADED)});
    }
    // The positions of the EVENT_ITEM_CHANGE events so far.
    std::vector<int> changedPositions() const {
        std::vector<int> out;
        for (const auto* e : eventsNamed(Notify::EVENT_ITEM_CHANGE))
            out.push_back(e->get<int>("pos"));
        return out;
    }
    // Takes positions 0 to count - 1, replacing what is there. The changes are silent but still
    // send requests to the server, so read sentCount() after the call and not before it.
    void fillBag(int count, int typeId = kDrug) {
        for (int pos = 0; pos < count; ++pos)
            itemChange(pos, typeId, 1, NetItem::kSilent);
    }
};

TEST_F(OwnItems, StackGainAndLossPostTheirColourJson) {
    addCfg(kDrug, 2, 0, "金疮药", 1);
    itemChange(4, kDrug, 3);
    events.clear();
    // The notice shows the difference and not the new total: 5 - 3 gives "× 2". The events are
    // cleared first so that the gain of the initial three pieces is not counted.
    itemChange(4, kDrug, 5);
    ASSERT_EQ(notices("right").size(), 1u);
    EXPECT_EQ(json::parse(notices("right")[0]), json::parse(R"([["获得:","30FF00"],["金疮药 × 2","30FF00"]])"));
    ASSERT_EQ(eventsNamed(Notify::EVENT_BETTER_ITEM).size(), 1u) << "a pushable non-equipment item is pushed again";
    EXPECT_EQ(eventsNamed(Notify::EVENT_BETTER_ITEM)[0]->get<int>("itemPos"), 4);
    EXPECT_EQ(eventsNamed(Notify::EVENT_ITEM_GOT_ANIMATION).size(), 1u);
    EXPECT_EQ(eventsNamed(Notify::EVENT_ITEM_CHANGE)[0]->get<int>("oldType"), kDrug);

    // Emptied: the old record names the item; a coloured item names itself in its own colour.
    addCfg(2002, 2, 0, "宝石", 0, 0xFF8800);
    itemChange(7, 2002, 5);
    events.clear();
    // Type 0 with count 0 is how a removal arrives. The packet no longer says what was there, so
    // the name and the lost 5 must be taken from the stored record before it is erased.
    itemChange(7, 0, 0);
    ASSERT_EQ(notices("right").size(), 1u);
    EXPECT_EQ(json::parse(notices("right")[0]), json::parse(R"([["消耗 ","FF3030"],["宝石 × 5","FF8800"]])"));
    EXPECT_EQ(net.getNetItem(7), nullptr);

    // A removal at an empty position shows nothing, but still announces the position.
    events.clear();
    itemChange(8, 0, 0);
    EXPECT_TRUE(notices("right").empty());
    EXPECT_EQ(changedPositions(), std::vector<int>{8});
    EXPECT_FALSE(eventsNamed(Notify::EVENT_ITEM_CHANGE)[0]->has("oldType"));
}

TEST_F(OwnItems, AGainStartsOnePromoteCountdownOnTheVirtualClock) {
    auto& director = host::Director::getInstance();
    // The countdown runs on the director's clock, which moves only when step() is called. It needs
    // a running scene with the panel node in it, and a reset keeps out timers left by other tests.
    director.reset();
    auto scene = host::Scene::create();
    director.runWithScene(scene);
    auto panel = host::Node::create();
    scene->addChild(panel);
    // These two globals tie the countdown to a node and tell whether it runs: 0 is idle, 1 is
    // running.
    game::tishengdsqpanel = panel;
    game::tishengdsq = 0;
    addCfg(kDrug, 25, 0, "图鉴药"); // a type above 20: the illustrated book is told
    itemChange(4, kDrug, 1);
    EXPECT_EQ(game::tishengdsq, 1);
    itemChange(4, kDrug, 3); // a gain while it runs starts no second one
    // Whole frames of 1/60 second are stepped, with the 0.5 rounding the product to the nearest
    // frame: 10.5 seconds are 630 frames.
    auto stepSeconds = [&](double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i)
            director.step(1.0 / 60);
    };
    auto lastPath = [&] {
        core::ByteArray sent = lastSent();
        if (lastId != NetProtocol::cReqPushScriptTable)
            return std::string();
        // The path is read in a statement of its own because the operands of + may be evaluated in
        // either order, which could swap the path and the body.
        std::string path = sent.readString();
        return path + sent.readString();
    };
    // After 10.5 seconds the newest request is still the welfare one from the item change. One
    // second later the countdown has ended, its own request is out and the flag is back at 0, so
    // it fires between 10.5 and 11.5 seconds.
    stepSeconds(10.5);
    EXPECT_EQ(lastPath(), R"(gui.PanelWelfareList.handlePanelData{"actionid":"reqRed"})");
    EXPECT_EQ(game::tishengdsq, 1);
    stepSeconds(1);
    EXPECT_EQ(lastPath(), R"(gui.PanelTiSheng.handlePanelData{"actionid":"guagnquan"})");
    EXPECT_EQ(game::tishengdsq, 0);
    const uint64_t sent = sentCount();
    stepSeconds(3);
    EXPECT_EQ(sentCount(), sent) << "once only";

    // The illustrated-book request goes with a shown change even when the count stays.
    director.reset();
    events.clear();
    const uint64_t beforeBook = sentCount();
    // A typed record with count 0 at an empty position leaves the count at 0, so it is neither a
    // gain nor a loss. The change is still a shown one, and that is enough for the book request.
    itemChange(5, kDrug, 0);
    EXPECT_EQ(sentCount() - beforeBook, 2u) << "the illustrated book and the welfare requests";
    EXPECT_TRUE(notices("right").empty()) << "no count change, no notice";
    // The global would otherwise keep referring to this test's node after the test has ended.
    game::tishengdsqpanel.reset();
}

TEST_F(OwnItems, AutomaticRecyclingRunsOnEveryChangeOfAFullishBag) {
    // The first key switches automatic recycling as a whole; the other two tick what may be
    // recycled. The second half of the test clears the first one alone, to show that it is enough
    // to stop the request.
    UserConfig::setInfos("RECAUTOCONFIG", true, "Data");
    UserConfig::setInfos("RECYCCLE_1_1", true, "Data");
    UserConfig::setInfos("1001rec", true, "Data");
    ItemCfg cfg;
    cfg.Id = kDrug;
    cfg.Name = "药";
    cfg.SellType = 1;
    cfg.SellLevel = 1;
    ItemConfig.LoadConfig(cfg);
    net.Recitemnet_to = json::parse(R"([[{"levellist":[1,5]}]])");
    fillBag(80);
    std::vector<uint64_t> requests;
    for (int k = 0; k < 2; ++k) {
        // Measured for each change on its own: a recycler that ran once on crossing a threshold
        // would give 2 and then 1.
        const uint64_t before = sentCount();
        itemChange(80 + k, kDrug, 1, NetItem::kSilent);
        requests.push_back(sentCount() - before);
    }
    // 81 and 82 items: the recycle request and the welfare request each time.
    EXPECT_EQ(requests, (std::vector<uint64_t>{2, 2}));
    UserConfig::setInfos("RECAUTOCONFIG", nullptr, "Data");
    const uint64_t before = sentCount();
    itemChange(90, kDrug, 1, NetItem::kSilent);
    EXPECT_EQ(sentCount() - before, 1u) << "switched off: the welfare request only";
    // User settings are static and outlive the fixture, so each key set here is put back to null
    // for the tests that follow.
    UserConfig::setInfos("RECYCCLE_1_1", nullptr, "Data");
    UserConfig::setInfos("1001rec", nullptr, "Data");
}

TEST_F(OwnItems, AutomaticRecyclingSwitchReadsAsTheScreenShowsIt) {
    UserConfig::setInfos("RECYCCLE_1_1", true, "Data");
    UserConfig::setInfos("1001rec", true, "Data");
    ItemCfg cfg;
    cfg.Id = kDrug;
    cfg.Name = "药";
    cfg.SellType = 1;
    cfg.SellLevel = 1;
    ItemConfig.LoadConfig(cfg);
    net.Recitemnet_to = json::parse(R"([[{"levellist":[1,5]}]])");
    fillBag(80);
    // A stored 0, "" or "false" shows as off on the screen, so it must not recycle either.
    const std::pair<json, uint64_t> rows[] = {{0, 1}, {"", 1}, {"false", 1}, {false, 1}, {1, 2}};
    // The number in a row is the count of requests for one change: 1 is the welfare request alone,
    // 2 adds the recycle request.
    for (const auto& [stored, expected] : rows) {
        UserConfig::setInfos("RECAUTOCONFIG", stored, "Data");
        const uint64_t before = sentCount();
        itemChange(80, kDrug, 1, NetItem::kSilent); // 81 items
        EXPECT_EQ(sentCount() - before, expected) << stored.dump();
        // Empties the position again so that each row starts from 80 items and makes the same step
        // to 81. The requests this removal sends do not disturb the count, because the next row
        // reads sentCount() after it.
        itemChange(80, 0, 0, NetItem::kSilent);
    }
    UserConfig::setInfos("RECAUTOCONFIG", nullptr, "Data");
    UserConfig::setInfos("RECYCCLE_1_1", nullptr, "Data");
    UserConfig::setInfos("1001rec", nullptr, "Data");
}

TEST_F(OwnItems, SilentChangeStoresAndAnnouncesButShowsNothing) {
    addCfg(kDrug, 2, 0, "药", 1);
    itemChange(3, kDrug, 2, NetItem::kSilent);
    ASSERT_NE(net.getNetItem(3), nullptr);
    EXPECT_EQ(net.getNetItem(3)->mNumber, 2);
    // The attribute pairs come from the record that the fixture writes. Finding both shows that
    // the optional tail of an item is decoded for a silent change as well.
    EXPECT_EQ(net.getNetItem(3)->extras.mXilianAttr, (std::map<int32_t, int32_t>{{7, 70}, {8, 80}}));
    EXPECT_TRUE(notices("right").empty());
    EXPECT_TRUE(eventsNamed(Notify::EVENT_BETTER_ITEM).empty());
    EXPECT_TRUE(eventsNamed(Notify::EVENT_ITEM_GOT_ANIMATION).empty());
    EXPECT_TRUE(eventsNamed(Notify::EVENT_CHECK_BETTER_EQUIP).empty());
    // Silence covers the notice, the push and the animation, but not the data events: screens
    // still have to learn that position 3 changed and how full the bag is.
    EXPECT_EQ(changedPositions(), std::vector<int>{3});
    EXPECT_EQ(eventsNamed(Notify::EVENT_BAG_UNFULL).size(), 1u);
    // The welfare red-dot request goes last.
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqPushScriptTable);
    EXPECT_EQ(sent.readString(), "gui.PanelWelfareList.handlePanelData");
    EXPECT_EQ(sent.readString(), R"({"actionid":"reqRed"})");
}

TEST_F(OwnItems, PutOnSoundsAndTheMountEvent) {
    struct Case {
        int pos;
        const char* sound;
        bool mount;
    };
    // -56 is the mount position, the only one of the three that posts the mount event. -2 is the
    // weapon position with its own sound, and -4 stands for the other equipment, which shares the
    // cloth sound with the mount.
    for (const Case& c : {Case{-56, "sound/equipcloth.mp3", true}, Case{-2, "sound/equipweapon.mp3", false},
                          Case{-4, "sound/equipcloth.mp3", false}}) {
        host::AudioEngine::getInstance().reset();
        events.clear();
        // The type differs in each row, 5056 for position -56, and the test loads no configuration
        // for it. The sound and the event therefore have to follow from the position.
        itemChange(c.pos, 5000 - c.pos, 1, NetItem::kSilent); // silent changes play it too
        EXPECT_EQ(sounds(), std::vector<std::string>{c.sound}) << c.pos;
        auto mounts = eventsNamed(Notify::EVENT_MOUNT_CHANGE);
        ASSERT_EQ(mounts.size(), c.mount ? 1u : 0u) << c.pos;
        if (c.mount) {
            EXPECT_EQ(mounts[0]->get<int>("pos"), -56);
        }
    }
}

TEST_F(OwnItems, DepotSlotsAnnounceEachAddedPositionAndEveryChangeOfCount) {
    // Sends the added depot slots, the added bag slots and the bag maximum, in that order. The
    // events are cleared first, so each check sees one packet's effect.
    auto slot = [&](int depot, int bag) {
        events.clear();
        core::ByteArray m = msg(NetProtocol::cNotifySlotAdd);
        m.writeInt(depot).writeInt(bag).writeInt(140);
        feed(m);
    };
    slot(5, 20);
    // Added depot slots are numbered from 1200, and only the new ones are announced: going from 0
    // to 5 gives 1200 to 1204, and from 5 to 10 gives 1205 to 1209.
    EXPECT_EQ(changedPositions(), (std::vector<int>{1200, 1201, 1202, 1203, 1204}));
    EXPECT_EQ(events.back().name, Notify::EVENT_SOLT_CHANGE);
    EXPECT_EQ(net.mBagSlotAdd, 0) << "the bag keeps its base slots";
    EXPECT_EQ(net.mBagMaxSlot, 140);
    slot(10, 0);
    EXPECT_EQ(changedPositions(), (std::vector<int>{1205, 1206, 1207, 1208, 1209}));
    slot(10, 0);
    EXPECT_TRUE(events.empty());
    // A lower count announces no position, only the change of slots.
    slot(7, 0);
    EXPECT_TRUE(changedPositions().empty());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.back().name, Notify::EVENT_SOLT_CHANGE);
    EXPECT_EQ(net.mDepotSlotAdd, 7);
    // A negative or absurd count is refused whole.
    slot(-1, 0);
    // A count this large would mean announcing about a billion positions one by one, so it has to
    // be refused before the loop. The stored count stays 7.
    slot(1 << 30, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(net.mDepotSlotAdd, 7);
}

TEST_F(OwnItems, BagFullThresholdsAndTheSharedFlag) {
    fillBag(116);
    events.clear();
    itemChange(200, 0, 0); // outside every container: dropped, nothing announced
    EXPECT_TRUE(events.empty());
    // The warning turns on at 117 used of 120, that is with three slots left, and off again at
    // 116. The event goes out on each bag change and carries the state in "vis".
    itemChange(116, kDrug, 1, NetItem::kSilent);
    ASSERT_EQ(eventsNamed(Notify::EVENT_BAG_UNFULL).size(), 1u);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_BAG_UNFULL)[0]->get<bool>("vis")) << "117 of 120";
    events.clear();
    itemChange(116, 0, 0, NetItem::kSilent);
    EXPECT_FALSE(eventsNamed(Notify::EVENT_BAG_UNFULL)[0]->get<bool>("vis")) << "116 of 120";
    EXPECT_FALSE(game::bagFullFlag);
    for (int pos = 116; pos < 120; ++pos)
        itemChange(pos, kDrug, 1, NetItem::kSilent);
    // The shared flag means completely full, unlike the warning above: it is still false at 116
    // and is expected true once all 120 slots are taken.
    EXPECT_TRUE(game::bagFullFlag);
    EXPECT_TRUE(net.isBagFull());
    EXPECT_EQ(net.getLeftBagNum(), 0);
    // A depot change is no bag change: no bag check.
    events.clear();
    itemChange(1000, kDrug, 1, NetItem::kSilent);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_BAG_UNFULL).empty());
}

TEST_F(OwnItems, BoughtBagSlotsCountInEveryScanAndInRecycling) {
    // Set by hand because the slot packet leaves this count at 0. With five bought slots the bag
    // covers positions 0 to 124, so 122 is a bag position only through them.
    net.mBagSlotAdd = 5; // as if the server had kept them
    addCfg(kDrug, 2);
    itemChange(122, kDrug, 7, NetItem::kSilent);
    EXPECT_TRUE(net.isPosInBag(122));
    EXPECT_EQ(net.getBagCount(), 1);
    EXPECT_EQ(net.getTypeItemNum(kDrug), 7);
    EXPECT_EQ(net.getNetItemById(kDrug), 122);
    // 120 base slots and 5 bought ones make 125; one is taken, which leaves 124.
    EXPECT_EQ(net.getLeftBagNum(), 124);
    EXPECT_TRUE(game::checkBagItem(net.itemMirror(), kDrug)) << "the shared rules read the real mirror";

    // Recycling ticked for this item: the bought slot's item goes into the request.
    ItemCfg cfg = *ItemConfig.GetConfig(kDrug);
    cfg.SellType = 1;
    // Level 3 falls between the ends of levellist [1,5] without being listed there, and the item
    // is still expected in the request.
    cfg.SellLevel = 3;
    ItemConfig.LoadConfig(cfg);
    net.Recitemnet_to = json::parse(R"([[{"levellist":[1,5]}]])");
    UserConfig::setInfos("RECYCCLE_1_1", true, "Data");
    UserConfig::setInfos(std::to_string(kDrug) + "rec", true, "Data");
    // Called directly, so neither the automatic switch nor a nearly full bag is needed: one item
    // is enough.
    net.GetRecItemList();
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqPushScriptTable);
    EXPECT_EQ(sent.readString(), "gui.PanelRecycle.handlePanelData");
    // The request lists type ids and not positions: 1001, not 122.
    EXPECT_EQ(json::parse(sent.readString())["recdata"], json::array({kDrug}));
    UserConfig::setInfos("RECYCCLE_1_1", nullptr, "Data");
    UserConfig::setInfos(std::to_string(kDrug) + "rec", nullptr, "Data");
}

TEST_F(OwnItems, BetterItemRuleForRingsWeaponsAndAFreeSlot) {
    addCfg(100, kEquipTypeCode, Const::EQUIP_TYPE_RING);
    addCfg(150, kEquipTypeCode, Const::EQUIP_TYPE_RING);
    addCfg(200, kEquipTypeCode, Const::EQUIP_TYPE_RING);
    addCfg(500, kEquipTypeCode, Const::EQUIP_TYPE_WEAPON);
    addCfg(501, kEquipTypeCode, Const::EQUIP_TYPE_WEAPON);
    // Builds a bare item with nothing but a type, so the rule is tested without storing anything
    // in the bag.
    auto better = [&](int typeId) {
        NetItem item;
        item.mTypeID = typeId;
        return net.check_better_item(item);
    };
    itemChange(Const::ITEM_RING1_POSITION, 100, 1, NetItem::kSilent);
    // With the second ring position empty, even a ring equal to the worn one counts as better.
    EXPECT_TRUE(better(100)) << "a ring position is free";
    itemChange(Const::ITEM_RING2_POSITION, 200, 1, NetItem::kSilent);
    // Two rings are compared with the weaker of them: 150 beats the worn 100 although it loses to
    // 200. A tie is not better, so a second 100 is refused.
    EXPECT_TRUE(better(150));
    EXPECT_FALSE(better(100));

    itemChange(Const::ITEM_WEAPON_POSITION, 500, 1, NetItem::kSilent);
    // A weapon is never reported as better while there is no main avatar. Once addOwn() has made
    // one, the same item passes.
    EXPECT_FALSE(better(501)) << "no main avatar yet";
    addOwn();
    EXPECT_FALSE(better(500));
    EXPECT_TRUE(better(501));
    // By position: a bag item, never a worn one.
    itemChange(9, 501, 1, NetItem::kSilent);
    EXPECT_TRUE(net.check_better_item(9));
    EXPECT_FALSE(net.check_better_item(Const::ITEM_RING1_POSITION));

    // A shown change of pushable equipment pushes it only when it is better; the animation always.
    ItemCfg pushable = *ItemConfig.GetConfig(500);
    pushable.CanPush = 1;
    ItemConfig.LoadConfig(pushable);
    events.clear();
    itemChange(10, 500, 1);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_BETTER_ITEM).empty());
    EXPECT_EQ(eventsNamed(Notify::EVENT_ITEM_GOT_ANIMATION).size(), 1u);
}

TEST_F(OwnItems, FullListAndBadPositions) {
    core::ByteArray m = msg(NetProtocol::cNotifyListItemChange);
    // The count covers all five records, including those that are skipped or dropped. Each must
    // still be read in full, or the records after it would be read from the wrong offset.
    m.writeInt(5);
    writeNetItem(m, 3, 1001, 1);
    writeNetItem(m, 3, 1002, 2);    // repeated: the later one stays
    writeNetItem(m, 4, 0, 0);       // empty: skipped
    writeNetItem(m, 2000, 1003, 1); // past the depot: dropped
    // -999 is also what getItemPosByType returns for "not found", so it must never become a stored
    // position.
    writeNetItem(m, -999, 1004, 1);
    feed(m);
    ASSERT_EQ(net.mItems.size(), 1u);
    EXPECT_EQ(net.getNetItem(3)->mTypeID, 1002);
    EXPECT_EQ(events.back().name, Notify::EVENT_ALL_ITEM_LOADED);
    EXPECT_TRUE(sounds().empty());

    // A count the bytes cannot hold is refused before anything is read.
    core::ByteArray absurd = msg(NetProtocol::cNotifyListItemChange);
    // The one record that follows is complete and could be stored, but 9000 records cannot fit in
    // the remaining bytes. The count is checked first, so position 5 stays empty.
    absurd.writeInt(9000);
    writeNetItem(absurd, 5, 1001, 1);
    feed(absurd);
    EXPECT_EQ(net.getNetItem(5), nullptr);
}

TEST_F(OwnItems, AnItemChangeTakesItsPositionOutOfTheGemTable) {
    NetItem gem;
    gem.mTypeID = 25010001;
    // The gem table is keyed by item position. A change at 6 makes the entry there stale and
    // removes it, the one at 9 is untouched, and init() clears the whole table.
    net.mGemItems[6] = gem;
    net.mGemItems[9] = gem;
    itemChange(6, kDrug, 1, NetItem::kSilent);
    EXPECT_EQ(net.mGemItems.count(6), 0u);
    EXPECT_EQ(net.mGemItems.count(9), 1u);
    net.init();
    EXPECT_TRUE(net.mGemItems.empty());
}

TEST_F(OwnItems, InspectedItemsReplaceRemoveAndAnnounce) {
    auto inspect = [&](int pos, int typeId) {
        core::ByteArray m = msg(NetProtocol::cNotifyInfoItemChange);
        writeOtherItem(m, 77, pos, typeId);
        feed(m);
    };
    inspect(-2, 500);
    inspect(-4, 600);
    ASSERT_EQ(net.mOthersItems.size(), 2u);
    EXPECT_EQ(net.mOthersItems.at(-2).create_time, 1700000000);
    // Type 0 removes the inspected item, and the removal is announced like the two additions,
    // which makes three events.
    inspect(-2, 0);
    EXPECT_EQ(net.mOthersItems.count(-2), 0u);
    EXPECT_EQ(eventsNamed(Notify::EVENT_PLAYEREQUIP_INFO).size(), 3u);
    // Outside every container: dropped, with one log line however many come.
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous sink has to be put back
    // before that vector goes out of scope.
    auto previous = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    for (int i = 0; i < 1000; ++i)
        inspect(-1200, 5);
    host::setLogSink(previous);
    EXPECT_EQ(eventsNamed(Notify::EVENT_PLAYEREQUIP_INFO).size(), 3u);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(OwnItems, SortAndItsCompletion) {
    net.SortItem(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/bagsort.mp3"});
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqSortItem);
    EXPECT_EQ(sent.readInt(), 1);
    // The flag marks a sort that is under way. The completion packet clears it whatever number it
    // carries, here 3 for a request of 1, and passes that number on in the event.
    EXPECT_EQ(net.mSortFlag, 1);
    core::ByteArray m = msg(NetProtocol::cNotifyItemPanelFresh);
    m.writeInt(3);
    feed(m);
    EXPECT_FALSE(net.mSortFlag.has_value());
    EXPECT_EQ(events.back().get<int>("flag"), 3);
}

TEST_F(OwnItems, UseChecksTagsAndTheLotteryTake) {
    // A gem opens the character screen; a scroll its own screen; neither is sent nor raises the tag.
    net.BagUseItem(3, Const::ITEM_GEM_BEGIN + 1, std::nullopt);
    ASSERT_EQ(eventsNamed(Notify::EVENT_OPEN_PANEL).size(), 1u);
    EXPECT_EQ(events.back().fields, json::parse(R"({"str":"extend_Avatarnew","tab":5,"mParam":{"tab":5,"index":5}})"));
    std::vector<NotifyEvent> global;
    // The scroll's event is caught by a listener on the client's proxy instead of being read from
    // the recorded events.
    auto proxy = NetClient.proxy();
    proxy.addEventListener(std::string(Notify::EVENT_OPEN_PANEL), [&](const NotifyEvent& e) { global.push_back(e); });
    net.BagUseItem(3, 28000013, std::nullopt);
    ASSERT_EQ(global.size(), 1u);
    EXPECT_EQ(global[0].get<std::string>("str"), "panel_quickAddEquip");
    EXPECT_EQ(global[0].get<int>("value"), 15);
    // The listener writes to a local vector by reference, so it must be gone before the test ends.
    proxy.removeAllEventListeners();
    // The link can claim an item for itself: when it returns true, as for position 8, the use
    // stops there and no request is sent.
    net.links.useCheckJiCheng = [](int pos) { return pos == 8; };
    net.BagUseItem(8, 1001, 1);
    EXPECT_EQ(sentCount(), 0u);

    // The tag rises by one with each request that is really sent, and the request carries the
    // raised value: n + 1, then n + 2. The uses stopped above did not touch it.
    const int64_t n = net.mUseItemSendTag;
    net.BagUseItem(4, 1001, std::nullopt);
    core::ByteArray first = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqBagUseItem);
    EXPECT_EQ(first.readInt(), 4);
    EXPECT_EQ(first.readInt(), 1001);
    EXPECT_EQ(first.readInt(), 1) << "count 1 when not given";
    EXPECT_EQ(first.readInt(), n + 1);
    net.BagUseItem(4, 1001, 3);
    core::ByteArray second = lastSent();
    // Position and type are read only to move on to the count and the tag.
    second.readInt();
    second.readInt();
    EXPECT_EQ(second.readInt(), 3);
    EXPECT_EQ(second.readInt(), n + 2);

    // Taking from the lottery depot: to the first free bag position; nothing with a full bag.
    itemChange(0, 1001, 1, NetItem::kSilent);
    itemChange(3005, 1001, 1, NetItem::kSilent);
    EXPECT_TRUE(net.takeItemFromLottory(3005));
    core::ByteArray take = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqItemPositionExchange);
    // The request names the source first and the target second. Position 0 was filled above, so
    // the first free one is 1.
    EXPECT_EQ(take.readInt(), 3005);
    EXPECT_EQ(take.readInt(), 1);
    EXPECT_EQ(take.readInt(), 0);
    EXPECT_FALSE(net.takeItemFromLottory(3006)) << "no item there";
    fillBag(120);
    // Read after the bag is filled, since filling sends requests of its own. The item at 3005 is
    // still there, so the full bag alone explains the refusal.
    const uint64_t before = sentCount();
    EXPECT_FALSE(net.takeItemFromLottory(3005));
    EXPECT_EQ(sentCount(), before);
}

TEST_F(OwnItems, QueriesOverTheBag) {
    addCfg(kDrug, 2, 0, "药");
    itemChange(9, kDrug, 20, NetItem::kSilent);
    itemChange(2, kDrug, 5, NetItem::kSilent);
    itemChange(1003, kDrug, 50, NetItem::kSilent); // depot: not counted
    EXPECT_EQ(net.getTypeItemNum(kDrug), 25);
    // The search runs by position and not by arrival: 2 wins although the stack at 9 was stored
    // first.
    EXPECT_EQ(net.getNetItemById(kDrug), 2);
    EXPECT_TRUE(net.hasItem("药"));
    EXPECT_FALSE(net.hasItem("没有的东西"));
    EXPECT_EQ(net.getItemPosByType(4242), -999);
    // A daily limit blocks an item only through its own entry with no uses left; a type without an
    // entry counts as unlimited.
    net.itemDailyUseLimit[kDrug] = {{"id", kDrug}, {"leftTimes", 0}, {"totalTimes", 3}};
    EXPECT_FALSE(net.canItemUse(kDrug));
    EXPECT_TRUE(net.canItemUse(4242));
    EXPECT_EQ(net.getItemCfgByPos(9)->Name, "药");
    EXPECT_EQ(net.getItemCfgByPos(10), nullptr);
}

} // namespace net_client_own_items_test
