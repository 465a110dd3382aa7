// The two map pickers: their rows, layouts and pictures, the radio rule over the check boxes, the
// bare number the enter button sends or the notice without a choice, closing on the first push
// after the enter request (and not before it), and a reopened picker starting over.
#include "app/panels/world/PanelLevel.h"

#include "app/zuvek/ui/UISceneGame.h"
#include "core/CacheManager.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <fstream>

namespace panel_level_test {

using nlohmann::json;

// Both pickers run through the same tests, so the helpers take the panel key. The requests and
// events they read gather over a whole test, which is why the loops clear them between openings.
class LevelPickerScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kLevel = "PanelLevelMap";
    static constexpr const char* kRein = "RoleReinMap";

    // Null when the picker has no box of that number, which ticked() relies on to pass over gaps.
    std::shared_ptr<host::CheckBox> box(const std::string& key, int n) {
        return widget<host::CheckBox>(key, "pickCheckBox_" + std::to_string(n));
    }
    void pick(const std::string& key, int n) { utiltest::tapThrough(box(key, n)); }
    void enter(const std::string& key) { utiltest::tapThrough(widget(key, "btn_enter")); }
    // The numbers of the ticked boxes, in order.
    std::vector<int> ticked(const std::string& key, int boxes) {
        // Returns all ticked boxes rather than the first, so a second box left ticked shows up as
        // a failure of the radio rule.
        std::vector<int> out;
        for (int n = 1; n <= boxes; ++n)
            if (auto b = box(key, n); b && b->isSelected())
                out.push_back(n);
        return out;
    }
    // The script requests as (path, payload text), leaving out the panel manager's guide checks.
    std::vector<std::pair<std::string, std::string>> sent() {
        // The payload is compared as raw text, so a bare 3 can be told from a quoted one or from a
        // record holding it.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : requests())
            if (r.isScript() && r.path != LayerPanel::kGuidePath)
                out.emplace_back(r.path, r.payload);
        return out;
    }
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg", ""));
        return out;
    }
};

// What each picker is to the server: its module (the push type it also hears), how many maps it
// offers and where its enter request goes.
struct LevelPickerKnown {
    const char* module;
    int choices;
    const char* path;
};
// An unknown key fails the running test through the expectation but still gets the values of
// RoleReinMap back.
LevelPickerKnown levelPickerKind(const std::string& key) {
    if (key == "PanelLevelMap")
        return {"PanelLevel", 4, "npc.vosktucheng.a1dengjiditu.enterMap"};
    EXPECT_EQ(key, "RoleReinMap");
    return {"PanelRoleReinMap", 6, "npc.RoleReinMap.enterMap"};
}

constexpr const char* kLevelPickerNoChoice = "请选择一项进入！";

TEST_F(LevelPickerScreen, RowsLayoutsAndPictures) {
    const struct {
        const char* key;
        const char* module;
        float w, h;
        int boxes;
        std::vector<std::pair<std::string, std::string>> pictures; // image and its picture once loaded
        // By how much the count of pending atlas loads must grow when the picker opens.
        std::size_t atlasLoads;
    } cases[] = {
        {kLevel,
         "PanelLevel",
         700,
         460,
         4,
         {{"panel_bg", "needload/bg_role_small.png"}, {"panel_dt", "needload/img_ditu9.jpg"}},
         0},
        {kRein, "PanelRoleReinMap", 800, 480, 6, {{"panel_bg", "needload/img_npc_talk_bg.png"}}, 1},
    };
    // The pictures, where the device keeps them.
    testsupport::TempDir files;
    std::filesystem::create_directories(files / "needload");
    for (const char* f : {"needload/bg_role_small.png", "needload/img_ditu9.jpg", "needload/img_npc_talk_bg.png"})
        std::ofstream(files / f) << "png";
    auto& paths = host::FileUtils::getInstance();
    const std::vector<std::string> saved = paths.getSearchPaths();
    // The temporary folder goes ahead of the saved paths, so its files are found before others of
    // the same name.
    std::vector<std::string> withFiles{files.path()};
    withFiles.insert(withFiles.end(), saved.begin(), saved.end());
    paths.setSearchPaths(withFiles);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const PanelRow& row = panel_all().at(c.key);
        EXPECT_EQ(row.name, c.module);
        EXPECT_EQ(row.w, c.w);
        EXPECT_EQ(row.h, c.h);
        EXPECT_TRUE(row.noBoader && row.noBg && row.noMask && row.btnClose);
        EXPECT_FALSE(row.res || row.closeCall);

        // Only the growth from here on belongs to this picker. The count itself may already hold
        // loads that something else left waiting.
        const std::size_t atlasBefore = core::SpriteFrameManager::getInstance().pendingCount();
        forgetRequests();
        open(c.key);
        ASSERT_TRUE(isOpen(c.key));
        EXPECT_EQ(core::SpriteFrameManager::getInstance().pendingCount() - atlasBefore, c.atlasLoads);
        EXPECT_EQ(module<PanelLevel>(c.key)->kind().module, std::string(c.module));
        EXPECT_TRUE(widget(c.key, c.module));
        for (int n = 1; n <= c.boxes; ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(box(c.key, n));
            EXPECT_FALSE(box(c.key, n)->isSelected());
            EXPECT_TRUE(seen(c.key, "pickCheckBox_" + std::to_string(n)));
            EXPECT_TRUE(seen(c.key, "lbl_pick_" + std::to_string(n)));
        }
        // Asks for one number past the last box, 5 for the first picker and 7 for the second, to
        // show that the count is exact and not just a minimum.
        EXPECT_FALSE(holder(c.key)->findByName("pickCheckBox_" + std::to_string(c.boxes + 1)))
            << "no box past the picker's maps";
        auto button = widget<host::Button>(c.key, "btn_enter");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getTitleText(), "进入");
        EXPECT_TRUE(sent().empty()) << "opening asks nothing";
        for (int tick = 0; tick < 2; ++tick) // the core's ticks that deliver background loads
            core::CacheManager::getInstance().update();
        for (const auto& [image, picture] : c.pictures)
            EXPECT_EQ(widget<host::ImageView>(c.key, image)->getTextureName(), picture) << image;
        close(c.key);
        settle(1);
    }
    paths.setSearchPaths(saved);
}

TEST_F(LevelPickerScreen, OneBoxIsTickedAndEnterSendsItsNumberBare) {
    // The rows with a repeated number, such as 2 and 2, tap a box that is already ticked. It must
    // stay ticked, so a picker can change its choice but not lose it by tapping.
    const struct {
        const char* key;
        std::vector<int> taps;
        int ticked;
    } cases[] = {
        {kLevel, {3, 1}, 1}, {kLevel, {4}, 4},      {kLevel, {2, 2}, 2}, {kLevel, {1, 4, 2, 3}, 3},
        {kRein, {6}, 6},     {kRein, {1, 5, 5}, 5}, {kRein, {6, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps));
        SCOPED_TRACE(c.key);
        const LevelPickerKnown kind = levelPickerKind(c.key);
        screentest::PlayedSounds sounds;
        open(c.key);
        forgetRequests();
        for (int n : c.taps) {
            pick(c.key, n);
            // Checked after each tap and not only at the end, so two boxes ticked for a moment
            // would be noticed.
            EXPECT_EQ(ticked(c.key, kind.choices), std::vector<int>{n}) << "after a tap of " << n;
        }
        EXPECT_EQ(ticked(c.key, kind.choices), std::vector<int>{c.ticked});
        EXPECT_EQ(module<PanelLevel>(c.key)->choice(), "pickCheckBox_" + std::to_string(c.ticked));
        EXPECT_TRUE(sent().empty()) << "a tick sends nothing";
        enter(c.key);
        using Sent = std::vector<std::pair<std::string, std::string>>;
        EXPECT_EQ(sent(), (Sent{{kind.path, std::to_string(c.ticked)}}));
        // One click for each tap and one for the enter button: the taps 3 and 1 give three sounds
        // in all. This is read before the second press, which would add another.
        EXPECT_EQ(sounds.files(), std::vector<std::string>(c.taps.size() + 1, "sound/btnclick.mp3"));
        EXPECT_TRUE(isOpen(c.key)) << "the screen waits for the answer";
        enter(c.key);
        EXPECT_EQ(sent(), (Sent{{kind.path, std::to_string(c.ticked)}, {kind.path, std::to_string(c.ticked)}}))
            << "a second press before any answer asks again";
        close(c.key);
        settle(1);
    }
}

TEST_F(LevelPickerScreen, EnterWithoutAChoiceShowsTheNoticeAndSendsNothing) {
    for (const char* key : {kLevel, kRein}) {
        SCOPED_TRACE(key);
        // Drops the notice of the previous picker, since exactly one is expected for each.
        events.clear();
        open(key);
        forgetRequests();
        enter(key);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(notices(), std::vector<std::string>{kLevelPickerNoChoice});
        ASSERT_EQ(named(Notify::EVENT_ADD_ALERT).size(), 1u);
        EXPECT_EQ(named(Notify::EVENT_ADD_ALERT)[0].get<std::string>("type", ""), "alert");
        EXPECT_TRUE(isOpen(key));
        EXPECT_EQ(module<PanelLevel>(key)->choice(), "");
        // The notice changes nothing: a choice made afterwards goes out.
        pick(key, 2);
        enter(key);
        EXPECT_EQ(sent(), (std::vector<std::pair<std::string, std::string>>{{levelPickerKind(key).path, "2"}}));
        // Still the one notice from the first press: entering with a choice adds none.
        EXPECT_EQ(notices().size(), 1u);
        close(key);
        settle(1);
    }
}

TEST_F(LevelPickerScreen, TheFirstPushAfterTheEnterRequestClosesIt) {
    // Steps: "pick N" ticks a box, "enter" presses enter, "push" is another screen's push,
    // "junk" an undecodable push, "own" one of a picker's own key; after each, whether it is open.
    const struct {
        const char* name;
        const char* key;
        // Each step is paired with whether the picker must still be open after it.
        std::vector<std::pair<std::string, bool>> steps;
    } cases[] = {
        {"pushes before the request keep it open",
         kLevel,
         {{"push", true}, {"pick 3", true}, {"push", true}, {"enter", true}, {"push", false}}},
        {"an undecodable answer closes it too", kRein, {{"pick 6", true}, {"enter", true}, {"junk", false}}},
        {"a push of any type closes it", kLevel, {{"pick 1", true}, {"enter", true}, {"own", false}}},
        {"the notice is no request", kLevel, {{"enter", true}, {"push", true}, {"junk", true}}},
        {"two requests, one answer", kRein, {{"pick 2", true}, {"enter", true}, {"enter", true}, {"push", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.key);
        for (const auto& [step, stays] : c.steps) {
            SCOPED_TRACE(step);
            // The number starts after the five characters of "pick ", so "pick 3" taps box 3.
            if (step.rfind("pick ", 0) == 0)
                pick(c.key, std::stoi(step.substr(5)));
            else if (step == "enter")
                enter(c.key);
            else if (step == "push")
                push("PanelBoss", R"({"cmd":"fresh","list":[]})");
            else if (step == "junk")
                push("PanelMainland", "{not json");
            else if (step == "own")
                push(levelPickerKind(c.key).module, R"({"cmd":"ok"})");
            // Runs after every step, so that a close the step brought about has taken effect
            // before the picker is looked at.
            settle(1);
            EXPECT_EQ(isOpen(c.key), stays);
        }
        // Some rows end with the picker open. It is closed so that the next row, which may use the
        // same key, starts from a fresh one.
        if (isOpen(c.key))
            close(c.key);
        settle(1);
    }
}

TEST_F(LevelPickerScreen, EachPickerWaitsForItsOwnRequest) {
    open(kLevel);
    pick(kLevel, 4);
    enter(kLevel);
    open(kRein);
    // Both must be open together, or the push below would not reach a picker that has sent
    // nothing.
    ASSERT_TRUE(isOpen(kLevel) && isOpen(kRein));
    push("PanelBoss", R"({"cmd":"fresh"})");
    settle(1);
    EXPECT_FALSE(isOpen(kLevel));
    EXPECT_TRUE(isOpen(kRein)) << "the other picker sent nothing";
    // The first push answered only the other picker. A second one shows that it did not leave this
    // picker waiting either.
    push("PanelBoss", R"({"cmd":"fresh"})");
    settle(1);
    EXPECT_TRUE(isOpen(kRein));
}

TEST_F(LevelPickerScreen, TheOpeningPushDoesNotCloseIt) {
    // The game scene hears the push before the panel manager, so the manager hands the very push
    // that opened the picker to it.
    auto hook = host::Widget::create();
    NetClient.proxy(hook).addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA),
                                           [](const NotifyEvent& e) { UISceneGame.handlePanelData(e); });
    // The panel layer is taken out and made again after the hook has been added, so that the hook
    // hears each push first. This is the order the test is about, and the layer made by the
    // fixture was there before the hook.
    scene->removeChild(panels);
    panels = LayerPanel::create();
    scene->addChild(panels, 50);
    for (const char* key : {kLevel, kRein}) {
        SCOPED_TRACE(key);
        push("PanelOne", json{{"panelName", key}});
        settle(1);
        ASSERT_TRUE(isOpen(key));
        pick(key, 1);
        enter(key);
        // This push opens no screen the test looks for, yet it is the first one after the enter
        // request, so it must close the picker.
        push("PanelOne", json{{"panelName", "panel_nowhere"}});
        settle(1);
        EXPECT_FALSE(isOpen(key));
    }
}

TEST_F(LevelPickerScreen, ReopeningStartsWithNoChoiceAndNoRequestPending) {
    for (const char* key : {kLevel, kRein}) {
        SCOPED_TRACE(key);
        const LevelPickerKnown kind = levelPickerKind(key);
        open(key);
        pick(key, 2);
        // Leaves a request without an answer when the picker closes. This is what the reopened
        // picker must not take over.
        enter(key);
        close(key);
        settle(1);
        open(key);
        ASSERT_TRUE(isOpen(key));
        EXPECT_EQ(module<PanelLevel>(key)->choice(), "");
        EXPECT_TRUE(ticked(key, kind.choices).empty());
        push("PanelBoss", R"({"cmd":"fresh"})");
        settle(1);
        EXPECT_TRUE(isOpen(key)) << "the request of the last opening is not this one's";
        // Clears what the first opening left behind, so that the next press is judged alone: it
        // must give one notice and no request.
        events.clear();
        forgetRequests();
        enter(key);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(notices(), std::vector<std::string>{kLevelPickerNoChoice});
        close(key);
        settle(1);
    }
}

TEST_F(LevelPickerScreen, ChoiceNumberReadsTheDecimalAfterTheFirstUnderscore) {
    const struct {
        const char* choice;
        std::optional<int64_t> number;
    } cases[] = {
        {"pickCheckBox_3", 3},
        {"pickCheckBox_12", 12},
        {"pickCheckBox_0", 0},
        {"pickCheckBox_-2", -2},
        {"", std::nullopt},
        {"pickCheckBox", std::nullopt},
        {"pickCheckBox_", std::nullopt},
        {"pick_Check_3", std::nullopt},
        {"pickCheckBox_3a", std::nullopt},
        {"pickCheckBox_ 3", std::nullopt},
        {"pickCheckBox_+3", std::nullopt},
        {"pickCheckBox_99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(PanelLevel::choiceNumber(c.choice), c.number);
    }
}

TEST_F(LevelPickerScreen, AChoiceBelowOneGivesTheNotice) {
    // A layout whose box numbers start at 0 must not send it.
    open(kLevel);
    forgetRequests();
    // This box belongs to no layout. Handing it straight to checkboxSelect() makes its name the
    // choice without a tap.
    auto zero = host::CheckBox::create();
    zero->setName("pickCheckBox_0");
    module<PanelLevel>(kLevel)->checkboxSelect(*zero);
    // The name gives the number 0, which choiceNumber() accepts, so it is the limit of one in this
    // step that stops the request.
    module<PanelLevel>(kLevel)->enterMap();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(notices(), std::vector<std::string>{kLevelPickerNoChoice});
}

} // namespace panel_level_test
