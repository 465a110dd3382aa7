/*
 * Sends touches through the shared dispatcher to buttons, the loading overlay, the fan of extra
 * buttons and tab bars, then checks what was heard, shown and enabled. A handler set with
 * addUIPoint plays its sound and then calls back, and the fan's buttons sound the same way. Sounds
 * are read from the call log of the headless audio engine. That log, the effect switch and the
 * picture sizes outlive a single test, so the fixture sets them up and puts them back. Expected
 * positions follow from the sizes its resolver returns.
 */
#include "UtilWidgetFixture.h"

#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/layers/LayerLoading.h"
#include "app/ui/UIBtnExtra.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "host/Audio.h"
#include "host/Button.h"
#include "host/ImageView.h"

namespace ui_buttons_test {

using host::TouchEventType;

class UIButtonsTest : public utiltest::UtilWidgetFixture {
protected:
    // The audio log must start empty because tests compare the whole list of sounds, and the
    // effect switch must be on because at 0 no sound is played.
    UIButtonsTest() {
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        G_SwitchEffect = 1;
        // Ties widget animations to the director's frames, so that running frames in a test also
        // moves them on.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        // Horizontal tab pictures are 100 wide and vertical ones 100 high; the tab positions below
        // are built on that 100 plus a gap of 10.
        host::setPictureSizeResolver([](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
            if (name == "tab_red" || name == "tab_red_sel")
                return host::Size{100, 40};
            if (name == "tab_v1" || name == "tab_v2")
                return host::Size{40, 100};
            if (name == "wide")
                return host::Size{120, 50};
            if (name.starts_with("main_"))
                return host::Size{60, 60};
            return std::nullopt;
        });
    }
    ~UIButtonsTest() override {
        host::setPictureSizeResolver(nullptr);
        G_SwitchEffect = 0;
        PlayAudio::reset();
        host::AudioEngine::getInstance().reset();
    }
    // The log holds other operations too, so just the "play" entries are kept, in the order they
    // were made.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            if (c.op == "play")
                out.push_back(c.file);
        return out;
    }
    host::ButtonPtr button(const std::string& name, host::Vec2 at = {100, 100}) {
        auto b = host::Button::create();
        // Set before the size so that the button keeps the 50 by 50 given here instead of adapting
        // to its content.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({50, 50});
        b->setPosition(at);
        b->setName(name);
        b->setTouchEnabled(true);
        scene->addChild(b);
        return b;
    }
    static host::TouchDispatcher& touch() { return host::TouchDispatcher::shared(); }
    // A move is sent even when both points are equal, so a handler that hears all phases gets
    // "moved" on each tap.
    void tap(host::Vec2 p, host::Vec2 release) {
        touch().touchBegan(1, p);
        touch().touchMoved(1, release);
        touch().touchEnded(1, release);
    }
};

TEST_F(UIButtonsTest, TheButtonHandlerPlaysItsSoundBeforeTheCallbackOfACompletedTap) {
    std::vector<std::string> calls;
    auto b = button("btn_ok");
    // The entry ends with the number of sounds already played when the callback runs: a 1 proves
    // the sound came first, a 0 would mean the opposite order.
    UIRedPoint::addUIPoint(b, [&](host::Widget& w, TouchEventType phase) {
        calls.push_back(w.getName() + ":" + host::touchEventName(phase) + ":" + std::to_string(sounds().size()));
    });
    tap({100, 100}, {102, 100});
    EXPECT_EQ(calls, (std::vector<std::string>{"btn_ok:ended:1"})) << "the sound came first";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/btnclick.mp3"}));

    // Leaving the widget before the release: no sound, no callback.
    tap({100, 100}, {400, 400});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(sounds().size(), 1u);

    // A second call replaces the first; with moreEvent every phase is heard, only ended sounds.
    std::vector<std::string> phases;
    UIRedPoint::addUIPoint(
        b, [&](host::Widget&, TouchEventType phase) { phases.push_back(host::touchEventName(phase)); }, true);
    tap({100, 100}, {101, 101});
    // Released far outside the button, the touch ends as "canceled", which reaches the callback
    // but adds no sound: two taps, yet one more sound in total.
    tap({100, 100}, {400, 400});
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended", "began", "moved", "canceled"}));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_TRUE(b->isTouchEnabled());
}

TEST_F(UIButtonsTest, CloseButtonsPlayTheCloseSoundAndAMissingWidgetIsLogged) {
    for (const char* name : {"panel_close", "panel_close1", "panel_close2"}) {
        // All three buttons stand at the same point; each removes itself in its callback, which
        // leaves the spot free for the next. The first two names get the close sound, while
        // panel_close2 gets the ordinary click.
        auto b = button(name);
        // A callback that destroys its button still had its sound.
        UIRedPoint::addUIPoint(b, [](host::Widget& w, TouchEventType) { w.removeFromParent(); });
        tap({100, 100}, {100, 100});
    }
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/btnclose.mp3", "sound/btnclose.mp3", "sound/btnclick.mp3"}));
    G_SwitchEffect = 0;
    auto quiet = button("x");
    int called = 0;
    UIRedPoint::addUIPoint(quiet, [&](host::Widget&, TouchEventType) { ++called; });
    tap({100, 100}, {100, 100});
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sounds().size(), 3u) << "sound effects switched off";

    // A null widget is tolerated: the call returns and leaves a log entry.
    UIRedPoint::addUIPoint(nullptr, [](host::Widget&, TouchEventType) {});
    EXPECT_EQ(logs.back(), "addUIPoint  error");
}

TEST_F(UIButtonsTest, TheLoadingOverlayBlocksTouchesUntilItsBackdropIsHidden) {
    // The centre of the 1920 by 1080 overlay, so a tap here has to pass through the backdrop to
    // reach the button.
    auto under = button("under", {960, 540});
    int taps = 0;
    UIRedPoint::addUIPoint(under, [&](host::Widget&, TouchEventType) { ++taps; });
    auto first = LayerLoading::init();
    auto overlay = LayerLoading::init();
    EXPECT_NE(first, overlay) << "each call builds another overlay";
    scene->addChild(overlay, 10);
    EXPECT_EQ(overlay->getContentSize(), (host::Size{1920, 1080}));
    EXPECT_EQ(overlay->getPosition(), (host::Vec2{960, 540}));
    // The shared state holds weak pointers, so they lock only while something else keeps the nodes
    // alive; here the overlay on the scene does.
    auto backdrop = LayerLoading::state().backdrop.lock();
    auto spinner = LayerLoading::state().spinner.lock();
    ASSERT_TRUE(backdrop && spinner);
    EXPECT_EQ(backdrop->getTextureName(), "needload/grap.png");
    EXPECT_TRUE(backdrop->isScale9Enabled());
    EXPECT_EQ(spinner->getPictureName(), "needload/loading.png");
    tap({960, 540}, {960, 540});
    EXPECT_EQ(taps, 0);
    // Half a turn in 0.75 seconds, so a full turn takes 1.5.
    seconds(0.75);
    EXPECT_NEAR(spinner->getRotation(), 180, 0.5);

    // Hiding the backdrop is enough to let touches through; the overlay itself stays on the scene
    // and its spinner keeps turning.
    LayerLoading::handleAlertClose();
    EXPECT_FALSE(backdrop->isVisible());
    tap({960, 540}, {960, 540});
    EXPECT_EQ(taps, 1);
    seconds(0.75);
    EXPECT_NEAR(spinner->getRotation(), 360, 0.5) << "the spinner turns on";
}

TEST_F(UIButtonsTest, TheFanOpensItsButtonsInItsDirectionAndClosesThemBack) {
    auto box = host::Widget::create();
    box->setContentSize({60, 60});
    box->setPosition(500, 500);
    scene->addChild(box);
    std::vector<std::string> taps;
    UIBtnExtra::Params p;
    p.parent = box;
    p.btnName = {"main_role", "main_bag", "main_skill"};
    p.btnDir = "top";
    p.btnDis = 70;
    p.btnFunc = [&](host::Widget& w) { taps.push_back(w.getName()); };
    p.needBg = true;
    p.runAction = true;
    p.touchGroup = true;

    // The flag is kept per container and read by showBtn, so it has to be set before each call
    // that should open or close the fan.
    UIBtnExtra::setShowFlag(*box, false);
    UIBtnExtra::showBtn(p);
    auto strip = std::dynamic_pointer_cast<host::ImageView>(box->getChildByName("btn_bg"));
    ASSERT_TRUE(strip);
    // Three buttons at a distance of 70 make 70 by 210; the first strip adds 6 to the width and 5
    // to the height, and the next call drops both.
    EXPECT_EQ(strip->getContentSize(), (host::Size{76, 215})) << "the first strip carries the margins";
    EXPECT_FLOAT_EQ(strip->getScaleY(), 0.01f);
    seconds(0.3);
    EXPECT_FLOAT_EQ(strip->getScaleY(), 1) << "the first call always grows the strip open";
    auto bag = std::dynamic_pointer_cast<host::Widget>(box->getChildByName("main_bag"));
    ASSERT_TRUE(bag);
    EXPECT_FALSE(bag->isVisible());

    UIBtnExtra::setShowFlag(*box, true);
    UIBtnExtra::showBtn(p);
    EXPECT_EQ(strip->getContentSize(), (host::Size{70, 210}));
    EXPECT_TRUE(bag->isVisible());
    EXPECT_FALSE(bag->isTouchEnabled()) << "touch comes when the move ends";
    seconds(0.35);
    // Button i stands i * 70 above the container: 70, 140 and 210, with main_bag raised from 140
    // to 145.
    EXPECT_EQ(box->getChildByName("main_role")->getPosition(), (host::Vec2{0, 70}));
    EXPECT_EQ(bag->getPosition(), (host::Vec2{0, 145})) << "the bag stands 5 points higher";
    EXPECT_EQ(box->getChildByName("main_skill")->getPosition(), (host::Vec2{0, 210}));
    EXPECT_TRUE(bag->isTouchEnabled());
    // (30, 30) is the middle of a 60 by 60 button, converted because the dispatcher works in world
    // coordinates.
    tap(bag->convertToWorldSpace({30, 30}), bag->convertToWorldSpace({30, 30}));
    EXPECT_EQ(taps, (std::vector<std::string>{"main_bag"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/btnclick.mp3"}));

    // A tap outside the open fan hands the container to the callback; one inside does not.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_EXTEND_MOREFUNC, {{"pos", {{"x", 530}, {"y", 660}}}}));
    EXPECT_EQ(taps.size(), 1u);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_EXTEND_MOREFUNC, {{"pos", {{"x", 10}, {"y", 10}}}}));
    // The container was never given a name, so an empty string marks the callback that received
    // the box rather than a button.
    EXPECT_EQ(taps.back(), "");
    EXPECT_EQ(taps.size(), 2u);
    UIBtnExtra::showBtn(p); // subscribes once per container
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_EXTEND_MOREFUNC, {{"pos", {{"x", 10}, {"y", 10}}}}));
    EXPECT_EQ(taps.size(), 3u);

    UIBtnExtra::setShowFlag(*box, false);
    UIBtnExtra::showBtn(p);
    EXPECT_FALSE(bag->isVisible()) << "a closing fan's buttons vanish at once";
    // The buttons are hidden already, but their move back to the container's origin and the
    // shrinking of the strip still take time.
    seconds(0.35);
    EXPECT_EQ(bag->getPosition(), (host::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(strip->getScaleY(), 0.01f);
    EXPECT_FALSE(strip->isVisible());
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_EXTEND_MOREFUNC, {{"pos", {{"x", 10}, {"y", 10}}}}));
    EXPECT_EQ(taps.size(), 3u) << "a closed fan hears no outside taps";
}

TEST_F(UIButtonsTest, TabsSelectOneAtATimeAndCloseGapsOfHiddenTabs) {
    UITab::Params p;
    p.size = {400, 50};
    p.titles = {"一", "二", "三"};
    auto bar = UITab::create(p);
    scene->addChild(bar);
    std::vector<int> heard;
    bar->addTabEventListener([&](host::Button& tab) { heard.push_back(tab.getTag()); });
    ASSERT_EQ(bar->getTabs().size(), 3u);
    auto tab = [&](int i) { return bar->getItemByIndex(i); };
    EXPECT_EQ(tab(2)->getName(), "tab2");
    // Tab i starts at 4 + (i - 1) * 110, the 110 being a 100 wide picture plus a gap of 10.
    EXPECT_EQ(tab(1)->getPosition(), (host::Vec2{4, 0}));
    EXPECT_EQ(tab(3)->getPosition(), (host::Vec2{4 + 2 * 110, 0}));
    auto title = std::dynamic_pointer_cast<host::Text>(tab(1)->getChildByName("lblTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getPosition(), (host::Vec2{50, 20}));
    EXPECT_TRUE(title->getOutline().enabled);
    EXPECT_EQ(bar->getCurIndex(), 1);

    // Selecting from code changes the current tab without telling the listener; a click does both.
    bar->setTabSelected(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(bar->getCurIndex(), 2);
    EXPECT_TRUE(tab(2)->isHighlighted());
    EXPECT_FALSE(tab(2)->isTouchEnabled());
    // A click on another tab selects it and calls the listener; the selected tab takes no touch.
    host::Vec2 on3 = tab(3)->convertToWorldSpace({50, 20});
    tap(on3, on3);
    EXPECT_EQ(heard, (std::vector<int>{3}));
    tap(on3, on3);
    EXPECT_EQ(heard.size(), 1u);
    // Enabling touch on the whole bar also covers the selected tab, which then answers a click
    // again although the selection does not change.
    bar->setTouchEnabled(true);
    tap(on3, on3);
    EXPECT_EQ(heard.size(), 2u);
    // An index without a tab leaves the selection at 3.
    bar->setSelectedTab(9); // no such tab
    EXPECT_EQ(bar->getCurIndex(), 3);
    // The second colour belongs to the selected tab, here the third, and is applied to it at once.
    bar->setTabColor({1, 2, 3}, {4, 5, 6});
    auto t3 = std::dynamic_pointer_cast<host::Text>(tab(3)->getChildByName("lblTitle"));
    EXPECT_EQ(t3->getTextColor(), (host::Color4B{4, 5, 6, 255}));

    // Tab 3 moves into the place of the hidden tab, from 4 + 220 to 4 + 110.
    bar->hideTab(2);
    EXPECT_FALSE(tab(2)->isVisible());
    EXPECT_EQ(tab(3)->getPosition(), (host::Vec2{4 + 110, 0}));
    // The 120 wide picture makes the step 130. Positions are laid out again as if no tab were
    // hidden, so the gap of tab 2 is back while the tab itself stays invisible.
    bar->setTabRes("wide", "wide");
    EXPECT_EQ(tab(3)->getPosition(), (host::Vec2{4 + 2 * 130, 0})) << "every tab back at its own place";
    EXPECT_FALSE(tab(2)->isVisible());
    // The list replaces the earlier set of hidden tabs instead of adding to it. Since 7 and 8
    // match no tab, nothing is hidden and tab 2 returns.
    bar->hideTab(std::vector<int>{7, 8});
    EXPECT_TRUE(tab(2)->isVisible());
    EXPECT_EQ(tab(2)->getPosition(), (host::Vec2{4 + 130, 0}));
    // The step is now the picture's 120 plus the new margin: 140.
    bar->setItemMargin(20);
    EXPECT_EQ(tab(2)->getPosition(), (host::Vec2{4 + 140, 0}));
    EXPECT_STREQ(bar->getDescription(), "UITab");
}

// The scale switch takes a flag, but tabs are never enlarged: either way every tab stands at scale 1,
// also once chosen.
TEST_F(UIButtonsTest, TabsStayAtScaleOneWhicheverWayTheScaleSwitchIsSet) {
    UITab::Params p;
    p.size = {400, 50};
    p.titles = {"一", "二", "三"};
    auto bar = UITab::create(p);
    scene->addChild(bar);
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "on" : "off");
        // Enlarged by hand first, so that finding scale 1 afterwards takes a real reset and not
        // just an untouched default.
        bar->getItemByIndex(2)->setScale(1.3f);
        bar->setScaleEnabled(flag);
        bar->setSelectedTab(flag ? 2 : 3);
        for (const auto& tab : bar->getTabs())
            EXPECT_FLOAT_EQ(tab->getScale(), 1) << tab->getName();
    }
}

TEST_F(UIButtonsTest, VerticalTabsHangDownWithTitlesOneCharacterPerLine) {
    UITab::Params p;
    p.size = {200, 400};
    p.style = "vertical";
    p.titles = {"角\n色", "内\n功"};
    auto bar = UITab::create(p);
    auto tab1 = bar->getItemByIndex(1), tab2 = bar->getItemByIndex(2);
    EXPECT_EQ(tab1->getAnchorPoint(), (host::Vec2{1, 0.5f}));
    // x is the bar's width, reached by the right-hand anchor. y is the margin of 4 plus half of
    // the 100 high picture, downwards; the next tab is 110 lower.
    EXPECT_EQ(tab1->getPosition(), (host::Vec2{200, -4 - 50}));
    EXPECT_EQ(tab2->getPosition(), (host::Vec2{200, -4 - 50 - 110}));
    auto title = std::dynamic_pointer_cast<host::Text>(tab1->getChildByName("lblTitle"));
    // The height goes by bytes, not characters: two characters of three bytes and a line break are
    // 7 bytes and count as three lines, though two are laid out.
    EXPECT_EQ(title->getTextAreaSize(), (host::Size{20, 3 * 24})) << "7 bytes: three lines of the font size + 4";
    EXPECT_EQ(title->getPosition(), (host::Vec2{22, 50})) << "2 to the right of the centre";
    EXPECT_EQ(title->getLayout().lines.size(), 2u);
    EXPECT_EQ(title->getTextColor(), (host::Color4B{0xc3, 0xad, 0x88, 255}));
    bar->setTabRes("tab_v1", "tab_v2");
    EXPECT_EQ(title->getPosition(), (host::Vec2{20, 50})) << "set again, every title is centred";
}

} // namespace ui_buttons_test
