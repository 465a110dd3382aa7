// The cruise settings screen: each switch stored through UserConfig with its notice, the ticks
// from the stored values, the hidden third row.
#include "app/panels/skills/PanelCruise.h"
#include "app/UserConfig.h"
#include "app/UserSettingManager.h"
#include "host/CheckBox.h"
#include "support/ScreenFixture.h"

namespace panel_cruise_test {

using utiltest::tapThrough;

// The switch state behind UserSettingManager is static and would carry over from one test to the
// next, so it is reset on both sides of each test.
class CruiseScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "extend_Cruise";
    CruiseScreen() { UserSettingManager::reset(); }
    ~CruiseScreen() override { UserSettingManager::reset(); }
};

TEST_F(CruiseScreen, EachSwitchIsStoredAndMirroredWithItsNotice) {
    for (std::string_view name : PanelCruise::kSwitches) {
        const std::string key(name);
        SCOPED_TRACE(key);
        open(kKey);
        ASSERT_TRUE(isOpen(kKey));
        auto box = widget<host::CheckBox>(kKey, key);
        ASSERT_TRUE(box);
        // A box in a hidden row takes no taps, so without this the third switch would never reach
        // the store and its round would fail.
        box->getParent()->setVisible(true); // the third row is hidden by the layout
        EXPECT_FALSE(box->isSelected());
        tapThrough(box);
        EXPECT_EQ(UserConfig::getConf(key), true);
        EXPECT_TRUE(UserSettingManager::isOn(key));
        EXPECT_EQ(lastQueuedAlert(), PanelCruise::kOnNotice);
        // The second tap must store false rather than remove the key: a switch never touched reads
        // as null, not as false.
        tapThrough(box);
        EXPECT_EQ(UserConfig::getConf(key), false);
        EXPECT_FALSE(UserSettingManager::isOn(key));
        EXPECT_EQ(lastQueuedAlert(), PanelCruise::kOffNotice);
        close(kKey);
    }
}

TEST_F(CruiseScreen, TicksShowTheStoredSwitchesAfterTheStoreIsReopened) {
    open(kKey);
    tapThrough(widget(kKey, "CruiseAutoRand"));
    close(kKey);
    // The order matters: the store is reopened, the switches held in memory are dropped, and the
    // configuration is then loaded again. Without the reset the tick below could come from memory
    // and prove nothing about the store.
    reopenSettings();
    UserSettingManager::reset();
    UserConfig::loadConfig();
    open(kKey);
    // The two untouched switches show that the tap stored its own key alone.
    EXPECT_FALSE(widget<host::CheckBox>(kKey, "CruiseBackFight")->isSelected());
    EXPECT_TRUE(widget<host::CheckBox>(kKey, "CruiseAutoRand")->isSelected());
    EXPECT_FALSE(widget<host::CheckBox>(kKey, "CruiseAutoRandsji")->isSelected());
}

TEST_F(CruiseScreen, TheThirdRowIsHiddenAndEachRowHasItsText) {
    open(kKey);
    EXPECT_TRUE(widget(kKey, "cruise_row1")->isVisible());
    EXPECT_TRUE(widget(kKey, "cruise_row2")->isVisible());
    EXPECT_FALSE(widget(kKey, "cruise_row3")->isVisible());
    for (const char* label : {"lbl_cruise_desc1", "lbl_cruise_desc2", "lbl_cruise_desc3"})
        EXPECT_FALSE(text(holder(kKey), label).empty()) << label;
    // A hidden row takes no taps.
    tapThrough(widget(kKey, "CruiseAutoRandsji"));
    // Null means that nothing was stored at all; a tap that got through would have left true here.
    EXPECT_TRUE(UserConfig::getConf("CruiseAutoRandsji").is_null());
}

} // namespace panel_cruise_test
