// The settings screen opened by the real panel manager: option ticks by stored value and default,
// taps stored in the settings store, the potion percentages, the return stone, the pick-up rows,
// and the four sliders dragged through the touch dispatcher.
#include "app/panels/skills/PanelSetting.h"

#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILeftCenter.h"
#include "app/ui/UIRightBottom.h"
#include "app/ui/UITab.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Audio.h"
#include "host/CheckBox.h"
#include "host/ListView.h"
#include "host/LoadingBar.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace panel_setting_test {

using nlohmann::json;

// Tests the settings screen by opening one of its pages, tapping or dragging its widgets, and
// comparing the label or tick with UserConfig, the GlobalDef switches and the audio or HUD state
// behind them. openOn brings up a page, drag sends a finger along a slider, and restart reads the
// store again to show that a value was saved. The audio engine, PlayAudio, the switches and the
// HUD parts are shared between tests, so the constructor and destructor put them back. A test that
// checks movement sets moved before it calls drag, which then fills after.
class SettingsScreen : public screentest::ScreenFixture {
protected:
    SettingsScreen() {
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        // Both switches start on, so a 0 seen later comes from the slider under test.
        G_SwitchMusic = 1;
        G_SwitchEffect = 1;
    }
    ~SettingsScreen() override {
        UILeftCenter::reset();
        UIRightBottom::reset();
        // The spacing test puts a widget of its own into this shared record; clearing it keeps the
        // next test from reaching a frame that belongs to an old scene.
        UISceneGame.record().uimonsternew = nullptr;
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        // Taps are mirrored into the switches, so these are loaded again for the next test.
        GlobalDef::load();
    }

    // Opens the screen and goes to the named page, returning the page widget, or null when the
    // module is missing. Callers close the screen before they open it again.
    host::NodePtr openOn(const std::string& page) {
        open(PanelSetting::kKey);
        auto* screen = module<PanelSetting>(PanelSetting::kKey);
        // ASSERT macros return without a value and cannot be used in a function that has a result,
        // hence EXPECT followed by a plain check.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        auto tab = widget<UITab>(PanelSetting::kKey, "tab_setting");
        // The list has to follow the order of the tabs, because a page's place in it gives the tab
        // to tap. The combat page is at offset 2, so item 3 is tapped.
        const std::vector<std::string> order = {PanelSetting::kBasicPage, PanelSetting::kDisplayPage,
                                                PanelSetting::kCombatPage, PanelSetting::kPickupPage};
        const auto at = std::find(order.begin(), order.end(), page);
        // The first page is the one the screen opens on and needs no tap. An unknown name is not
        // tapped either and fails the comparison below.
        if (tab && at != order.end() && at != order.begin())
            utiltest::tapThrough(tab->getItemByIndex(static_cast<int>(at - order.begin()) + 1));
        EXPECT_EQ(screen->currentPage(), page);
        return widget(PanelSetting::kKey, page);
    }
    host::CheckBoxPtr box(const host::NodePtr& page, const std::string& name) { return w<host::CheckBox>(page, name); }
    std::string boxLabel(const host::NodePtr& page, const std::string& name) {
        auto b = box(page, name);
        auto t = std::dynamic_pointer_cast<host::Text>(b ? b->getChildByName("label") : nullptr);
        // A missing box or label gives a text that no caption equals, so the comparison fails
        // readably and nothing is dereferenced.
        return t ? t->getString() : "<none>";
    }
    // Saved, the store closed and read again, as the next run does.
    void restart() {
        // The store is reopened first, since loadConfig has to read from the new one. Only what
        // was really saved comes back.
        reopenSettings();
        UserConfig::loadConfig();
    }

    // Puts a finger on the slider's thumb, moves it to each value's point of the track and lifts it
    // at the last one (or not at all).
    void drag(const host::NodePtr& page, const std::string& slider, const std::vector<int>& stops,
              bool release = true) {
        auto holder = w(page, "slider_" + slider);
        auto thumb = w(holder, PanelSetting::kThumb);
        // ASSERT leaves only this function. The calling test runs on, and its own checks then
        // fail.
        ASSERT_TRUE(holder && thumb);
        auto& touches = host::TouchDispatcher::shared();
        const host::Size t = thumb->getContentSize();
        // The press has to land on the thumb, so it goes to the thumb's centre. Touch id 1 is used
        // throughout, and a test that lifts the finger itself must use the same id.
        touches.touchBegan(1, thumb->convertToWorldSpace({t.width / 2, t.height / 2}));
        const host::Size s = holder->getContentSize();
        // Starting from the thumb gives the release a valid point even when there are no stops.
        host::Vec2 at = thumb->convertToWorldSpace({t.width / 2, t.height / 2});
        for (int v : stops) {
            // A value is a percentage of the holder's width: on a holder 400 wide, 45 gives x =
            // 180. The cast keeps the division from dropping the fraction.
            at = holder->convertToWorldSpace({s.width * static_cast<float>(v) / 100, s.height / 2});
            touches.touchMoved(1, at);
            // Records one reading per stop, taken right after the move, so a change that came only
            // at the release would show up as a wrong value. Without moved a 0 is stored, and
            // after means nothing.
            after.push_back(moved ? moved() : 0);
        }
        // With release off, the finger stays down and the test has to send touchEnded for id 1
        // itself.
        if (release)
            touches.touchEnded(1, at);
    }
    // Copies the backend's calls with the given operation, oldest first. They add up from the
    // reset in the constructor, so counts cover the whole test.
    std::vector<host::HeadlessAudioBackend::Call> audio(const std::string& op) {
        std::vector<host::HeadlessAudioBackend::Call> out;
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }

    // Read after every move of a drag.
    std::function<float()> moved;
    // One reading per stop, in order. Nothing clears it between drags, so a second drag in the
    // same test would append to it.
    std::vector<float> after;
};

TEST_F(SettingsScreen, OptionTicksFollowTheStoredValueElseTheHideDefault) {
    // Stored values against the defaults: on unless hide.
    UserConfig::setConf("NameShow", false);     // display 1, on by default
    UserConfig::setConf("RoleNameShow", true);  // display 7, hide
    // A stored number counts like a boolean: 1 ticks the box, and the 0 in the next line leaves it
    // empty.
    UserConfig::setConf("HideEffect", 1);       // combat 3, hide, stored as a number
    UserConfig::setConf("AutoAttackBack", 0);   // combat 9, on by default
    UserConfig::setConf("AutoPickCoin", false); // combat page pick-up switch, on by default
    const std::map<std::string, bool> stored = {
        {"NameShow", false}, {"RoleNameShow", true}, {"HideEffect", true}, {"AutoAttackBack", false}};
    // Page 1 of the table is the display page and page 2 the combat page.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        auto page = openOn(n == 1 ? PanelSetting::kDisplayPage : PanelSetting::kCombatPage);
        ASSERT_TRUE(page);
        int j = 0;
        for (const SettingEntry& e : Settings::page(n)) {
            // Boxes are numbered from 1 by their entry's place in the table, so the counter has to
            // advance for every entry, and CheckBox9 is the ninth.
            const std::string name = "CheckBox" + std::to_string(++j), key(e.con);
            SCOPED_TRACE(key);
            auto b = box(page, name);
            ASSERT_TRUE(b);
            auto label = std::dynamic_pointer_cast<host::Text>(b->getChildByName("label"));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->getString(), e.name);
            EXPECT_FLOAT_EQ(label->getFontSize(), static_cast<float>(e.font));
            auto s = stored.find(key);
            // A stored value wins over the default in both directions: RoleNameShow is a hide
            // entry yet ticked, NameShow is not one yet empty. Entries with nothing stored are
            // ticked unless hide is set.
            EXPECT_EQ(b->isSelected(), s != stored.end() ? s->second : !e.hide);
        }
        if (n == 2) {
            EXPECT_EQ(boxLabel(page, "CheckBox9"), "自动反击");
            const std::vector<std::pair<std::string, std::string>> pick = {{"AutoPickDrug", "自动拾取药品"},
                                                                           {"AutoPickStaff", "自动拾取材料"},
                                                                           {"AutoPickEquip", "自动拾取装备"},
                                                                           {"AutoPickCoin", "自动拾取金币"},
                                                                           {"AutoPickOther", "自动拾取其他"}};
            for (const auto& [key, caption] : pick) {
                EXPECT_EQ(boxLabel(page, key), caption);
                // The pick-up switches are on by default, so the one stored as false is the only
                // empty box.
                EXPECT_EQ(box(page, key)->isSelected(), key != "AutoPickCoin") << key;
            }
        }
        close(PanelSetting::kKey);
    }
}

TEST_F(SettingsScreen, ATapFlipsTheStoredValueWhichSurvivesReopeningTheStore) {
    // The field after is the value expected once the box is tapped; the box must show its opposite
    // before.
    struct Case {
        std::string page, box, key;
        bool after;
    };
    // Each case has its own key, so what one case saves does not change the starting value of the
    // next.
    const std::vector<Case> cases = {
        {PanelSetting::kDisplayPage, "CheckBox7", "RoleNameShow", true}, // hide: off until tapped
        {PanelSetting::kDisplayPage, "CheckBox1", "NameShow", false},    // on until tapped
        {PanelSetting::kCombatPage, "CheckBox9", "AutoAttackBack", false},
        {PanelSetting::kCombatPage, "AutoPickDrug", "AutoPickDrug", false},
        {PanelSetting::kBasicPage, "SmartLowHP", "SmartLowHP", true},
        {PanelSetting::kBasicPage, "SmartEatMP", "SmartEatMP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto page = openOn(c.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(box(page, c.box)->isSelected(), !c.after);
        utiltest::tapThrough(box(page, c.box));
        EXPECT_EQ(box(page, c.box)->isSelected(), c.after);
        EXPECT_EQ(UserConfig::getConf(c.key), json(c.after));
        // UserConfig holds a boolean, while the switch holds 1 or 0.
        EXPECT_EQ(GlobalDef::get(c.key), c.after ? 1 : 0) << "mirrored into the switch";
        close(PanelSetting::kKey);

        // The first check only shows the value in memory. After the restart it must come from the
        // store, and the reopened page has to agree with it.
        restart();
        EXPECT_EQ(UserConfig::getConf(c.key), json(c.after)) << "saved at the tap";
        page = openOn(c.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(box(page, c.box)->isSelected(), c.after);
        close(PanelSetting::kKey);
    }
}

TEST_F(SettingsScreen, PercentagesMoveInTensAndStayWithinTenToNinety) {
    // The fields are the value stored beforehand, the label on opening, the button to tap and the
    // label after the tap.
    struct Case {
        std::string key;
        json stored;
        std::string shown, button, after;
    };
    // Values are held within 10 to 90 before the step is added. A stored 250 shows 90% and minus
    // gives 80%; a stored -30 shows 10% and plus gives 20%. A text or a list is replaced by the
    // key's default, 60 or 10, so plus on the text gives 70%.
    const std::vector<Case> cases = {
        {"SmartEatHPPercent", 10, "10%", "minus", "10%"},
        {"SmartEatHPPercent", 10, "10%", "plus", "20%"},
        {"SmartEatHPPercent", 90, "90%", "plus", "90%"},
        {"SmartEatHPPercent", 90, "90%", "minus", "80%"},
        {"SmartLowHPPercent", 10, "10%", "minus", "10%"},
        {"SmartLowHPPercent", 90, "90%", "plus", "90%"},
        {"SmartLowHPPercent", 40, "40%", "plus", "50%"},
        // not numbers: the defaults; out of range: held at the ends
        {"SmartEatHPPercent", "七十", "60%", "plus", "70%"},
        {"SmartLowHPPercent", json::array({50}), "10%", "minus", "10%"},
        {"SmartEatHPPercent", 250, "90%", "minus", "80%"},
        {"SmartLowHPPercent", -30, "10%", "plus", "20%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + c.stored.dump() + " " + c.button);
        // Written before the page opens, and it also replaces what the previous case saved under
        // the same key.
        UserConfig::setConf(c.key, c.stored);
        auto page = openOn(PanelSetting::kBasicPage);
        ASSERT_TRUE(page);
        EXPECT_EQ(text(page, c.key), c.shown);
        // Button names are made from the key and the direction, as in btn_SmartEatHPPercent_plus.
        utiltest::tapThrough(w(page, "btn_" + c.key + "_" + c.button));
        EXPECT_EQ(text(page, c.key), c.after);
        // stoi stops at the percent sign, so "80%" gives 80.
        const int value = std::stoi(c.after);
        // A tap that cannot move the label still writes the held value: minus on the stored list
        // leaves the number 10 in its place.
        EXPECT_EQ(UserConfig::getConf(c.key), json(value));
        EXPECT_EQ(GlobalDef::get(c.key), value);
        close(PanelSetting::kKey);
        restart();
        EXPECT_EQ(UserConfig::getConf(c.key), json(value)) << "saved";
    }
}

TEST_F(SettingsScreen, TheReturnStoneIsOneOfTwo) {
    auto page = openOn(PanelSetting::kBasicPage);
    ASSERT_TRUE(page);
    // The number at the end of each box's name is the value stored under SmartLowHPItem when that
    // box is picked.
    auto home = box(page, "SmartLowHPItem_32010002"), random = box(page, "SmartLowHPItem_32010003");
    EXPECT_EQ(boxLabel(page, "SmartLowHPItem_32010002"), "回城石");
    EXPECT_EQ(boxLabel(page, "SmartLowHPItem_32010003"), "随机传送石");
    EXPECT_TRUE(home->isSelected()) << "none stored: the town stone";
    EXPECT_FALSE(random->isSelected());
    // The second tap on the same box must leave it ticked, which separates a choice of one from an
    // ordinary toggle. The third goes back to the first stone.
    const std::vector<std::tuple<host::CheckBoxPtr, int, bool>> taps = {
        {random, 32010003, false}, {random, 32010003, false}, {home, 32010002, true}};
    for (const auto& [target, id, homeTicked] : taps) {
        utiltest::tapThrough(target);
        EXPECT_EQ(UserConfig::getConf("SmartLowHPItem"), json(id));
        EXPECT_EQ(home->isSelected(), homeTicked);
        EXPECT_EQ(random->isSelected(), !homeTicked);
    }
    // Ends on the stone that is not the default, so after the restart a tick on it can only come
    // from the stored value.
    utiltest::tapThrough(random);
    close(PanelSetting::kKey);
    restart();
    page = openOn(PanelSetting::kBasicPage);
    EXPECT_TRUE(box(page, "SmartLowHPItem_32010003")->isSelected());
    EXPECT_FALSE(box(page, "SmartLowHPItem_32010002")->isSelected());
}

TEST_F(SettingsScreen, SliderLabelsShowTheStoredValueElseFiftyForVolumesAndZeroForSpacing) {
    struct Case {
        json stored;
        std::string volume, spacing;
    };
    // Only numbers are taken, and they are held within 0 to 100: 250 shows 100 and -4 shows 0. The
    // text "35" is not converted, so it falls back to the default like null and true.
    const std::vector<Case> cases = {
        {nullptr, "50", "0"}, {"35", "50", "0"},   {true, "50", "0"},
        {30, "30", "30"},     {250, "100", "100"}, {-4, "0", "0"},
    };
    const char* keys[] = {"establishBackgroundZoom", "establishGameZoom", "taskjianju", "skilljianju"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        // The four keys get the same value, so any difference between the labels comes from the
        // defaults of the keys.
        for (const char* k : keys)
            UserConfig::setConf(k, c.stored);
        auto page = openOn(PanelSetting::kBasicPage);
        ASSERT_TRUE(page);
        EXPECT_EQ(text(page, "lbl_music"), c.volume);
        EXPECT_EQ(text(page, "lbl_effect"), c.volume);
        EXPECT_EQ(text(page, "lbl_task"), c.spacing);
        EXPECT_EQ(text(page, "lbl_skill"), c.spacing);
        auto track = w<host::LoadingBar>(w(page, "slider_music"), PanelSetting::kTrack);
        ASSERT_TRUE(track);
        // The filled part of the track has to follow the held value, not the raw one: a stored 250
        // fills it to 100.
        EXPECT_FLOAT_EQ(track->getPercent(), std::stof(c.volume));
        close(PanelSetting::kKey);
    }
}

TEST_F(SettingsScreen, MusicReleasedAtZeroStopsTheMusicAndAtFortyPlaysIt) {
    UserConfig::setConf("establishBackgroundZoom", 70);
    PlayAudio::music("sound/tucheng.mp3");
    ASSERT_EQ(audio("play").size(), 1u);
    // The id is kept here because the release at zero drops the cache entry, and the state of this
    // very sound is checked afterwards.
    const host::AudioId first = PlayAudio::cache.at("music");
    auto page = openOn(PanelSetting::kBasicPage);
    ASSERT_TRUE(page);
    EXPECT_EQ(text(page, "lbl_music"), "70");

    // The finger stays down, which separates what happens during the drag (the label) from what
    // waits for the release (the stored value, the switch and the sound).
    drag(page, "music", {30, 0}, false);
    EXPECT_EQ(text(page, "lbl_music"), "0") << "the label follows the thumb";
    EXPECT_EQ(UserConfig::getConf("establishBackgroundZoom"), json(70)) << "nothing until released";
    EXPECT_TRUE(PlayAudio::cache.count("music"));
    // Lifts the finger at x = 0, the point of value 0 on the track, so the release agrees with the
    // last move.
    host::TouchDispatcher::shared().touchEnded(1, w(page, "slider_music")->convertToWorldSpace({0, 15}));
    EXPECT_EQ(UserConfig::getConf("establishBackgroundZoom"), json(0));
    EXPECT_EQ(G_SwitchMusic, 0);
    EXPECT_FALSE(PlayAudio::cache.count("music"));
    EXPECT_EQ(host::AudioEngine::getInstance().getState(first), host::AudioState::None);

    // No file is named here. PlayAudio has to remember the track across the stop in order to play
    // it again.
    drag(page, "music", {40});
    EXPECT_EQ(text(page, "lbl_music"), "40");
    EXPECT_EQ(G_SwitchMusic, 1);
    auto plays = audio("play");
    // One play comes from the test's own call and one from this release; moving the thumb must not
    // add more.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].file, "sound/tucheng.mp3");
    EXPECT_TRUE(plays[1].loop);
    // The slider's 0 to 100 becomes a volume of 0 to 1, so 40 plays at 0.4.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
    EXPECT_TRUE(PlayAudio::cache.count("music"));
    close(PanelSetting::kKey);
    restart();
    EXPECT_EQ(UserConfig::getConf("establishBackgroundZoom"), json(40)) << "saved at the release";
}

TEST_F(SettingsScreen, EffectsReleasedSwitchTheEffectsByValue) {
    auto page = openOn(PanelSetting::kBasicPage);
    ASSERT_TRUE(page);
    // The switch is on from the constructor. The first 0 turns it off, 65 turns it on again, and
    // the last 0 shows that it goes off after having been set by the slider.
    for (int v : {0, 65, 0}) {
        SCOPED_TRACE(v);
        drag(page, "effect", {v});
        EXPECT_EQ(UserConfig::getConf("establishGameZoom"), json(v));
        EXPECT_EQ(G_SwitchEffect, v > 0 ? 1 : 0);
        EXPECT_EQ(text(page, "lbl_effect"), std::to_string(v));
    }
}

TEST_F(SettingsScreen, TheTaskSpacingSliderReAnchorsTheLeftCentreAtEveryChange) {
    auto leftCentre = part("LCPart");
    UILeftCenter::init_ui(leftCentre);
    auto frame = host::Widget::create();
    scene->addChild(frame);
    UISceneGame.record().uimonsternew = frame;
    // Positions are measured from the screen's origin, so the test does not depend on that origin
    // being 0.
    const host::Rect screen = HudPart::screen();
    ASSERT_FLOAT_EQ(leftCentre->getPositionX(), screen.origin.x);

    auto page = openOn(PanelSetting::kBasicPage);
    ASSERT_TRUE(page);
    // The lambda refers to locals of this test, so drag may only be called while they are alive.
    moved = [&] { return leftCentre->getPositionX() - screen.origin.x; };
    drag(page, "task", {20, 45, 100}, false);
    EXPECT_EQ(after, (std::vector<float>{20, 45, 100})) << "anchored again at every move";
    // The finger is still down here: the spacing is written at each move, unlike the volumes,
    // which wait for the release.
    EXPECT_EQ(UserConfig::getConf("taskjianju"), json(100));
    EXPECT_FLOAT_EQ(frame->getPositionX(), 100) << "the scene's target frame follows";
    // Lifts at the right end of the track, so the release leaves the value at 100.
    host::TouchDispatcher::shared().touchEnded(1, w(page, "slider_task")->convertToWorldSpace({400, 15}));
    EXPECT_EQ(text(page, "lbl_task"), "100");
    close(PanelSetting::kKey);
    restart();
    EXPECT_EQ(UserConfig::getConf("taskjianju"), json(100)) << "saved";
}

TEST_F(SettingsScreen, TheSkillSpacingSliderMovesTheRightBottomPart) {
    auto rightBottom = part("RBPart");
    UIRightBottom::init_ui(rightBottom);
    const host::Rect screen = HudPart::screen();
    // This part is anchored to the right edge, so spacing moves it left and the distance is taken
    // as edge minus position. A spacing of 35 puts it 35 left of the edge.
    const float edge = screen.origin.x + screen.size.width;
    ASSERT_FLOAT_EQ(rightBottom->getPositionX(), edge);
    auto page = openOn(PanelSetting::kBasicPage);
    ASSERT_TRUE(page);
    moved = [&] { return edge - rightBottom->getPositionX(); };
    drag(page, "skill", {35, 80});
    EXPECT_EQ(after, (std::vector<float>{35, 80}));
    EXPECT_EQ(UserConfig::getConf("skilljianju"), json(80));
    EXPECT_EQ(text(page, "lbl_skill"), "80");
    close(PanelSetting::kKey);
    restart();
    EXPECT_EQ(UserConfig::getConf("skilljianju"), json(80)) << "saved";
}

TEST_F(SettingsScreen, PickupRowsWriteTheirDefaultsAndFlipLikeTheOptions) {
    auto page = openOn(PanelSetting::kPickupPage);
    ASSERT_TRUE(page);
    auto list = w<host::ListView>(page, "list_pickup");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->getItems().empty()) << "the pick-up table has no rows";

    // Each row has a caption, a key prefix and an optional flag that makes its boxes start off. A
    // key is the prefix, the row number and the box number, so the third box of row 2 is
    // pickTest23.
    static constexpr PickupRow rows[] = {{"药品", "pickTest"}, {"材料", "pickTest", true}};
    UserConfig::setConf("pickTest12", false); // stored: kept
    PanelSetting::fillPickupRows(*list, rows);
    ASSERT_EQ(list->getItems().size(), 2u);
    // Row 1 starts on except for the stored pickTest12, and row 2 starts off. The defaults are
    // read back through getConf, so filling the rows must have written them and not just ticked
    // the boxes.
    const std::map<std::string, bool> expected = {{"pickTest11", true},  {"pickTest12", false}, {"pickTest13", true},
                                                  {"pickTest21", false}, {"pickTest22", false}, {"pickTest23", false}};
    for (int r = 1; r <= 2; ++r) {
        // Rows count from 1 in the keys but from 0 in the list.
        auto row = list->getItems()[static_cast<size_t>(r - 1)];
        EXPECT_EQ(text(row, "label"), r == 1 ? "药品" : "材料");
        for (int b = 1; b <= 3; ++b) {
            const std::string key = "pickTest" + std::to_string(r) + std::to_string(b);
            EXPECT_EQ(UserConfig::getConf(key), json(expected.at(key))) << key;
            EXPECT_EQ(box(row, "CheckBox" + std::to_string(b))->isSelected(), expected.at(key)) << key;
        }
    }
    frames(1);
    utiltest::tapThrough(box(list->getItems()[1], "CheckBox3"));
    EXPECT_EQ(UserConfig::getConf("pickTest23"), json(true));
    restart();
    EXPECT_EQ(UserConfig::getConf("pickTest23"), json(true)) << "saved at the tap";
}

} // namespace panel_setting_test
