// The primordial spirit through the real panel manager: the opening's requests, the page template
// with its circles and bars, pages per stage reached, the node rules circle by circle, the arrows,
// the node tip with its skip and breakthrough buttons, the texts and attributes of an update, the
// top stage, the buttons, the help, the shop sub-page with its balances, the close; bad pushes; and
// the two layouts.
#include "app/panels/growth/PanelYuanshen.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/PageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace panel_yuanshen_test {

using nlohmann::json;
using utiltest::tapThrough;

// Here the key and the push type differ: the panel is opened and searched under "menu_spirit", but
// its data must be pushed as "PanelYuanshen".
constexpr const char* kYsKey = "menu_spirit";
constexpr const char* kYsType = "PanelYuanshen";
constexpr const char* kYsPath = "gui.PanelYuanshen.onPanelData";

// Shared ground for the spirit tests. A test opens the panel, sends replies through update, which
// fills in a complete valid body, and then reads pages, circles and texts through the helpers.
// Pages count from 0 while circles, bars and stages count from 1, so circle(4, 3) is circle 3 of
// stage 5, called node 43 in the comments: (5 - 1) * 10 + 3.
class YuanshenScreen : public screentest::ScreenFixture {
protected:
    YuanshenScreen() {
        // Page views turn on the widgets' frame step.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        // Effect 87005 plays on the figure, 50001 glows on nodes already passed by the
        // breakthrough, and 50027 marks the breakthrough node itself and the nodes that can be
        // skipped.
        for (int id : {87005, 50001, 50027})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
        // The role has to exist before setJob, which asserts on it. Job 100 is the starting job;
        // the attribute test switches to 101 and 102.
        makeRole(10, 10);
        setJob(100);
    }

    void setJob(int64_t job) {
        ASSERT_TRUE(role);
        role->setNetValue(Const::net_job, job);
    }
    // The assertion leaves only this helper when it fails, not the calling test, so tests that go
    // on to use screen() may assert on it again.
    void openSpirit() {
        open(kYsKey);
        settle(3);
        ASSERT_TRUE(isOpen(kYsKey));
    }
    // Returns a complete update with no progress, overlaid with the given changes. A null removes
    // its field instead of being sent, so {"pageIndex", null} means "no pageIndex"; a real JSON
    // null cannot be sent this way.
    static json ysUpdate(const json& changes = json::object()) {
        json body{{"cmd", "update"},
                  {"ysJie", 0},
                  {"ysXing", 0},
                  {"tpJie", 0},
                  {"tpXing", 0},
                  {"yslAttr", json::array()},
                  {"chenghao", "元神初成"},
                  {"xingName", "天魂"},
                  {"xwExp", 1200},
                  {"needexp", 300}};
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().is_null())
                body.erase(it.key());
            else
                body[it.key()] = it.value();
        }
        return body;
    }
    // Waits 25 frames where an opening waits 3, because an update can turn the page and the turn
    // advances frame by frame. A shorter wait could read the page index or the pictures in
    // mid-turn.
    void update(const json& changes = json::object()) {
        push(kYsType, ysUpdate(changes));
        settle(25);
    }

    PanelYuanshen* screen() { return module<PanelYuanshen>(kYsKey); }
    std::shared_ptr<host::PageView> pages() { return widget<host::PageView>(kYsKey, "pageView"); }
    size_t pageCount() {
        auto pv = pages();
        return pv ? pv->getPageCount() : 0;
    }
    // 999 stands for "no page view". It cannot be mistaken for a real index, since the pages stop
    // at twenty.
    size_t shownPage() {
        auto pv = pages();
        return pv ? pv->getCurrentPageIndex() : 999;
    }
    // Circle or bar i of page p (from 0).
    host::ImageViewPtr node(size_t p, const std::string& name) {
        auto pv = pages();
        auto page = pv ? pv->getPage(p) : nullptr;
        return page ? std::dynamic_pointer_cast<host::ImageView>(page->findByName(name)) : nullptr;
    }
    // The page must already be drawn for the picture and visibility to mean anything: earlier
    // pages get their state when they are turned to, not when the update arrives.
    host::ImageViewPtr circle(size_t p, int i) { return node(p, "circle" + std::to_string(i)); }
    host::ImageViewPtr bar(size_t p, int i) { return node(p, "progressBar" + std::to_string(i)); }
    // The effect a circle shows: its id while shown and running, 0 while hidden.
    static int ysGlow(const host::ImageViewPtr& c) {
        // Finds the effect by its child name and reads the animation kept on the sprite. A hidden
        // sprite, one without running actions and a missing circle all give 0; a running sprite
        // without an animation gives -1, so it matches neither "no glow" nor an effect id.
        auto s = c ? std::dynamic_pointer_cast<host::Sprite>(c->getChildByName("ys_action")) : nullptr;
        if (!s || !s->isVisible() || s->getNumberOfRunningActions() == 0)
            return 0;
        const auto* a = s->getUser<core::AnimationPtr>("animation");
        return a && *a ? (*a)->id : -1;
    }
    std::string label(const std::string& name) {
        auto h = holder(kYsKey);
        auto n = h ? h->findByName(name) : nullptr;
        if (auto t = std::dynamic_pointer_cast<host::Text>(n))
            return t->getString();
        auto b = std::dynamic_pointer_cast<host::Button>(n);
        return b ? b->getTitleText() : "<none>";
    }
    void tap(const std::string& name) {
        tapThrough(widget(kYsKey, name));
        settle(25);
    }
    // Searches the shop sub-page, not the main screen, and gives null until the first offers have
    // created that page.
    host::WidgetPtr buyPart(const std::string& name) {
        auto page = screen() ? screen()->buyPage() : nullptr;
        return page ? std::dynamic_pointer_cast<host::Widget>(page->findByName(name)) : nullptr;
    }
    std::string buyText(const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(buyPart(name));
        return t ? t->getString() : "<none>";
    }
    std::vector<std::string> tipLines() {
        std::vector<std::string> out;
        auto table = widget<UITableView>(kYsKey, "topoTableView");
        for (int64_t row = 1; table && row <= table->getTotalLength(); ++row) {
            auto cell = table->getModelByIndex(row);
            auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("Text_info")) : nullptr;
            out.push_back(t ? t->getString() : "<none>");
        }
        return out;
    }
    // Half the content size is the node's middle in its own space, whatever its anchor is. In
    // world space, nodes with different parents can be compared.
    static host::Vec2 ysCentreOf(const host::NodePtr& n) {
        const host::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    screentest::DeviceFiles device;
};

TEST_F(YuanshenScreen, AnOpeningAsksFreshThenRedPointsAndPreparesTheTemplate) {
    // The recorder is created before the opening, so that it catches the welcome sound.
    screentest::PlayedSounds sounds;
    openSpirit();
    EXPECT_EQ(scriptsTo(kYsPath), (std::vector<json>{{{"actionid", "fresh"}}, {{"actionid", "checkRedPoint"}}}));
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/MallWellCome.mp3"});
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->getBlockedArea(), std::vector<std::string>{"pageView"});
    EXPECT_EQ(pageCount(), 0u) << "nothing is drawn before the first update";

    // ysBg is the hidden template. Its circles and bars are prepared once here, also hidden, and
    // the pages made later carry nodes with the same names.
    auto bg = widget(kYsKey, "ysBg");
    ASSERT_TRUE(bg);
    EXPECT_FALSE(bg->isVisible());
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        auto c = std::dynamic_pointer_cast<host::Widget>(bg->findByName("circle" + std::to_string(i)));
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(c->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
        // Circles stand at order 3 and bars at order 2, so a bar's ends, which lie at the circles'
        // centres, are covered by the circles.
        EXPECT_EQ(c->getLocalZOrder(), 3);
        auto fx = std::dynamic_pointer_cast<host::Sprite>(c->getChildByName("ys_action"));
        ASSERT_TRUE(fx);
        EXPECT_TRUE(fx->isBlendAdditive());
        // The glow sits over the middle of the circle, 32 from its corner both ways, and is raised
        // by 46, which gives (32, 78).
        EXPECT_EQ(fx->getPosition(), (host::Vec2{32, 32 + 46}));
    }
    // The layout places circle 1 by its top-left corner at (8, 290); the screen centres it there.
    EXPECT_EQ(bg->findByName("circle1")->getPosition(), (host::Vec2{8 + 32, 290 - 32}));

    // The digits are not found by name in the layout but reached through the screen, which hangs
    // them on img_zongyuanshen. They read "0" until an update writes xwExp.
    auto digits = screen()->digits();
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "0");
    EXPECT_FLOAT_EQ(digits->getCellWidth(), 20);
    EXPECT_FLOAT_EQ(digits->getCellHeight(), 31);
    EXPECT_EQ(digits->getFirstChar(), U'0');
    auto spirit = widget(kYsKey, "img_zongyuanshen");
    EXPECT_EQ(digits->getParent(), spirit.get());
    ASSERT_TRUE(spirit);
    const host::Size s = spirit->getContentSize();
    EXPECT_EQ(digits->getPosition(), (host::Vec2{s.width, s.height / 2 + 3})) << "at its right edge, 3 px high";
    EXPECT_EQ(digits->getAnchorPoint(), (host::Vec2{0, 0.5f}));

    EXPECT_FALSE(widget(kYsKey, "BtnLeft")->isBright());
    EXPECT_EQ(label("btn_upgrade"), "提升元神");
    EXPECT_EQ(label("btn_getyuanshen"), "元神塔");
    EXPECT_EQ(label("BtnJiaose"), "返回角色");
    EXPECT_EQ(label("btnBuyTu"), "购买");
    EXPECT_EQ(label("btn_allattr"), "");
    EXPECT_TRUE(widget(kYsKey, "imgyuanshen")->isTouchEnabled());
    // The tip must take touches itself, because a tap on it is what closes it.
    EXPECT_TRUE(widget(kYsKey, "topoTips")->isTouchEnabled());
    auto eff = std::dynamic_pointer_cast<host::Sprite>(holder(kYsKey)->findByName("yuanshenEff"));
    ASSERT_TRUE(eff);
    const auto* anim = eff->getUser<core::AnimationPtr>("animation");
    ASSERT_TRUE(anim && *anim);
    EXPECT_EQ((*anim)->id, 87005);
    // It stands on the figure, clear of the page view and its nodes.
    EXPECT_EQ(eff->getPosition(), widget(kYsKey, "imgyuanshen")->getPosition());
    auto pv = pages();
    ASSERT_TRUE(pv);
    // Both rectangles are taken to world space, since the effect and the page view may have
    // different parents. The effect's origin must fall outside the page view's area.
    const host::Vec2 at = eff->convertToWorldSpace({0, 0});
    const host::Vec2 low = pv->convertToWorldSpace({0, 0});
    const host::Size area = pv->getContentSize();
    EXPECT_FALSE(at.x >= low.x && at.x <= low.x + area.width && at.y >= low.y && at.y <= low.y + area.height);
}

TEST_F(YuanshenScreen, EachBarRunsFromItsCircleToTheNextHiddenUnderTheCircles) {
    openSpirit();
    auto bg = widget(kYsKey, "ysBg");
    ASSERT_TRUE(bg);
    EXPECT_FALSE(bg->findByName("progressBar10")) << "nine bars for ten circles";
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        auto b = std::dynamic_pointer_cast<host::ImageView>(bg->findByName("progressBar" + std::to_string(i)));
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(b->getLocalZOrder(), 2);
        EXPECT_EQ(b->getTextureName(), "img_progress-bar");
        EXPECT_EQ(b->getCapInsets(), (host::Rect{5, 5, 274, 1}));
        EXPECT_FLOAT_EQ(b->getContentSize().height, 11);
        auto from = bg->findByName("circle" + std::to_string(i));
        auto to = bg->findByName("circle" + std::to_string(i + 1));
        const host::Size s = b->getContentSize();
        // A bar runs backwards: its right end lies on circle i and its left end on circle i + 1.
        // Converting both ends to world space checks length and angle together. The far end
        // depends on both of them, so it is given the wider tolerance of 0.05.
        const host::Vec2 anchorEnd = b->convertToWorldSpace({s.width, s.height / 2});
        const host::Vec2 farEnd = b->convertToWorldSpace({0, s.height / 2});
        EXPECT_NEAR(anchorEnd.x, ysCentreOf(from).x, 0.01);
        EXPECT_NEAR(anchorEnd.y, ysCentreOf(from).y, 0.01);
        EXPECT_NEAR(farEnd.x, ysCentreOf(to).x, 0.05);
        EXPECT_NEAR(farEnd.y, ysCentreOf(to).y, 0.05);
    }
}

TEST_F(YuanshenScreen, NoProgressShowsOnePageWithOnlyTheFirstCircleAsBrokenThrough) {
    openSpirit();
    // Stage 0 and star 0 still give one page: the position is raised to stage 1, star 1, while the
    // label keeps the 0 that was sent.
    update();
    ASSERT_EQ(pageCount(), 1u);
    EXPECT_EQ(label("lbl_xing"), "0星");
    auto c1 = circle(0, 1);
    ASSERT_TRUE(c1);
    EXPECT_TRUE(c1->isVisible());
    EXPECT_EQ(c1->getTextureName(), "img_tp_reach_cur");
    // The first circle counts as broken through already, so there is nothing to tap. It has the
    // picture of such a node but no glow, unlike the passed nodes of later stages.
    EXPECT_FALSE(c1->isTouchEnabled());
    EXPECT_EQ(ysGlow(c1), 0);
    for (int i = 2; i <= 10; ++i)
        EXPECT_FALSE(circle(0, i)->isVisible()) << i;
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(bar(0, i)->isVisible()) << i;
    EXPECT_FALSE(widget(kYsKey, "BtnLeft")->isBright());
    EXPECT_FALSE(widget(kYsKey, "BtnRight")->isBright());
    auto level = widget<host::ImageView>(kYsKey, "img_jie_level");
    EXPECT_EQ(level->getTextureName(), "img_order1");
    EXPECT_TRUE(level->isVisible());
}

TEST_F(YuanshenScreen, StarsPastTenStartTheNextStageAndStagesStopAtTwenty) {
    openSpirit();
    // Ten stars make a stage, so stage 3 with star 11 is node (3 - 1) * 10 + 11 = 31, which is
    // stage 4, star 1. That gives four pages with the last one shown, and one circle on it.
    update({{"ysJie", 3}, {"ysXing", 11}});
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->jie(), 4);
    EXPECT_EQ(screen()->xing(), 1);
    EXPECT_EQ(pageCount(), 4u);
    EXPECT_EQ(shownPage(), 3u);
    EXPECT_EQ(label("lbl_xing"), "11星") << "the star as sent";
    EXPECT_EQ(widget<host::ImageView>(kYsKey, "img_jie_level")->getTextureName(), "img_order4");
    EXPECT_TRUE(circle(3, 1)->isVisible());
    EXPECT_FALSE(circle(3, 2)->isVisible());

    // Stage 21 with star 3 would be node 203. The last node is 200, so the position becomes stage
    // 20, star 10.
    update({{"ysJie", 21}, {"ysXing", 3}});
    EXPECT_EQ(screen()->jie(), 20);
    EXPECT_EQ(screen()->xing(), 10);
    EXPECT_EQ(pageCount(), 20u);
    EXPECT_EQ(shownPage(), 19u);

    // Pages stay when a later update reaches fewer stages.
    update({{"ysJie", 2}, {"ysXing", 5}});
    EXPECT_EQ(pageCount(), 20u);
    EXPECT_EQ(shownPage(), 1u);
}

TEST_F(YuanshenScreen, StageFiveStarFourWithBreakthroughAtFortyOneDrawsEachNodeByItsRole) {
    openSpirit();
    update({{"ysJie", 5}, {"ysXing", 4}, {"tpJie", 5}, {"tpXing", 1}});
    ASSERT_EQ(pageCount(), 5u);
    ASSERT_EQ(shownPage(), 4u);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(circle(4, i)->isVisible(), i <= 4) << i;
    // On the page of the current stage, the bars stop two short of the star: star 4 shows bars 1
    // and 2, and star 8 in a later test shows bars 1 to 6.
    EXPECT_TRUE(bar(4, 1)->isVisible());
    EXPECT_TRUE(bar(4, 2)->isVisible());
    EXPECT_FALSE(bar(4, 3)->isVisible()) << "the bar into the last circle reached stays hidden";
    for (int i = 4; i <= 9; ++i)
        EXPECT_FALSE(bar(4, i)->isVisible()) << i;

    struct Want {
        int i;
        const char* picture;
        int glow;
        bool touchable;
    };
    // The breakthrough stands at node 41 and the spirit at node 44. Node 41 is done and cannot be
    // tapped, 42 is the next to break through, 43 lies between and can be skipped, and 44 is the
    // last one reached. The breakthrough node glows with 50027, whereas nodes below it glow with
    // 50001.
    for (const Want& w : {Want{1, "img_tp_reach_cur", 50027, false}, Want{2, "img_tp_reach", 0, true},
                          Want{3, "img_current target", 50027, true}, Want{4, "img_Goal-has-been-reached", 0, true}}) {
        SCOPED_TRACE(w.i);
        auto c = circle(4, w.i);
        EXPECT_EQ(c->getTextureName(), w.picture);
        EXPECT_EQ(ysGlow(c), w.glow);
        EXPECT_EQ(c->isTouchEnabled(), w.touchable);
    }
    EXPECT_EQ(bar(4, 1)->getTextureName(), "img_progress-bar") << "node 41 is not below B";

    // The earlier pages are drawn when they are turned to.
    for (size_t p = 0; p < 4; ++p) {
        // Turning to the page is part of the check, because the turn is what draws it. The
        // settling lets the turn finish first.
        SCOPED_TRACE(p);
        pages()->scrollToPage(p);
        settle(25);
        // Page p holds nodes 10p + 1 to 10p + 10. The last page visited ends at node 40, still
        // below 41, so every node and bar here takes the look of one already passed, with red
        // bars.
        for (int i = 1; i <= 10; ++i) {
            EXPECT_TRUE(circle(p, i)->isVisible()) << i;
            EXPECT_EQ(circle(p, i)->getTextureName(), "img_tp_reach_cur") << i;
            EXPECT_EQ(ysGlow(circle(p, i)), 50001) << i;
        }
        for (int i = 1; i <= 9; ++i) {
            EXPECT_TRUE(bar(p, i)->isVisible()) << i;
            EXPECT_EQ(bar(p, i)->getTextureName(), "img_progressbar_red") << i;
            EXPECT_EQ(bar(p, i)->getCapInsets(), (host::Rect{5, 5, 274, 1}));
        }
    }
}

TEST_F(YuanshenScreen, TheArrowsTurnOnePageAndDoNothingAtTheEnds) {
    openSpirit();
    // pageIndex counts from 1, so 1 opens the first page although the spirit stands at stage 3.
    // Starting there lets the test walk through both ends.
    update({{"ysJie", 3}, {"ysXing", 2}, {"pageIndex", 1}});
    ASSERT_EQ(pageCount(), 3u);
    EXPECT_EQ(shownPage(), 0u);
    EXPECT_FALSE(widget(kYsKey, "BtnLeft")->isBright());
    EXPECT_TRUE(widget(kYsKey, "BtnRight")->isBright());
    tap("BtnLeft");
    EXPECT_EQ(shownPage(), 0u);
    tap("BtnRight");
    EXPECT_EQ(shownPage(), 1u);
    EXPECT_TRUE(widget(kYsKey, "BtnLeft")->isBright());
    // The stage picture follows the page being looked at, not the stage reached: the second page
    // shows order 2 while the spirit is at stage 3.
    EXPECT_EQ(widget<host::ImageView>(kYsKey, "img_jie_level")->getTextureName(), "img_order2");
    tap("BtnRight");
    EXPECT_EQ(shownPage(), 2u);
    EXPECT_FALSE(widget(kYsKey, "BtnRight")->isBright());
    tap("BtnRight");
    EXPECT_EQ(shownPage(), 2u);
    tap("BtnLeft");
    EXPECT_EQ(shownPage(), 1u);
}

TEST_F(YuanshenScreen, PageIndexChoosesThePageAndOneOutsideThePagesFallsBackToTheStage) {
    openSpirit();
    // With four pages, 2 and 4 are valid and lead to indexes 1 and 3. The others are too large,
    // below 1, no whole number or absent, and fall back to stage 4, index 3. The first case moves
    // away from that page, so the next one has to turn back.
    for (const auto& [index, shown] : std::vector<std::pair<json, size_t>>{
             {2, 1}, {4, 3}, {9, 3}, {0, 3}, {-1, 3}, {"abc", 3}, {1.5, 3}, {json(), 3}}) {
        SCOPED_TRACE(index.dump());
        json changes{{"ysJie", 4}, {"ysXing", 6}};
        if (!index.is_null())
            changes["pageIndex"] = index;
        update(changes);
        EXPECT_EQ(shownPage(), shown);
        EXPECT_EQ(widget<host::ImageView>(kYsKey, "img_jie_level")->getTextureName(),
                  "img_order" + std::to_string(shown + 1))
            << "the page turned to is drawn, also when it is the one shown";
    }
}

TEST_F(YuanshenScreen, AStarGainedWithinTheShownStageRedrawsItsPage) {
    openSpirit();
    // No breakthrough is sent, so it stays at the first node and circle 6 (node 36) is simply the
    // last one reached.
    update({{"ysJie", 4}, {"ysXing", 6}});
    ASSERT_EQ(shownPage(), 3u);
    EXPECT_FALSE(circle(3, 7)->isVisible());
    EXPECT_EQ(circle(3, 6)->getTextureName(), "img_Goal-has-been-reached");
    EXPECT_FALSE(bar(3, 5)->isVisible());

    update({{"ysJie", 4}, {"ysXing", 8}});
    EXPECT_EQ(shownPage(), 3u);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(circle(3, i)->isVisible(), i <= 8) << i;
    // Star 8 shows the bars up to 8 - 2 = 6, so bar 5, hidden at star 6, must now appear. The page
    // index does not change here, which means the redraw cannot depend on a page turn.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(bar(3, i)->isVisible(), i <= 6) << i;
    // Node 36 is no longer the last one reached but still lies beyond the breakthrough, so it
    // changes from the reached picture to the glowing target; circle 8 takes over the reached
    // picture.
    EXPECT_EQ(circle(3, 6)->getTextureName(), "img_current target");
    EXPECT_EQ(ysGlow(circle(3, 6)), 50027);
    EXPECT_EQ(circle(3, 8)->getTextureName(), "img_Goal-has-been-reached");
    EXPECT_EQ(label("lbl_xing"), "8星");
}

TEST_F(YuanshenScreen, ASkipNodeShowsOnlyTheSkipButtonWhichTurnsToTheBreakthroughStage) {
    openSpirit();
    // P = 44, B = 25: the breakthrough node is 26 (page 3, circle 6), nodes 27 to 44 can be skipped.
    update({{"ysJie", 5}, {"ysXing", 4}, {"tpJie", 3}, {"tpXing", 5}, {"yslAttr", {"攻击+10", "防御+5"}}});
    ASSERT_EQ(shownPage(), 4u);
    auto tips = widget(kYsKey, "topoTips");
    ASSERT_TRUE(tips);
    EXPECT_FALSE(tips->isVisible());
    // Node 43 lies between the breakthrough node 26 and the current node 44, so it offers the skip
    // and not the breakthrough itself.
    auto c3 = circle(4, 3);
    tapThrough(c3);
    settle(2);
    EXPECT_TRUE(tips->isVisible());
    auto skip = widget(kYsKey, "Btn_skip");
    EXPECT_TRUE(skip->isVisible());
    EXPECT_FALSE(widget(kYsKey, "innerTips")->isVisible());
    // The button's position is relative to its parent, so it is converted before being compared.
    // The button appears 20 right of and 20 above the circle's centre.
    const host::Vec2 at = skip->getParent()->convertToWorldSpace(skip->getPosition());
    const host::Vec2 c = ysCentreOf(c3);
    EXPECT_NEAR(at.x, c.x + 20, 0.01);
    EXPECT_NEAR(at.y, c.y + 20, 0.01);
    EXPECT_EQ(tipLines(), (std::vector<std::string>{"攻击+10", "防御+5"}));

    forgetRequests();
    tapThrough(skip);
    settle(25);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(shownPage(), 2u) << "the stage of the breakthrough";
    // Skipping is purely local: it turns the page and sends nothing to the server.
    EXPECT_TRUE(scriptsTo(kYsPath).empty());

    // Node 26 on that page: the inner tip with the attributes and the breakthrough button.
    auto c6 = circle(2, 6);
    EXPECT_EQ(c6->getTextureName(), "img_tp_reach");
    tapThrough(c6);
    settle(2);
    EXPECT_TRUE(tips->isVisible());
    auto inner = widget(kYsKey, "innerTips");
    EXPECT_TRUE(inner->isVisible());
    EXPECT_FALSE(skip->isVisible());
    // The same tip is used in its other form: the inner box stands 90 below the circle's centre
    // and the skip button is hidden, so a tap must set both parts each time.
    const host::Vec2 innerAt = inner->getParent()->convertToWorldSpace(inner->getPosition());
    EXPECT_NEAR(innerAt.x, ysCentreOf(c6).x, 0.01);
    EXPECT_NEAR(innerAt.y, ysCentreOf(c6).y - 90, 0.01);
    EXPECT_TRUE(seen(kYsKey, "Btn_up"));
    tap("Btn_up");
    EXPECT_FALSE(tips->isVisible());
    // The action is spelled "tpUprade" on the wire; the text must match exactly.
    EXPECT_EQ(scriptsTo(kYsPath), (std::vector<json>{json({{"actionid", "tpUprade"}})}));

    // A node broken through opens nothing; a tap on the tip itself closes it.
    EXPECT_FALSE(circle(2, 5)->isTouchEnabled());
    tapThrough(c6);
    settle(2);
    ASSERT_TRUE(tips->isVisible());
    tapThrough(tips);
    settle(2);
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(YuanshenScreen, AnUpdateWritesTheTextsDigitsAndTheCentredAttributeBlock) {
    openSpirit();
    // The job is set before the update, because the attribute names are written when an update
    // arrives and not when the job changes.
    setJob(101);
    // Only entries 4 to 6 of attrTable reach the three labels: 4000, 50 and 6. The text "20" in
    // curAttr is shown like a number.
    update({{"ysJie", 2}, {"ysXing", 3}, {"curAttr", {10, "20", 30}}, {"attrTable", {1, 2, 3, 4000, 50, 6}}});
    EXPECT_EQ(label("lbl_1"), "元神初成");
    EXPECT_EQ(label("lbl_2"), "魂魄：天魂");
    EXPECT_EQ(label("lbl_5"), "本次提升需:300元神");
    EXPECT_EQ(screen()->digits()->getString(), "1200");
    EXPECT_EQ(label("labCur1"), "10");
    EXPECT_EQ(label("labCur2"), "20");
    EXPECT_EQ(label("labCur3"), "30");
    EXPECT_EQ(label("lbl_attr1"), "累计魔攻:+4000");
    EXPECT_EQ(label("lbl_attr2"), "累计物防:+50");
    EXPECT_EQ(label("lbl_attr3"), "累计魔防:+6");
    // The labels share one left edge, computed from the widest of them, so the block as a whole is
    // centred in a width of 316. With a widest label of 100, each would start at (316 - 100) / 2 =
    // 108.
    float widest = 0;
    for (int k = 1; k <= 3; ++k)
        widest = std::max(widest, widget(kYsKey, "lbl_attr" + std::to_string(k))->getContentSize().width);
    ASSERT_GT(widest, 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FLOAT_EQ(widget(kYsKey, "lbl_attr" + std::to_string(k))->getPositionX(), (316 - widest) / 2) << k;

    // The job changes the name of the first label only; the value still comes from entry 4, here
    // 7.
    for (const auto& [job, name] : std::vector<std::pair<int, std::string>>{{100, "累计物攻"}, {102, "累计道攻"}}) {
        setJob(job);
        update({{"ysJie", 2}, {"attrTable", {0, 0, 0, 7, 8, 9}}});
        EXPECT_EQ(label("lbl_attr1"), name + ":+7");
    }

    // Without a stage the attribute labels keep what they showed; a wrong curAttr keeps its labels.
    update({{"ysJie", 0}, {"attrTable", {0, 0, 0, 1, 1, 1}}, {"curAttr", ""}});
    EXPECT_EQ(label("lbl_attr1"), "累计道攻:+7");
    EXPECT_EQ(label("labCur1"), "10");
    // Now the stage is valid but the data is not. An empty curAttr list does not clear the labels
    // either.
    update({{"ysJie", 3}, {"attrTable", "bad"}, {"curAttr", json::array()}});
    EXPECT_EQ(label("lbl_attr1"), "累计道攻:+7");
    EXPECT_EQ(label("labCur2"), "20");
}

TEST_F(YuanshenScreen, TheTopStageHidesThePromotionForTheRestOfTheOpening) {
    openSpirit();
    update({{"ysJie", 20}, {"ysXing", 10}, {"tpJie", 20}, {"tpXing", 10}, {"xwExp", 777}});
    EXPECT_FALSE(widget(kYsKey, "btn_upgrade")->isVisible());
    EXPECT_EQ(label("lbl_5"), "已升至最高阶");
    // The update carried xwExp 777, yet the digits keep the "0" of the opening: at the top stage
    // neither the cost nor the amount is written.
    EXPECT_EQ(screen()->digits()->getString(), "0") << "the digits stay";
    ASSERT_EQ(shownPage(), 19u);
    EXPECT_TRUE(circle(19, 9)->isVisible());
    EXPECT_EQ(circle(19, 9)->getTextureName(), "img_tp_reach_cur");
    EXPECT_EQ(circle(19, 10)->getTextureName(), "img_Goal-has-been-reached") << "not the broken-through picture";

    // A later, lower stage brings back the cost text and the digits but not the button. The hiding
    // lasts for this opening, while the texts are decided anew by each update.
    update({{"ysJie", 19}, {"ysXing", 2}});
    EXPECT_FALSE(widget(kYsKey, "btn_upgrade")->isVisible());
    EXPECT_EQ(label("lbl_5"), "本次提升需:300元神");
    EXPECT_EQ(screen()->digits()->getString(), "1200");
}

TEST_F(YuanshenScreen, StageNumbersThatAreNoWholeNumbersReadAsZero) {
    openSpirit();
    // A fraction, a text, a list and a number far beyond the integer range cover the ways a stage
    // can be unusable. They read as 0 and are then raised to 1, so one page is still drawn.
    update({{"ysJie", 2.5}, {"ysXing", "x"}, {"tpJie", json::array()}, {"tpXing", 1e300}});
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->jie(), 1);
    EXPECT_EQ(screen()->xing(), 1);
    EXPECT_EQ(screen()->tpJie(), 1);
    EXPECT_EQ(pageCount(), 1u);
    EXPECT_EQ(label("lbl_xing"), "0星");
    // Huge and negative values: no overflow, no page past twenty.
    update({{"ysJie", 1e12}, {"ysXing", -4}, {"tpJie", 1e12}, {"tpXing", 5}});
    EXPECT_EQ(screen()->jie(), 20);
    EXPECT_EQ(screen()->xing(), 10);
    EXPECT_EQ(pageCount(), 20u);
    // The label shows the whole star as sent, however far out of range.
    EXPECT_EQ(label("lbl_xing"), "-4星");
    EXPECT_TRUE(widget(kYsKey, "btn_upgrade")->isVisible()) << "star -4 is not the top stage";
    // Other types and texts that are no JSON change nothing.
    push("PanelOfficial", ysUpdate({{"ysJie", 2}}).dump());
    push(kYsType, std::string("not json"));
    settle(2);
    EXPECT_EQ(screen()->jie(), 20);
    // yslAttr of the wrong shape keeps the last texts; texts that are no text or number are left out.
    update({{"yslAttr", {"a", 3, json::object()}}});
    EXPECT_EQ(screen()->yslAttr(), (std::vector<std::string>{"a", "3"}));
    update({{"yslAttr", "nope"}});
    EXPECT_EQ(screen()->yslAttr(), (std::vector<std::string>{"a", "3"}));
    update({{"ysJie", 3}, {"ysXing", 5000000}});
    EXPECT_EQ(label("lbl_xing"), "5000000星");
}

TEST_F(YuanshenScreen, TheButtonsSendCloseAndToggleWithoutAClickSound) {
    openSpirit();
    forgetRequests();
    // Created after the opening, so the welcome sound is not recorded and the list must be empty
    // after the taps.
    screentest::PlayedSounds sounds;
    tap("btn_upgrade");
    tap("btnBuyTu");
    // The promotion goes out without params, but the shop request carries an empty params object,
    // and the comparison insists on that difference.
    EXPECT_EQ(scriptsTo(kYsPath),
              (std::vector<json>{{{"actionid", "promote"}}, {{"actionid", "reqBuyData"}, {"params", json::object()}}}));

    tap("btn_allattr");
    // The value 0 goes with the box of total attributes and a highlighted button, 1 with the box
    // of single attributes. The first tap leads to 0, so a tap pair returns to the starting view.
    EXPECT_EQ(screen()->pressed(), 0);
    EXPECT_TRUE(widget(kYsKey, "btn_allattr")->isHighlighted());
    EXPECT_FALSE(widget(kYsKey, "box_singleattr")->isVisible());
    EXPECT_TRUE(widget(kYsKey, "box_allattr")->isVisible());
    tap("btn_allattr");
    EXPECT_EQ(screen()->pressed(), 1);
    EXPECT_FALSE(widget(kYsKey, "btn_allattr")->isHighlighted());
    EXPECT_TRUE(widget(kYsKey, "box_singleattr")->isVisible());
    EXPECT_FALSE(widget(kYsKey, "box_allattr")->isVisible());
    EXPECT_TRUE(sounds.files().empty());

    events.clear();
    tap("BtnJiaose");
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].get<std::string>("str"), "extend_Avatarnew");
    EXPECT_FALSE(isOpen(kYsKey));

    // The previous tap closed the spirit screen and opened another panel. That one is closed and
    // the spirit opened again, because the next button also needs an open screen and closes it in
    // turn.
    close("extend_Avatarnew");
    openSpirit();
    forgetRequests();
    tap("btn_getyuanshen");
    EXPECT_EQ(scriptsTo(kYsPath), (std::vector<json>{json({{"actionid", "yuanshen"}})}));
    EXPECT_FALSE(isOpen(kYsKey));
}

TEST_F(YuanshenScreen, HoldingTheHelpShowsTheFiveLinesUntilTheTouchEnds) {
    openSpirit();
    const json lines{
        "<font color=#E7BA52 size=18>元神提升/突破</font>",
        "<font color=#00ff00>1.元神提升:</font>使用元神珠提升元神可获得属性加成",
        "<font color=#00ff00>2.元神获取:</font>元神塔、BOSS爆出、商城购买",
        "<font color=#00ff00>3.元神突破:</font>元神升阶后点击升级球可转到元神突破，使用元神令突破可获得属性加成！",
        "<font color=#00ff00>4.超级属性:</font>提升元神后点击切换旁边的红色按钮可加神圣之力4-10秒，CD时间30秒"};
    auto info = widget(kYsKey, "btn_info");
    ASSERT_TRUE(info);
    const host::Vec2 at = ysCentreOf(info);
    events.clear();
    // The touch is split into its beginning and its end, since the help must appear while the
    // finger is still down. A full tap would run through both events before anything could be
    // checked.
    host::TouchDispatcher::shared().touchBegan(1, at);
    auto shown = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].get<std::string>("panel"), "tips");
    // The fallback is the opposite of what is expected, so an event without the field fails
    // instead of passing; the check for the end of the touch does the same with true.
    EXPECT_TRUE(shown[0].get<bool>("visible", false));
    EXPECT_EQ(shown[0].fields.value("infoTable", json()), lines);
    host::TouchDispatcher::shared().touchEnded(1, at);
    auto all = named(Notify::EVENT_PANEL_ON_ALERT);
    // The events were not cleared in between, so the closing alert is the second one in the list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].get<std::string>("panel"), "all");
    EXPECT_FALSE(all[1].get<bool>("visible", true));
}

TEST_F(YuanshenScreen, TheShopSubPageShowsOffersBuysByRowAndFollowsTheMoney) {
    // The balances are written straight into the client's character. Nothing announces that, so
    // the test dispatches the money event itself where the screen should react.
    NetClient.mCharacter.mVCoin = 1200;
    NetClient.mCharacter.mVCoinBind = 30;
    openSpirit();
    EXPECT_FALSE(screen()->buyPage());
    // Before the sub-page exists a money change builds nothing; the page shows the amounts then held.
    NetClient.mCharacter.mVCoin = 1300;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_FALSE(screen()->buyPage());

    // One price is a number and the other a text; both forms must be usable in a row.
    const json offers{{{"name", "元神珠"}, {"vcion", 20}, {"id", 10001}, {"num", 5}},
                      {{"name", "元神令"}, {"vcion", "50"}, {"id", 10002}, {"num", 1}}};
    // The sub-page is created by the first offers, not by the opening or by the button that asks
    // for them. Its balances are read at that moment, hence 1300 and not the 1200 held when the
    // screen opened.
    push(kYsType, json{{"cmd", "senderysData"}, {"data", offers}});
    settle(3);
    auto page = screen()->buyPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getParent(), widget(kYsKey, "pageView")->getParent()) << "on the screen's root";
    EXPECT_EQ(page->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(screen()->buyData(), offers);
    EXPECT_EQ(buyText("lblcoin"), "1300");
    EXPECT_EQ(buyText("lblbindcoin"), "30");
    auto list = std::dynamic_pointer_cast<UITableView>(buyPart("listBuy"));
    ASSERT_TRUE(list);
    // Rows count from 1, so this is the second offer, the one whose price is a text.
    auto cell = list->getModelByIndex(2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(cell->findByName("labName"))->getString(), "元神令");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(cell->findByName("labPrice"))->getString(), "50");
    auto slot = UIItem::slotState(cell->findByName("icon")->getChildByName("item_icon"));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->typeId, 10002);
    auto buy = std::dynamic_pointer_cast<host::Button>(cell->findByName("btnBuy"));
    ASSERT_TRUE(buy);
    EXPECT_TRUE(buy->getTitleRenderer().getOutline().enabled);
    EXPECT_EQ(buy->getTitleRenderer().getOutline().color, (host::Color4B{0x0e, 0x06, 0x00, 255}));

    forgetRequests();
    tapThrough(buy);
    settle(2);
    // The purchase names the row and not the item: index 2, although the offer's id is 10002. The
    // order of the list as received therefore has to be kept.
    EXPECT_EQ(scriptsTo(kYsPath), (std::vector<json>{json({{"actionid", "reqBuyys"}, {"params", {{"index", 2}}}})}));

    // Both balances follow a money change at once.
    NetClient.mCharacter.mVCoin = 7;
    NetClient.mCharacter.mVCoinBind = 8;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    // No frames run between the event and this check, so the texts must be written inside the
    // event's handler.
    EXPECT_EQ(buyText("lblcoin"), "7");
    EXPECT_EQ(buyText("lblbindcoin"), "8");

    events.clear();
    tapThrough(buyPart("btnChongZhi"));
    settle(2);
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].get<std::string>("str"), "panel_charge");
    close("panel_charge");
    settle(2);

    // The back button only hides the page. The test keeps the pointer and compares it below to
    // show that the next offers reuse the same object.
    tapThrough(buyPart("btnback"));
    settle(2);
    EXPECT_FALSE(page->isVisible());
    // The next offers show the same sub-page again; offers that are no list give an empty list.
    push(kYsType, json{{"cmd", "senderysData"}, {"data", "none"}});
    settle(3);
    EXPECT_EQ(screen()->buyPage(), page);
    EXPECT_TRUE(page->isVisible());
    // A text in place of the list must empty the table; leaving the two old rows would offer goods
    // that buyData no longer holds.
    EXPECT_EQ(list->getTotalLength(), 0);
}

TEST_F(YuanshenScreen, ClosingResetsTheStagesAndHidesTheTip) {
    openSpirit();
    update({{"ysJie", 5}, {"ysXing", 4}, {"tpJie", 3}, {"tpXing", 5}, {"yslAttr", {"攻击+10"}}});
    // Node 43 can be skipped at this progress, so the tap opens the tip that closing has to hide.
    tapThrough(circle(4, 3));
    settle(2);
    ASSERT_TRUE(widget(kYsKey, "topoTips")->isVisible());
    // The close handler is called directly while the panel is still open, so that its effect on
    // the numbers and the tip can be read. The real close follows further down.
    screen()->onPanelClose();
    EXPECT_EQ(screen()->jie(), 0);
    EXPECT_EQ(screen()->xing(), 0);
    EXPECT_EQ(screen()->tpJie(), 0);
    EXPECT_EQ(screen()->tpXing(), 0);
    EXPECT_TRUE(screen()->yslAttr().empty());
    EXPECT_FALSE(widget(kYsKey, "topoTips")->isVisible());

    close(kYsKey);
    settle(2);
    EXPECT_FALSE(isOpen(kYsKey));
    openSpirit();
    // Pages otherwise survive an update to a lower stage, so a count of 0 shows that they do not
    // carry over from one opening to the next.
    EXPECT_EQ(pageCount(), 0u) << "the next opening starts anew";
}

class YuanshenLayouts : public screentest::LayoutScreen {};

TEST_F(YuanshenLayouts, TheScreenAndItsShopHoldTheNamedNodes) {
    constexpr const char* kMain = "uilayout/PanelYuanshen.uif";
    constexpr const char* kBuy = "uilayout/PanelYuanshen_buy.uif";
    // One list serves both layouts: each row names its file, and the whole list goes to both
    // checks below. Kinds 9 and 10 are the table view and the page view, which the casts at the
    // end confirm.
    std::vector<screentest::LayoutNode> want{
        {kMain, "ysBg", "PanelYuanshen", 0, {}, false},
        {kMain, "pageView", "PanelYuanshen", 10, {}, true},
        {kMain, "btn_allattr", "PanelYuanshen", 2, {}, true},
        {kMain, "btn_upgrade", "PanelYuanshen", 2, {}, true},
        {kMain, "btn_getyuanshen", "PanelYuanshen", 2, {}, true},
        {kMain, "BtnLeft", "PanelYuanshen", 2, {}, true},
        {kMain, "BtnRight", "PanelYuanshen", 2, {}, true},
        {kMain, "BtnJiaose", "PanelYuanshen", 2, {}, true},
        {kMain, "btnBuyTu", "PanelYuanshen", 2, {}, true},
        {kMain, "btn_info", "PanelYuanshen", 2, {}, true},
        {kMain, "box_singleattr", "PanelYuanshen", 0, {}, true},
        {kMain, "box_allattr", "PanelYuanshen", 0, {}, false},
        {kMain, "img_zongyuanshen", "PanelYuanshen", 1, {}, true},
        {kMain, "imgyuanshen", "PanelYuanshen", 1, {}, true},
        {kMain, "img_jie_level", "PanelYuanshen", 1, {}, true},
        {kMain, "lbl_1", "PanelYuanshen", 3, "", true},
        {kMain, "lbl_xing", "PanelYuanshen", 3, "", true},
        {kMain, "lbl_2", "PanelYuanshen", 3, "", true},
        {kMain, "lbl_5", "PanelYuanshen", 3, "", true},
        {kMain, "labCur1", "box_singleattr", 3, "", true},
        {kMain, "labCur2", "box_singleattr", 3, "", true},
        {kMain, "labCur3", "box_singleattr", 3, "", true},
        {kMain, "lbl_attr1", "box_allattr", 3, "", true},
        {kMain, "lbl_attr2", "box_allattr", 3, "", true},
        {kMain, "lbl_attr3", "box_allattr", 3, "", true},
        {kMain, "topoTips", "PanelYuanshen", 0, {}, false},
        {kMain, "innerTips", "topoTips", 0, {}, true},
        {kMain, "Btn_up", "innerTips", 2, {}, true},
        {kMain, "Btn_skip", "topoTips", 2, {}, true},
        {kMain, "topoTableView", "innerTips", 9, {}, true},
        {kMain, "Text_info", "render", 3, "", true},
        {kBuy, "btnback", "PanelYuanshen_buy", 2, {}, true},
        {kBuy, "btnChongZhi", "PanelYuanshen_buy", 2, {}, true},
        {kBuy, "lblcoin", "img_coin_bg", 3, {}, true},
        {kBuy, "lblbindcoin", "img_bindcoin_bg", 3, {}, true},
        {kBuy, "listBuy", "PanelYuanshen_buy", 9, {}, true},
        {kBuy, "labName", "render", 3, {}, true},
        {kBuy, "labPrice", "render", 3, {}, true},
        {kBuy, "icon", "render", 1, {}, true},
        {kBuy, "btnBuy", "render", 2, {}, true},
    };
    // The circles are part of the layout, whereas the bars have no rows here; the screen's own
    // test finds the bars once the panel is open.
    for (int i = 1; i <= 10; ++i)
        want.push_back({kMain, "circle" + std::to_string(i), "ysBg", 1, {}, true});
    screentest::expectLayoutRows(kMain, "PanelYuanshen", want);
    screentest::expectLayoutRows(kBuy, "PanelYuanshen_buy", want);
    screentest::expectBuiltRoot(kMain, "PanelYuanshen", 960, 600);
    screentest::expectBuiltRoot(kBuy, "PanelYuanshen_buy", 387, 534);

    // The row check compares kinds as numbers. Building the layouts and casting the nodes also
    // proves that they become the classes the panel works with.
    auto root = place(kMain);
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::PageView>(root->findByName("pageView")));
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("topoTableView")));
    auto shop = place(kBuy);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(shop->findByName("listBuy")));
}

} // namespace panel_yuanshen_test
