// The martial-soul screen through the real panel manager: the opening on the game tab and its two
// requests, the stage page built at the first showing of tab 2 and asked for at every one, the red
// dot of tab 2, and the stage page (lit circles, the next level and its cost, the ring's fill, the
// attribute names by their ids in the bubbles and the totals, the 3-second preview), plus the
// three layouts.
#include "app/panels/growth/PanelWuHun.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/panels/growth/WuHunStagePage.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UITab.h"
#include "core/NativeCore.h"
#include "core/PixesGhost.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ProgressTimer.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace panel_wu_hun_test {

using nlohmann::json;
using utiltest::tapThrough;

// Panel key under which these tests open, close, push to and look up widgets of the screen.
constexpr const char* kWuHunKey = "PanelWuHun";
// Script that carries the stage page's requests and the red dot's. The game page asks on the other
// script below, so a check on this one alone says nothing about the game.
constexpr const char* kWuHunPath = "gui.PanelWuHun.handlePanelData";
constexpr const char* kWuHunGamePath = "gui.PanelYaoYaoLe.handlePanelData";

// The body holds the single field actionid. Tests compare whole JSON values, so one extra field in
// a request fails them.
json wuHunAction(const char* action) {
    return {{"actionid", action}};
}

// Seven levels; level i holds the life id with i * 100 and the physical attack pair (i, i + 10).
json wuHunLevels() {
    // Level 3, for example, holds ids 1000, 1004, 1005 with values 300, 3, 13, and its bubble
    // reads 3-13. Each level has different numbers, so a text drawn from the wrong level shows up
    // at once.
    json levels = json::array();
    for (int i = 1; i <= 7; ++i)
        levels.push_back({{"attrType", {1000, 1004, 1005}}, {"attrData", {i * 100, i, i + 10}}});
    return levels;
}

// A stage record; changes replace fields, a null change removes one.
json wuHunStageRecord(const json& changes = json::object()) {
    // By default 500 is held against a cost of 300, so the next circle, 3, gets a halo unless a
    // test changes this. There is no attrTypeAll or attrDataAll here, so a plain record leaves the
    // totals alone.
    json body{{"cmd", "freshwuhun"},        {"score", 500},     {"jie", 2},   {"nextji", 3}, {"percentage", 40},
              {"attrTotal", wuHunLevels()}, {"needValue", 300}, {"level", 1}, {"ji", 3}};
    // A null erases the key, so {"needValue", nullptr} sends a record without needValue. A field
    // that is present with a null value cannot be sent through this helper.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().is_null())
            body.erase(it.key());
        else
            body[it.key()] = it.value();
    }
    return body;
}

// Shared steps and readers for the tests below. The readers return a stand-alone value for a
// missing widget, so a broken layout fails a comparison and does not crash the run.
class WuHunScreen : public screentest::ScreenFixture {
protected:
    // The role has to exist before its job can be written. Job 100 is the one whose first total is
    // named 物理攻击.
    WuHunScreen() {
        makeRole(10, 10);
        setJob(100);
    }

    // Writes to the role's net ghost. A test that wants another job calls this before it opens the
    // screen.
    void setJob(int64_t job) { role->getNetGhost()->setNetValue(Const::net_job, job); }

    // An ASSERT inside a void helper returns from the helper only: the failure is recorded, but
    // the calling test runs on.
    void openScreen() {
        open(kWuHunKey);
        frames(2);
        ASSERT_TRUE(isOpen(kWuHunKey));
    }
    // Leaves the stage page built and asked for, but with no record drawn yet. Tests that need
    // levels, costs or the ring call stage() next.
    void openStage() {
        openScreen();
        tapTab(2);
    }
    // Tab indexes start at 1: tab 1 is the game and tab 2 the stage page.
    void tapTab(int index) {
        auto bar = widget<UITab>(kWuHunKey, "box_tab");
        ASSERT_TRUE(bar);
        tapThrough(bar->getItemByIndex(index));
        frames(1);
    }
    // Plays the server's answer, then runs one frame before anything is read. The record is drawn
    // only if the stage page already exists.
    void stage(const json& changes = json::object()) {
        push(kWuHunKey, wuHunStageRecord(changes));
        frames(1);
    }
    // Circles are numbered 1 to 7 and match the levels. What a tap does depends on the last
    // record: the next level's circle sends a request, another one shows a preview.
    void tapCircle(int i) {
        tapThrough(widget(kWuHunKey, "circle" + std::to_string(i)));
        frames(1);
    }

    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kWuHunKey, name);
        return t ? t->getString() : "<none>";
    }
    // Numbers of the bright circles, in rising order. A circle that is not found is left out and
    // so counts as unlit.
    std::vector<int> litCircles() {
        std::vector<int> out;
        for (int i = 1; i <= 7; ++i)
            if (auto c = widget(kWuHunKey, "circle" + std::to_string(i)); c && c->isBright())
                out.push_back(i);
        return out;
    }
    // A halo is a child named img_bln on the circle itself, so the list shows which circles carry
    // one and whether an old one was left behind.
    std::vector<int> haloCircles() {
        std::vector<int> out;
        for (int i = 1; i <= 7; ++i)
            if (auto c = widget(kWuHunKey, "circle" + std::to_string(i)); c && c->getChildByName("img_bln"))
                out.push_back(i);
        return out;
    }
    // Null in three cases: the page is not built, no record has made the ring yet, or the child is
    // not a progress timer.
    host::ProgressTimerPtr ring() {
        auto page = widget(kWuHunKey, "PanelWuHun_wuhun");
        return page ? std::dynamic_pointer_cast<host::ProgressTimer>(page->getChildByName("progressBar")) : nullptr;
    }
    // A missing widget gives (-1, -1), which no offset check in these tests expects.
    host::Vec2 placeOf(const std::string& name) {
        auto w = widget(kWuHunKey, name);
        return w ? w->getPosition() : host::Vec2{-1, -1};
    }
    // Requests on the stage script alone, in order; the game's own requests never appear here.
    std::vector<json> frameSent() { return scriptsTo(kWuHunPath); }
    // Searches the whole tree, shown or hidden, so false means that the node does not exist, not
    // merely that it is out of sight.
    bool built(const std::string& name) {
        auto root = holder(kWuHunKey);
        return root && root->findByName(name);
    }
    // The requests on the screen's two scripts, in order.
    std::vector<std::pair<std::string, json>> wuHunScripts() {
        // Both scripts go into one list, so the order between a game request and a stage request
        // can be checked too.
        std::vector<std::pair<std::string, json>> out;
        for (auto& s : scripts())
            if (s.first == kWuHunPath || s.first == kWuHunGamePath)
                out.push_back(std::move(s));
        return out;
    }
};

// ---------------------------------------------------------------- the frame

TEST_F(WuHunScreen, OpensOnTheGameAndBuildsTheStagePageOnlyAtTheFirstShowingOfTab2) {
    // Clears what was sent during setup, so the list below holds the requests of the opening
    // alone.
    forgetRequests();
    openScreen();
    // The game's first request, then the red dot's.
    EXPECT_EQ(wuHunScripts(),
              (std::vector<std::pair<std::string, json>>{{kWuHunGamePath, wuHunAction("reqYaoYaoLeTimes")},
                                                         {kWuHunPath, wuHunAction("checkRedPoint")}}));
    EXPECT_TRUE(seen(kWuHunKey, "PanelWuHun_qiuqian"));
    EXPECT_FALSE(built("PanelWuHun_wuhun")) << "no stage page before tab 2";
    // The page name comes without the PanelWuHun_ prefix that its root node has.
    EXPECT_EQ(module<PanelWuHun>(kWuHunKey)->currentPage(), "qiuqian");

    forgetRequests();
    tapTab(2);
    // This pointer is kept through the tab changes and compared later, to prove that the second
    // showing uses the same page and builds no new one.
    auto page = widget(kWuHunKey, "PanelWuHun_wuhun");
    ASSERT_TRUE(page);
    EXPECT_TRUE(seen(kWuHunKey, "PanelWuHun_wuhun"));
    // The game page is looked up and found hidden: switching tabs keeps the other page in the
    // tree.
    EXPECT_FALSE(widget(kWuHunKey, "PanelWuHun_qiuqian")->isVisible());
    EXPECT_EQ(wuHunScripts(), (std::vector<std::pair<std::string, json>>{{kWuHunPath, wuHunAction("freshwuhun")}}));

    // Back to the game: shown as it was, nothing asked; tab 2 again asks again, on the same page.
    forgetRequests();
    tapTab(1);
    EXPECT_TRUE(seen(kWuHunKey, "PanelWuHun_qiuqian"));
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(wuHunScripts().empty());
    tapTab(2);
    EXPECT_EQ(widget(kWuHunKey, "PanelWuHun_wuhun"), page);
    EXPECT_EQ(frameSent(), std::vector<json>{wuHunAction("freshwuhun")});

    // A tap on the tab already chosen does nothing.
    forgetRequests();
    tapTab(2);
    EXPECT_TRUE(wuHunScripts().empty());
}

TEST_F(WuHunScreen, TheStageTabShowsTheServersRedDotAtItsPlace) {
    // The red-dot module's link, as the running client installs it.
    struct Link {
        // The member initializer runs before the constructor's body, so the old link is saved
        // before it is replaced. The destructor puts it back even when an ASSERT leaves the test
        // early, and other tests keep their own link.
        decltype(GameEvent::links.addRedPointToTarget) saved = GameEvent::links.addRedPointToTarget;
        Link() {
            GameEvent::links.addRedPointToTarget = [](const host::WidgetPtr& w) { UIRedDot::addRedPointToTarget(w); };
        }
        ~Link() { GameEvent::links.addRedPointToTarget = saved; }
    } link;
    openScreen();
    auto tab = widget<UITab>(kWuHunKey, "box_tab")->getItemByIndex(2);
    ASSERT_TRUE(tab);
    // The first answer is false, when no dot may exist yet. Both a missing dot and a hidden one
    // are accepted.
    push(kWuHunKey, json{{"cmd", "checkRedPoint"}, {"red", false}});
    auto dot = tab->getChildByName("redPoint");
    EXPECT_TRUE(!dot || !dot->isVisible());

    push(kWuHunKey, json{{"cmd", "checkRedPoint"}, {"red", true}});
    // Looked up again, because the earlier pointer may be null if the dot is first made by this
    // answer.
    dot = tab->getChildByName("redPoint");
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(dot->getPosition(), (host::Vec2{100, 35}));
    EXPECT_FALSE(widget<UITab>(kWuHunKey, "box_tab")->getItemByIndex(1)->getChildByName("redPoint"));

    // From here on the same pointer is used: the dot is hidden and shown again, not taken out and
    // replaced.
    push(kWuHunKey, json{{"cmd", "checkRedPoint"}, {"red", false}});
    EXPECT_FALSE(dot->isVisible());
    push(kWuHunKey, json{{"cmd", "checkRedPoint"}, {"red", true}});
    EXPECT_TRUE(dot->isVisible());
    // 0 is no red dot; 1 is one.
    push(kWuHunKey, json{{"cmd", "checkRedPoint"}, {"red", 0}});
    EXPECT_FALSE(dot->isVisible());
    push(kWuHunKey, json{{"cmd", "checkRedPoint"}, {"red", 1}});
    EXPECT_TRUE(dot->isVisible());
    // Counts the children by hand, since a lookup by name returns one match and would hide a
    // second dot.
    int dots = 0;
    for (const auto& child : tab->getChildren())
        dots += child && child->getName() == "redPoint";
    EXPECT_EQ(dots, 1) << "the dot is added once";
}

// The link must do the same as a tap on tab 1: swap the pages and also move the tab bar's chosen
// index, or the bar would still mark tab 2.
TEST_F(WuHunScreen, TheValueLinkGoesBackToTheGame) {
    openStage();
    forgetRequests();
    tapThrough(widget(kWuHunKey, "lblgetvalue"));
    frames(1);
    EXPECT_TRUE(seen(kWuHunKey, "PanelWuHun_qiuqian"));
    EXPECT_FALSE(widget(kWuHunKey, "PanelWuHun_wuhun")->isVisible());
    EXPECT_EQ(widget<UITab>(kWuHunKey, "box_tab")->getCurIndex(), 1);
    EXPECT_TRUE(frameSent().empty());
}

TEST_F(WuHunScreen, AStageRecordBeforeTheStagePageIsBuiltIsDropped) {
    openScreen();
    // 777 differs from the default score, so it could be recognised if the panel had kept the
    // record for later.
    stage({{"score", 777}});
    EXPECT_FALSE(built("PanelWuHun_wuhun"));
    tapTab(2);
    EXPECT_FALSE(ring()) << "the ring is made by the first record drawn";
    // The label reads 0 and not 777: the page opened afterwards knows nothing of the early record
    // and waits for the answer to its own request.
    EXPECT_EQ(label("lblneedvalue"), "0");
}

// ---------------------------------------------------------------- the stage page

TEST_F(WuHunScreen, TheCirclesBelowTheNextLevelAreLitAndOnlyTheNextOneAsksForIt) {
    // An empty next means that no circle sends a request and the next level's bubble is hidden.
    struct Case {
        json nextji;
        std::vector<int> lit;
        std::optional<int> next;
    };
    // A circle is lit when its number is below nextji, and is the next one only when it equals it.
    // So 2.5 lights 1 and 2 but matches no circle, 8 lights all seven with nothing left to ask
    // for, and 0, -2 and a text light none.
    const std::vector<Case> cases = {
        {3, {1, 2}, 3},
        {1, {}, 1},
        {7, {1, 2, 3, 4, 5, 6}, 7},
        {8, {1, 2, 3, 4, 5, 6, 7}, std::nullopt},
        {0, {}, std::nullopt},
        {-2, {}, std::nullopt},
        {2.5, {1, 2}, std::nullopt},
        {"x", {}, std::nullopt},
    };
    openStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextji.dump());
        // The cost of 9999 is far above the 500 held, yet the next circle must still send upwuhun:
        // the page leaves it to the server to decide whether the value is enough.
        stage({{"nextji", c.nextji}, {"needValue", 9999}});
        EXPECT_EQ(litCircles(), c.lit);
        for (int i = 1; i <= 7; ++i) {
            SCOPED_TRACE(i);
            // Cleared for every circle, so each tap is judged by its own request.
            forgetRequests();
            tapCircle(i);
            const bool next = c.next && *c.next == i;
            EXPECT_EQ(frameSent(), next ? std::vector<json>{wuHunAction("upwuhun")} : std::vector<json>{});
        }
        EXPECT_EQ(widget(kWuHunKey, "circleAttrLayer")->isVisible(), c.next.has_value());
        EXPECT_EQ(label("needwuhun"), "9999") << "the cost is written with or without a next level";
    }
}

TEST_F(WuHunScreen, AfterTheLastLevelNoHaloNoBubbleButTheCostIsStillWritten) {
    openStage();
    // 500 covers 100, so a halo and a bubble are really there before the last level; without them
    // the checks after it would prove nothing.
    stage({{"nextji", 3}, {"needValue", 100}, {"score", 500}});
    ASSERT_EQ(haloCircles(), std::vector<int>{3});
    ASSERT_TRUE(widget(kWuHunKey, "circleAttrLayer")->isVisible());
    // 77 is covered as well, so the halo is missing because no circle 8 exists and not because the
    // value is too small.
    stage({{"nextji", 8}, {"needValue", 77}, {"score", 500}});
    EXPECT_EQ(litCircles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(haloCircles(), std::vector<int>{}) << "the old halo goes and none comes";
    EXPECT_FALSE(widget(kWuHunKey, "circleAttrLayer")->isVisible());
    EXPECT_EQ(label("needwuhun"), "77");
}

TEST_F(WuHunScreen, TheCostIsGreenAndTheNextCirclePulsesWhenTheValueHeldCoversIt) {
    struct Case {
        double need, score;
        bool enough;
    };
    openStage();
    // Equal amounts are enough: 300 held covers 300 but not 301. The pair 1 of 0 checks that
    // holding nothing covers no cost.
    for (const Case& c : {Case{300, 300, true}, Case{301, 300, false}, Case{200, 300, true}, Case{1, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.need) + " of " + std::to_string(c.score));
        stage({{"nextji", 4}, {"needValue", c.need}, {"score", c.score}});
        auto cost = widget<host::Text>(kWuHunKey, "needwuhun");
        ASSERT_TRUE(cost);
        // Green when covered, red when not. Colour and halo follow the same comparison and are
        // checked together so that they cannot drift apart.
        EXPECT_EQ(cost->getTextColor(), c.enough ? (host::Color4B{0, 255, 0, 255}) : (host::Color4B{255, 0, 0, 255}));
        EXPECT_EQ(haloCircles(), c.enough ? std::vector<int>{4} : std::vector<int>{});
        if (c.enough) {
            auto halo =
                std::dynamic_pointer_cast<host::ImageView>(widget(kWuHunKey, "circle4")->getChildByName("img_bln"));
            ASSERT_TRUE(halo);
            EXPECT_EQ(halo->getTextureName(), "img_wuhun_guangquan");
        }
    }
    // Without a cost the label and the halo stay as they were.
    stage({{"nextji", 4}, {"needValue", 100}, {"score", 300}});
    // The record just before was covered, 300 held for 100, so circle 4 had a halo. This one has
    // no needValue: the text 100 stays, but the halo is gone and none is added.
    stage({{"nextji", 4}, {"needValue", nullptr}, {"score", 300}});
    EXPECT_EQ(label("needwuhun"), "100");
    EXPECT_EQ(haloCircles(), std::vector<int>{}) << "each record takes the halos away first";
}

TEST_F(WuHunScreen, TheRingIsMadeOnceFromTheBarsPictureAndFillsTwoThirdsOfATurnAtMost) {
    openStage();
    stage({{"percentage", 50}});
    // Kept to be compared after each later record. A ring made anew each time would pile up
    // children on the page.
    auto r = ring();
    ASSERT_TRUE(r);
    // The layout's bar only lends its picture and must be hidden, or it would be drawn along with
    // the ring.
    EXPECT_FALSE(widget(kWuHunKey, "wuhun_progressbar")->isVisible());
    EXPECT_EQ(r->getType(), host::ProgressTimer::Type::Radial);
    ASSERT_TRUE(r->getSprite());
    EXPECT_EQ(r->getSprite()->getPictureName(), "wuhun_progressbar");
    EXPECT_FLOAT_EQ(r->getRotation(), -120) << "turned 120 degrees counter-clockwise";
    EXPECT_EQ(r->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r->getMidpoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(r->getPositionX(), 440.22, 1e-3);
    EXPECT_NEAR(r->getPositionY(), 240, 1e-3);
    // A lower z order is drawn earlier. The ring has to lie between the backdrop and the circles,
    // so that neither covers the wrong one.
    EXPECT_LT(r->getLocalZOrder(), widget(kWuHunKey, "circle1")->getLocalZOrder()) << "below the circles";
    EXPECT_GT(r->getLocalZOrder(), widget(kWuHunKey, "img_wuhun_bg")->getLocalZOrder());

    struct Case {
        json percentage;
        double degrees;
    };
    // The percentage is held within 0 to 100 and scaled to 240 degrees: 50 gives 120, 150 is cut
    // to 100 and gives 240, while -5 and a text give 0.
    for (const Case& c : {Case{150, 240}, Case{-5, 0}, Case{50, 120}, Case{100, 240}, Case{0, 0}, Case{"x", 0}}) {
        SCOPED_TRACE(c.percentage.dump());
        stage({{"percentage", c.percentage}});
        EXPECT_EQ(ring(), r) << "made once";
        // The timer counts in hundredths of a full turn, so a record's 50 is stored as about
        // 33.33, and 33.33 * 360 / 100 is 120 degrees.
        EXPECT_NEAR(r->getPercentage() * 360 / 100, c.degrees, 1e-3);
    }
}

TEST_F(WuHunScreen, TheValueHeldAndTheStagePictureFollowTheRecord) {
    openStage();
    stage({{"score", 1234}, {"jie", 5}});
    EXPECT_EQ(label("lblneedvalue"), "1234");
    // The picture's name is img_jie followed by the record's jie, here 5.
    EXPECT_EQ(widget<host::ImageView>(kWuHunKey, "wuhun_jie")->getTextureName(), "img_jie5");
}

TEST_F(WuHunScreen, TheTabsAndTheThreeBackdropsUseTheirPictures) {
    // Declared before the screen opens, so the three picture files are in place when the layouts
    // ask for them.
    screentest::DeviceFiles device;
    for (const char* path : {"needload/bg_max2.png", "needload/img_wuhun_bg.png", "needload/img_qiuqian_bg.png"})
        device.file(path);
    openStage();
    settle();
    auto bar = widget<UITab>(kWuHunKey, "box_tab");
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->getTabs().size(), 2u);
    for (const auto& tab : bar->getTabs()) {
        SCOPED_TRACE(tab->getName());
        EXPECT_EQ(tab->getNormalTexture(), "tab2_nor");
        EXPECT_EQ(tab->getPressedTexture(), "tab2_sel");
    }
    // One backdrop from each layout: the frame, the stage page and the game page.
    const char* backdrops[][2] = {{"img_bg", "needload/bg_max2.png"},
                                  {"img_wuhun_bg", "needload/img_wuhun_bg.png"},
                                  {"qiuqianBg", "needload/img_qiuqian_bg.png"}};
    for (const auto& [name, path] : backdrops) {
        auto picture = widget<host::ImageView>(kWuHunKey, name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->getTextureName(), path);
    }
}

TEST_F(WuHunScreen, MalformedStageRecordsKeepTheScreenWhole) {
    openStage();
    // Fills slots 1 and 2 with known totals first, so a bad record that cleared or overwrote them
    // would be noticed.
    stage({{"attrTypeAll", {1006, 1007, 1010, 1011}}, {"attrDataAll", {20, 40, 6, 9}}});
    json longTypes = json::array(), longData = json::array();
    // Odd entries hold an id as a text, even ones an empty object, and every value is wrapped in
    // an array. With 20000 entries, no pair of the two lists gives a usable total.
    for (int i = 0; i < 20000; ++i) {
        longTypes.push_back(i % 2 ? "1000" : json::object());
        longData.push_back(json::array({i}));
    }
    // bubble: whether the next level (3) can still be read.
    struct Case {
        const char* what;
        json changes;
        bool bubble;
    };
    // The bubble shows when the third entry of attrTotal is an object with both fields, whatever
    // kind they are. An attrTotal that is an object or a text has no third level, so the bubble is
    // hidden.
    const std::vector<Case> cases{
        {"attrTotal an object", {{"attrTotal", {{"1", wuHunLevels()[0]}}}}, false},
        {"attrTotal a text", {{"attrTotal", "levels"}}, false},
        {"attrType and attrData texts",
         {{"attrTotal", json::array({1, 2, {{"attrType", "1000"}, {"attrData", "100"}}})}},
         true},
        {"attrType and attrData objects",
         {{"attrTotal", json::array({1, 2, {{"attrType", {{"a", 1000}}}, {"attrData", {{"a", 1}}}}})}},
         true},
        {"attrTypeAll a text", {{"attrTypeAll", "1000"}, {"attrDataAll", {5}}}, true},
        {"attrDataAll an object", {{"attrTypeAll", {1000}}, {"attrDataAll", {{"x", 5}}}}, true},
        {"long lists of the wrong kinds", {{"attrTypeAll", longTypes}, {"attrDataAll", longData}}, true},
        {"score, needValue and jie texts", {{"score", "many"}, {"needValue", "all"}, {"jie", "../../x"}}, true},
        {"huge numbers", {{"score", 1e300}, {"needValue", -1e300}, {"jie", 1e300}}, true},
        {"jie a path", {{"jie", "2/../../etc"}}, true},
        {"jie an object", {{"jie", {{"a", 1}}}}, true},
        {"jie negative", {{"jie", -3}}, true},
        {"jie a fraction", {{"jie", 2.5}}, true},
    };
    // Ten texts, name and value for slots 1 to 5 in turn, so kept[0] is the name in slot 1.
    const auto totals = [&] {
        std::vector<std::string> out;
        for (int slot = 1; slot <= 5; ++slot) {
            out.push_back(label("attr" + std::to_string(slot)));
            out.push_back(label("attrNum" + std::to_string(slot)));
        }
        return out;
    };
    const auto kept = totals();
    // Makes sure that the good totals were really drawn; otherwise each case would compare the
    // layout's texts with themselves.
    ASSERT_EQ(kept[0], "魔法攻击:");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage(c.changes);
        ASSERT_TRUE(isOpen(kWuHunKey));
        EXPECT_EQ(totals(), kept) << "the totals are left as they were";
        const std::string jie = widget<host::ImageView>(kWuHunKey, "wuhun_jie")->getTextureName();
        // img_jie is seven characters long, and all that follows must be digits. A jie such as
        // "../../x", -3, 2.5 or 1e300 therefore cannot bring a slash, sign or dot into the
        // picture's name.
        ASSERT_EQ(jie.rfind("img_jie", 0), 0u) << jie;
        const std::string tail = jie.substr(7);
        EXPECT_FALSE(tail.empty());
        // The unsigned char matters: isdigit is undefined for negative values, which a plain char
        // can give for bytes above 127.
        EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](unsigned char ch) { return std::isdigit(ch); })) << jie;
        const std::string cost = label("lblneedvalue");
        // Even for a score such as "many" or 1e300 the label must show some number.
        EXPECT_NE(cost.find_first_of("0123456789"), std::string::npos) << cost;
        EXPECT_EQ(widget(kWuHunKey, "circleAttrLayer")->isVisible(), c.bubble);
        forgetRequests();
        // No case changes nextji, so level 3 stays next throughout and its circle must still work
        // after each bad part.
        tapCircle(3);
        EXPECT_EQ(frameSent(), std::vector<json>{wuHunAction("upwuhun")}) << "the next circle still asks for its level";
    }
    // A sound record afterwards draws as before.
    stage();
    EXPECT_EQ(widget<host::ImageView>(kWuHunKey, "wuhun_jie")->getTextureName(), "img_jie2");
    EXPECT_EQ(label("lblneedvalue"), "500");
}

TEST_F(WuHunScreen, TheBubblesNameTheLastMatchingRowAndJoinAPairWithADash) {
    struct Case {
        const char* what;
        json types, data;
        std::string name, value;
    };
    // Ids and values are matched by position. In the first case life gets 800 and the pair gets 12
    // and 30; both rows match and the later one, the pair, is shown. With ids 1004, 1005, 1000 and
    // values 5, 9, the third id has no value, so life drops out and 5-9 remains.
    const std::vector<Case> cases = {
        {"life and the physical pair", {1000, 1004, 1005}, {800, 12, 30}, "物理攻击:", "12-30"},
        {"a pair needs both ends", {1000, 1004}, {800, 12}, "最大生命值:", "800"},
        {"the Taoist pair", {1008, 1009}, {4, 9}, "道术攻击:", "4-9"},
        {"the holy attack after the defence", {1010, 1011, 1019}, {1, 2, 3}, "神圣攻击:", "3"},
        {"an id past the values has none", {1004, 1005, 1000}, {5, 9}, "物理攻击:", "5-9"},
        {"only the ids with a value", {1000, 1015}, {7}, "最大生命值:", "7"},
        {"ids as texts", {"1015"}, {"25"}, "暴击伤害:", "25"},
    };
    openStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json levels = wuHunLevels();
        // Index 2 is level 3, shown in the next level's bubble, and index 5 is level 6, shown by
        // the preview. The same data must read the same in both.
        levels[2] = {{"attrType", c.types}, {"attrData", c.data}};
        levels[5] = {{"attrType", c.types}, {"attrData", c.data}};
        stage({{"nextji", 3}, {"attrTotal", levels}});
        EXPECT_TRUE(seen(kWuHunKey, "circleAttrLayer"));
        EXPECT_EQ(label("attrstr"), c.name);
        EXPECT_EQ(label("attrdata"), c.value);
        // Circle 6 is not the next one, so the tap opens the preview and sends no request.
        tapCircle(6);
        EXPECT_TRUE(seen(kWuHunKey, "preShowLayer"));
        EXPECT_EQ(label("preShowAttrStr"), c.name);
        EXPECT_EQ(label("preShowAttr"), c.value);
    }
    // A level that matches no row leaves both bubbles as they were.
    json levels = wuHunLevels();
    // 1004 lacks its partner 1005, and 2000 belongs to no row, so nothing can be named.
    levels[2] = {{"attrType", {1004, 2000}}, {"attrData", {1, 2}}};
    levels[5] = levels[2];
    stage({{"nextji", 3}, {"attrTotal", levels}});
    tapCircle(6);
    // The texts expected here are those of the last case in the table above. A case added at its
    // end changes them.
    EXPECT_EQ(label("attrstr"), "暴击伤害:");
    EXPECT_EQ(label("preShowAttr"), "25");
}

TEST_F(WuHunScreen, TheNextLevelsBubbleStandsBesideItsCircle) {
    openStage();
    for (int next : {1, 4, 7}) {
        SCOPED_TRACE(next);
        stage({{"nextji", next}});
        const host::Vec2 at = placeOf("circle" + std::to_string(next));
        // The bubble is placed from the circle's own position, 18 to the left and 12 up, so moving
        // a circle in the layout keeps this check valid.
        EXPECT_EQ(placeOf("circleAttrLayer"), (host::Vec2{at.x - 18, at.y + 12}));
        EXPECT_EQ(label("attrstr"), "物理攻击:");
        // For level 4 the pair is 4 and 14, so the text is 4-14.
        EXPECT_EQ(label("attrdata"), std::to_string(next) + "-" + std::to_string(next + 10));
    }
    // No record for the next level: the bubble stays hidden.
    json three = json::array({wuHunLevels()[0], wuHunLevels()[1], wuHunLevels()[2]});
    // Only three levels are sent while level 5 is next. The loop ended with the bubble shown for
    // level 7, so it has to be hidden actively.
    stage({{"nextji", 5}, {"attrTotal", three}});
    EXPECT_FALSE(widget(kWuHunKey, "circleAttrLayer")->isVisible());
}

TEST_F(WuHunScreen, TheTotalsFillTheSlotsOfTheRowsTheyMatchAndKeepTheOthers) {
    openStage();
    // Despite its name it reads the slot's texts at the moment of the call, and serves for the
    // checks after a record too.
    auto before = [&](int slot) {
        return std::pair{label("attr" + std::to_string(slot)), label("attrNum" + std::to_string(slot))};
    };
    // Taken before any record, so these are the texts the page opened with.
    const auto slot3 = before(3), slot4 = before(4), slot5 = before(5);
    stage({{"attrTypeAll", {1006, 1007, 1010, 1011}}, {"attrDataAll", {20, 40, 6, 9}}});
    EXPECT_EQ(before(1), (std::pair<std::string, std::string>{"魔法攻击:", "20-40"}));
    EXPECT_EQ(before(2), (std::pair<std::string, std::string>{"物理防御:", "6-9"}));
    EXPECT_EQ(before(3), slot3);
    EXPECT_EQ(before(4), slot4);
    EXPECT_EQ(before(5), slot5);

    // All three attack pairs share slot 1: the last one wins; every other row has its own slot.
    stage({{"attrTypeAll", {1008, 1009, 1004, 1005, 1006, 1007, 1015, 1019, 1000}},
           {"attrDataAll", {1, 2, 3, 4, 5, 6, 7, 8, 9}}});
    // The Taoist pair stands first in the record, 1008 with 1 and 1009 with 2, and still wins slot
    // 1. The order that counts is that of the page's rows, not that of the ids in the record.
    EXPECT_EQ(before(1), (std::pair<std::string, std::string>{"道术攻击:", "1-2"}));
    EXPECT_EQ(before(3), (std::pair<std::string, std::string>{"暴击伤害:", "7"}));
    EXPECT_EQ(before(4), (std::pair<std::string, std::string>{"神圣攻击:", "8"}));
    EXPECT_EQ(before(5), (std::pair<std::string, std::string>{"最大生命值:", "9"}));

    // Only one of the two lists: nothing changes.
    stage({{"attrTypeAll", {1000}}, {"attrDataAll", nullptr}});
    EXPECT_EQ(before(5), (std::pair<std::string, std::string>{"最大生命值:", "9"}));
}

TEST_F(WuHunScreen, TheFirstTotalNamesTheAttackOfThePlayersJob) {
    // Jobs 100 to 102 each have an attack name; 99 and 103 lie just outside on either side and
    // must leave the label alone.
    struct Case {
        int64_t job;
        std::optional<std::string> name; // nothing: the layout's text stays
    };
    // Read from a fresh load of the layout and not written here as a constant, so a new text in
    // the layout does not break the test.
    const std::string layoutText = [] {
        auto page = UILayoutLoader::load("uilayout/PanelWuHun_wuhun.uif");
        auto t = page ? std::dynamic_pointer_cast<host::Text>(page->findByName("attr1")) : nullptr;
        return t ? t->getString() : "<none>";
    }();
    for (const Case& c : {Case{100, "物理攻击:"}, Case{101, "魔法攻击:"}, Case{102, "道术攻击:"},
                          Case{99, std::nullopt}, Case{103, std::nullopt}}) {
        SCOPED_TRACE(c.job);
        // Set before the page is built, and no record follows, so the name has to come from the
        // opening of the page itself.
        setJob(c.job);
        openStage();
        EXPECT_EQ(label("attr1"), c.name.value_or(layoutText));
        // Closed after each job so that the next one starts from a new screen; a page kept open
        // would still show the former job's name.
        close(kWuHunKey);
        frames(2);
    }
}

TEST_F(WuHunScreen, APreviewShowsBesideTheCircleAndHidesThreeSecondsAfterTheLastClick) {
    openStage();
    forgetRequests();
    // No level data has arrived yet, so there is neither a next level to ask for nor anything to
    // preview.
    tapCircle(2);
    EXPECT_FALSE(widget(kWuHunKey, "preShowLayer")->isVisible()) << "a click before the first record does nothing";
    EXPECT_TRUE(frameSent().empty());

    // With level 7 next, circles 1 to 6 are all free for previews; a tap on 7 would send a
    // request.
    stage({{"nextji", 7}});
    struct Case {
        int circle;
        float dx, dy;
    };
    // The offset depends on the circle: 1 and 3 open to the right, 5 and 6 a long way to the left,
    // and 4 to the left and lower. Each tap moves the one shared layer, so no wait is needed
    // between them.
    for (const Case& c : {Case{1, 30, 0}, Case{3, 30, 0}, Case{4, -78, -30}, Case{5, -180, 0}, Case{6, -180, 0}}) {
        SCOPED_TRACE(c.circle);
        tapCircle(c.circle);
        const host::Vec2 at = placeOf("circle" + std::to_string(c.circle));
        EXPECT_EQ(placeOf("preShowLayer"), (host::Vec2{at.x + c.dx, at.y + c.dy}));
        EXPECT_EQ(label("preShowAttr"), std::to_string(c.circle) + "-" + std::to_string(c.circle + 10));
    }

    // Just past the 3 seconds, counted from the last tap of the loop.
    seconds(3.2);
    EXPECT_FALSE(widget(kWuHunKey, "preShowLayer")->isVisible());
    tapCircle(2);
    seconds(2);
    // Starts the 3 seconds anew. If the first click's timer were left running, it would hide the
    // layer 3 seconds after that click, before the check below.
    tapCircle(2);
    seconds(2.5);
    EXPECT_TRUE(widget(kWuHunKey, "preShowLayer")->isVisible()) << "4.5 s after the first click, 2.5 after the second";
    seconds(0.7);
    EXPECT_FALSE(widget(kWuHunKey, "preShowLayer")->isVisible());
    EXPECT_TRUE(frameSent().empty()) << "previews ask for nothing";
}

TEST_F(WuHunScreen, LevelsTheRecordDoesNotHoldShowNoPreview) {
    openStage();
    // Level 2 is a bare number, level 3 has no attrData, and levels 5 and 7 lie past the four
    // entries. Level 4 is whole and must still be found at its own place behind the broken ones.
    json levels = json::array({wuHunLevels()[0], 5, {{"attrType", {1000}}}, wuHunLevels()[3]});
    // With 8 as the next level no circle sends a request, so each tap can only try a preview.
    stage({{"nextji", 8}, {"attrTotal", levels}});
    for (int i : {2, 3, 5, 7}) {
        SCOPED_TRACE(i);
        tapCircle(i);
        EXPECT_FALSE(widget(kWuHunKey, "preShowLayer")->isVisible());
    }
    tapCircle(4);
    EXPECT_TRUE(widget(kWuHunKey, "preShowLayer")->isVisible());
    EXPECT_EQ(label("preShowAttr"), "4-14");

    // More than seven records: the first seven count.
    json many = wuHunLevels();
    for (int i = 0; i < 50; ++i)
        many.push_back({{"attrType", {1019}}, {"attrData", {i}}});
    // 57 records are sent. Circle 7 must still read the seventh, 7-17, and none of the 1019 rows
    // that follow it.
    stage({{"nextji", 8}, {"attrTotal", many}});
    tapCircle(7);
    EXPECT_EQ(label("preShowAttr"), "7-17");
}

// ---------------------------------------------------------------- layouts

TEST_F(WuHunScreen, TheThreeLayoutsHoldTheNamedNodes) {
    const char* frame = "uilayout/PanelWuHun.uif";
    const char* stagePage = "uilayout/PanelWuHun_wuhun.uif";
    const char* game = "uilayout/PanelWuHun_qiuqian.uif";
    // One list serves all three layouts, as each row names its file, node and parent. The last
    // field is the visibility at loading: the bubble and preview layers start hidden and are shown
    // only by code.
    std::vector<screentest::LayoutNode> want = {
        {frame, "img_bg", "PanelWuHun", 1, std::nullopt, true},
        {frame, "box_tab", "PanelWuHun", 0, std::nullopt, true},
        {stagePage, "img_wuhun_bg", "PanelWuHun_wuhun", 1, std::nullopt, true},
        {stagePage, "wuhun_progressbar", "PanelWuHun_wuhun", 1, std::nullopt, true},
        {stagePage, "wuhun_jie", "PanelWuHun_wuhun", 1, std::nullopt, true},
        {stagePage, "lblneedvalue", "PanelWuHun_wuhun", 3, std::nullopt, true},
        {stagePage, "lblgetvalue", "PanelWuHun_wuhun", 3, std::nullopt, true},
        {stagePage, "attrlayer", "PanelWuHun_wuhun", 0, std::nullopt, true},
        {stagePage, "circleAttrLayer", "PanelWuHun_wuhun", 0, std::nullopt, false},
        {stagePage, "needwuhun", "circleAttrLayer", 3, std::nullopt, true},
        {stagePage, "attrstr", "circleAttrLayer", 3, std::nullopt, true},
        {stagePage, "attrdata", "circleAttrLayer", 3, std::nullopt, true},
        {stagePage, "preShowLayer", "PanelWuHun_wuhun", 0, std::nullopt, false},
        {stagePage, "preShowAttrStr", "preShowLayer", 3, std::nullopt, true},
        {stagePage, "preShowAttr", "preShowLayer", 3, std::nullopt, true},
        {game, "qiuqianBg", "PanelWuHun_qiuqian", 1, std::nullopt, true},
        {game, "labDesp", "PanelWuHun_qiuqian", 3, std::nullopt, true},
        {game, "labWuHun", "PanelWuHun_qiuqian", 3, std::nullopt, true},
        {game, "labSzNum", "PanelWuHun_qiuqian", 3, std::nullopt, true},
        {game, "labYunNum", "PanelWuHun_qiuqian", 3, std::nullopt, true},
        {game, "normalPage", "PanelWuHun_qiuqian", 0, std::nullopt, true},
        {game, "btnQiuqian", "normalPage", 2, std::nullopt, true},
        {game, "btnFull", "normalPage", 2, std::nullopt, true},
        {game, "Panel_10", "normalPage", 0, std::nullopt, false},
        {game, "animalPage", "PanelWuHun_qiuqian", 0, std::nullopt, false},
        {game, "imglbl", "imgAct4", 1, std::nullopt, false},
        {game, "btnGaiYun", "animalPage", 2, std::nullopt, true},
        {game, "btnLing", "animalPage", 2, std::nullopt, true},
        {game, "costVcoin", "animalPage", 3, std::nullopt, false},
        {game, "labGetWuHun", "animalPage", 3, std::nullopt, true},
    };
    // The five slots for the totals, each a name label and a number label under attrlayer.
    for (int i = 1; i <= 5; ++i) {
        want.push_back({stagePage, "attr" + std::to_string(i), "attrlayer", 3, std::nullopt, true});
        want.push_back({stagePage, "attrNum" + std::to_string(i), "attrlayer", 3, std::nullopt, true});
    }
    for (int i = 1; i <= 7; ++i)
        want.push_back({stagePage, "circle" + std::to_string(i), "PanelWuHun_wuhun", 2, std::nullopt, true});
    // imglbl occurs under each of the s_imgAct nodes and under imgAct4 too, so its name alone does
    // not identify it; the parent in the row does.
    for (int i = 1; i <= 6; ++i) {
        want.push_back({game, "imgAct" + std::to_string(i), "animalPage", 1, std::nullopt, true});
        want.push_back({game, "s_imgAct" + std::to_string(i), "animalPage", 1, std::nullopt, true});
        want.push_back({game, "imglbl", "s_imgAct" + std::to_string(i), 1, std::nullopt, false});
    }
    // The whole list goes into each call, together with the path and root name of the layout to
    // check.
    screentest::expectLayoutRows(frame, "PanelWuHun", want);
    screentest::expectLayoutRows(stagePage, "PanelWuHun_wuhun", want);
    screentest::expectLayoutRows(game, "PanelWuHun_qiuqian", want);

    // The frame's tab bar has the two tabs.
    auto built = UILayoutLoader::load(frame);
    ASSERT_TRUE(built);
    // The cast proves that the loader makes box_tab a real UITab; a plain widget of that name
    // would give null here.
    auto bar = std::dynamic_pointer_cast<UITab>(built->findByName("box_tab"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getTabs().size(), 2u);
}

} // namespace panel_wu_hun_test
