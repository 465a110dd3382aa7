// The quick inheritance dialog: when it opens before a bag use, its price, confirm with too few
// ingots, the server's answer, and decline before and after a confirm.
#include "ItemTipsFixture.h"

#include "app/ui/UIQuickSuccession.h"
#include "host/Clock.h"

namespace ui_quick_succession_test {

using namespace itemtest;

constexpr int kBracelet = 70401, kBracelet2 = 70402;

// Sets up items, money and the dialog on the scene. BagUseItem asks the useCheckJiCheng link
// before sending; when the dialog opens, the use request is held back. The balance of 5000 covers
// the price of 1000 that these tests meet.
struct Succession : ItemTipsFixture {
    Succession() {
        equip(kWeapon);
        equip(kWeapon2);
        equip(kRing, Const::EQUIP_TYPE_RING);
        equip(kRing2, Const::EQUIP_TYPE_RING);
        equip(kBracelet, Const::EQUIP_TYPE_GLOVE);
        equip(kBracelet2, Const::EQUIP_TYPE_GLOVE);
        cfg(kDrug, Const::ITEM_TYPE_DRUG);
        NetClient.links.useCheckJiCheng = [](int pos) { return UIQuickSuccession::useCheckJiCheng(pos); };
        NetClient.mCharacter.mVCoin = 5000;
        UIQuickSuccession::init(scene);
    }
    // NetClient and the dialog are shared between tests, so the link, the balance and the scene
    // are all released here; otherwise the next test would start with this one's state.
    ~Succession() override {
        NetClient.links.useCheckJiCheng = nullptr;
        NetClient.mCharacter.mVCoin.reset();
        UIQuickSuccession::init(nullptr);
    }
    // The view may not exist, so it is tested before its visibility.
    static bool open() { return UIQuickSuccession::view() && UIQuickSuccession::view()->isVisible(); }
    void tap(const char* button) { tapCentre(in<host::Widget>(UIQuickSuccession::view(), button)); }
    // Uses the bag piece at pos: true when the use request went out.
    bool use(int pos) {
        // Without the count, an older use request would pass for a new one.
        const size_t before = sentCount();
        NetClient.BagUseItem(pos, NetClient.mItems.at(pos).mTypeID, 1);
        return sentCount() > before && lastReq(1).id == NetProtocol::cReqBagUseItem;
    }
    // Stands in for the server: panel data arrives as an event with a panel name and a JSON text.
    void push(const std::string& type, const std::string& data) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PUSH_PANEL_DATA, {{"type", type}, {"data", data}}));
    }
    // Equipping is a position exchange from the bag slot to the worn slot, so both numbers and
    // their order matter.
    bool exchanged(int from, int to) {
        Req r = lastReq(2);
        return r.id == NetProtocol::cReqItemPositionExchange && r.ints == std::vector<int32_t>{from, to};
    }
};

TEST_F(Succession, TheDialogOpensOnlyOverAnEnhancedWornPiece) {
    ASSERT_TRUE(UIQuickSuccession::view());
    EXPECT_EQ(UIQuickSuccession::view()->getLocalZOrder(), 51);
    EXPECT_FALSE(open());
    // One use of a bag piece over what is worn; a wornType of 0 means nothing is worn.
    struct Case {
        const char* what;
        int newType, newLevel, wornPos, wornType, wornLevel;
        bool opens;
    };
    // The one case that opens the dialog must stay last, because the checks after the loop read
    // the state it leaves.
    const Case cases[] = {
        {"an enhanced piece from the bag", kWeapon2, 3, Const::ITEM_WEAPON_POSITION, kWeapon, 7, false},
        {"over a +0 weapon", kWeapon2, 0, Const::ITEM_WEAPON_POSITION, kWeapon, 0, false},
        {"a ring with a free ring slot", kRing2, 0, Const::ITEM_RING1_POSITION, kRing, 5, false},
        {"a drug", kDrug, 0, Const::ITEM_WEAPON_POSITION, kWeapon, 7, false},
        {"nothing worn", kWeapon2, 0, 0, 0, 0, false},
        {"over a +7 weapon", kWeapon2, 0, Const::ITEM_WEAPON_POSITION, kWeapon, 7, true},
    };
    for (const Case& c : cases) {
        clearMirror();
        own(10, c.newType, 1, c.newLevel);
        if (c.wornType)
            own(c.wornPos, c.wornType, 1, c.wornLevel);
        // Either the use request goes out or the dialog opens, so the two results must be
        // opposite.
        EXPECT_EQ(use(10), !c.opens) << c.what;
        EXPECT_EQ(open(), c.opens) << c.what;
    }
    EXPECT_EQ(UIQuickSuccession::oldPos(), Const::ITEM_WEAPON_POSITION);
    EXPECT_EQ(UIQuickSuccession::newPos(), 10);
    EXPECT_EQ(text(UIQuickSuccession::view(), "labNeedDesp"), "需要消耗：1000元宝");
    // The slot showing the old piece must carry the worn position, not the bag position.
    auto oldSlot =
        UIItem::slotState(in<host::Widget>(UIQuickSuccession::view(), "iconOld")->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(oldSlot);
    EXPECT_EQ(oldSlot->itemPos, Const::ITEM_WEAPON_POSITION);
}

TEST_F(Succession, WithTooFewIngotsConfirmWarnsAndSendsNothing) {
    own(10, kWeapon2);
    own(Const::ITEM_WEAPON_POSITION, kWeapon, 1, 7);
    ASSERT_FALSE(use(10));
    // One ingot below the price of 1000, lowered after the dialog has opened, so the balance is
    // read when confirm is tapped.
    NetClient.mCharacter.mVCoin = 999;
    const size_t before = sentCount();
    tap("btnConfirm");
    EXPECT_EQ(sentCount(), before);
    auto alerts = named(Notify::EVENT_ADD_ALERT);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().get<std::string>("msg"), "快速继承所需元宝不足！");
    EXPECT_TRUE(open());
}

TEST_F(Succession, ConfirmAsksTheServerAndItsAnswerEquips) {
    own(10, kWeapon2);
    own(Const::ITEM_WEAPON_POSITION, kWeapon, 1, 7);
    ASSERT_FALSE(use(10));
    tap("btnConfirm");
    // Confirm sends the positions and type ids of both pieces, old one first. The weapon position
    // appears as -2, since worn slots are negative and bag slots are not.
    auto [path, body] = lastScript();
    EXPECT_EQ(path, "gui.PanelDuanZao.handlePanelData");
    EXPECT_EQ(body,
              R"({"actionid":"startJiCheng","params":{"oldPos":-2,"oldTypeid":70001,"newPos":10,"newTypeid":70002}})");
    EXPECT_TRUE(open()) << "open until the server answers";
    // Each of these matches half of the awaited answer, the right panel with another command and
    // the right command for another panel, so neither may close the dialog.
    push("PanelDuanZao", R"({"cmd":"other"})");
    push("PanelOther", R"({"cmd":"successTransfer"})");
    EXPECT_TRUE(open());
    push("PanelDuanZao", R"({"cmd":"successTransfer"})");
    // The success answer triggers the exchange, closes the dialog and clears the pending
    // positions.
    EXPECT_TRUE(exchanged(10, Const::ITEM_WEAPON_POSITION));
    EXPECT_FALSE(open());
    EXPECT_FALSE(UIQuickSuccession::oldPos());
    // A second answer with the dialog closed does nothing.
    const size_t before = sentCount();
    push("PanelDuanZao", R"({"cmd":"successTransfer"})");
    EXPECT_EQ(sentCount(), before);
}

TEST_F(Succession, DeclineEquipsAtOnceButWaitsAfterAConfirm) {
    own(10, kWeapon2);
    own(Const::ITEM_WEAPON_POSITION, kWeapon, 1, 7);
    ASSERT_FALSE(use(10));
    tap("btnCancel");
    EXPECT_TRUE(exchanged(10, Const::ITEM_WEAPON_POSITION));
    EXPECT_FALSE(open());

    // The exchange was sent but nothing here applies it to the mirror, so the same use opens the
    // dialog again.
    ASSERT_FALSE(use(10));
    tap("btnConfirm");
    const size_t before = sentCount();
    // A decline is ignored 9 seconds after the confirm and works at 10.1 seconds, so the wait ends
    // somewhere between.
    seconds(9);
    tap("btnCancel");
    EXPECT_EQ(sentCount(), before) << "the inheritance may be running";
    EXPECT_TRUE(open());
    seconds(1.1);
    tap("btnCancel");
    EXPECT_TRUE(exchanged(10, Const::ITEM_WEAPON_POSITION));
    EXPECT_FALSE(open());
}

TEST_F(Succession, ASecondUseWithNothingToInheritKeepsTheFirstPiecePending) {
    own(10, kWeapon2);
    own(11, kWeapon);
    own(Const::ITEM_WEAPON_POSITION, kWeapon, 1, 7);
    ASSERT_FALSE(use(10));
    // Lowering the worn level while the dialog is open leaves the second use nothing to inherit,
    // so its request goes straight out.
    NetClient.mItems[Const::ITEM_WEAPON_POSITION].mLevel = 0;
    EXPECT_TRUE(use(11));
    EXPECT_TRUE(open());
    EXPECT_EQ(UIQuickSuccession::pending().mLevel, 0);
    const size_t before = sentCount();
    tap("btnConfirm");
    EXPECT_EQ(sentCount(), before) << "nothing to inherit";
    tap("btnCancel");
    // The decline still exchanges slot 10, not 11: the second use did not replace the pending
    // piece.
    EXPECT_TRUE(exchanged(10, Const::ITEM_WEAPON_POSITION));
}

TEST_F(Succession, RingsAndBraceletsReplaceThePieceThePairRuleChooses) {
    struct Case {
        int needA, levelA, needB, levelB, expected;
    };
    // The two slots of a pair are neighbours: twice the negated equip type, and one below that.
    const int a = -2 * Const::EQUIP_TYPE_RING, b = a - 1;
    // In these cases the slot whose piece has the lower NeedLevel is chosen: 10 against 20 gives
    // a, 20 against 10 gives b. A tie of 10 against 10 goes to b.
    const Case cases[] = {
        {1, 10, 0, 50, a}, {0, 50, 1, 10, b}, {0, 10, 0, 20, a}, {0, 20, 0, 10, b}, {0, 10, 0, 10, b}};
    for (const Case& c : cases) {
        // The registry is reset for each case so that the requirements of the case before do not
        // linger.
        ItemConfig.reset();
        ItemCfg& first = cfg(kRing, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
        first.Need = c.needA;
        first.NeedLevel = c.levelA;
        ItemCfg& second = cfg(kRing2, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
        second.Need = c.needB;
        second.NeedLevel = c.levelB;
        clearMirror();
        own(a, kRing, 1, 2);
        own(b, kRing2, 1, 2);
        EXPECT_EQ(UIQuickSuccession::getNeedPos(Const::EQUIP_TYPE_RING), c.expected);
    }
    NetClient.mItems.erase(b);
    EXPECT_EQ(UIQuickSuccession::getNeedPos(Const::EQUIP_TYPE_RING), a) << "one slot empty";
    // Levels 0 and 21 have no row in the table, while 20 does and costs 1000, the price shown for
    // +7 too.
    EXPECT_FALSE(UIQuickSuccession::shiftTable(0));
    EXPECT_FALSE(UIQuickSuccession::shiftTable(21));
    EXPECT_EQ(UIQuickSuccession::shiftTable(20)->needVcion, 1000);
}

} // namespace ui_quick_succession_test
