// The chapter tower: the opening request, the floors drawn top down from a tower answer (cleared,
// next and locked floors, boxes, the blinking marker, the stage numbers), the list's offset, the
// next stage's information asked once per answer, the stage information on the right (texts,
// tries, power digits and the warning mark, six rewards), box claims and their answers, the enter
// and ranking buttons, a layout without the right side, and pushes that change nothing.
#include "app/panels/world/PanelPagoda.h"

#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "core/NativeCore.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace panel_pagoda_test {

using nlohmann::json;
using utiltest::tapThrough;

// Panel id used by every helper to open the tower and look up its widgets; the ranking test also
// expects it in the close event.
constexpr const char* kTower = "menu_breakup";

// What one floor shows.
struct PagodaFloorLook {
    std::string picture;
    // True for floors up to the one after the progress: with progress 4, floors 1 to 5 take a tap
    // and 6 upwards do not.
    bool touchable = false;
    bool boxShown = false;
    // Read even while the box is hidden, so check boxShown before drawing a conclusion from this
    // name.
    std::string box;
    bool marker = false;
    // Stays empty when the floor has no number label, which makes a comparison with the stage
    // number fail instead of crashing.
    std::string number;
};

class PagodaScreen : public screentest::ScreenFixture {
protected:
    // Opening happens here, so the opening request is already recorded when a test body starts.
    // Tests that compare the whole list of requests call forgetRequests first, or count that
    // request in.
    PagodaScreen() { open(kTower); }

    // A tower answer of n stages at a progress; firstCon 1 (opened) unless given per stage.
    static json towerOf(int n, std::optional<int64_t> cur, const std::vector<std::optional<json>>& boxes = {}) {
        // Builds the stages in ascending order, stage s at array position s - 1. The list shows
        // them the other way round, with the highest stage on top.
        json data = json::array();
        for (int s = 1; s <= n; ++s) {
            json stage = json::object();
            const std::size_t i = static_cast<std::size_t>(s - 1);
            // Three cases per stage: an entry with a value sets firstCon, an entry holding nullopt
            // leaves the field out, and a stage past the end of boxes gets 1. So towerOf(30, 4)
            // has 30 opened boxes, while a vector of 30 zeros has 30 unclaimed ones.
            if (i < boxes.size()) {
                if (boxes[i])
                    stage["firstCon"] = *boxes[i];
            } else {
                stage["firstCon"] = 1;
            }
            data.push_back(stage);
        }
        json body{{"cmd", "fresh"}, {"data", data}, {"curChapter", 2}, {"ticket", 7}, {"challengeTimes", "2/5"}};
        // Without cur the field is missing altogether, which is a different case from a progress
        // of 0: the panel then reports progress 1.
        if (cur)
            body["curSection"] = *cur;
        return body;
    }
    // Rows are filled on the frame after they are made.
    void tower(const json& body) {
        push("PanelPagoda", body);
        // Both the floors and the request for the next stage depend on drawn rows, so checks made
        // before these frames would see the old list.
        frames(2);
    }
    void info(const json& config) {
        push("PanelPagoda", json{{"cmd", "getTaskInfo"}, {"config", config}});
        frames(1);
    }
    static json stageInfo() {
        return {{"section", 7},
                {"name", "7"},
                {"limitlv", "60级"},
                {"ticket", 2},
                {"con", R"({"passtimes":1})"},
                {"challengeTimes", 3},
                {"power", 12000},
                {"award", json::array({{{"id", 10001}, {"num", 2}}, {{"id", 10002}, {"num", 1}}})}};
    }

    PanelPagoda* screen() { return module<PanelPagoda>(kTower); }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kTower, "pagodaList"); }
    float offset() { return list()->getTableView()->getContentOffset().y; }
    // Rows are 105 high and the offset is zero or negative, so the stage in the bottom row is -y /
    // 105 + 1: -315 gives 315 / 105 + 1 = 4, and 0 gives stage 1.
    void scrollTo(float y) {
        list()->setContentOffset({0, y});
        frames(2);
    }
    // The cell of stage s when the list has it drawn.
    host::WidgetPtr floorOf(int64_t s) {
        auto view = list();
        const int64_t n = static_cast<int64_t>(screen()->stageCount());
        // The list counts its rows from 1 at the top, where the highest stage stands. With 30
        // stages, stage 30 is row 1, stage 5 is row 26 and stage 1 is row 30.
        return view ? view->getModelByIndex(n - s + 1) : nullptr;
    }
    // Returns nullopt for a floor that is not drawn, which callers may treat as normal after
    // scrolling. A drawn floor that lacks a part also records a failure, so a renamed widget
    // cannot pass for a floor out of view.
    std::optional<PagodaFloorLook> look(int64_t s) {
        auto cell = floorOf(s);
        if (!cell)
            return std::nullopt;
        PagodaFloorLook l;
        auto pago = std::dynamic_pointer_cast<host::ImageView>(cell->findByName("img_pago"));
        auto box = std::dynamic_pointer_cast<host::ImageView>(cell->findByName("img_box"));
        auto marker = cell->findByName("img_canAct");
        if (!pago || !box || !marker) {
            ADD_FAILURE() << "the floor of stage " << s << " lacks a part";
            return std::nullopt;
        }
        l.picture = pago->getTextureName();
        l.touchable = pago->isTouchEnabled();
        l.boxShown = box->isVisible();
        l.box = box->getTextureName();
        l.marker = marker->isVisible();
        // The number label is looked up as a direct child of the floor picture under the panel's
        // own constant, not by a name from the layout.
        if (auto n = std::dynamic_pointer_cast<host::TextBMFont>(pago->getChildByName(PanelPagoda::kFloorLabel)))
            l.number = n->getString();
        return l;
    }
    // Holds what was sent since the last forgetRequests, in order, so comparing the whole vector
    // also catches extra and repeated requests.
    std::vector<json> sent() { return scriptsTo("gui.PanelBreakUp.onPanelData"); }
    // The inner braces become a one-element array: ask(5) is an object with actionid getTaskInfo
    // and params [5].
    static json ask(int64_t s) { return {{"actionid", "getTaskInfo"}, {"params", {s}}}; }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kTower, name);
        // A missing widget gives a marker text instead of an empty string, so it cannot be
        // mistaken for a label that is there but blank.
        return t ? t->getString() : "<none>";
    }
    std::optional<int32_t> rewardType(int i) {
        auto cell = widget(kTower, "awardItem" + std::to_string(i));
        // The item's type is taken from the slot state that UIItem keeps, not from a picture.
        // nullopt covers a missing cell, a missing slot and a slot without an item alike.
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    std::string rewardCount(int i) {
        auto cell = widget(kTower, "awardItem" + std::to_string(i));
        auto slot = cell ? cell->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
        // The two results differ on purpose: an empty string means the count label exists and is
        // blank, as it is for a single item, while the marker text means there is no label.
        return num ? num->getString() : "<none>";
    }
    std::shared_ptr<host::TextAtlas> powerDigits() {
        // The digits are a child found under the holder by the panel's constant; until stage
        // information has created them this returns null.
        auto holder = widget(kTower, "lblinfo_power");
        return holder ? std::dynamic_pointer_cast<host::TextAtlas>(holder->getChildByName(PanelPagoda::kPowerLabel))
                      : nullptr;
    }
};

TEST_F(PagodaScreen, OpeningAsksForTheTowerAndLoadsTheBackdrops) {
    // No forgetRequests before this line: the request checked here is the one sent by the
    // fixture's constructor.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "fresh"}, {"params", json::array()}})});
    EXPECT_EQ(screen()->section(), 0);
    EXPECT_EQ(screen()->chapter(), 0);

    // The backdrops on disk, then a new opening: they arrive with the native core's frames.
    testsupport::TempDir art;
    auto& files = host::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    const char* backdrops[][2] = {{"panel_bg", "needload/bg_max2.png"},
                                  {"leftBg", "needload/PanelPagoda/img_breakup_bg.png"}};
    for (const auto& [name, path] : backdrops) {
        std::filesystem::create_directories(std::filesystem::path(art.path() + path).parent_path());
        // The content is not a real picture; the test compares texture names, so it needs files
        // that can be found, not ones that decode.
        std::ofstream(art.path() + path, std::ios::binary) << "png";
    }
    files.addSearchPath(art.path(), true);
    // The tower from the constructor was opened before the search path existed. It has to be
    // closed and opened again for the backdrops to be looked up in the new folder.
    close(kTower);
    open(kTower);
    settle();
    for (const auto& [name, path] : backdrops) {
        auto picture = widget<host::ImageView>(kTower, name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->getTextureName(), path);
        EXPECT_FALSE(picture->isTouchEnabled()) << name;
    }
    // FileUtils is one shared instance, so an added path would stay in force for later tests and
    // point at a temporary folder.
    files.setSearchPaths(savedPaths);
}

TEST_F(PagodaScreen, ThirtyStagesAtFourShowClearedNextAndLockedFloors) {
    forgetRequests();
    // Every stage, locked ones included, has an unclaimed box. That way the later check of
    // boxShown shows that a box also needs its floor to be cleared.
    std::vector<std::optional<json>> boxes(30, json(0));
    tower(towerOf(30, 4, boxes));
    // Stage 4 goes to the bottom row: -105 * (4 - 1) = -315. Five rows then show stages 4 to 8,
    // which brings the next stage, 5, into view and triggers its request.
    EXPECT_FLOAT_EQ(offset(), -315);
    EXPECT_EQ(sent(), std::vector<json>{ask(5)}) << "the next stage's information, without a tap";
    EXPECT_EQ(screen()->section(), 4);
    EXPECT_EQ(screen()->chapter(), 2);
    EXPECT_EQ(label("lbl_section_info"), "7");
    EXPECT_EQ(label("lbl_section_challtime"), "2/5");

    const struct {
        float at;            // the offset the floors are looked at from
        int64_t first, last; // the stages in view there
    } views[] = {{-315, 4, 8}, {0, 1, 5}, {-2625, 26, 30}};
    // The three offsets cover the automatic position, the bottom of the list and its top. At -2625
    // the bottom row is 2625 / 105 + 1 = 26, so stages 26 to 30 are checked.
    for (const auto& v : views) {
        scrollTo(v.at);
        for (int64_t s = v.first; s <= v.last; ++s) {
            SCOPED_TRACE(testing::Message() << "stage " << s << " at offset " << v.at);
            auto l = look(s);
            ASSERT_TRUE(l);
            EXPECT_EQ(l->number, std::to_string(s));
            // Open floors reach one past the progress, boxes do not: with progress 4, floor 5 has
            // the open picture and takes a tap, but shows the marker and no box.
            EXPECT_EQ(l->picture, s <= 5 ? "ta_nor" : "ta_sel");
            EXPECT_EQ(l->touchable, s <= 5);
            EXPECT_EQ(l->boxShown, s <= 4);
            if (s <= 4) {
                EXPECT_EQ(l->box, "box_1");
            }
            EXPECT_EQ(l->marker, s == 5);
        }
    }
    // Floor 5 came back into view twice: its information was not asked again.
    scrollTo(-315);
    EXPECT_EQ(sent(), std::vector<json>{ask(5)});
}

TEST_F(PagodaScreen, TheNextStageMarkerBlinksOnOneActionWhileItsFloorIsDrawnAgain) {
    tower(towerOf(30, 4));
    ASSERT_TRUE(floorOf(5));
    auto marker = floorOf(5)->findByName("img_canAct");
    ASSERT_TRUE(marker);
    ASSERT_TRUE(marker->isVisible());
    // Redrawn in place and after scrolling away and back: never two blinks on one marker.
    list()->updateCellInView();
    frames(2);
    // At -1050 the bottom row is stage 11, so floor 5 is well out of view and has to be filled
    // again on the way back.
    scrollTo(-1050);
    scrollTo(-315);
    ASSERT_TRUE(floorOf(5));
    // The marker is fetched again because the floor may be drawn in another cell after scrolling;
    // the earlier pointer could belong to a different floor.
    marker = floorOf(5)->findByName("img_canAct");
    ASSERT_TRUE(marker);
    // A second action on the same marker would have both setting its opacity, so each redraw must
    // leave exactly one running.
    EXPECT_EQ(marker->getNumberOfRunningActions(), 1u);
    // Over two rounds of 1.2 s it fades out and back in.
    int lowest = 255, highestAfterLow = 0;
    // 144 frames are 2.4 seconds at 60 frames a second, two full rounds, so a complete fade out
    // and in falls inside the window wherever the blink stands at the start.
    for (int f = 0; f < 144; ++f) {
        frames(1);
        const int o = marker->getOpacity();
        // Each new low resets the high, so the high counts what comes after the darkest frame.
        // Opacities 255, 120, 5, 130, 250 end as lowest 5 and high 250; a marker that faded out
        // and stayed dark would end with both near 0.
        if (o < lowest) {
            lowest = o;
            highestAfterLow = o;
        }
        highestAfterLow = std::max(highestAfterLow, o);
    }
    EXPECT_LT(lowest, 20);
    EXPECT_GT(highestAfterLow, 235);
    for (int64_t s : {4, 6, 7}) {
        ASSERT_TRUE(floorOf(s)) << s;
        auto other = floorOf(s)->findByName("img_canAct");
        ASSERT_TRUE(other) << s;
        EXPECT_FALSE(other->isVisible()) << s;
        // Hiding the marker is not enough: an action left on a floor that is not next would keep
        // running on a cell that may be filled for other stages.
        EXPECT_EQ(other->getNumberOfRunningActions(), 0u) << s;
    }
}

// Progress 26 gives -105 * 25 = -2625, the offset that shows the top five of 30 stages. From 27 on
// no offset is set. Progress 0, a missing one and a negative one all end at the bottom of the
// list.
TEST_F(PagodaScreen, TheOffsetPutsTheCurrentStageInTheBottomRowUpToStage26) {
    const struct {
        std::optional<int64_t> cur;
        std::optional<float> offset; // none: left where it stood
    } cases[] = {{4, -315.f},   {0, 0.f},           {1, 0.f},           {std::nullopt, 0.f},
                 {26, -2625.f}, {27, std::nullopt}, {30, std::nullopt}, {-3, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cur ? std::to_string(*c.cur) : "no curSection");
        tower(towerOf(30, 4));
        // A position that matches none of the computed offsets, so a list left alone (-1470) can
        // be told from one that was moved. It is set after a first answer because the list needs
        // rows to scroll.
        scrollTo(-1470);
        tower(towerOf(30, c.cur));
        EXPECT_FLOAT_EQ(offset(), c.offset.value_or(-1470));
        // The progress is kept as received: -3 stays -3 although the offset is 0. A missing
        // curSection counts as 1, and the selected stage follows the progress until stage
        // information arrives.
        EXPECT_EQ(screen()->curSection(), c.cur.value_or(1));
        EXPECT_EQ(screen()->section(), c.cur.value_or(1));
    }
}

// The boxes are all unclaimed (0), yet none may show because no stage is cleared. The next stage
// is 0 + 1 = 1, so floor 1 alone is open, blinks and has its information requested.
TEST_F(PagodaScreen, AtProgressZeroOnlyTheFirstFloorIsOpenAndItBlinksWithoutABox) {
    forgetRequests();
    tower(towerOf(8, 0, std::vector<std::optional<json>>(8, json(0))));
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_EQ(sent(), std::vector<json>{ask(1)});
    for (int64_t s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        auto l = look(s);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->picture, s == 1 ? "ta_nor" : "ta_sel");
        EXPECT_FALSE(l->boxShown);
        EXPECT_EQ(l->marker, s == 1);
    }
}

TEST_F(PagodaScreen, WithEveryStageClearedNothingBlinksNothingIsAskedAndEnterTakesTheProgress) {
    forgetRequests();
    tower(towerOf(30, 30));
    // Steps of 525 are five rows, so the six stops together bring all 30 floors into view; look
    // returns nullopt for the rest at each stop.
    for (float at : {0.f, -525.f, -1050.f, -1575.f, -2100.f, -2625.f}) {
        scrollTo(at);
        for (int64_t s = 1; s <= 30; ++s)
            if (auto l = look(s)) {
                EXPECT_FALSE(l->marker) << s;
                EXPECT_EQ(l->picture, "ta_nor") << s;
            }
    }
    // The next stage would be 31, which the answer does not hold, so drawing any of the floors
    // asks for nothing.
    EXPECT_TRUE(sent().empty());
    tapThrough(widget(kTower, "btn_enter"));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "enterMap"}, {"params", {30}}})});

    // A tapped floor is the one entered once its information is there.
    scrollTo(-105);
    forgetRequests();
    screentest::PlayedSounds sounds;
    ASSERT_TRUE(floorOf(3));
    tapThrough(floorOf(3)->findByName("img_pago"));
    // The tap only asks. The stage to enter changes when the getTaskInfo answer arrives, which is
    // why info is pushed before the enter button is tapped.
    EXPECT_EQ(sent(), std::vector<json>{ask(3)});
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
    json config = stageInfo();
    config["section"] = 3;
    info(config);
    forgetRequests();
    tapThrough(widget(kTower, "btn_enter"));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "enterMap"}, {"params", {3}}})});
}

TEST_F(PagodaScreen, TheShownStageStaysWhenTheNextFloorScrollsBackAndANewAnswerAsksAgain) {
    tower(towerOf(30, 4));
    scrollTo(0);
    forgetRequests();
    ASSERT_TRUE(floorOf(2));
    tapThrough(floorOf(2)->findByName("img_pago"));
    json config = stageInfo();
    config["section"] = 2;
    info(config);
    // Floor 5, the next stage, leaves the view and returns, and is then redrawn in place. None of
    // this may ask for stage 5 again, since its answer would replace stage 2 on the right side.
    scrollTo(-1050);
    scrollTo(-315);
    list()->updateCellInView();
    frames(2);
    EXPECT_EQ(sent(), std::vector<json>{ask(2)});
    EXPECT_EQ(screen()->section(), 2);
    EXPECT_EQ(label("lbl_section"), "第 2 层");

    forgetRequests();
    tower(towerOf(30, 6));
    EXPECT_EQ(sent(), std::vector<json>{ask(7)});
    // The same answer a second time still asks for stage 7 again: the one-request limit belongs to
    // an answer, not to a stage number.
    tower(towerOf(30, 6));
    EXPECT_EQ(sent(), (std::vector<json>{ask(7), ask(7)})) << "each answer asks once";
}

TEST_F(PagodaScreen, AFloorTappedBeforeTheNextOneIsFirstDrawnIsNotReplacedByIt) {
    // Progress 60 of 100 sets no offset; the list is moved to its bottom, far from floor 61, where
    // the floors are open to a tap (those above 61 are locked).
    tower(towerOf(100, 60));
    scrollTo(0);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "fresh"}, {"params", json::array()}})})
        << "floor 61 is not drawn yet";
    forgetRequests();
    ASSERT_TRUE(floorOf(3));
    tapThrough(floorOf(3)->findByName("img_pago"));
    EXPECT_EQ(sent(), std::vector<json>{ask(3)});
    // -105 * 60 puts stage 61 in the bottom row, its first time in view. It still gets the marker,
    // but the player's earlier tap has used up this answer's automatic request.
    scrollTo(-105 * 60);
    auto next = look(61);
    ASSERT_TRUE(next) << "floor 61 drawn";
    EXPECT_TRUE(next->marker);
    EXPECT_EQ(sent(), std::vector<json>{ask(3)}) << "no ask of floor 61 after the tapped one";
}

TEST_F(PagodaScreen, LabelsKeepTheirTextWhenAValueIsAbsentOrOfAnotherKind) {
    // Fills the labels with known texts first, so that a label left alone can be told from one
    // that was cleared.
    tower(towerOf(30, 4));
    info(stageInfo());
    ASSERT_EQ(label("lbl_section_info"), "7");
    ASSERT_EQ(label("lblinfo_level"), "60级");

    json body = towerOf(30, 4);
    body.erase("ticket");
    // An object is not text or a number, so the label keeps 2/5 from the earlier answer instead of
    // showing raw JSON.
    body["challengeTimes"] = json::object({{"left", 2}});
    tower(body);
    EXPECT_EQ(label("lbl_section_info"), "7");
    EXPECT_EQ(label("lbl_section_challtime"), "2/5");

    json config = stageInfo();
    config.erase("limitlv");
    // A boolean is refused the same way; the number shown stays 2. Section 8 is valid, which shows
    // that a bad field skips its own label and not the whole record.
    config["ticket"] = true;
    config["section"] = 8;
    info(config);
    EXPECT_EQ(label("lblinfo_level"), "60级");
    EXPECT_EQ(label("lblinfo_num"), "2");
    EXPECT_EQ(label("lbl_section"), "第 8 层") << "the rest of the stage is drawn";
}

TEST_F(PagodaScreen, OnlyAClaimableBoxShowsOnItsClearedFloorAndATapClaimsIt) {
    // Stage s has the box value cases[s - 1]; all five are cleared (progress 5).
    const struct {
        std::optional<json> firstCon;
        bool claimable;
    } cases[] = {{json(0), true}, {json(1), false}, {std::nullopt, false}, {json("0"), true}, {json("开"), false}};
    std::vector<std::optional<json>> boxes;
    for (const auto& c : cases)
        boxes.push_back(c.firstCon);
    tower(towerOf(12, 5, boxes));
    scrollTo(0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int64_t s = static_cast<int64_t>(i) + 1;
        SCOPED_TRACE(cases[i].firstCon ? cases[i].firstCon->dump() : "no firstCon");
        ASSERT_TRUE(floorOf(s));
        auto box = std::dynamic_pointer_cast<host::ImageView>(floorOf(s)->findByName("img_box"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isVisible(), cases[i].claimable);
        EXPECT_EQ(box->isTouchEnabled(), cases[i].claimable);
        EXPECT_EQ(box->getTextureName(), cases[i].claimable ? "box_1" : "box_2");
        // The negative horizontal scale mirrors the opened picture; the size is 0.85 either way,
        // so the sign must be set on each redraw when cells change floors.
        EXPECT_FLOAT_EQ(box->getScaleX(), cases[i].claimable ? 0.85f : -0.85f);
        EXPECT_FLOAT_EQ(box->getScaleY(), 0.85f);
    }
    forgetRequests();
    screentest::PlayedSounds sounds;
    ASSERT_TRUE(floorOf(4));
    tapThrough(floorOf(4)->findByName("img_box"));
    // Floor 4 is the one with the text "0", so this also shows that a zero given as text leads to
    // a working claim. The request carries the stage number alone, and the panel stays open.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "getfirstbox"}, {"params", {4}}})});
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
    EXPECT_TRUE(isOpen(kTower));
}

TEST_F(PagodaScreen, AnOpenedBoxTurnsUntilItsFloorIsDrawnAgainAndAnUndrawnStageChangesNothing) {
    // Progress 25 opens the list at -2520, around stage 25, and the jump to 0 goes straight to the
    // bottom. Stage 20 is therefore not drawn before its box answer arrives below.
    tower(towerOf(30, 25, std::vector<std::optional<json>>(30, json(0))));
    scrollTo(0);
    push("PanelPagoda", json{{"cmd", "freshBoxData"}, {"section", 2}});
    // Checked without running frames: the answer changes the drawn box at once, and the player
    // sees it opened until the floor is filled again.
    ASSERT_TRUE(floorOf(2));
    auto box = std::dynamic_pointer_cast<host::ImageView>(floorOf(2)->findByName("img_box"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getTextureName(), "box_2");
    EXPECT_FALSE(box->isTouchEnabled());
    EXPECT_FLOAT_EQ(box->getScaleX(), -0.85f);
    list()->updateCellInView();
    frames(2);
    ASSERT_TRUE(floorOf(2));
    EXPECT_FALSE(floorOf(2)->findByName("img_box")->isVisible()) << "drawn again: an opened box hides";

    // Stage 20 was never drawn, stage 99 does not exist, and a record without a stage names none.
    for (const json& body :
         {json{{"cmd", "freshBoxData"}, {"section", 20}}, json{{"cmd", "freshBoxData"}, {"section", 99}},
          json{{"cmd", "freshBoxData"}}, json{{"cmd", "freshBoxData"}, {"section", "x"}}})
        push("PanelPagoda", body);
    ASSERT_TRUE(floorOf(3));
    EXPECT_TRUE(floorOf(3)->findByName("img_box")->isVisible());
    // Puts stage 19 in the bottom row and stage 20 above it. Its box is still closed and
    // claimable, so an answer for an undrawn stage did not change the stored record either.
    scrollTo(-105 * 18);
    ASSERT_TRUE(floorOf(20));
    auto later = std::dynamic_pointer_cast<host::ImageView>(floorOf(20)->findByName("img_box"));
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->isVisible());
    EXPECT_EQ(later->getTextureName(), "box_1");
}

TEST_F(PagodaScreen, TheStageInformationFillsTheRightSide) {
    NetClient.mCharacter.mFightPoint = 9000;
    json config = stageInfo();
    // The record now has both lists. The single first-clear item replaces the two plain ones
    // instead of joining them, so the second cell must be hidden.
    config["firstAward"] = json::array({{{"id", 20001}, {"num", 5}}});
    info(config);
    EXPECT_EQ(widget<host::ImageView>(kTower, "imgtaskinfo")->getTextureName(), "img_bu_7");
    EXPECT_EQ(label("lblinfo_level"), "60级");
    EXPECT_EQ(label("lblinfo_num"), "2");
    EXPECT_EQ(label("lblinfo_task"), "挑战次数:1/3");
    const auto& outline = widget<host::Text>(kTower, "lblinfo_task")->getOutline();
    EXPECT_TRUE(outline.enabled);
    EXPECT_EQ(outline.size, 1);
    EXPECT_EQ(int(outline.color.r) + outline.color.g + outline.color.b, 0);
    EXPECT_EQ(outline.color.a, 255);
    EXPECT_EQ(label("lbl_gInfo"), "首次通关奖励");
    EXPECT_EQ(rewardType(1), 20001);
    EXPECT_EQ(rewardCount(1), "5");
    EXPECT_FALSE(shown(kTower, "awardItem2"));
    EXPECT_EQ(label("lbl_section"), "第 7 层");
    EXPECT_EQ(screen()->section(), 7);
    // The player's 9000 is below the stage's 12000, so the warning shows.
    EXPECT_TRUE(shown(kTower, "lblinfo_danger"));

    auto digits = powerDigits();
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "12000");
    EXPECT_EQ(digits->getPictureName(), "fonts/clip_zhandouli_shuzi.png");
    EXPECT_FLOAT_EQ(digits->getCellWidth(), 15.2f);
    EXPECT_FLOAT_EQ(digits->getCellHeight(), 25);
    EXPECT_EQ(digits->getFirstChar(), U'0');
    config["power"] = 800;
    info(config);
    // Compares pointers: a second record must rewrite the text of the same label. A new label each
    // time would pile digits up in the holder, which the child count below also rules out.
    EXPECT_EQ(powerDigits(), digits) << "made once";
    EXPECT_EQ(digits->getString(), "800");
    EXPECT_EQ(widget(kTower, "lblinfo_power")->getChildrenCount(), 1u);

    forgetRequests();
    tapThrough(widget(kTower, "btn_enter"));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "enterMap"}, {"params", {7}}})});
}

TEST_F(PagodaScreen, TheWarningShowsOnlyWhileThePlayerIsBelowThePower) {
    // An unset own power counts as 0: it is below 1 but not below 0. A power given as text is read
    // as a number, and null or unreadable text gives no warning. 100 against 100.5 must warn,
    // which cutting the fraction to 100 would miss.
    const struct {
        std::optional<int64_t> own;
        json power;
        bool danger;
    } cases[] = {{12000, 12000, false},
                 {11999, 12000, true},
                 {12001, 12000, false},
                 {std::nullopt, 1, true},
                 {std::nullopt, 0, false},
                 {5, "6", true},
                 {5, nullptr, false},
                 {5, "强", false},
                 // Past 2^53 a double no longer tells neighbours apart; fractions still count.
                 {int64_t(1) << 53, (int64_t(1) << 53) + 1, true},
                 {(int64_t(1) << 53) + 1, int64_t(1) << 53, false},
                 {(int64_t(1) << 53) + 1, std::to_string((int64_t(1) << 53) + 2), true},
                 {(int64_t(1) << 53) + 1, (int64_t(1) << 53) + 1, false},
                 {100, 100.5, true},
                 {101, 100.5, false},
                 {std::numeric_limits<int64_t>::max(), 1e30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.own ? std::to_string(*c.own) : "no power") << " against "
                                        << c.power.dump());
        NetClient.mCharacter.mFightPoint = c.own;
        json config = stageInfo();
        config["power"] = c.power;
        info(config);
        EXPECT_EQ(shown(kTower, "lblinfo_danger"), c.danger);
    }
}

TEST_F(PagodaScreen, TheTriesCountWhatTheStageRecordHolds) {
    // The first number comes from the JSON text in con and falls back to 0 when that text does not
    // parse, is not an object or lacks passtimes. A passtimes of "1" still counts as 1. A missing
    // allowance leaves nothing after the slash.
    const struct {
        std::optional<json> con;
        std::optional<json> allowed;
        std::string line;
    } cases[] = {{json(R"({"passtimes":2})"), json(3), "挑战次数:2/3"},
                 {json("not json"), json(3), "挑战次数:0/3"},
                 {std::nullopt, json(3), "挑战次数:0/3"},
                 {json("{}"), json("5"), "挑战次数:0/5"},
                 {json("[1]"), json(3), "挑战次数:0/3"},
                 {json(4), json(3), "挑战次数:0/3"},
                 {json(R"({"passtimes":"1"})"), std::nullopt, "挑战次数:1/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.con ? c.con->dump() : "no con");
        json config = stageInfo();
        config.erase("con");
        config.erase("challengeTimes");
        if (c.con)
            config["con"] = *c.con;
        if (c.allowed)
            config["challengeTimes"] = *c.allowed;
        info(config);
        EXPECT_EQ(label("lblinfo_task"), c.line);
    }
}

TEST_F(PagodaScreen, AtMostSixRewardsShowAndFirstClearRewardsComeFirst) {
    // Makes ids base + 1 to base + n with counts 1 to n: rewards(7, 100) gives 101 to 107, of
    // which 107 has no cell and is dropped.
    auto rewards = [](int n, int base) {
        json out = json::array();
        for (int i = 1; i <= n; ++i)
            out.push_back({{"id", base + i}, {"num", i}});
        return out;
    };
    // firstAward is used when present, even if it holds no rewards: 0 gives the first-clear
    // caption and six hidden cells, while false falls back to the plain list. An unusable entry
    // hides its own cell and does not shift the others, so id 5 stays in the fifth.
    const struct {
        const char* name;
        std::optional<json> firstAward;
        json award;
        const char* caption;
        std::vector<std::optional<int32_t>> cells;
    } cases[] = {
        {"seven", std::nullopt, rewards(7, 100), "通关奖励", {101, 102, 103, 104, 105, 106}},
        {"one", std::nullopt, rewards(1, 100), "通关奖励", {101, {}, {}, {}, {}, {}}},
        {"none", std::nullopt, json::array(), "通关奖励", {{}, {}, {}, {}, {}, {}}},
        {"first over plain", rewards(2, 200), rewards(3, 100), "首次通关奖励", {201, 202, {}, {}, {}, {}}},
        {"first false", json(false), rewards(2, 100), "通关奖励", {101, 102, {}, {}, {}, {}}},
        {"first 0 is present", json(0), rewards(2, 100), "首次通关奖励", {{}, {}, {}, {}, {}, {}}},
        {"bad entries keep their places",
         std::nullopt,
         json::array({{{"id", 1}}, 7, {{"num", 2}}, {{"id", "x"}}, {{"id", 5}, {"num", "9"}}}),
         "通关奖励",
         {1, {}, {}, {}, 5, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json config = stageInfo();
        config["award"] = c.award;
        if (c.firstAward)
            config["firstAward"] = *c.firstAward;
        info(config);
        EXPECT_EQ(label("lbl_gInfo"), c.caption);
        for (int i = 1; i <= 6; ++i) {
            // An empty optional means the cell must be hidden. Its type is not checked then,
            // because a hidden cell may still hold an item from an earlier record.
            const auto& want = c.cells[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(shown(kTower, "awardItem" + std::to_string(i)), want.has_value()) << i;
            if (want) {
                EXPECT_EQ(rewardType(i), want) << i;
            }
        }
    }
    json config = stageInfo();
    config["award"] = json::array({{{"id", 1}, {"num", 3}}, {{"id", 2}, {"num", "9"}}, {{"id", 3}, {"num", 1}}});
    info(config);
    EXPECT_EQ(rewardCount(1), "3");
    EXPECT_EQ(rewardCount(2), "9");
    // A count of 1 is left blank, while 3 and the text "9" are written out.
    EXPECT_EQ(rewardCount(3), "");
}

TEST_F(PagodaScreen, TheRankingButtonClosesTheTowerAndOpensTheRankingOnItsSixthTab) {
    // Drops the events from opening the tower, so the list below holds those caused by the tap.
    events.clear();
    screentest::PlayedSounds sounds;
    forgetRequests();
    tapThrough(widget(kTower, "rankBtn"));
    EXPECT_TRUE(sent().empty()) << "the ranking button sends nothing";
    EXPECT_FALSE(isOpen(kTower));
    std::vector<std::string> order;
    for (const auto& e : events)
        if (e.name == Notify::EVENT_CLOSE_PANEL || e.name == Notify::EVENT_OPEN_PANEL)
            order.push_back(e.name + ":" + e.fields.dump());
    EXPECT_EQ(order, (std::vector<std::string>{std::string(Notify::EVENT_CLOSE_PANEL) + R"(:{"str":"menu_breakup"})",
                                               std::string(Notify::EVENT_OPEN_PANEL) +
                                                   R"(:{"str":"btn_main_rank","tab":6})"}));
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
}

TEST_F(PagodaScreen, PushesThatCarryNoTowerChangeNothing) {
    tower(towerOf(30, 4, std::vector<std::optional<json>>(30, json(0))));
    // Selects stage 7, which differs from the progress of 4. A push wrongly taken as a tower
    // answer would reset the section and show up below.
    info(stageInfo());
    forgetRequests();
    const char* bodies[] = {"not json",
                            R"({"cmd":"fresh"})",
                            R"({"cmd":"fresh","data":"x"})",
                            R"({"cmd":"fresh","data":{"1":{}}})",
                            R"({"cmd":"boxData","data":[{}]})",
                            R"({"cmd":"getTaskInfo"})",
                            R"({"cmd":"getTaskInfo","config":[7]})",
                            R"({"cmd":"getTaskInfo","config":"x"})",
                            R"([{"cmd":"fresh","data":[]}])",
                            R"({"data":[]})"};
    for (const char* b : bodies) {
        SCOPED_TRACE(b);
        push("PanelPagoda", b);
        frames(2);
        EXPECT_EQ(screen()->stageCount(), 30u);
        EXPECT_EQ(screen()->section(), 7);
        EXPECT_EQ(label("lblinfo_level"), "60级");
        const auto five = look(5);
        ASSERT_TRUE(five);
        EXPECT_EQ(five->picture, "ta_nor");
    }
    // A tower answer under another push type.
    push("PanelDefend", towerOf(3, 1).dump());
    frames(2);
    EXPECT_EQ(screen()->stageCount(), 30u);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PagodaScreen, ALongTowerIsCutAtItsTopAndProgressAtTheEndsOfTheRangeDrawsSafely) {
    // Sends 500 stages more than the limit. The ones cut are the highest, so the low stages keep
    // their numbers and the top row shows kMaxStages.
    tower(towerOf(static_cast<int>(PanelPagoda::kMaxStages) + 500, 3));
    EXPECT_EQ(screen()->stageCount(), PanelPagoda::kMaxStages);
    const auto three = look(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->picture, "ta_nor");
    // The smallest offset is the top of the list, where the highest stage kept stands.
    scrollTo(list()->getTableView()->minContainerOffset().y);
    const auto top = look(static_cast<int64_t>(PanelPagoda::kMaxStages));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->number, std::to_string(PanelPagoda::kMaxStages));

    // At INT64_MAX all floors are open and none is next, though progress plus one would overflow.
    // At -1 the next stage would be 0, which does not exist, so floor 1 is locked. 1e300 fits no
    // integer, yet it still asks, so it is not clamped to INT64_MAX. Unreadable text also leaves a
    // usable progress.
    const struct {
        json cur;
        const char* floor1;
        bool asks;
    } cases[] = {{json(INT64_MAX), "ta_nor", false}, {json(INT64_MIN), "ta_sel", false}, {json(-1), "ta_sel", false},
                 {json(1e300), "ta_nor", true},      {json("2"), "ta_nor", true},        {json("二"), "ta_nor", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cur.dump());
        forgetRequests();
        // The 0 is a placeholder; curSection is overwritten on the next line because towerOf
        // accepts integers only and these cases include text and 1e300.
        json body = towerOf(6, 0);
        body["curSection"] = c.cur;
        tower(body);
        scrollTo(0);
        const auto first = look(1);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->picture, c.floor1);
        EXPECT_EQ(!sent().empty(), c.asks);
    }
}

// A layout of our own for the tower that holds a first-pass challenge button, a box pop-up's claim
// button and no right side.
class PagodaVariantScreen : public screentest::ScreenFixture {
protected:
    // Copies the normal layout line by line without the right side's root. The widgets under that
    // root are then not built either, although their own lines stay in the file.
    PagodaVariantScreen() {
        auto& files = host::FileUtils::getInstance();
        savedPaths = files.getSearchPaths();
        auto original = files.getContents("src/app/uilayout/PanelPagoda.uif");
        EXPECT_TRUE(original);
        std::istringstream in(original.value_or(""));
        std::ostringstream out;
        for (std::string line; std::getline(in, line);)
            if (line.find("n=\"rightBg\"") == std::string::npos)
                out << line << "\n";
        out << R"(id=90 parent=1 type=2 n="btn_challenge" res="btn_1" w=120 h=50 x=600 y=300 ax=0.5 ay=0.5 v=true)"
            << "\n";
        out << R"(id=91 parent=1 type=2 n="btn_first_sure" res="btn_1" text="领取" w=120 h=50 x=600 y=200 ax=0.5 ay=0.5 v=true)"
            << "\n";
        std::filesystem::create_directories(dir.path() + "src/app/uilayout");
        std::ofstream(dir.path() + "src/app/uilayout/PanelPagoda.uif") << out.str();
        // Put in front of the other paths so that this copy is found before the normal layout, and
        // done before open, which reads the layout.
        files.addSearchPath(dir.path(), true);
        open(kTower);
    }
    // The body runs before the members are destroyed, so the search paths no longer point at the
    // temporary folder when dir goes away.
    ~PagodaVariantScreen() override { host::FileUtils::getInstance().setSearchPaths(savedPaths); }

    testsupport::TempDir dir;
    std::vector<std::string> savedPaths;
};

TEST_F(PagodaVariantScreen, WithoutTheRightSideOnlyTheStageChangesAndTheChallengeButtonAsksIt) {
    ASSERT_TRUE(isOpen(kTower));
    EXPECT_FALSE(holder(kTower)->findByName("lblinfo_level")) << "the right side's widgets went with it";
    push("PanelPagoda", json{{"cmd", "fresh"},
                             {"data", json::array({json::object(), json::object()})},
                             {"curChapter", 3},
                             {"curSection", 1}});
    frames(2);
    push("PanelPagoda", json{{"cmd", "getTaskInfo"}, {"config", {{"section", 9}, {"limitlv", "x"}, {"power", 5}}}});
    auto* tower = module<PanelPagoda>(kTower);
    // The selected stage is updated although no label can show it; the challenge button below
    // relies on that value.
    EXPECT_EQ(tower->section(), 9);
    EXPECT_EQ(widget<host::Text>(kTower, "lbl_section")->getString(), "") << "nothing is written but the stage";
    // Clears the opening request and anything asked while the floors were drawn, leaving the
    // button's request alone to compare.
    forgetRequests();
    screentest::PlayedSounds sounds;
    tapThrough(widget(kTower, "btn_challenge"));
    // This button sends chapter and stage, [3, 9], unlike a tapped floor, which sends the stage
    // alone. 3 comes from the tower answer and 9 from the stage information.
    EXPECT_EQ(scriptsTo("gui.PanelBreakUp.onPanelData"),
              std::vector<json>{json({{"actionid", "getTaskInfo"}, {"params", {3, 9}}})});
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
}

// The claim button answers a box pop-up that this screen does not build: it is hidden, not dead.
TEST_F(PagodaVariantScreen, TheBoxClaimButtonIsHidden) {
    ASSERT_TRUE(isOpen(kTower));
    auto claim = widget(kTower, "btn_first_sure");
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->isVisible());
    // The other added button stays visible, so the claim button is hidden by name and not because
    // added widgets are hidden.
    EXPECT_TRUE(widget(kTower, "btn_challenge")->isVisible());
}

} // namespace panel_pagoda_test
