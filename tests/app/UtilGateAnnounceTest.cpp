/*
 * Checks when a panel may open, how a dragged panel slides away or home, and how announcement
 * mark-up turns into rich-text elements. The drag tests send touches through the shared dispatcher
 * and let the fixture's time run between them, so distance and elapsed time decide the outcome.
 * The mark-up tests refill one label and read back its element list, which reflects the latest
 * text alone. Links found there are touched directly and judged by the events they leave in the
 * fixture.
 */
#include "UtilWidgetFixture.h"

#include "app/util/AnnounceText.h"
#include "app/util/Link.h"
#include "app/util/PanelGate.h"
#include "host/ImageView.h"
#include "host/Text.h"

namespace util_gate_announce_test {

using utiltest::UtilWidgetFixture;

// Without a flag menu_wing is shut and the info carries its name and level 59. With the flag at 1
// it opens even for a level 1 player, so the level is reported but does not decide.
TEST(PanelGate, ServerFlagAloneDecides) {
    nlohmann::json none = nlohmann::json::object();
    auto shut = util::handleOpenPanelState("menu_wing", std::nullopt, none);
    EXPECT_FALSE(shut.open);
    EXPECT_EQ(shut.info, (nlohmann::json{{"name", "翅膀"}, {"level", 59}}));
    nlohmann::json flags{{"menu", {{"menu_wing", 1}}}};
    auto open = util::handleOpenPanelState("menu_wing", std::nullopt, flags); // no character: level 1
    EXPECT_TRUE(open.open);
    EXPECT_TRUE(open.info.empty());
    nlohmann::json off{{"menu", {{"menu_wing", false}}}};
    // A flag of false counts like a missing one; the key being there is not enough.
    EXPECT_FALSE(util::handleOpenPanelState("menu_wing", std::nullopt, off).open);
    EXPECT_TRUE(util::handleOpenPanelState("panel_boss", std::nullopt, none).open);
    EXPECT_TRUE(util::handleOpenPanelState("menu_wing", 2, none).open); // a tab of a row without tabs
    // Flags that are a bare JSON string instead of an object have to read as no flags, not throw
    // on the lookup.
    EXPECT_TRUE(util::handleOpenPanelState("menu_wing", std::nullopt, nlohmann::json("junk")).open == false);
}

// The panel is 400 wide and anchored in its middle, so at 960 it covers x 760 to 1160. The presses
// below, at 800 or 1100, start inside it.
struct Slide : UtilWidgetFixture {
    Slide() {
        game::hooks.clockMs = [] { return host::Clock::millis(); };
        panel = host::Widget::create();
        panel->setContentSize({400, 300});
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(960, 540);
        scene->addChild(panel);
        util::addSlideMove(panel, [this] { ++outs; });
    }
    // The clock hook is global and would otherwise stay set for the tests that follow.
    ~Slide() override { game::hooks.clockMs = nullptr; }
    void press(float x) { host::TouchDispatcher::shared().touchBegan(1, {x, 500}); }
    void move(float x) { host::TouchDispatcher::shared().touchMoved(1, {x, 500}); }
    void release(float x) { host::TouchDispatcher::shared().touchEnded(1, {x, 500}); }
    host::WidgetPtr panel;
    int outs = 0;
};

// The first 100 pixels of a drag are dead: 880 is 80 from the press, so the panel rests, while 920
// is 120 away and moves it by 20 to 980.
TEST_F(Slide, FollowsHundredPixelsBehindThenSlidesBack) {
    press(800);
    move(880);
    EXPECT_EQ(panel->getPositionX(), 960);
    move(920);
    EXPECT_EQ(panel->getPositionX(), 980);
    release(920);
    frames(2); // 20 px back at 800 px/s: 0.025 s
    EXPECT_FLOAT_EQ(panel->getPositionX(), 960);
    EXPECT_EQ(outs, 0);
}

TEST_F(Slide, BackAndForthAndPlainTaps) {
    press(800);
    move(950);
    move(880);
    // 950 took the panel to 960 + 150 - 100 = 1010. Going back to 880, only 80 from the press,
    // leaves it there until the release.
    EXPECT_EQ(panel->getPositionX(), 960 + 50);
    release(880);
    seconds(1);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 960);
    press(800);
    release(800);
    seconds(1);
    EXPECT_EQ(panel->getPositionX(), 960);
    EXPECT_EQ(outs, 0);
}

TEST_F(Slide, FarDragSlidesOutLeftThenCallsBack) {
    press(1100);
    move(850);
    release(850);
    frames(30);
    EXPECT_EQ(outs, 0);
    seconds(1);
    EXPECT_EQ(outs, 1);
    // Half the panel's width, 200, plus 50 beyond the left edge, so none of it stays in view.
    EXPECT_FLOAT_EQ(panel->getPositionX(), -250);
}

// Both drags cover 180 pixels, so time alone differs: 0.1 s makes 1800 px/s and slides out, 0.2 s
// makes 900 px/s and slides back.
TEST_F(Slide, FlickSpeedDecidesBetweenOneFiftyAndTwoHundred) {
    press(800);
    seconds(0.1);
    move(980);
    release(980);
    seconds(2);
    EXPECT_EQ(outs, 1);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 1920 + 200 + 50);

    // outs is not cleared along with the position, so the 1 expected below still comes from the
    // first drag.
    panel->setPosition(960, 540);
    press(800);
    seconds(0.2);
    move(980);
    release(980);
    seconds(2);
    EXPECT_EQ(outs, 1);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 960);
}

TEST_F(Slide, DisabledAreaTakesNoTouches) {
    util::setPanelMoveEnabled(panel, false);
    press(800);
    move(1100);
    release(1100);
    seconds(2);
    EXPECT_EQ(panel->getPositionX(), 960);
}

struct Announce : UtilWidgetFixture {
    Announce() {
        rich = utilapp::newRichLabel({960, 400}, 5);
        scene->addChild(rich);
    }
    // The returned reference is to the label's own list, so the next call changes what it shows.
    // Size 24 and green are the base style outside any font element.
    const std::vector<host::RichElement>& set(const std::string& html) {
        utilapp::setRichLabel(rich, html, util::LinkSource::Server, "", 24, std::string("0x00ff00"));
        return rich->getElements();
    }
    // Captions and pictures are custom elements too; the type name Node picks out the blank ones
    // that stand for line breaks.
    std::vector<float> gapHeights() const {
        std::vector<float> out;
        for (const auto& e : rich->getElements())
            if (e.type == host::RichElement::Type::Custom && e.node->typeName() == std::string("Node"))
                out.push_back(e.node->getContentSize().height);
        return out;
    }
    host::RichTextPtr rich;
};

TEST_F(Announce, LineBreakRuns) {
    set("<br><br><br>");
    // The first break has height 0 and each further one 10. Below, plain text does not restart
    // that count, a font element does, and after a p block even the first break is 10 high.
    EXPECT_EQ(gapHeights(), (std::vector<float>{0, 10, 10}));
    set("a<br>b<br>");
    EXPECT_EQ(gapHeights(), (std::vector<float>{0, 10}));
    set("<p>##x,y,1001##</p><br>");
    EXPECT_EQ(gapHeights(), (std::vector<float>{10}));
    set("<br><font>x</font><br>");
    EXPECT_EQ(gapHeights(), (std::vector<float>{0, 0}));
}

TEST_F(Announce, FontStylesAndTheirStack) {
    // The inner font names no colour and gets white, not the green around it. The second,
    // unmatched end tag must not take the base style away from the last text.
    auto& e = set("base<font size='30' outline_size='2'>inner</font></font>after");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].color, (host::Color3B{0, 255, 0}));
    EXPECT_EQ(e[0].fontSize, 24);
    EXPECT_EQ(e[0].outline.size, 0);
    EXPECT_EQ(e[1].color, (host::Color3B{255, 255, 255}));
    EXPECT_EQ(e[1].fontSize, 30);
    EXPECT_EQ(e[1].outline.size, 2);
    EXPECT_EQ(e[1].outline.color, (host::Color4B{255, 255, 255, 150}));
    EXPECT_EQ(e[2].color, (host::Color3B{0, 255, 0}));
    EXPECT_EQ(e[2].outline.color, (host::Color4B{0, 0, 0, 150}));
    EXPECT_EQ(e[2].text, "after");
    auto& c = set("<font color='#ff8000'>x</font>");
    EXPECT_EQ(c[0].color, (host::Color3B{255, 128, 0}));
}

TEST_F(Announce, LinksPicturesAndCards) {
    auto& e = set("<a href='event:local_OpenPanel_act1' underline='1'>go</a>text<pic src='em_01'/><pic "
                  "src='../../etc'/><p>##a,b,xyz##</p>skip<p>jishou,b,2001</p>");
    // label, "text", emoticon, "skip", card: the refused picture and the non-numeric card add nothing,
    // and the card's own text is the one skipped, so "skip" is drawn.
    ASSERT_EQ(e.size(), 5u);
    auto* label = dynamic_cast<host::Text*>(e[0].node.get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "go");
    EXPECT_EQ(label->getTextColor(), (host::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getChildrenCount(), 1u); // the underline
    EXPECT_EQ(e[1].text, "text");
    EXPECT_FLOAT_EQ(e[2].node->getScale(), 0.7f);
    EXPECT_EQ(e[3].text, "skip");
    EXPECT_EQ(e[4].node->getLocalZOrder(), 20);
    EXPECT_TRUE(rich->isTouchEnabled());
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) { return l.find("refused") == 0; }));

    // The caption's click runs the link with the parent key.
    label->addClickEventListener(nullptr);
    util::touchlink(label, "");
    ASSERT_FALSE(named(Notify::EVENT_OPEN_PANEL).empty());
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL)[0].fields["str"], "extend_newacti");
}

TEST_F(Announce, TaskCaptionsAreHiddenAndKept) {
    set("<a href='x'>ui_accept_task</a>");
    const auto* param = rich->getUser<std::pair<std::string, host::NodePtr>>("param");
    ASSERT_TRUE(param);
    EXPECT_EQ(param->first, "ui_accept_task");
    EXPECT_FALSE(param->second->isVisible());
}

TEST_F(Announce, LinksOfPlayerTextFollowPlayerRules) {
    // The same mark-up from the server and from a player: only the server's panel link acts.
    const std::string html = "<a href='event:panel_menu_bag'>bag</a><pic src='em_1.png' href='event:panel_menu_bag'/>";
    for (auto source : {util::LinkSource::Player, util::LinkSource::Server}) {
        events.clear();
        utilapp::setRichLabel(rich, html, source);
        size_t links = 0;
        for (const auto& e : rich->getElements())
            if (e.type == host::RichElement::Type::Custom && e.node->getUser<std::string>(util::kLinkUserData)) {
                ++links;
                util::touchlink(e.node.get(), "panel_x");
            }
        // Caption and picture carry link data for either source, so a refusal shows in the events
        // alone. Without this check, a player pass that found no links would also count 0 events
        // and succeed.
        ASSERT_EQ(links, 2u);
        EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).size(), source == util::LinkSource::Server ? 2u : 0u);
    }
    // A link the client builds itself still works in player text.
    events.clear();
    utilapp::setRichLabel(rich, "<a href='event:local_chat_bob'>bob</a>", util::LinkSource::Player);
    for (const auto& e : rich->getElements())
        if (e.type == host::RichElement::Type::Custom && e.node->getUser<std::string>(util::kLinkUserData))
            util::touchlink(e.node.get(), "panel_chatnew");
    EXPECT_EQ(named(Notify::EVENT_TALK_PANEL).size(), 1u);
}

TEST_F(Announce, EmptyAndMalformedTexts) {
    EXPECT_TRUE(set("").empty());
    utilapp::setRichLabel(rich, std::nullopt, util::LinkSource::Server);
    EXPECT_TRUE(rich->getElements().empty());
    // No particular elements are expected here; parsing just has to end without a crash on
    // unclosed tags, stray ends and bytes that are not UTF-8.
    for (const char* bad : {"<<<>>>", "<font color=#zz size=abc>x", "<a href=", "<p>##", "</font></font></p>",
                            "<pic src=''>", "\t\r<br/>\xff\xfe", "<!-- open comment"}) {
        SCOPED_TRACE(bad);
        set(bad);
    }
    // A parser that recursed for each bracket would run out of stack here.
    std::string big(200000, '<');
    set(big + "<br>");
}

TEST(AnnounceHelpers, EscapeNamesAndJoin) {
    EXPECT_EQ(util::escapeRichText("<font color='#f00'>hi</font>"), "＜font color='#f00'＞hi＜/font＞");
    EXPECT_TRUE(util::isSafeResName("img_red-dot.v2"));
    for (const char* bad : {"", "..", "a/b", "a..b", "x y", "名字"})
        EXPECT_FALSE(util::isSafeResName(bad)) << bad;
    // Picture paths: a plain name, or names below one of the picture folders.
    for (const char* good : {"null", "picicon/520520520.png", "needload/OpenFun/open_img_dt.png", "pic/item/1.png"})
        EXPECT_TRUE(util::isSafePicturePath(good)) << good;
    // piciconx shows that a folder must match as a whole name, not as a prefix.
    for (const char* bad : {"", "/etc/passwd", "picicon/../x.png", "picicon/", "picicon//a.png", "res/a.png",
                            "piciconx/a.png", "needload/a b.png", "..", "needload\\a.png"})
        EXPECT_FALSE(util::isSafePicturePath(bad)) << bad;
    std::vector<int> a{1};
    std::vector<int>& r = utilapp::uptable(a, {{2, 3}, {}, {4}});
    EXPECT_EQ(&r, &a);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace util_gate_announce_test
