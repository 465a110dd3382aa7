// The inner power page, held by a small screen of its own that hands it its pushes as the sheet
// does: the build (request, level label, orb), drawing updates (values, the three jobs, the damage
// reduction, the bar, the ready effect and the halo), the level-gain animation with the spark and
// the burst, the busy flag against taps, the repeated raise while the pool pays, and pushes that
// change nothing.
#include "app/panels/character/InnerPowerPage.h"

#include "app/init.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/character/PanelAvatar.h"
#include "app/ui/UILoadingBar.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace inner_power_page_test {

using nlohmann::json;
using utiltest::tapThrough;

// The host screen is registered under this key in innerPowerRegistry, and the fixture opens,
// closes and looks up widgets by it. It is separate from the push type, which decides where a push
// goes.
constexpr const char* kInnerPowerHostKey = "inner_power_host";
// What the server and the host's resources know the page by.
constexpr const char* kInnerPowerScript = "gui.PanelInnerPower.onOpenPanel";
constexpr const char* kInnerPowerPush = "PanelInnerPower";
// Each effect is looked up as a child node named by its id in decimal, so these numbers serve both
// as atlas ids in the fixture's constructor and as node names in effectOn.
constexpr int kInnerOrbFx = 50013, kInnerReadyFx = 60014, kInnerBurstFx = 60015, kInnerSparkFx = 60016;
// Given to the bar's picture as its size, so the spark's positions can be worked out: with 0 at
// the bar's centre, its ends lie at -200 and 200.
constexpr float kInnerPowerBarWidth = 400;

// Holds the page on its root and routes its push type to it, the way the sheet does.
class InnerPowerHostScreen : public ScriptPanel {
public:
    // The base class is told the push type, and the handler passes each body on unchanged. The
    // null check matters because m_page is empty until initView has run, and stays empty when make
    // yields nothing.
    InnerPowerHostScreen() : ScriptPanel({"InnerPowerHost", kInnerPowerScript, {kInnerPowerPush}}) {
        onBody(kInnerPowerPush, [this](const json& body) {
            if (m_page)
                m_page->onPush(kInnerPowerPush, body);
        });
    }
    host::WidgetPtr initView(const NotifyEvent& record) override {
        (void)record;
        m_root = host::Widget::create();
        m_root->setContentSize({961, 607});
        InnerPowerPage::Frame frame;
        // Capturing this is sound because the screen owns the page through m_page: the callback
        // held by the page goes away before the screen does.
        frame.send = [this](const std::string& path, std::string_view action, const nlohmann::ordered_json& fields) {
            sendTo(path, action, fields);
        };
        // make can return null when the layout gives nothing, as the last test shows. The root is
        // then still returned, only without a page on it, and page() stays null.
        m_page = InnerPowerPage::make(std::move(frame));
        if (m_page) {
            m_root->addChild(m_page->root());
            m_page->init();
        }
        return m_root;
    }
    InnerPowerPage* page() const { return m_page.get(); }

private:
    host::WidgetPtr m_root;
    // Declared after m_root, so it is destroyed first: the page goes while the widget its root was
    // added to is still held.
    std::unique_ptr<InnerPowerPage> m_page;
};

// Takes the program's own panel table and adds one row for the host screen, so the page is opened
// through the same registry path as the real panels.
PanelRegistry innerPowerRegistry() {
    PanelRegistry r = panel_all();
    r.emplace(kInnerPowerHostKey,
              PanelRow::row("InnerPowerHost", 961, 607,
                            {PanelRow::Flag::NoBoader, PanelRow::Flag::NoBg, PanelRow::Flag::NoMask})
                  .screen(makePanel<InnerPowerHostScreen>));
    return r;
}

// Opens the host screen, feeds it pushes and reads the result back from the widget tree. Tests
// call openPage first; helpers such as filling() use the bar without a null check and so need an
// open page.
class InnerPowerScreen : public screentest::ScreenFixture {
protected:
    InnerPowerScreen() : ScreenFixture(innerPowerRegistry()) {
        // Must be in place before the page is opened. The spark test compares positions computed
        // from this width with those the page derives from the bar.
        pictureSizes["img_bar_power"] = {kInnerPowerBarWidth, 22};
        // Every effect id gets an atlas whose frame names start with "fx", the id and an
        // underscore, for example "fx50013_". The orb test recognises its frames by that prefix.
        for (int id : {kInnerOrbFx, kInnerReadyFx, kInnerBurstFx, kInnerSparkFx})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
        makeRole(10, 10);
        // Job 100 is the one that sees valWarrior. Tests that care about another job call setJob
        // before openPage.
        setJob(100);
    }

    void setJob(int64_t job) { role->getNetGhost()->setNetValue(Const::net_job, job); }

    // Returns void because the fatal ASSERT macros need it; they leave the function they stand in.
    void openPage() {
        open(kInnerPowerHostKey);
        settle(2);
        ASSERT_TRUE(isOpen(kInnerPowerHostKey));
        ASSERT_TRUE(page());
    }
    InnerPowerPage* page() const {
        auto* host = module<InnerPowerHostScreen>(kInnerPowerHostKey);
        return host ? host->page() : nullptr;
    }

    // Builds a well-formed update with the level fixed at 7. The need is written into data as
    // "exp", replacing one already there: update(300, 600, false, {{"dtr", 250}}) carries expPool
    // 300 and Data with dtr 250 and exp 600.
    static json update(json pool, json need, bool up = false, json data = json::object()) {
        data["exp"] = std::move(need);
        json body{{"cmd", "update"}, {"level", 7}, {"expPool", std::move(pool)}, {"Data", std::move(data)}};
        // Without a gain the key is left out altogether rather than sent as false. The case of an
        // explicit 0 is built by hand in the test that needs it.
        if (up)
            body["up"] = true;
        return body;
    }
    void send(const json& body) { push(kInnerPowerPush, body); }

    std::shared_ptr<UILoadingBar> bar() { return widget<UILoadingBar>(kInnerPowerHostKey, "progressBar"); }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kInnerPowerHostKey, name);
        return t ? t->getString() : "<none>";
    }
    // The level is drawn with a bitmap font, a different widget type from the other texts, so
    // label() cannot be used for it.
    std::string level() {
        auto t = widget<host::TextBMFont>(kInnerPowerHostKey, "lbl_level");
        return t ? t->getString() : "<none>";
    }
    static host::NodePtr effectOn(const host::NodePtr& node, int id) {
        return node ? node->getChildByName(std::to_string(id)) : nullptr;
    }
    // The ready effect and the spark hang on the bar itself, while the burst shares the node
    // "animateFather" with the orb. Looking under the wrong parent would make a check for absence
    // pass for nothing.
    host::NodePtr ready() { return effectOn(bar(), kInnerReadyFx); }
    host::NodePtr spark() { return effectOn(bar(), kInnerSparkFx); }
    host::NodePtr burst() { return effectOn(widget(kInnerPowerHostKey, "animateFather"), kInnerBurstFx); }
    // The halo is a child of the upgrade button, so its presence under that button is the whole
    // test; its visibility is not looked at.
    bool halo() {
        auto b = widget(kInnerPowerHostKey, "btn_upgrade");
        return b && b->getChildByName("img_bln");
    }
    // A fill and a refill both run as an action under one tag on the bar, so this is true during
    // either and false once the bar stands still.
    bool filling() { return bar()->getActionByTag(UILoadingBar::kAnimationTag) != nullptr; }
    // Holds what has gone to the page's script since the last forgetRequests, including the
    // "fresh" sent while building. Tests that count raises therefore forget first.
    std::vector<json> sent() { return scriptsTo(kInnerPowerScript); }
    static json action(const char* a) { return {{"actionid", a}}; }
    void tapUpgrade() { tapThrough(widget(kInnerPowerHostKey, "btn_upgrade")); }

    // Supplies the files the host reads: the effect atlases from the constructor and, in the last
    // test, a layout put in place of the real one.
    screentest::DeviceFiles device;
};

// Covers the state between building and the first update: one "fresh" request has gone out, the
// page waits for its answer, and it is not busy, so the button already works.
TEST_F(InnerPowerScreen, BuildingAsksOnceForTheDataAndSetsUpTheLevelTheOrbAndTheBar) {
    openPage();
    EXPECT_EQ(sent(), std::vector<json>{action("fresh")});
    EXPECT_TRUE(page()->waitingFirstUpdate());
    EXPECT_FALSE(page()->busy());

    auto lvl = widget<host::TextBMFont>(kInnerPowerHostKey, "lbl_level");
    ASSERT_TRUE(lvl);
    EXPECT_EQ(lvl->getString(), "0");
    EXPECT_EQ(lvl->getFntFile(), "fonts/innerpower.fnt");
    EXPECT_EQ(lvl->getParent(), page()->root().get());
    // Left-aligned just after the caption.
    auto caption = widget<host::Text>(kInnerPowerHostKey, "Text_2");
    // The middle of the caption's right edge is compared with the middle of the label's left edge.
    // Both are turned into world space, so the result does not depend on which parent each node
    // has.
    const host::Vec2 captionRight =
        caption->convertToWorldSpace({caption->getContentSize().width, caption->getContentSize().height / 2});
    const host::Vec2 labelLeft = lvl->convertToWorldSpace({0, lvl->getContentSize().height / 2});
    EXPECT_NEAR(labelLeft.x, captionRight.x, 0.5);
    EXPECT_NEAR(labelLeft.y, captionRight.y, 0.5);

    auto father = widget(kInnerPowerHostKey, "animateFather");
    EXPECT_FLOAT_EQ(father->getScale(), 0.75f);
    auto orb = std::dynamic_pointer_cast<host::Sprite>(effectOn(father, kInnerOrbFx));
    ASSERT_TRUE(orb);
    const std::string first = orb->getDisplayFrameName();
    // rfind with position 0 can match only at the start, so this is a prefix test: the frame must
    // come from the orb's own atlas.
    EXPECT_EQ(first.rfind("fx50013_", 0), 0u) << first;
    seconds(30); // the orb loops: still there long after
    EXPECT_TRUE(effectOn(father, kInnerOrbFx));

    ASSERT_TRUE(bar());
    // The bar's built-in label stays hidden; pool and need are shown by lbl_min and lbl_max
    // instead.
    EXPECT_FALSE(bar()->getLabel()->isVisible());
    // Showing the page again is the sheet's business: the page asks for nothing more by itself.
    EXPECT_EQ(sent(), std::vector<json>{action("fresh")});
}

// Reads the texts before any update has come. Other tests lean on these starting values: "99" must
// survive for an unknown job, and "0", "100" and "99" must survive a push that is ignored.
TEST_F(InnerPowerScreen, LayoutCarriesTheFixedTexts) {
    openPage();
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Text_2", "等级："},
        {"charper", "/"},
        {"lbl_min", "0"},
        {"lbl_max", "100"},
        {"lbl_power_value_0", "角色内功："},
        {"lbl_power_value", "99"},
        {"lbl_reduce_injury_0", "减伤比例："},
        {"lbl_reduce_injury", "99"},
        {"Text_5", "内功可抵消部分伤害"},
        {"Text_5_0", "减伤越高，内功可抵消的伤害越高"},
        {"Text_5_1", "内功经验可通过击杀怪物获得"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label(c.name), c.text);
    }
    auto button = widget<host::Button>(kInnerPowerHostKey, "btn_upgrade");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getTitleText(), "一键提升");
    // The two headings share their name.
    std::vector<std::string> headings;
    // Both headings are named Text_1, so a lookup by name could not tell them apart. The children
    // are walked instead, and the result is sorted so their order in the layout does not matter.
    for (const auto& child : widget(kInnerPowerHostKey, "box_singleattr")->getChildren())
        if (auto t = std::dynamic_pointer_cast<host::Text>(child); t && t->getName() == "Text_1")
            headings.push_back(t->getString());
    std::sort(headings.begin(), headings.end());
    EXPECT_EQ(headings, (std::vector<std::string>{"内功属性", "内功说明"}));
}

// Separates two conditions. The halo needs only a pool that reaches the need, equality included;
// the ready effect also needs an update without a gain. So 800 of 500 with a gain shows the halo
// alone.
TEST_F(InnerPowerScreen, FirstUpdateSetsTheBarAtOnceWithTheReadyEffectOnlyWhenThePoolPaysAndNoLevelWasGained) {
    const struct {
        const char* what;
        int pool, need;
        bool up;
        bool ready, halo;
    } cases[] = {
        {"pool equals need", 500, 500, false, true, true},
        {"pool above need", 900, 500, false, true, true},
        {"pool just short", 499, 500, false, false, false},
        // A gain reported first is drawn, not animated, and shows no ready effect.
        {"gain in the first update", 800, 500, true, false, true},
        {"gain in the first update, pool short", 100, 500, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row opens the page anew, because only the first update after building gets this
        // treatment.
        openPage();
        forgetRequests();
        send(update(c.pool, c.need, c.up));
        EXPECT_FALSE(page()->waitingFirstUpdate());
        // The value is not cut to the maximum: a pool of 900 against a need of 500 leaves the bar
        // holding 900 of 500.
        EXPECT_DOUBLE_EQ(bar()->getValue(), c.pool);
        EXPECT_DOUBLE_EQ(bar()->getMax(), c.need);
        EXPECT_FALSE(filling());
        EXPECT_EQ(ready() != nullptr, c.ready);
        if (auto r = ready()) {
            EXPECT_FLOAT_EQ(r->getScale(), 1.2f);
            EXPECT_FLOAT_EQ(r->getPositionX(), 0);
            EXPECT_FLOAT_EQ(r->getPositionY(), 0);
        }
        EXPECT_EQ(halo(), c.halo);
        EXPECT_FALSE(spark());
        EXPECT_FALSE(burst());
        EXPECT_EQ(label("lbl_min"), std::to_string(c.pool));
        EXPECT_EQ(label("lbl_max"), std::to_string(c.need));
        EXPECT_EQ(level(), "7");
        // An animated gain asks again after about one second, so two seconds without a request
        // show that a gain in the first update started no chain, even where the pool would pay.
        seconds(2);
        EXPECT_TRUE(sent().empty());
        EXPECT_FALSE(page()->busy());
        close(kInnerPowerHostKey);
        settle(2);
    }
}

// Without a gain each update sets the bar directly, and the halo follows the newest pool and need:
// on at 600 of 500, off at 200 of 500, on again at 1000 of 800.
TEST_F(InnerPowerScreen, LaterUpdatesRedrawTheBarAtOnceAndDropTheHaloWhenThePoolFallsShort) {
    openPage();
    send(update(600, 500));
    ASSERT_TRUE(halo());
    send(update(200, 500));
    EXPECT_DOUBLE_EQ(bar()->getValue(), 200);
    EXPECT_FALSE(halo());
    send(update(1000, 800));
    EXPECT_DOUBLE_EQ(bar()->getValue(), 1000);
    EXPECT_DOUBLE_EQ(bar()->getMax(), 800);
    EXPECT_TRUE(ready());
    EXPECT_TRUE(halo());
    // Written out in full because update() always sends level 7, which could not show that the
    // level label changes.
    send(json{{"cmd", "update"}, {"level", 12}, {"expPool", 5}, {"Data", {{"exp", 10}}}});
    EXPECT_EQ(level(), "12");
}

// Follows one gain from its first moment to the end of the spark: first the state right after the
// push, before time passes, then three samples along the fill, then what is left.
TEST_F(InnerPowerScreen, LevelGainFillsTheBarWithTheSparkRidingPastTheFillAndTheBurstOnce) {
    openPage();
    send(update(100, 600));
    send(update(100, 600)); // a ready effect to be removed by the gain
    // A pool of 900 against 600 puts the ready effect on the bar; the two pushes of 100 before it
    // are short and do not. The gain below then has something to remove.
    send(update(900, 600));
    ASSERT_TRUE(ready());
    forgetRequests();

    send(update(900, 600, true));
    EXPECT_FALSE(ready());
    EXPECT_DOUBLE_EQ(bar()->getValue(), 0);
    EXPECT_DOUBLE_EQ(bar()->getMax(), 600);
    EXPECT_FALSE(bar()->getLabel()->isVisible());
    ASSERT_TRUE(spark());
    EXPECT_FALSE(spark()->isVisible());
    // This is 90 from the left end: 90 - 200 = -110. The spark is shown only when it is beyond
    // that point, so it starts hidden.
    EXPECT_FLOAT_EQ(spark()->getPositionX(), 90 - kInnerPowerBarWidth / 2);
    EXPECT_FLOAT_EQ(spark()->getPositionY(), 2);
    ASSERT_TRUE(burst());
    EXPECT_TRUE(filling());

    // The spark stands 3 past the fill's right end, no nearer than 20 to the bar's right end, and
    // shows only past 90 from its left end.
    const float half = kInnerPowerBarWidth / 2;
    // The frame counts add up, so the samples lie 6, 30 and 70 frames after the gain. They are
    // chosen to land in the three stretches of the spark's path, and each stretch is checked
    // below.
    const struct {
        int frames; // after the previous row
        const char* regime;
    } steps[] = {{6, "hidden"}, {24, "riding"}, {40, "clamped"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.regime);
        frames(s.frames);
        // The width is read from the bar's clip, which is what is really drawn, so the spark is
        // checked against the visible fill and not against the bar's value.
        const float fill = bar()->getClip()->getContentSize().width;
        // With a half width of 200 this is fill - 197, held between -200 and 180. A fill of 87
        // gives -110, the last hidden position; from 377 on the spark stays at 180, also when the
        // fill reaches 400.
        const float x = std::clamp(fill - half + 3, -half, half - 20);
        ASSERT_TRUE(spark());
        EXPECT_FLOAT_EQ(spark()->getPositionX(), x);
        EXPECT_FLOAT_EQ(spark()->getPositionY(), 2);
        EXPECT_EQ(spark()->isVisible(), x > 90 - half);
        if (std::string(s.regime) == "hidden") {
            EXPECT_LT(fill, 87);
            EXPECT_FALSE(spark()->isVisible());
        } else if (std::string(s.regime) == "riding") {
            EXPECT_GT(fill, 87);
            EXPECT_LT(x, half - 20);
            EXPECT_TRUE(spark()->isVisible());
        } else {
            EXPECT_FLOAT_EQ(x, half - 20);
        }
    }
    // The fill ends at the need, 600, and not at the pool of 900. No further update is pushed
    // here, so the bar stays full.
    EXPECT_DOUBLE_EQ(bar()->getValue(), 600);
    // The burst played once and went; the spark runs on for its hundred passes.
    EXPECT_FALSE(burst());
    EXPECT_TRUE(spark());
    seconds(30);
    EXPECT_FALSE(spark());
}

// At the end of a fill the page chooses: a pool that reaches the need sends "upgrade" and leaves
// bar and spark as they are; a shorter one sends nothing, brings the bar to the pool and removes
// the spark.
TEST_F(InnerPowerScreen, AGainThePoolStillPaysForRaisesAgainOneSecondLaterAndAShortPoolRefills) {
    const struct {
        const char* what;
        int pool, need;
        std::vector<json> after; // what the page sent by itself
        double value;            // where the bar ends
        bool sparkLeft;
    } cases[] = {
        {"pool pays again", 1000, 600, {action("upgrade")}, 600, true},
        {"pool pays exactly", 600, 600, {action("upgrade")}, 600, true},
        {"pool short: refill to the pool", 250, 600, {}, 250, false},
        {"empty pool", 0, 600, {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        // Uses up the first update, which is drawn without animation. Without it the gain below
        // would start no fill and send nothing.
        send(update(0, 100));
        forgetRequests();
        send(update(c.pool, c.need, true));
        // The two waits bracket the one second: nothing may be sent after 0.5, and the request
        // must be there after 1.1.
        seconds(0.5);
        EXPECT_TRUE(sent().empty());
        seconds(0.6);
        EXPECT_EQ(sent(), c.after);
        seconds(1.2); // the refill, where there is one
        // Checked a second time to show that one gain causes one request at most. The page does
        // not repeat it while the server is silent.
        EXPECT_EQ(sent(), c.after);
        EXPECT_DOUBLE_EQ(bar()->getValue(), c.value);
        EXPECT_DOUBLE_EQ(bar()->getMax(), c.need);
        EXPECT_FALSE(filling());
        EXPECT_EQ(spark() != nullptr, c.sparkLeft);
        close(kInnerPowerHostKey);
        settle(2);
    }
}

// The pushes play the server's part, each taking the need of 100 from the pool. 350, 250 and 150
// still pay and cause three requests; 50 does not, so the chain ends with the bar at 50.
TEST_F(InnerPowerScreen, TheServersNextUpdateContinuesTheChainOneLevelPerRaise) {
    openPage();
    send(update(0, 100));
    forgetRequests();
    // Three levels' worth: each update with a gain asks again while the pool still pays.
    send(update(350, 100, true));
    seconds(1.1);
    send(update(250, 100, true));
    seconds(1.1);
    send(update(150, 100, true));
    seconds(1.1);
    send(update(50, 100, true));
    // Long enough for the last fill and the refill to 50 that follows it.
    seconds(2.2);
    EXPECT_EQ(sent(), (std::vector<json>{action("upgrade"), action("upgrade"), action("upgrade")}));
    EXPECT_DOUBLE_EQ(bar()->getValue(), 50);
}

// A pool of 0 does reach a need of 0, so comparing the two alone would keep asking for ever. The
// automatic raise therefore also needs a need above zero; the text "x" counts as 0 and falls under
// the same rule.
TEST_F(InnerPowerScreen, ANeedOfZeroNeverAsksAgainByItself) {
    const struct {
        const char* what;
        json pool, need;
    } cases[] = {
        {"need 0, pool 0", 0, 0},
        {"need 0, pool above", 5000, 0},
        {"need not a number", 5000, "x"},
        {"need negative", 5000, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        send(update(0, 100));
        forgetRequests();
        send(update(c.pool, c.need, true));
        seconds(5);
        EXPECT_TRUE(sent().empty());
        EXPECT_FALSE(filling());
        close(kInnerPowerHostKey);
        settle(2);
    }
}

// The second gain must also cancel what the first would do at its end. 900 of 600 would send
// "upgrade" after one second, while 100 of 700 must not, so a single request would betray a
// leftover.
TEST_F(InnerPowerScreen, AGainDuringAFillCutsItAndStartsAgainFromZero) {
    openPage();
    send(update(0, 100));
    forgetRequests();
    send(update(900, 600, true)); // its end would ask again
    seconds(0.5);
    ASSERT_GT(bar()->getValue(), 0);
    send(update(100, 700, true));
    EXPECT_DOUBLE_EQ(bar()->getValue(), 0);
    EXPECT_DOUBLE_EQ(bar()->getMax(), 700);
    seconds(0.6); // past where the first fill would have ended
    EXPECT_TRUE(sent().empty());
    // A bar above zero shows that the second fill is under way, so the silence just checked does
    // not come from everything having stopped.
    EXPECT_GT(bar()->getValue(), 0);
    seconds(2);
    EXPECT_TRUE(sent().empty());
    EXPECT_DOUBLE_EQ(bar()->getValue(), 100);
    EXPECT_FALSE(spark());
}

// While a fill runs, a plain update may change the texts but not the bar. The fill also keeps its
// own numbers: the pool drops to 300 of 600 meanwhile, yet the end still goes by 900 of 600.
TEST_F(InnerPowerScreen, AnUpdateWithoutAGainDuringAFillRedrawsTheTextsAndLeavesTheBar) {
    openPage();
    send(update(0, 100));
    send(update(900, 600, true));
    seconds(0.5);
    // No time passes between this reading and the checks after the pushes, so the values can be
    // compared exactly.
    const double mid = bar()->getValue();
    send(update(300, 600, false, {{"dtr", 250}}));
    EXPECT_EQ(label("lbl_min"), "300");
    EXPECT_EQ(label("lbl_reduce_injury"), "2.5%");
    EXPECT_TRUE(filling());
    EXPECT_DOUBLE_EQ(bar()->getValue(), mid);
    EXPECT_TRUE(spark());
    // Put in by hand, since update() leaves "up" out when there is no gain. The key being present
    // must not be enough; its value counts.
    json zeroUp = update(300, 600, false, {{"dtr", 250}});
    zeroUp["up"] = 0;
    send(zeroUp);
    EXPECT_DOUBLE_EQ(bar()->getValue(), mid) << "an up of 0 is no gain";
    // The fill goes on to its end, which still asks again with the pool it began with.
    forgetRequests();
    seconds(0.6);
    EXPECT_EQ(sent(), std::vector<json>{action("upgrade")});
    // Once still, the next plain update sets the bar and takes the spark away.
    send(update(300, 600));
    EXPECT_DOUBLE_EQ(bar()->getValue(), 300);
    EXPECT_FALSE(spark());
    EXPECT_FALSE(ready());
}

// The busy state ends with the next update that brings no gain, not with the animation. Taps are
// still swallowed when the bar has long come to rest, which keeps a raise from being asked for
// twice before the server has answered.
TEST_F(InnerPowerScreen, TapsRaiseOnlyWhileNoGainIsBeingShownAndPlayNoSound) {
    screentest::PlayedSounds sounds;
    openPage();
    forgetRequests();
    // This tap comes before any update has arrived and is still sent: waiting for the first data
    // does not block the button.
    tapUpgrade();
    EXPECT_EQ(sent(), std::vector<json>{action("upgrade")});

    send(update(0, 600));
    send(update(200, 600, true)); // the pool is short: the bar refills and nothing more is sent
    forgetRequests();
    // The waits add up to 0.3, 1.3 and 3.3 seconds after the gain: inside the one-second fill,
    // inside the refill to 200, and after both.
    const struct {
        const char* when;
        double wait; // seconds after the previous row
        bool sends;
    } moments[] = {
        {"during the fill", 0.3, false},
        {"during the refill", 1.0, false},
        {"after the refill, before the next update", 2.0, false},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.when);
        seconds(m.wait);
        tapUpgrade();
        EXPECT_EQ(sent().size(), m.sends ? 1u : 0u);
        EXPECT_TRUE(page()->busy());
    }
    send(update(200, 600));
    EXPECT_FALSE(page()->busy());
    tapUpgrade();
    EXPECT_EQ(sent(), std::vector<json>{action("upgrade")});
    EXPECT_TRUE(sounds.files().empty());
}

// The shown figure is dtr divided by 100 without rounding to whole percents: 1234 gives 12.34% and
// 5 gives 0.05%. A text counts only if all of it reads as a number, so "1500" gives 15% but
// "1500x" gives 0%.
TEST_F(InnerPowerScreen, DamageReductionIsInHundredthsOfAPercentAndWhatIsNoNumberCountsAsZero) {
    const struct {
        json dtr; // null: absent
        const char* shown;
    } cases[] = {
        {1500, "15%"},          {1234, "12.34%"}, {0, "0%"},       {5, "0.05%"}, {-250, "-2.5%"},
        {1.5, "0.015%"},        {nullptr, "0%"},  {"1500x", "0%"}, {true, "0%"}, {json::array({1500}), "0%"},
        {json::object(), "0%"}, {"1500", "15%"},
    };
    openPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dtr.dump());
        json data = json::object();
        // A null row leaves the key out, so it tests a missing dtr and not a JSON null.
        if (!c.dtr.is_null())
            data["dtr"] = c.dtr;
        send(update(1, 2, false, data));
        EXPECT_EQ(label("lbl_reduce_injury"), c.shown);
    }
}

// The halo compares the values after this reading, so an unreadable need becomes 0 and any pool
// from 0 up reaches it: 70 against "x" shows the halo. Only the automatic raise refuses a need of
// 0.
TEST_F(InnerPowerScreen, PoolAndNeedThatAreNoNumbersCountAsZero) {
    const struct {
        json pool, need;
        const char *min, *max;
        bool halo;
    } cases[] = {
        {"abc", 50, "0", "50", false},
        {nullptr, 50, "0", "50", false},
        {70, "x", "70", "0", true},
        {json::array(), json::object(), "0", "0", true},
        {12.5, 100, "12.5", "100", false},
        // Texts of digits read as their numbers.
        {"70", "50", "70", "50", true},
        {" 30", "50", "30", "50", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool.dump() + " / " + c.need.dump());
        openPage();
        send(update(c.pool, c.need));
        EXPECT_EQ(label("lbl_min"), c.min);
        EXPECT_EQ(label("lbl_max"), c.max);
        EXPECT_EQ(halo(), c.halo);
        close(kInnerPowerHostKey);
        settle(2);
    }
}

// Jobs 100, 101 and 102 pick valWarrior, valMage and valPriests. The value is shown as it comes,
// so a text that is no number appears unchanged, unlike dtr and the pool.
TEST_F(InnerPowerScreen, EachJobSeesItsOwnValueAndAnotherJobLeavesTheText) {
    const json data{{"valWarrior", 111}, {"valMage", 222}, {"valPriests", "三百"}};
    const struct {
        int64_t job;
        const char* shown;
    } cases[] = {
        {100, "111"}, {101, "222"}, {102, "三百"}, {99, "99"}, {103, "99"}, {0, "99"}, {-100, "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        setJob(c.job);
        // A new page for each row, so that "99" is the layout's own text and not something left by
        // the row before.
        openPage();
        send(update(1, 2, false, data));
        EXPECT_EQ(label("lbl_power_value"), c.shown);
        close(kInnerPowerHostKey);
        settle(2);
    }
}

// One page receives all the bad pushes in turn, so none may leave a trace for the next. The bodies
// carry a pool of 900 against 100 where they can, which would light the halo if it were taken.
TEST_F(InnerPowerScreen, PushesThatAreNotAnUpdateChangeNothing) {
    openPage();
    // Starts from a valid update and changes cmd alone, so a rejection can only be due to that
    // field.
    const auto withCmd = [](const char* cmd) {
        json b = update(900, 100);
        b["cmd"] = cmd;
        return b.dump();
    };
    const struct {
        const char* what;
        const char* type;
        std::string body;
    } cases[] = {
        {"no JSON", kInnerPowerPush, "{\"cmd\":\"update\",\"expPool\":"},
        {"another cmd", kInnerPowerPush, withCmd("fresh")},
        {"cmd in other case", kInnerPowerPush, withCmd("Update")},
        {"cmd missing", kInnerPowerPush, R"({"expPool":900,"level":3,"Data":{"exp":100,"dtr":1500}})"},
        {"cmd not a text", kInnerPowerPush, R"({"cmd":1,"expPool":900,"Data":{"exp":100}})"},
        {"Data missing", kInnerPowerPush, R"({"cmd":"update","expPool":900,"level":3})"},
        {"Data a list", kInnerPowerPush, R"({"cmd":"update","expPool":900,"Data":[100]})"},
        {"Data a number", kInnerPowerPush, R"({"cmd":"update","expPool":900,"Data":100})"},
        {"a list", kInnerPowerPush, "[1,2,3]"},
        {"another type", "PanelInnerPowerX", update(900, 100, true).dump()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetRequests();
        push(c.type, c.body);
        // Longer than the one-second fill, so a gain wrongly accepted would have had time to send
        // its request.
        seconds(1.5);
        EXPECT_TRUE(page()->waitingFirstUpdate());
        EXPECT_EQ(label("lbl_min"), "0");
        EXPECT_EQ(label("lbl_max"), "100");
        EXPECT_EQ(label("lbl_reduce_injury"), "99");
        EXPECT_EQ(level(), "0");
        EXPECT_FALSE(halo());
        EXPECT_FALSE(spark());
        EXPECT_TRUE(sent().empty());
    }
    // The first real update is still taken as the first.
    send(update(900, 100, true));
    EXPECT_FALSE(filling());
    EXPECT_DOUBLE_EQ(bar()->getValue(), 900);
}

// The fill of 900 against 100 would ask again at one second. The page is closed at about 0.3 and
// the wait goes well past that point, so a timer that outlived the page would show up as a
// request.
TEST_F(InnerPowerScreen, ClosingDuringAGainEndsItsWorkWithThePage) {
    openPage();
    send(update(0, 100));
    send(update(900, 100, true));
    seconds(0.3);
    forgetRequests();
    close(kInnerPowerHostKey);
    settle(2);
    ASSERT_FALSE(isOpen(kInnerPowerHostKey));
    seconds(3);
    EXPECT_TRUE(sent().empty());
}

// Through the sheet itself: built at its first showing, asking once per opening, and drawing what
// comes while another page is on show.
class InnerPowerSheet : public screentest::ScreenFixture {
protected:
    // Job 101 makes the page show valMage, the only job value the pushes below carry.
    InnerPowerSheet() {
        makeRole(10, 10);
        role->getNetGhost()->setNetValue(Const::net_job, int64_t(101));
    }
    PanelAvatar* sheet() const { return module<PanelAvatar>(PanelAvatar::kKey); }
    std::string pageText(const std::string& name) {
        auto page = sheet() ? sheet()->pageRoot(InnerPowerPage::key()) : nullptr;
        auto t = page ? std::dynamic_pointer_cast<host::Text>(page->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
};

// Building is put off until the page is first shown, and that is when "fresh" goes out. From then
// on the hidden page keeps taking pushes, so coming back to it needs no new request.
TEST_F(InnerPowerSheet, ThePageIsBuiltOnceAnOpeningAndKeepsDrawingWhileHidden) {
    open(PanelAvatar::kKey);
    frames(2);
    ASSERT_TRUE(sheet());
    EXPECT_FALSE(sheet()->innerPowerPage());
    EXPECT_TRUE(scriptsTo(kInnerPowerScript).empty());

    sheet()->showPanelPage(2);
    ASSERT_TRUE(sheet()->innerPowerPage());
    EXPECT_EQ(scriptsTo(kInnerPowerScript), (std::vector<json>{json{{"actionid", "fresh"}}}));
    push(kInnerPowerPush, json{{"cmd", "update"},
                               {"level", 3},
                               {"expPool", 40},
                               {"Data", {{"exp", 90}, {"dtr", 1234}, {"valMage", 777}}}});
    EXPECT_EQ(pageText("lbl_power_value"), "777");

    sheet()->showPanelPage(1);
    push(kInnerPowerPush,
         json{{"cmd", "update"}, {"level", 4}, {"expPool", 50}, {"Data", {{"exp", 90}, {"dtr", 1500}}}});
    EXPECT_EQ(pageText("lbl_min"), "50");
    EXPECT_EQ(pageText("lbl_reduce_injury"), "15%");
    sheet()->showPanelPage(2);
    EXPECT_EQ(pageText("lbl_min"), "50");
    // Requests have not been forgotten since the opening, so this still compares against
    // everything sent: one "fresh" for all the switching.
    EXPECT_EQ(scriptsTo(kInnerPowerScript), (std::vector<json>{json{{"actionid", "fresh"}}}));

    // The next opening builds the page anew and asks again.
    close(PanelAvatar::kKey);
    frames(2);
    forgetRequests();
    // Opening with tab 2 lands on the page directly, so it is built and asks without a call to
    // showPanelPage.
    open(PanelAvatar::kKey, {{"tab", 2}});
    frames(2);
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->currentPage(), InnerPowerPage::key());
    EXPECT_EQ(scriptsTo(kInnerPowerScript), (std::vector<json>{json{{"actionid", "fresh"}}}));
    // Back to the layout's own text: the 50 drawn before closing has not been carried over into
    // the new page.
    EXPECT_EQ(pageText("lbl_min"), "0");
}

// The replaced layout has a quote that is never closed. make must answer with null rather than a
// half-built page, which is the case the host screen checks for before adding the root.
TEST_F(InnerPowerScreen, ALayoutThatYieldsNothingBuildsNoPage) {
    device.file("src/app/uilayout/PanelAvatar_innerPower.uif", "id=1 parent=0 n=\"broken\n");
    EXPECT_EQ(InnerPowerPage::make({}), nullptr);
}

} // namespace inner_power_page_test
