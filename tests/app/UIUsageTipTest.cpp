// The better-item push box on the virtual clock: offers, countdowns, automatic use, buttons and
// the queues' bounds.
#include "ItemTipsFixture.h"

#include "app/ui/UIUsageTip.h"

namespace ui_usage_tip_test {

using namespace itemtest;

constexpr int kHelmet = 70301;

// Every test starts with a weapon, a ring and a hat worn and the box attached to a scene. Time
// moves only through seconds(), so ages such as 4.9 or 5.1 seconds are exact and need no real
// waiting.
struct UsageTip : ItemTipsFixture {
    UsageTip() {
        // Every use of a bag item passes the inheritance check first: it records the positions.
        NetClient.links.useCheckJiCheng = [this](int pos) {
            // Returning false lets the use go on, so a bag item that is used leaves its position
            // here and then sends its request as well.
            used.push_back(pos);
            return false;
        };
        equip(kWeapon);
        equip(kRing, Const::EQUIP_TYPE_RING);
        equip(kHelmet, Const::EQUIP_TYPE_HAT);
        cfg(kDrug, Const::ITEM_TYPE_DRUG).Desp = "heals";
        UIUsageTip::init(scene);
    }
    // The hook captures this fixture while NetClient outlives it, so it has to be cleared before
    // the fixture goes. Calling init with null takes the view down for the next test.
    ~UsageTip() override {
        NetClient.links.useCheckJiCheng = nullptr;
        UIUsageTip::init(nullptr);
    }
    // The item is put into the bag before the event names it, so the position in the event already
    // holds the piece.
    void arrive(int pos, int typeId) {
        own(pos, typeId);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_BETTER_ITEM, {{"itemPos", pos}, {"mTypeID", typeId}}));
    }
    // Leaving out itemPos makes the entry display-only: it goes to fakeShowItems instead of
    // betterItems and has nothing to use.
    void fake(int typeId) { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_BETTER_ITEM, {{"mTypeID", typeId}})); }
    static host::WidgetPtr box() { return in<host::Widget>(UIUsageTip::view(), "box_better_item"); }
    static bool boxShown() { return box() && box()->isVisible(); }
    static std::string name() { return text(UIUsageTip::view(), "lbl_item_name"); }
    static std::string countdown() { return text(UIUsageTip::view(), "time"); }
    void tap(const char* button) { tapCentre(in<host::Widget>(UIUsageTip::view(), button)); }
    // Positions in the order in which the items were used; an empty list means that no use was
    // even tried.
    std::vector<int> used;
};

TEST_F(UsageTip, ABetterWeaponCountsDownAndIsPutOnAfterFiveSeconds) {
    ASSERT_TRUE(UIUsageTip::view());
    EXPECT_EQ(UIUsageTip::view()->getLocalZOrder(), 305);
    EXPECT_FALSE(boxShown());
    arrive(3, kWeapon);
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(name(), "item70001");
    EXPECT_EQ(countdown(), "(5)");
    EXPECT_TRUE(in<host::Widget>(UIUsageTip::view(), "box_equip_attr")->isVisible());
    EXPECT_FALSE(in<host::Widget>(UIUsageTip::view(), "box_prop_desp")->isVisible());
    seconds(1);
    EXPECT_EQ(countdown(), "(4)");
    // This brings the age to 4.9 seconds, just short of the limit; the next step takes it to 5.1.
    seconds(3.9);
    EXPECT_TRUE(used.empty());
    seconds(0.2);
    EXPECT_EQ(used, std::vector<int>{3});
    Req r = lastReq(3);
    EXPECT_EQ(r.id, NetProtocol::cReqBagUseItem);
    EXPECT_EQ(r.ints, (std::vector<int32_t>{3, kWeapon, 1}));
    EXPECT_FALSE(boxShown());
    EXPECT_TRUE(UIUsageTip::betterItems().empty());
}

TEST_F(UsageTip, AnItemThatIsNoEquipmentShowsItsDescriptionAndLeavesUnused) {
    arrive(4, kDrug);
    ASSERT_TRUE(boxShown());
    EXPECT_TRUE(in<host::Widget>(UIUsageTip::view(), "box_prop_desp")->isVisible());
    EXPECT_EQ(shown(UIUsageTip::view(), "richDesp"), "heals");
    // The limit of five seconds applies here too, but the entry is dropped without a use.
    seconds(6);
    EXPECT_TRUE(used.empty());
    EXPECT_FALSE(boxShown());
    EXPECT_TRUE(UIUsageTip::betterItems().empty());
}

TEST_F(UsageTip, ThreeRingsInOneSecondAreAllPutOnOldestFirst) {
    arrive(1, kRing);
    arrive(2, kRing);
    arrive(3, kRing);
    // The newest arrival is the one on display, while the use at the end runs the other way, from
    // position 1 to 3.
    EXPECT_EQ(UIUsageTip::carried().itemPos, 3);
    EXPECT_TRUE(UIUsageTip::checkerRunning());
    seconds(5.1);
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(UIUsageTip::checkerRunning());
}

TEST_F(UsageTip, ANewerEntryKeepsItsOwnSecondsWhileTheCheckerPutsTheOlderOneOn) {
    arrive(1, kWeapon);
    seconds(3);
    // The helmet arrives at second 3 and takes over the box. At 5.1 the weapon is due, but the
    // helmet is only 2.1 seconds old and shows (3); it is put on at 8.1.
    arrive(2, kHelmet);
    EXPECT_EQ(name(), "item70301");
    EXPECT_EQ(countdown(), "(5)");
    seconds(2.1); // the weapon's five seconds are over at the checker's first pass
    EXPECT_EQ(used, std::vector<int>{1});
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(name(), "item70301");
    EXPECT_EQ(countdown(), "(3)");
    seconds(3);
    EXPECT_EQ(used, (std::vector<int>{1, 2}));
    EXPECT_FALSE(boxShown());
}

TEST_F(UsageTip, DisplayOnlyEntriesComeFirstAndTheirUseButtonOnlyCloses) {
    fake(kDrug);
    // Among bag items the newest would be shown, but a waiting display-only entry keeps its place
    // in front of it.
    arrive(5, kWeapon);
    EXPECT_EQ(name(), "item80001") << "shown before a later bag item";
    EXPECT_FALSE(UIUsageTip::carried().itemPos);
    const size_t before = sentCount();
    tap("btn_use_item");
    EXPECT_EQ(sentCount(), before) << "no use request without a position";
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(UIUsageTip::fakeShowItems().empty());
    EXPECT_EQ(name(), "item70001");
    tap("btn_use_item");
    EXPECT_EQ(used, std::vector<int>{5});
}

TEST_F(UsageTip, ClosingShowsTheNextWithTheSecondsItHasLeft) {
    arrive(1, kWeapon);
    seconds(2);
    arrive(2, kHelmet);
    // Closing drops the helmet for good without using it. The weapon returns at an age of two
    // seconds, so three are left rather than a fresh five.
    tap("btn_use_close");
    EXPECT_EQ(name(), "item70001");
    EXPECT_EQ(countdown(), "(3)");
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(UIUsageTip::betterItems().size(), 1u);
}

TEST_F(UsageTip, ClosingOntoAnEntryWhoseTimeIsOutPutsItOnAtOnce) {
    arrive(1, kWeapon);
    seconds(4);
    arrive(2, kHelmet); // the checker passes 2 and 4 seconds later
    // The weapon is now 5.5 seconds old, but the checker's next pass is due only at second 6.
    // Closing the helmet brings the overdue weapon up, which must not wait for that pass.
    seconds(1.5);
    EXPECT_TRUE(used.empty()) << "between two passes";
    tap("btn_use_close");
    EXPECT_EQ(used, std::vector<int>{1});
    EXPECT_FALSE(boxShown());
    EXPECT_TRUE(UIUsageTip::betterItems().empty());
}

TEST_F(UsageTip, AnEntryWhosePieceWasPutOnByHandGoesAtTheNextItemChange) {
    arrive(1, kHelmet);
    arrive(2, kWeapon);
    // The weapon moves from bag position 2 to the worn slot without the box taking part; the
    // change reported for position 2 makes it drop that entry and go back to the older helmet.
    NetClient.mItems.erase(2);
    own(Const::ITEM_WEAPON_POSITION, kWeapon);
    itemChanged(2);
    EXPECT_EQ(UIUsageTip::betterItems().size(), 1u);
    EXPECT_EQ(name(), "item70301");
    EXPECT_TRUE(boxShown());
}

TEST_F(UsageTip, DoNotShowHidesUntilTheNextArrivalAndExpiredEquipmentIsStillPutOn) {
    arrive(1, kWeapon);
    tap("not_tip_btn");
    EXPECT_FALSE(boxShown());
    // Hiding affects only the display: the entry stays queued and its five seconds keep running.
    seconds(5.1);
    EXPECT_EQ(used, std::vector<int>{1});
    arrive(2, kHelmet);
    EXPECT_TRUE(boxShown());
}

TEST_F(UsageTip, QueuesHoldFiftyAndAgesIgnoreTheDeviceClock) {
    for (int i = 0; i < 60; ++i) {
        own(100 + i, kDrug);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_BETTER_ITEM, {{"itemPos", 100 + i}, {"mTypeID", kDrug}}));
        fake(kDrug);
    }
    EXPECT_EQ(UIUsageTip::betterItems().size(), UIUsageTip::kMaxQueued);
    EXPECT_EQ(UIUsageTip::fakeShowItems().size(), UIUsageTip::kMaxQueued);
    // New entries go in at the front. Of positions 100 to 159 the first ten are pushed out, which
    // leaves 110 at the back.
    EXPECT_EQ(UIUsageTip::betterItems().back().itemPos, 110) << "the oldest went";
    // With ages taken from the wall clock, setting it back an hour would make the entries look
    // almost an hour short of their time, and none would run out in the next six seconds.
    host::Clock::setWallSeconds(host::Clock::wallSeconds() - 3600);
    seconds(6);
    EXPECT_TRUE(UIUsageTip::betterItems().empty());
    EXPECT_TRUE(UIUsageTip::fakeShowItems().empty());
    // An event with neither a position nor a type must not open the box.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_BETTER_ITEM, {{"other", 1}}));
    EXPECT_FALSE(boxShown());
}

TEST_F(UsageTip, WithoutASceneThereIsNoBox) {
    // This undoes the init of the fixture. The arrival that follows must neither create a view nor
    // start a countdown that uses the item later.
    UIUsageTip::init(nullptr);
    arrive(1, kWeapon);
    EXPECT_FALSE(UIUsageTip::view());
    seconds(6);
    EXPECT_TRUE(used.empty());
}

} // namespace ui_usage_tip_test
