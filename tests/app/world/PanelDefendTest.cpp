// The guard challenge: the twenty tabs and the opening request, the record's level selected
// quietly after the scroll, tab taps and the three actions, the record's texts, rewards, states,
// gem flag and boss animation, records dropped for a missing field, the red dots, and the rules
// while the label is held.
#include "app/panels/world/PanelDefend.h"

#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_defend_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kDefend = PanelDefend::kKey;

// The name of level n is at index n - 1, as the levels count from 1.
const std::vector<std::string> kDefendNames = {"一重天",   "二重天",   "三重天",   "四重天",   "五重天",
                                               "六重天",   "七重天",   "八重天",   "九重天",   "十重天",
                                               "十一重天", "十二重天", "十三重天", "十四重天", "十五重天",
                                               "十六重天", "十七重天", "十八重天", "十九重天", "二十重天"};

// The constructor opens the dialog, so a test begins with the twenty tabs built and the opening
// request already in sent(). A test that counts its own requests has to call forgetRequests()
// first, or reckon with that one.
class DefendScreen : public screentest::ScreenFixture {
protected:
    // Boss figures come from atlases in a temporary folder, played by the host's actions; the tab
    // list scrolls with the widgets' frame animations.
    DefendScreen() {
        // Without this callback the widgets' animations would not advance with the frames, and the
        // scroll to a record's level would not move.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        // Both managers are shared between tests. They are emptied here and again in the
        // destructor, so frames loaded from this test's folder do not reach another one.
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        auto& files = host::FileUtils::getInstance();
        // Read before the temporary folder is added, so the destructor can restore the list
        // without it.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        // Plays an animation as a host action on the node, which lets the boss tests follow it by
        // stepping the director. Where no action can be made, the node is left alone.
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (auto action = core::animationAction(a))
                node->runAction(action);
        });
        // The atlases are written before the dialog opens. The first boss has two frames, so a
        // change of picture can be seen, and the second has a different prefix, so the two can be
        // told apart by name.
        bossAtlas(3001, "boss_a", 2);
        bossAtlas(3002, "boss_b", 1);
        open(kDefend);
        frames(2);
    }
    ~DefendScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    // Writes the atlas to where the boss figure is looked up, under the folder numbered by
    // AVATAR_RES::CLOTH. For prefix "boss_a" and a count of 2 the lines name boss_a0 and boss_a1,
    // each 8 x 8.
    void bossAtlas(int id, const std::string& prefix, int count) {
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::CLOTH);
        std::filesystem::create_directories(folder);
        std::ofstream out(folder + "/" + std::to_string(id) + ".atlas");
        for (int i = 0; i < count; ++i)
            out << "frame " << prefix << i << " 0 0 8 8\n";
    }

    // A record with every required field and nothing else.
    static json record() {
        // The level, the boss's monId, the sweep state and the gem fields are optional and left
        // out, so a test that needs one adds it and knows that nothing else set it.
        return {{"bossName", "魔将"},
                {"recommendFight", 52000},
                {"remainTimes", 2},
                {"remainDesp", "今日还可挑战2次"},
                {"firstAward", {{"id", 501}, {"count", 3}}},
                {"totalAward", json::array({{{"id", 601}, {"count", 1}}, {{"id", 602}, {"count", 4}}})},
                {"firstAwardState", 0},
                {"challengeState", 1}};
    }
    // Pushes a whole record, with a level in it only if the caller put one there. The body is
    // taken by value, so adding "cmd" does not change the caller's record, and the frame lets the
    // push be drawn.
    void level(json body) {
        body["cmd"] = "updatePanel";
        push("PanelDefend", body);
        frames(1);
    }

    std::shared_ptr<UITableView> tabs() { return widget<UITableView>(kDefend, "list_tab"); }
    // The list keeps cells only for the part in view, so the result is null for a level that is
    // scrolled away. Callers use that to tell whether a level is drawn.
    std::shared_ptr<host::Button> tab(int64_t level) {
        auto cell = tabs() ? tabs()->getModelByIndex(level) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Button>(cell->findByName("btn_tab")) : nullptr;
    }
    // The levels whose tab is drawn with the selected look.
    std::vector<int64_t> selectedTabs() {
        // Only drawn tabs can be counted. A selected tab out of view is absent here, so an empty
        // result does not prove that nothing is selected.
        std::vector<int64_t> out;
        for (int64_t i = 1; i <= 20; ++i)
            if (auto b = tab(i); b && b->getNormalTexture() == "img_mojidi")
                out.push_back(i);
        return out;
    }
    std::vector<int64_t> drawnTabs() {
        std::vector<int64_t> out;
        for (int64_t i = 1; i <= 20; ++i)
            if (tab(i))
                out.push_back(i);
        return out;
    }
    std::vector<int64_t> dottedTabs() {
        // The same limit holds for the dots: only cells in view are looked at.
        std::vector<int64_t> out;
        for (int64_t i = 1; i <= 20; ++i)
            if (auto cell = tabs()->getModelByIndex(i); cell && cell->findByName("redPoint"))
                out.push_back(i);
        return out;
    }
    // Shows the tabs from the top (0) to the bottom (1) of the list; offset 0 puts the last ones at
    // the bottom.
    void scrollTabs(float along) {
        auto view = tabs();
        // Offset 0 shows the end of the list, and the start needs a negative one. With a view of
        // 400 and a content of 1000, the top is -600, a quarter of the way down is -450 and the
        // bottom is 0.
        const float top = view->getViewSize().height - view->getContainer()->getContentSize().height;
        view->setContentOffset({0, top * (1 - along)});
        frames(2);
    }
    std::vector<json> sent() { return scriptsTo("gui.PanelDefend.onPanelData"); }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kDefend, name);
        return t ? t->getString() : "<none>";
    }
    bool shown(const std::string& name) { return seen(kDefend, name); }
    // Empty when the cell, its slot or the slot's type is missing, so a comparison with an
    // expected id fails cleanly in all three cases.
    std::optional<int32_t> slotType(const std::string& cell) {
        auto c = widget(kDefend, cell);
        auto st = c ? UIItem::slotState(c->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // Looked up by name on each call, so the result turns null once the sprite has left the
    // dialog.
    host::SpritePtr boss() {
        auto root = holder(kDefend);
        return std::dynamic_pointer_cast<host::Sprite>(root ? root->findByName(PanelDefend::kBossName) : nullptr);
    }
    static std::string shows(const host::SpritePtr& s) { return s ? s->getPictureName() : "<no sprite>"; }

    // As a member, the folder is destroyed only after the destructor's body has put the search
    // paths back.
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

TEST_F(DefendScreen, OpeningShowsTwentyNamedTabsWithTheFirstSelectedAndAsksForTheDefaultLevel) {
    // The opening request carries no level, which leaves the choice to the server. The answering
    // record may name one, as the tests below do.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "updatePanel"}})});
    EXPECT_EQ(tabs()->getTotalLength(), 20);
    EXPECT_EQ(selectedTabs(), std::vector<int64_t>{1});
    // Cells are reused, so the names have to be gathered while the list moves. A level that was
    // never drawn keeps an empty string and fails the comparison.
    std::vector<std::string> names(20);
    auto read = [&] {
        for (int64_t i : drawnTabs())
            names[static_cast<size_t>(i - 1)] = tab(i)->getTitleText();
    };
    read();
    // If all twenty tabs fitted into the view, the scroll steps and the reuse of cells would not
    // be tested at all.
    ASSERT_LT(drawnTabs().size(), 20u) << "the list should need a scroll for its last tabs";
    for (float along : {0.25f, 0.5f, 0.75f, 1.f}) {
        scrollTabs(along);
        read();
    }
    EXPECT_EQ(names, kDefendNames);
    // Scrolled back, the reused cell of level 1 carries the selected look again, and only it.
    scrollTabs(0);
    EXPECT_EQ(selectedTabs(), std::vector<int64_t>{1});
    const host::TextOutline outline = tab(2)->getTitleRenderer().getOutline();
    EXPECT_TRUE(outline.enabled);
    EXPECT_EQ(outline.size, 1);
    EXPECT_EQ(outline.color, (host::Color4B{0x0e, 0x06, 0x00, 255}));
}

TEST_F(DefendScreen, TheBackdropArrivesFromItsFile) {
    const std::string path = "needload/img_defend_bg.jpg";
    std::filesystem::create_directories(art.path() + "needload");
    std::ofstream(art.path() + path, std::ios::binary) << "jpg";
    // The constructor opened the dialog before the file existed, so it has to be opened again to
    // load the backdrop.
    close(kDefend);
    open(kDefend);
    settle();
    auto backdrop = widget<host::ImageView>(kDefend, "img_defend_bg");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getTextureName(), path);
    EXPECT_FALSE(backdrop->isTouchEnabled());
}

TEST_F(DefendScreen, TheRecordsLevelIsSelectedQuietlyAfterTheScroll) {
    struct Case {
        const char* what;
        json level;
        int64_t selected; // after the delay
    };
    // Levels outside 1 to 20, fractions and lists are refused and leave level 1 selected, while a
    // whole number sent as a text is taken. Level 20 checks that the list scrolls far enough to
    // make its cell.
    const Case cases[] = {
        {"level 7", 7, 7},
        {"level 7 as a text", "7", 7},
        {"level 1, the one already selected", 1, 1},
        {"level 0", 0, 1},
        {"level 21", 21, 1},
        {"a fraction", 7.5, 1},
        {"no number", json::array({7}), 1},
        {"the last level, below the first view", 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        close(kDefend);
        open(kDefend);
        frames(2);
        // Reopening has sent a request of its own, which must not count against the quiet
        // selection.
        forgetRequests();
        json body = record();
        body["level"] = c.level;
        level(body);
        // The screen is looked at after 0.1 s and again after 0.3 s, once on each side of the
        // delay.
        seconds(0.1);
        EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), 1) << "not before the delay";
        if (c.selected != 1) {
            // The tab already has to be drawn, but in its plain look: the scroll comes first and
            // the selection follows.
            ASSERT_TRUE(tab(c.selected)) << "scrolled into view";
            EXPECT_EQ(tab(c.selected)->getNormalTexture(), "img_mojidi_nor");
        }
        seconds(0.2);
        EXPECT_EQ(selectedTabs(), std::vector<int64_t>{c.selected});
        EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), c.selected);
        EXPECT_EQ(sent(), std::vector<json>{}) << "the quiet selection asks nothing";
        // The request names the new level, which shows that the quiet selection changed the level
        // the actions use and not just the look of a tab.
        tapThrough(widget(kDefend, "btn_challenge"));
        EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "challenge"}, {"level", c.selected}})});
    }
}

TEST_F(DefendScreen, ALevelWhoseTabIsNotDrawnAfterTheDelayIsNotSelected) {
    // The list is scrolled away from the record's level while the delay runs.
    json body = record();
    body["level"] = 3;
    scrollTabs(1);
    level(body);
    // Ends the scroll that the record started. Otherwise it would go on and bring level 3 back
    // into view before the delay is over.
    tabs()->getTableView()->stopAutoScroll();
    tabs()->setContentOffset({0, 0});
    frames(2);
    // The setting the test depends on: the record's level must have no cell when the delay ends.
    ASSERT_FALSE(tab(3));
    seconds(0.3);
    EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), 1);
    forgetRequests();
    // With the record's level passed over, the earlier selection still holds, so the sweep goes to
    // level 1.
    tapThrough(widget(kDefend, "btn_sweep"));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "sweep"}, {"level", 1}})});
}

TEST_F(DefendScreen, ATapSelectsItsTabAtOnceAndTheActionsGoToItsLevel) {
    forgetRequests();
    tapThrough(tab(3));
    EXPECT_EQ(selectedTabs(), std::vector<int64_t>{3});
    // Unlike a selection made by a record, a tap asks for the level's data.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "updatePanel"}, {"level", 3}})});
    // The selected tab tapped again asks again.
    tapThrough(tab(3));
    EXPECT_EQ(sent().size(), 2u);

    // Dimmed buttons send too.
    json body = record();
    // These states dim the challenge and sweep buttons and bring out the first-reward button, so
    // the taps below meet two dimmed buttons and one that was hidden.
    body["challengeState"] = 2;
    body["sweepState"] = 0;
    body["firstAwardState"] = 1;
    // This record names no level, so the tapped level 3 stays selected and goes into the three
    // requests.
    level(body);
    const struct {
        const char* button;
        const char* action;
    } actions[] = {{"btn_challenge", "challenge"}, {"btn_sweep", "sweep"}, {"btn_get_first_award", "firstAward"}};
    for (const auto& a : actions) {
        SCOPED_TRACE(a.button);
        forgetRequests();
        tapThrough(widget(kDefend, a.button));
        EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", a.action}, {"level", 3}})});
    }
}

TEST_F(DefendScreen, ATapLeavesARecordLevelWaitingForItsDelayAndTheTappedLevelsRecordSelectsItLater) {
    json body = record();
    body["level"] = 7;
    level(body);
    forgetRequests();
    // The scroll towards level 7 must leave tab 4 in view, or there would be nothing to tap.
    ASSERT_TRUE(tab(4));
    tapThrough(tab(4));
    EXPECT_EQ(tab(4)->getNormalTexture(), "img_mojidi") << "at once";
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "updatePanel"}, {"level", 4}})});
    seconds(0.3);
    // The tap does not cancel the selection that was waiting. Level 7 takes over once the delay
    // ends, although 4 was tapped after the record came.
    EXPECT_EQ(selectedTabs(), std::vector<int64_t>{7});
    EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), 7);

    json answer = record();
    // The answer to the tap names level 4 and brings the selection back in the same delayed way.
    answer["level"] = 4;
    level(answer);
    seconds(0.3);
    EXPECT_EQ(selectedTabs(), std::vector<int64_t>{4});
    EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), 4);
    EXPECT_EQ(sent().size(), 1u) << "the quiet selections ask nothing";
}

TEST_F(DefendScreen, ANewerRecordWithALevelDropsTheSelectionAnOlderOneLeftWaiting) {
    // A record of level 7, then 0.1 s later a newer one; the tab list is looked at after the older
    // record's delay has run out and after the newer one's.
    struct Case {
        // The third case shows the rule best: level 7 must never be selected, and 9 only after its
        // own delay, so level 1 holds in between.
        const char* what;
        std::optional<int64_t> tap; // tapped right after the older record
        int64_t newer;
        int64_t betweenDelays, atEnd;
    };
    const Case cases[] = {
        {"the tapped level's record within the delay", 4, 4, 4, 4},
        {"a record of the level already selected", std::nullopt, 1, 1, 1},
        {"a record of a third level", std::nullopt, 9, 1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        close(kDefend);
        open(kDefend);
        frames(2);
        json older = record();
        older["level"] = 7;
        level(older);
        // A tap selects its tab at once, so the first case expects level 4 at both looks.
        if (c.tap) {
            ASSERT_TRUE(tab(*c.tap));
            tapThrough(tab(*c.tap));
        }
        seconds(0.1);
        json newer = record();
        newer["level"] = c.newer;
        level(newer);
        // Now 0.25 s after the older record and 0.15 s after the newer one. The older delay has
        // run out and the newer one is still running, so a selection of 7 that had not been
        // dropped would show here.
        seconds(0.15);
        EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), c.betweenDelays);
        seconds(0.15);
        frames(2); // the list has come to rest and its cells are filled
        // Whatever part of the list is in view, only the level's own tab is marked.
        ASSERT_FALSE(drawnTabs().empty());
        for (int64_t i : drawnTabs())
            EXPECT_EQ(tab(i)->getNormalTexture(), i == c.atEnd ? "img_mojidi" : "img_mojidi_nor") << i;
        EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), c.atEnd);
    }
}

TEST_F(DefendScreen, TheRecordFillsTheTextsAndTheRewardCells) {
    json body = record();
    level(body);
    EXPECT_EQ(label("lbl_boss_name"), "魔将");
    EXPECT_EQ(label("lbl_fight_recommend"), "52000");
    EXPECT_EQ(label("lbl_times_remain"), "2");
    EXPECT_EQ(label("lbl_remian_times"), "今日还可挑战2次");
    EXPECT_EQ(slotType("icon_first_award"), 501);

    // Values that are neither a text nor a number leave the labels as they were; the rest of the
    // record is drawn.
    json odd = record();
    odd["bossName"] = json::object({{"name", "别的"}});
    odd["recommendFight"] = true;
    odd["remainTimes"] = json::array({3});
    odd["remainDesp"] = json::object();
    // One usable value among the odd ones. Its change from 501 to 502 proves that the record was
    // drawn and not dropped as a whole.
    odd["firstAward"] = {{"id", 502}, {"count", 1}};
    level(odd);
    EXPECT_EQ(label("lbl_boss_name"), "魔将");
    EXPECT_EQ(label("lbl_fight_recommend"), "52000");
    EXPECT_EQ(label("lbl_times_remain"), "2");
    EXPECT_EQ(label("lbl_remian_times"), "今日还可挑战2次");
    EXPECT_EQ(slotType("icon_first_award"), 502);

    struct Case {
        const char* what;
        json awards;
        std::vector<std::optional<int32_t>> cells; // nothing for a hidden cell
    };
    const std::optional<int32_t> hidden;
    // There are four cells, so the fifth award has no place and is left out. An object where a
    // list is expected counts as no awards.
    const Case cases[] = {
        {"two", json::array({{{"id", 601}, {"count", 1}}, {{"id", 602}, {"count", 4}}}), {601, 602, hidden, hidden}},
        {"five", json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 4}}, {{"id", 5}}}), {1, 2, 3, 4}},
        {"none", json::array(), {hidden, hidden, hidden, hidden}},
        {"not a list", json::object({{"id", 9}}), {hidden, hidden, hidden, hidden}},
    };
    // The records follow each other on one screen, so the empty list has to hide the four cells
    // that the five awards filled before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        body["totalAward"] = c.awards;
        level(body);
        for (size_t i = 0; i < 4; ++i) {
            const std::string cell = "icon_defend_award" + std::to_string(i + 1);
            EXPECT_EQ(shown(cell), c.cells[i].has_value()) << cell;
            if (c.cells[i]) {
                EXPECT_EQ(slotType(cell), c.cells[i]) << cell;
            }
        }
    }
}

TEST_F(DefendScreen, FirstAwardChallengeAndSweepStates) {
    // The look is given in full for each row, mark and button together, because one state may
    // change both of them.
    struct Case {
        const char* field;
        json value;
        // What shows afterwards, from the state left by the record before: mark, button, button lit.
        const char* mark;
        const char* button;
        bool markShown, buttonShown, lit;
    };
    // The order of the rows matters, since a value that is no state is judged by what the row
    // before left. After 2, a challenge state of 0.5 keeps the button dimmed, while after 1.0 it
    // keeps it lit. The text "2" counts as 2, and 1.0 as 1.
    const Case cases[] = {
        {"firstAwardState", 0, "img_first_award_mark", "btn_get_first_award", false, false, true},
        {"firstAwardState", 1, "img_first_award_mark", "btn_get_first_award", false, true, true},
        {"firstAwardState", 2, "img_first_award_mark", "btn_get_first_award", true, false, true},
        // Fractions are no state: what 2 left stays, where 0 or 1 would change it.
        {"firstAwardState", 0.5, "img_first_award_mark", "btn_get_first_award", true, false, true},
        {"firstAwardState", 1.5, "img_first_award_mark", "btn_get_first_award", true, false, true},
        {"firstAwardState", 0, "img_first_award_mark", "btn_get_first_award", false, false, true},
        {"firstAwardState", 2.5, "img_first_award_mark", "btn_get_first_award", false, false, true},
        {"firstAwardState", "2", "img_first_award_mark", "btn_get_first_award", true, false, true},
        {"challengeState", 0, "img_challenge_mark", "btn_challenge", true, false, true},
        {"challengeState", 1, "img_challenge_mark", "btn_challenge", false, true, true},
        {"challengeState", 2, "img_challenge_mark", "btn_challenge", false, true, false},
        {"challengeState", 0.5, "img_challenge_mark", "btn_challenge", false, true, false},
        {"challengeState", 1.5, "img_challenge_mark", "btn_challenge", false, true, false},
        {"challengeState", 1.0, "img_challenge_mark", "btn_challenge", false, true, true},
        {"challengeState", 2.5, "img_challenge_mark", "btn_challenge", false, true, true},
        {"challengeState", 0.5, "img_challenge_mark", "btn_challenge", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        json body = record();
        body[c.field] = c.value;
        level(body);
        EXPECT_EQ(shown(c.mark), c.markShown);
        EXPECT_EQ(shown(c.button), c.buttonShown);
        EXPECT_EQ(widget(kDefend, c.button)->isBright(), c.lit);
    }

    // The halo goes back on the first-reward button each time it is offered.
    auto first = widget(kDefend, "btn_get_first_award");
    auto haloPicture = [&] {
        auto halo = std::dynamic_pointer_cast<host::ImageView>(first->getChildByName("img_bln"));
        return halo ? halo->getTextureName() : "<no halo>";
    };
    EXPECT_EQ(haloPicture(), "btn_normal_light3");
    // Taken off by hand, so the halo found after the next record can only have been put there by
    // that record.
    first->removeChildByName("img_bln");
    ASSERT_EQ(haloPicture(), "<no halo>");
    json offered = record();
    offered["firstAwardState"] = 1;
    level(offered);
    EXPECT_EQ(haloPicture(), "btn_normal_light3");

    // An unknown state leaves what shows.
    json cleared = record();
    // Starts from the state in which both marks are shown, because the unknown states below would
    // pass unnoticed on a look they happen to share.
    cleared["challengeState"] = 0;
    cleared["firstAwardState"] = 2;
    level(cleared);
    json unknown = record();
    // 7 and -1 are whole numbers that match no state, unlike the fractions tried above.
    unknown["challengeState"] = 7;
    unknown["firstAwardState"] = -1;
    level(unknown);
    EXPECT_TRUE(shown("img_challenge_mark"));
    EXPECT_FALSE(shown("btn_challenge"));
    EXPECT_TRUE(shown("img_first_award_mark"));

    // Sweep: 0 dims, 1 lights, anything else or nothing leaves it.
    auto sweep = widget(kDefend, "btn_sweep");
    // Each row starts from the one before it: after 0 a missing state stays dim, after 1 the
    // values 2 and 0.5 stay lit, and after 0 again 1.5 and 2.5 stay dim.
    const struct {
        std::optional<json> state;
        bool lit;
    } sweeps[] = {{json(0), false}, {std::nullopt, false}, {json(1), true},    {json(2), true},  {json(0.5), true},
                  {json(0), false}, {json(1.5), false},    {json(2.5), false}, {json(1.0), true}};
    for (const auto& s : sweeps) {
        SCOPED_TRACE(s.state ? s.state->dump() : "absent");
        json body = record();
        if (s.state)
            body["sweepState"] = *s.state;
        level(body);
        // Dimming does not hide the sweep button: it is visible in all the rows.
        EXPECT_TRUE(shown("btn_sweep"));
        EXPECT_EQ(sweep->isBright(), s.lit);
    }
}

TEST_F(DefendScreen, TheGemFlagShowsOnlyWithBothItsTextAndItsPicture) {
    struct Case {
        const char* what;
        // An empty optional leaves the field out of the record, whereas false is sent as a value.
        // Both must hide the flag.
        std::optional<json> tips, icon;
        bool shown;
    };
    const Case cases[] = {
        {"both", json("开启头部"), json("img_gem_head"), true},
        {"text without the icon", json("开启头部"), std::nullopt, false},
        {"icon without the text", std::nullopt, json("img_gem_head"), false},
        {"an empty text counts", json(""), json("img_gem_head"), true},
        {"a picture name that is no resource name", json("开启头部"), json("../img_gem_head"), false},
        {"the icon false", json("开启头部"), json(false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A shown flag first, so that hiding is seen.
        json before = record();
        before["openGemTips"] = "先前";
        before["openGemIcon"] = "img_gem_body";
        level(before);
        ASSERT_TRUE(shown("img_defend_flag"));
        json body = record();
        if (c.tips)
            body["openGemTips"] = *c.tips;
        if (c.icon)
            body["openGemIcon"] = *c.icon;
        level(body);
        EXPECT_EQ(shown("img_defend_flag"), c.shown);
        EXPECT_EQ(shown("img_equip_icon"), c.shown);
        // A hidden flag has no text or picture worth checking, so the rest applies to the shown
        // cases.
        if (!c.shown)
            continue;
        auto flag = widget(kDefend, "img_defend_flag");
        std::vector<host::NodePtr> labels;
        // The label is counted by its name. The record with the earlier flag has already made one,
        // so a label added by each record would give more than one here.
        for (const auto& child : flag->getChildren())
            if (child->getName() == "openGemTips")
                labels.push_back(child);
        ASSERT_EQ(labels.size(), 1u) << "made once";
        const host::Size s = flag->getContentSize();
        EXPECT_EQ(labels[0]->getPosition(), (host::Vec2{s.width / 2, s.height * 0.65f}));
        EXPECT_EQ(widget<host::ImageView>(kDefend, "img_equip_icon")->getTextureName(), c.icon->get<std::string>());
    }
}

TEST_F(DefendScreen, ARecordWithoutARequiredFieldIsDroppedWithOneLogLine) {
    json good = record();
    // A name to recognise the last good record by. It must survive each of the faulty ones.
    good["bossName"] = "先前";
    level(good);
    // The three forms in which a field counts as missing: left out, false and null.
    const std::optional<json> missing[] = {std::nullopt, json(false), json(nullptr)};
    for (const char* field : {"bossName", "recommendFight", "remainTimes", "remainDesp", "firstAward", "totalAward",
                              "firstAwardState", "challengeState"}) {
        for (const auto& gone : missing) {
            SCOPED_TRACE(std::string(field) + " " + (gone ? gone->dump() : "absent"));
            json body = record();
            // Apart from the missing field, the record would change the name, select level 9 and
            // hide the challenge button. The checks below look at all three, so a record applied
            // in part is noticed.
            body["bossName"] = "新的";
            body["level"] = 9;
            body["challengeState"] = 0;
            // Comes after the settings above, because bossName and challengeState are among the
            // fields being removed and would otherwise be filled in again.
            if (gone)
                body[field] = *gone;
            else
                body.erase(field);
            // Cleared for each record, so the count below covers one push alone.
            logs.clear();
            level(body);
            // Longer than the selection delay, so a level 9 that was still scheduled would have
            // been selected by now.
            seconds(0.3);
            EXPECT_EQ(label("lbl_boss_name"), "先前");
            EXPECT_TRUE(shown("btn_challenge"));
            EXPECT_EQ(module<PanelDefend>(kDefend)->curLevel(), 1);
            size_t lines = 0;
            for (const auto& l : logs)
                lines += l.find("PanelDefend") != std::string::npos;
            EXPECT_EQ(lines, 1u);
        }
    }
    // The optional ones may all be missing; 0 and "" count as given.
    json lean = record();
    lean["bossName"] = "";
    lean["remainTimes"] = 0;
    level(lean);
    EXPECT_EQ(label("lbl_boss_name"), "");
    EXPECT_EQ(label("lbl_times_remain"), "0");
}

TEST_F(DefendScreen, TheBossPlaysTenThousandTimesAndThenGoes) {
    json body = record();
    body["monId"] = 3001;
    level(body);
    auto sprite = boss();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getParent(), widget(kDefend, "lbl_boss_name")->getParent()) << "on the root";
    EXPECT_EQ(sprite->getPosition(), (host::Vec2{PanelDefend::kBossX, PanelDefend::kBossY}));
    frames(1);
    EXPECT_EQ(shows(sprite), "boss_a0");
    // One frame lasts 4 / 30 s, about 0.133 s. The extra 0.02 s carries the time safely past the
    // change to the second picture.
    seconds(4.0 / 30 + 0.02);
    EXPECT_EQ(shows(sprite), "boss_a1");

    // A record without monId, or one whose figure is missing, leaves the animation running.
    level(record());
    json missing = record();
    // No atlas was written for this number, so the figure cannot be found.
    missing["monId"] = 4040;
    level(missing);
    EXPECT_EQ(boss(), sprite);
    EXPECT_GT(sprite->getNumberOfRunningActions(), 0u);

    // Two frames of 4/30 s each, 10,000 times: 2666.67 s from the start, a few frames gone already.
    auto& director = host::Director::getInstance();
    // Whole seconds keep the number of steps low. 2660 s here and 6 s more stop just short of
    // 2666.67 s, and the second after that passes it.
    for (int i = 0; i < 2660; ++i)
        director.step(1.0);
    EXPECT_FALSE(sprite->isReleased());
    seconds(6);
    EXPECT_FALSE(sprite->isReleased()) << "still in its last run";
    seconds(1);
    EXPECT_TRUE(sprite->isReleased());
    EXPECT_FALSE(boss());

    // The next record makes a new sprite.
    json next = record();
    next["monId"] = 3002;
    level(next);
    ASSERT_TRUE(boss());
    // The old sprite is still held by this test, so comparing the two shows that the next record
    // did not bring the released one back.
    EXPECT_NE(boss(), sprite);
    frames(1);
    EXPECT_EQ(shows(boss()), "boss_b0");
}

TEST_F(DefendScreen, ANewBossStopsTheOldRunsAndTheirRemoval) {
    json first = record();
    first["monId"] = 3002;
    // This boss has a single frame, so its runs last 10,000 * 4 / 30 = 1333.3 s.
    level(first);
    auto sprite = boss();
    ASSERT_TRUE(sprite);
    auto& director = host::Director::getInstance();
    // Brings the first boss to about 1000 s, well inside its runs, before the second one takes
    // over the same sprite.
    for (int i = 0; i < 1000; ++i)
        director.step(1.0);
    json second = record();
    second["monId"] = 3001;
    level(second);
    EXPECT_EQ(boss(), sprite);
    // The first boss's end (1333.3 s) passes; the second plays on.
    for (int i = 0; i < 400; ++i)
        director.step(1.0);
    // About 1400 s have passed since the first boss began, beyond its end at 1333.3 s. A removal
    // left over from it would have released the sprite, while the second boss has used only 400 of
    // its 2666.67 s.
    EXPECT_FALSE(sprite->isReleased());
    // Compares only the start of the name, since either of the second boss's two frames may be
    // showing.
    EXPECT_TRUE(shows(sprite).rfind("boss_a", 0) == 0) << shows(sprite);
}

TEST_F(DefendScreen, RedDotsFollowTheLatestList) {
    auto dots = [&](const json& list) {
        push("PanelDefend", json({{"cmd", "updateTabRedDot"}, {"redDots", list}}));
        frames(1);
    };
    EXPECT_EQ(dottedTabs(), std::vector<int64_t>{});
    dots({3, 5});
    EXPECT_EQ(dottedTabs(), (std::vector<int64_t>{3, 5}));
    // A new list replaces the old one: level 3 loses its dot because the list no longer names it.
    dots({5});
    EXPECT_EQ(dottedTabs(), std::vector<int64_t>{5});
    // Levels outside 1 to 20 and entries that are no level are ignored.
    dots({0, 21, -3, 2.5, "x", nullptr, "4", 6});
    // The text "4" is read as level 4, as in a record's level, while 2.5, "x" and null are passed
    // over without spoiling the rest of the list.
    EXPECT_EQ(dottedTabs(), (std::vector<int64_t>{4, 6}));
    // No list: nothing changes.
    push("PanelDefend", json({{"cmd", "updateTabRedDot"}}));
    frames(1);
    EXPECT_EQ(dottedTabs(), (std::vector<int64_t>{4, 6}));
    // Cells reused by the scroll carry the dots of the levels they show.
    dots({2, 19});
    // At the bottom level 2 is out of view, so a dot on any tab but 19 would have come along with
    // a reused cell.
    scrollTabs(1);
    for (int64_t i : drawnTabs())
        EXPECT_EQ(tabs()->getModelByIndex(i)->findByName("redPoint") != nullptr, i == 19) << i;
    scrollTabs(0);
    EXPECT_EQ(dottedTabs(), std::vector<int64_t>{2});
    // An empty record is an empty list.
    dots(json::object());
    EXPECT_EQ(dottedTabs(), std::vector<int64_t>{});
}

TEST_F(DefendScreen, HoldingTheRulesLabelShowsTheRulesAndLiftingHidesEveryAlert) {
    auto rule = widget(kDefend, "lbl_defend_rule");
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->isTouchEnabled());
    // The lines of the tips box are read from the names of its list items. A box that is gone or
    // not visible gives an empty list, which is what the test expects after the touch is lifted.
    auto boxLines = [] {
        std::vector<std::string> out;
        auto tips = LayerAlert::state().tips.lock();
        if (!tips || !tips->isVisibleInTree())
            return out;
        if (auto list = std::dynamic_pointer_cast<host::ListView>(tips->findByName("tipsList")))
            for (const auto& item : list->getItems())
                out.push_back(item->getName());
        return out;
    };
    const std::vector<std::string> rules = {
        "<font color=#E7BA52 size=18>玩法说明</font>",
        "1．守护女神从第一关开始挑战",
        "2．成功挑战第一关后才能挑战第二关，依次类推",
        "3．守护女神总计有20关",
        "4．通过特定的关数会开启宝石系统的部位",
        "5．首次通关会获得特殊奖励",
        "6．守护女神每日有三次挑战机会",
    };
    // Created before the touch begins, so a click sound on pressing or on lifting would be
    // recorded.
    screentest::PlayedSounds sounds;
    const host::Size s = rule->getContentSize();
    // The dispatcher is given a point in world coordinates, so the label's centre is converted
    // first.
    const host::Vec2 at = rule->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = host::TouchDispatcher::shared();
    // The touch is begun and ended in separate calls, because the rules show only while it is held
    // and have to be looked at in between.
    touches.touchBegan(1, at);
    frames(1);
    EXPECT_EQ(boxLines().size(), rules.size());
    // The event is checked as well as the box, since it shows that the rules were sent as one list
    // to the "tips" alert.
    auto raised = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back().fields["infoTable"], json(rules));
    EXPECT_EQ(raised.back().get<std::string>("panel"), "tips");

    // Another alert open meanwhile goes too.
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "hint"}, {"visible", true}, {"infoTable", "别的"}}));
    frames(1);
    auto hintShown = [] {
        auto hint = LayerAlert::state().hint.lock();
        return hint && hint->isVisibleInTree();
    };
    ASSERT_TRUE(hintShown());
    // Lifting raises an alert event for "all", which is why the hint opened in between disappears
    // together with the rules.
    touches.touchEnded(1, at);
    frames(1);
    EXPECT_EQ(boxLines(), std::vector<std::string>{});
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(named(Notify::EVENT_PANEL_ON_ALERT).back().get<std::string>("panel"), "all");
    EXPECT_EQ(sounds.files(), std::vector<std::string>{}) << "the rules label plays no click";
    EXPECT_EQ(sent().size(), 1u) << "only the opening request";
}

TEST_F(DefendScreen, PushesOfAnotherKindChangeNothing) {
    json good = record();
    good["bossName"] = "先前";
    level(good);
    forgetRequests();
    // The first body is a complete record and fails only by its type. The others have an unknown
    // command, a text cut off in the middle, a list where an object is expected and a cut-off dot
    // list.
    const std::pair<std::string, std::string> pushes[] = {
        {"PanelCaiLiao", R"({"cmd":"updatePanel","bossName":"别的","recommendFight":1,"remainTimes":1,)"
                         R"("remainDesp":"x","firstAward":{},"totalAward":[],"firstAwardState":0,"challengeState":0})"},
        {"PanelDefend", R"({"cmd":"refresh","bossName":"别的"})"},
        {"PanelDefend", R"({"cmd":"updatePanel","bossName":"别)"},
        {"PanelDefend", R"([1,2,3])"},
        {"PanelDefend", R"({"cmd":"updateTabRedDot","redDots":)"},
    };
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(body);
        // The body is pushed as raw text, which is the only way to send JSON that is broken.
        push(type, body);
        frames(1);
        EXPECT_EQ(label("lbl_boss_name"), "先前");
        EXPECT_EQ(dottedTabs(), std::vector<int64_t>{});
        // The record of the other type carries challengeState 0, which would hide this button if
        // it were applied.
        EXPECT_TRUE(shown("btn_challenge"));
    }
    EXPECT_EQ(sent(), std::vector<json>{});
}

TEST_F(DefendScreen, ReopeningStartsAgainAtLevelOne) {
    // The tap and the dot list leave a selection and a dot behind, so the reopened dialog has
    // something to start without.
    tapThrough(tab(6));
    push("PanelDefend", json({{"cmd", "updateTabRedDot"}, {"redDots", {2}}}));
    close(kDefend);
    frames(1);
    forgetRequests();
    open(kDefend);
    frames(2);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "updatePanel"}})});
    EXPECT_EQ(selectedTabs(), std::vector<int64_t>{1});
    EXPECT_EQ(dottedTabs(), std::vector<int64_t>{});
}

} // namespace panel_defend_test
