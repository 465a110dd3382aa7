/*
 * Drives the client's NPC talk, task and shop handling by feeding server packets, then checks the
 * stored state, the posted events and the requests sent back. The fixture's builders write whole
 * packets whose numbers differ from field to field, so a swapped field shows. State carries over
 * from step to step within a test: a purchase looks its goods up in the shop page or premium copy
 * fed before it, so the order of the feeds matters. The tests call lastSent() before they read
 * lastId.
 */
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"

namespace net_client_npc_test {

using namespace nettest;

struct Npc : NetFixture {
    // The text decides the screen: an empty one opens nothing, JSON carrying m_tasknpc opens the
    // main-task panel, and other text the plain talk panel.
    core::ByteArray talk(uint32_t npc, const std::string& text) {
        core::ByteArray b = msg(NetProtocol::cResNPCTalk);
        b.writeUInt(npc).writeInt(1).writeInt(2).writeString("title").writeString(text);
        return b;
    }
    core::ByteArray task(int32_t id, int32_t state, const std::string& desp) {
        core::ByteArray b = msg(NetProtocol::cNotifyTaskChange);
        b.writeInt(id).writeInt(0).writeInt(state).writeShort(1).writeShort(2).writeShort(3).writeInt(4);
        b.writeString("主线").writeString(desp);
        return b;
    }
    core::ByteArray shop(int32_t npc, int32_t page, int goods) {
        core::ByteArray b = msg(NetProtocol::cResNPCShop);
        b.writeInt(npc).writeString("shop").writeInt(page).writeInt(goods);
        // Good k has slot k, good id 100 + k and type id 2000 + k, so the second one is 2, 102 and
        // 2002. The buy tests read these numbers back from the request.
        for (int k = 1; k <= goods; ++k)
            b.writeInt(k)
                .writeInt(100 + k)
                .writeInt(2000 + k)
                .writeInt(1)
                .writeInt(3)
                .writeInt64(50)
                .writeInt64(60)
                .writeInt(0);
        return b;
    }
    std::string openedPanel() const {
        // Searched from the newest event backwards, so the result is the latest panel opened; with
        // none recorded it is an empty string.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == Notify::EVENT_OPEN_PANEL)
                return it->get<std::string>("str");
        return {};
    }
};

TEST_F(Npc, TalkRequestClearsTheDialogAndAnswersOpenTheirScreens) {
    record({std::string(Notify::EVENT_OPEN_PANEL)});
    feed(talk(7, "hello"));
    // The id lies above the signed 32-bit range, so reading it back unchanged shows that it is
    // written as unsigned. The request clears the dialog at once, without waiting for an answer.
    net.NpcTalk(0xFFFFFFF0u, "100");
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqNPCTalk);
    EXPECT_EQ(sent.readUInt(), 0xFFFFFFF0u);
    EXPECT_EQ(sent.readString(), "100");
    EXPECT_EQ(net.m_nNpcTalkId, 0);
    EXPECT_EQ(net.m_strNpcTalkMsg, "");

    events.clear();
    feed(talk(9, "")); // an empty text opens nothing
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(net.m_nNpcTalkId, 0);

    feed(talk(9, "<font>x</font>"));
    EXPECT_EQ(openedPanel(), "panel_npctalk");
    EXPECT_EQ(net.m_nNpcTalkId, 9);
    feed(talk(0xFFFFFFFEu, R"({"desc":"d","m_tasknpc":1})"));
    EXPECT_EQ(openedPanel(), "panel_mainTask");
    EXPECT_EQ(net.m_nNpcTalkId, 0xFFFFFFFEu); // a uint id stays positive

    core::ByteArray p = msg(NetProtocol::cNotifyPlayerTalk);
    p.writeInt(55).writeString("p");
    feed(p);
    EXPECT_EQ(openedPanel(), "panel_playertalk");
    EXPECT_EQ(net.m_nNpcTalkId, 55);
    core::ByteArray i = msg(NetProtocol::cNotifyItemTalk);
    i.writeInt(3).writeInt(66).writeString("t").writeString("i");
    feed(i);
    EXPECT_EQ(openedPanel(), "panel_itemtalk");
    EXPECT_EQ(net.m_nItemTalkId, 3);
    EXPECT_EQ(net.m_nNpcTalkId, 66);
    EXPECT_EQ(net.m_strNpcTalkMsg, "i");

    net.ItemTalk(3, 66, "talk_2");
    sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqItemTalk);
    EXPECT_EQ(sent.readInt(), 3);
    EXPECT_EQ(sent.readInt(), 66);
    EXPECT_EQ(sent.readString(), "talk_2");
}

TEST_F(Npc, MainTaskTargetAndTaskStates) {
    record({std::string(Notify::EVENT_TASK_CHANGE)});
    feed(task(1000, 100014, R"({"target_type":"mon","target_name":"鹿","target_map":"m1"})"));
    EXPECT_EQ(net.mTaskTargetMon, "鹿");
    EXPECT_EQ(net.mTaskTargetMap, "m1");
    ASSERT_EQ(countOf(Notify::EVENT_TASK_CHANGE), 1u);
    EXPECT_EQ(events.back().get<int>("cur_id"), 1000);
    // A state packs two values in one number: 100014 / 10 is 10001 and 100014 % 10 is 4. A task
    // never received gives nullopt.
    EXPECT_EQ(net.checkTaskState(1000), std::make_pair(10001, 4));
    EXPECT_EQ(net.checkTaskState(5), std::nullopt);
    const NetTask& t = net.mTasks.at(1000);
    EXPECT_EQ(t.mParam_3, 3);
    EXPECT_EQ(t.mParam_4, 4);

    // Only a "mon" target with a name other than this wildcard counts, and each change replaces
    // the previous target. The row with a valid target must stay last, since the checks after the
    // loop read its name and its missing map. Text that is not JSON also leaves mInfo empty.
    const std::pair<const char*, bool> cases[] = {
        {R"({"target_type":"mon","target_name":"任意怪物","target_map":"m1"})", false},
        {R"({"target_type":"npc","target_name":"鹿"})", false},
        {"not json", false},
        {R"({"target_type":"mon","target_name":"狼"})", true},
    };
    for (const auto& [desp, hasTarget] : cases) {
        feed(task(1000, 10, desp));
        EXPECT_EQ(net.mTaskTargetMon.has_value(), hasTarget) << desp;
        EXPECT_EQ(net.mTasks.at(1000).mInfo.has_value(), std::string(desp) != "not json") << desp;
    }
    EXPECT_FALSE(net.mTaskTargetMap.has_value()); // the last target named no map

    // Another task leaves the main task's target alone.
    feed(task(2000, 20, R"({"target_type":"mon","target_name":"虎"})"));
    EXPECT_EQ(net.mTaskTargetMon, "狼");
}

TEST_F(Npc, PremiumShopCopyIsTakenOnceFromItsFirstPage) {
    record({std::string(Notify::EVENT_NET_NPC_SHOP)});
    net.VcoinShopBuy(1, 1); // goods unknown: ask for the shop list
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqVcoinShopList);
    EXPECT_EQ(sent.readInt(), 0);
    EXPECT_EQ(sent.readInt(), 0);

    core::ByteArray v = msg(NetProtocol::cResVcoinShopList);
    v.writeInt(42);
    feed(v);
    // The premium copy needs three things: the npc announced by the premium list, page 0 and a
    // copy that is still empty. This page fails the second, and the one-good page further down the
    // third.
    feed(shop(42, 1, 2)); // page 1: no copy
    EXPECT_TRUE(net.mVcoinShopItem.empty());
    EXPECT_EQ(net.mShopItemInfo.size(), 2u);
    EXPECT_EQ(net.mShopNpc.num, 2);
    feed(shop(42, 0, 3));
    EXPECT_EQ(net.mVcoinShopItem.size(), 3u);
    feed(shop(42, 0, 1)); // a filled copy stays
    EXPECT_EQ(net.mVcoinShopItem.size(), 3u);
    EXPECT_EQ(net.mShopItemInfo.size(), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_NET_NPC_SHOP), 3u);

    // The current page holds a single good by now, so slot 2 can be found only in the premium
    // copy.
    net.VcoinShopBuy(2, 5);
    sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqNPCBuy);
    EXPECT_EQ(sent.readUInt(), 42u);
    EXPECT_EQ(sent.readInt(), 0);
    EXPECT_EQ(sent.readInt(), 2);    // slot
    EXPECT_EQ(sent.readInt(), 102);  // good id
    EXPECT_EQ(sent.readInt(), 2002); // type id
    EXPECT_EQ(sent.readInt(), 5);
}

TEST_F(Npc, NpcBuyNeedsRoomForEveryStack) {
    // The configuration is shared by the whole process, so it is reset here and again at the end
    // to keep these items away from other tests.
    ItemConfig.reset();
    ItemCfg stacked;
    stacked.Id = 2001;
    stacked.StackMax = 20;
    ItemConfig.LoadConfig(stacked);
    ItemCfg broken; // a stack maximum below 1 counts as 1
    broken.Id = 2002;
    broken.StackMax = 0;
    ItemConfig.LoadConfig(broken);
    feed(shop(9, 0, 3)); // goods of types 2001, 2002, 2003 (no configuration)
    // Fill the bag up to two free slots.
    for (int pos = 0; pos < 118; ++pos) {
        core::ByteArray item = msg(NetProtocol::cNotifyItemChange);
        // Each slot holds a single piece of type 2001, whose stacks take 20. The room left in
        // those stacks is not counted; only free slots are.
        writeNetItem(item, pos, 2001, 1, NetItem::kSilent);
        feed(item);
    }
    ASSERT_EQ(net.getLeftBagNum(), 2);
    // Recording starts after the bag is filled, so the events counted below come from the
    // purchases alone.
    record({std::string(Notify::EVENT_ADD_ALERT)});
    uint64_t before = sentCount();
    net.NpcBuy(1, 25); // 2 stacks of 20: fits
    EXPECT_EQ(sentCount(), before + 1);
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqNPCBuy);
    EXPECT_EQ(sent.readUInt(), 9u);
    EXPECT_EQ(sent.readInt(), 0);
    EXPECT_EQ(sent.readInt(), 1);
    EXPECT_EQ(sent.readInt(), 101);
    EXPECT_EQ(sent.readInt(), 2001);
    EXPECT_EQ(sent.readInt(), 25);
    // 41 pieces at 20 a stack need three slots and two are free. The next purchase needs three as
    // well, since its maximum counts as 1. The last would need one slot, but an unconfigured type
    // is refused whatever the room.
    net.NpcBuy(1, 41); // 3 stacks
    net.NpcBuy(2, 3);  // 3 single pieces
    net.NpcBuy(3, 1);  // no configuration
    EXPECT_EQ(sentCount(), before + 1);
    ASSERT_EQ(events.size(), 3u);
    for (const NotifyEvent& e : events)
        EXPECT_EQ(e.get<std::string>("msg"), "背包格子不足！");
    ItemConfig.reset();
}

} // namespace net_client_npc_test
