/*
 * Drives the on-screen notices through the client and checks what is drawn, with time moved on by
 * seconds() and frames(). Bands covers notices raised by alertLocalMsg, which either stack as
 * short-lived lines or cross a marquee band one after another. Rises covers the attribute texts
 * that climb through three places, and Icons the row of pending notices and what a click on one
 * opens. The client's own lists are checked beside the drawing, because some are emptied when a
 * band takes a notice and others keep it.
 */
#include "TipsFixture.h"

#include "app/ui/UIAlertAttrPlus.h"
#include "app/ui/UIAnimation.h"
#include "app/ui/UIInfoPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UINewsManager.h"
#include "app/ui/UIRichLabel.h"
#include "app/zuvek/game.h"
#include "host/Director.h"
#include "host/RichText.h"

#include <algorithm>

namespace notice_bands_test {

using namespace tipstest;
using nlohmann::json;

// The constructor only loads the part into the scene. Drawing begins with start(), which is a
// separate step so that a test can queue notices before the bands exist.
struct Bands : TipsFixture {
    Bands() {
        part = UILayoutLoader::load("uilayout/InfoPart.uif");
        scene->addChild(part, 300);
    }
    ~Bands() override { UIInfoPart::reset(); }
    void start() { UIInfoPart::init_ui(part); }
    host::WidgetPtr band(const char* name) { return std::dynamic_pointer_cast<host::Widget>(part->findByName(name)); }
    // Joins the texts of all elements, so a line of several coloured segments compares as one
    // string. A node that is not a rich label gives an empty string.
    static std::string textOf(const host::NodePtr& line) {
        auto rich = std::dynamic_pointer_cast<UIRichLabel>(line);
        std::string out;
        if (rich)
            for (const auto& e : rich->getRichText()->getElements())
                out += e.text;
        return out;
    }
    // Reads the first element only, and gives a default colour when there is no rich label or no
    // element.
    static host::Color3B colourOf(const host::NodePtr& line) {
        auto rich = std::dynamic_pointer_cast<UIRichLabel>(line);
        return rich && !rich->getRichText()->getElements().empty() ? rich->getRichText()->getElements()[0].color
                                                                   : host::Color3B{};
    }
    host::WidgetPtr part;
};

TEST_F(Bands, TenAlertsInOneFrameLeaveThreeLinesNewestLowest) {
    start();
    for (int i = 0; i < 10; ++i)
        NetClient.alertLocalMsg("提示" + std::to_string(i));
    // movingHints lists the newest line first. The newest stands at y 90 and each older one 30
    // higher, so 提示9, 提示8 and 提示7 are at 90, 120 and 150.
    auto lines = UIAlertAttrPlus::movingHints(*band("news_bg"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(textOf(lines[0]), "提示9");
    EXPECT_EQ(textOf(lines[2]), "提示7");
    EXPECT_FLOAT_EQ(lines[0]->getPositionY(), 90);
    EXPECT_FLOAT_EQ(lines[2]->getPositionY(), 150);
    EXPECT_EQ(band("news_bg")->getChildrenCount(), 3u) << "the older lines went at once";
    EXPECT_EQ(colourOf(lines[0]), (host::Color3B{0xff, 0xf8, 0x43}));
    // Drawing an alert does not take it off its list, unlike a post, so the seven lines that were
    // pushed out are still counted here.
    EXPECT_EQ(NetClient.m_alertListAlert.size(), 10u);
    seconds(4.1);
    EXPECT_EQ(band("news_bg")->getChildrenCount(), 0u) << "3 s, then a 1 s fade";
}

TEST_F(Bands, ASegmentGainIsOneLineInTheFirstSegmentsColour) {
    start();
    // The text is a JSON array of [text, colour] pairs. The segments are joined into one line.
    NetClient.alertLocalMsg(json::array({json::array({"获得:", "30FF00"}), json::array({"金币", "FF3030"})}).dump(),
                            "right");
    auto lines = UIAlertAttrPlus::movingHints(*band("post_right_bg"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(textOf(lines[0]), "获得:金币");
    EXPECT_EQ(colourOf(lines[0]), (host::Color3B{0x30, 0xff, 0x00}));
    EXPECT_EQ(lines[0]->getAnchorPoint(), (host::Vec2{0, 0.5f}));
    EXPECT_FLOAT_EQ(lines[0]->getPositionX(), -700);
    // A colour that is not six hex digits keeps the default.
    NetClient.alertLocalMsg(R"([["x","zz<b>"]])", "right");
    // The default of this band equals the 30FF00 used above. Index 0 is the newest line, so this
    // does read the one with the bad colour.
    EXPECT_EQ(colourOf(UIAlertAttrPlus::movingHints(*band("post_right_bg"))[0]), (host::Color3B{0x30, 0xff, 0x00}));
}

TEST_F(Bands, ASegmentTextAfterWhiteSpaceOrAByteOrderMarkKeepsItsColour) {
    start();
    // The lead must not stop the text from being read as JSON. Taken as plain text, the line would
    // show the brackets and the colour code too.
    for (const std::string lead : {" \n", "\xEF\xBB\xBF"}) {
        NetClient.alertLocalMsg(lead + R"([["甲","FF3030"]])", "right");
        auto lines = UIAlertAttrPlus::movingHints(*band("post_right_bg"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(textOf(lines[0]), "甲");
        EXPECT_EQ(colourOf(lines[0]), (host::Color3B{0xff, 0x30, 0x30}));
    }
}

TEST_F(Bands, APostWithAPanelIsClickableAndAsksBeforeOpening) {
    start();
    NetClient.alertLocalMsg(R"({"msg":"活动开始","panel":"extend_store"})", "post");
    auto line = UIAnimation::lastMsg(*band("post_bg"));
    ASSERT_TRUE(line);
    EXPECT_EQ(textOf(line), "活动开始");
    EXPECT_TRUE(NetClient.m_alertListPost.empty()) << "the band took it";
    // Four wide characters at size 22 are 88 pixels, so the text starts with its centre at 1030 +
    // 44 = 1074. After a second at 100 pixels a second it is at 974 and wholly inside the band.
    seconds(1);
    tap(line);
    ASSERT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    EXPECT_EQ(label("lbl_confirm_content"), "是否跳转到相应界面?");
    tap("btnConfirm");
    // The panel opens only through the confirm button. The tap on the line just brings up the
    // question.
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].get<std::string>("str"), "extend_store");
}

TEST_F(Bands, MarqueeNoticesQueuedBeforeThePartAreReplayedInOrder) {
    // These calls come before start(), so no band can take the notices and they wait in the
    // client's lists.
    NetClient.alertLocalMsg(R"({"msg":"早","panel":"x"})", "post");
    NetClient.alertLocalMsg("二", "post");
    NetClient.alertLocalMsg("底", "bottom");
    start();
    EXPECT_TRUE(NetClient.m_alertListPost.empty());
    EXPECT_TRUE(NetClient.m_alertListBottom.empty());
    auto bottom = UIAnimation::lastMsg(*band("post_bom_bg"));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(textOf(bottom), "底") << "the bottom band does not run one behind";
    auto post = UIAnimation::lastMsg(*band("post_bg"));
    EXPECT_EQ(textOf(post), "早");
    EXPECT_FALSE(std::dynamic_pointer_cast<host::Widget>(post)->isTouchEnabled()) << "replayed without the click";
    // The moving text stays at the front of the queue until it has crossed, so 早 and the waiting 二
    // make two.
    EXPECT_EQ(UIAnimation::queueOf(*band("post_bg"))->size(), 2u);
}

TEST_F(Bands, ABandKeepsItsMovingTextAndTheNewestWaitingOnes) {
    start();
    for (int i = 0; i < 30; ++i)
        NetClient.alertLocalMsg("公告" + std::to_string(i), "post");
    const auto* q = UIAnimation::queueOf(*band("post_bg"));
    // Past the cap the oldest waiting text is dropped and never the moving one. Of 30 texts, 公告0
    // stays in front and 公告1 to 公告10 go, which leaves 1 + 19 = 20.
    ASSERT_EQ(q->size(), UIAnimation::kQueueCap);
    EXPECT_EQ(q->front().msg, "公告0") << "the moving one";
    EXPECT_EQ((*q)[1].msg, "公告11");
    EXPECT_EQ(q->back().msg, "公告29");
}

TEST_F(Bands, MapNoticesAndUnknownKindsDrawNothing) {
    start();
    NetClient.alertLocalMsg("青石城", "map");
    EXPECT_EQ(band("post_map_bg")->getChildrenCount(), 0u);
    EXPECT_EQ(NetClient.m_alertListMap.size(), 1u);
    show(NotifyEvent(Notify::EVENT_ADD_ALERT, {{"type", "nonsense"}, {"msg", "x"}}));
    // The type is a number here and the msg is absent. Reading the event must fall back on
    // defaults and not throw.
    show(NotifyEvent(Notify::EVENT_ADD_ALERT, {{"type", 5}}));
    EXPECT_EQ(band("news_bg")->getChildrenCount(), 0u);
}

TEST_F(Bands, AMarqueeTextCrossesTheTopBandAtAHundredPixelsASecond) {
    start();
    auto top = band("post_bg");
    // 18 wide characters and one narrow one at size 22: 407 pixels, near the 400 of the rule.
    NetClient.alertLocalMsg("一二三四五六七八九十一二三四五六七八a", "post");
    auto line = UIAnimation::lastMsg(*top);
    ASSERT_TRUE(line);
    const float w = line->getContentSize().width;
    ASSERT_FLOAT_EQ(w, 407);
    // The position is that of the centre, so the left edge of the text starts at 1030, here with
    // the centre at 1233.5. From here on the name start hides the fixture's method, which was
    // called above.
    const float start = 1030 + w / 2;
    EXPECT_FLOAT_EQ(line->getPositionX(), start) << "just beyond the right edge";
    NetClient.alertLocalMsg("第二", "post");
    seconds(1);
    EXPECT_NEAR(line->getPositionX(), start - 100, 2);
    // The way from 1030 + w/2 to -w/2 is 1030 + w = 1437 pixels, or 14.37 s. Half of it is 7.185
    // s, and one second has already passed.
    seconds((1030 + w) / 200 - 1);
    EXPECT_NEAR(line->getPositionX(), 515, 2) << "the centre after (1030 + w) / 200 s";
    // Stops 0.05 s before the end of the way, when 5 pixels are left. The next step of 0.1 s then
    // carries the line past its end.
    seconds((1030 + w) / 200 - 0.05);
    EXPECT_NEAR(line->getPositionX(), -w / 2 + 5, 3);
    seconds(0.1);
    EXPECT_NE(UIAnimation::lastMsg(*top), line) << "gone at twice that; the second text follows";
    EXPECT_EQ(colourOf(UIAnimation::lastMsg(*top)), (host::Color3B{0x00, 0xe8, 0xea}));
    // The second text is 44 pixels wide and needs (1030 + 44) / 100 = 10.74 s, so 30 s is ample
    // for the queue to run dry.
    seconds(30);
    EXPECT_FALSE(top->isVisible()) << "hidden when the queue ran dry";
}

// An empty marquee band draws no background: hidden when built, shown only while a line crosses
// it, hidden again by an event that leaves nothing to show.
TEST_F(Bands, TheMarqueeBandsAreHiddenWhileTheyHaveNothingToShow) {
    start();
    EXPECT_FALSE(band("post_bg")->isVisible()) << "the top band over the screens while empty";
    EXPECT_FALSE(band("post_bom_bg")->isVisible());
    // This event goes straight to the bands and puts nothing on the client's list, so there is no
    // text to take.
    show(NotifyEvent(Notify::EVENT_ADD_ALERT, {{"type", "post"}, {"param", json::object()}}));
    EXPECT_FALSE(band("post_bg")->isVisible()) << "a post event with an empty queue";
    NetClient.alertLocalMsg("公告", "post");
    EXPECT_TRUE(band("post_bg")->isVisible());
    seconds(30);
    EXPECT_FALSE(band("post_bg")->isVisible());
    NetClient.alertLocalMsg("底", "bottom");
    EXPECT_TRUE(band("post_bom_bg")->isVisible());
    seconds(6);
    EXPECT_FALSE(band("post_bom_bg")->isVisible());
}

// A notice far longer than a band can show: each band lays out only its start, the queues keep
// what came within their own caps.
TEST_F(Bands, ALongNoticeShowsOnlyItsStartOnEveryBand) {
    start();
    // Two ASCII bytes, then three-byte characters: the byte cap falls inside a character.
    std::string text = "xy";
    // Ends at 2 + 20000 * 3 = 60002 bytes, the first such length that is not below 60000.
    while (text.size() < 60000)
        text += "长";
    // The division rounds down to whole characters. A cap of 100, for instance, would leave 98
    // bytes after "xy", which hold 32 characters, so 98 bytes would be shown in all.
    const std::string shown = "xy" + text.substr(2, (UIAlertAttrPlus::kShownBytes - 2) / 3 * 3);
    NetClient.alertLocalMsg(text);
    NetClient.alertLocalMsg(text, "mid");
    NetClient.alertLocalMsg(json::array({json::array({text, "30FF00"})}).dump(), "right");
    NetClient.alertLocalMsg(text, "post");
    for (const char* name : {"news_bg", "post_mid_bg", "post_right_bg"}) {
        auto lines = UIAlertAttrPlus::movingHints(*band(name));
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(textOf(lines[0]), shown) << name;
        EXPECT_LT(lines[0]->getContentSize().width, 26.0f * UIAlertAttrPlus::kShownBytes) << name;
    }
    EXPECT_EQ(colourOf(UIAlertAttrPlus::movingHints(*band("post_right_bg"))[0]), (host::Color3B{0x30, 0xff, 0x00}));
    EXPECT_EQ(textOf(UIAnimation::lastMsg(*band("post_bg"))), shown);
    EXPECT_EQ(UIAnimation::queueOf(*band("post_bg"))->front().msg, shown) << "the marquee waits with the start only";
    // The notice queue holds the whole text, and past its byte cap drops the oldest.
    ASSERT_EQ(NetClient.m_alertListAlert.size(), 1u);
    EXPECT_EQ(NetClient.m_alertListAlert.back(), text);
    // The same length with another first byte, so the check below can tell which of the two the
    // list kept.
    NetClient.alertLocalMsg("1" + text.substr(1));
    ASSERT_EQ(NetClient.m_alertListAlert.size(), 1u);
    EXPECT_EQ(NetClient.m_alertListAlert.front()[0], '1');
    auto lines = UIAlertAttrPlus::movingHints(*band("news_bg"));
    // The band still shows both lines: dropping a notice from the list does not remove its line
    // from the screen.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textOf(lines[0]), "1" + shown.substr(1));
    seconds(4.1);
    EXPECT_EQ(band("news_bg")->getChildrenCount(), 0u);
}

// Lines pushed off the stack within a frame are never laid out; whatever came in, every drawn
// frame shows the newest lines laid out, whether they came between frames or inside one.
TEST_F(Bands, EveryDrawShowsTheNewestAlertsLaidOut) {
    start();
    std::vector<std::string> draws;
    // Writes out every child of the band from the lowest y up, so a line that should have been
    // removed would appear as an extra entry.
    auto drawn = [this] {
        std::vector<std::pair<float, std::string>> at;
        for (const auto& c : band("news_bg")->getChildren())
            if (c)
                at.emplace_back(c->getPositionY(), textOf(c));
        std::sort(at.begin(), at.end());
        std::string out;
        for (const auto& [y, text] : at)
            out.append(text).append("@").append(std::to_string(static_cast<int>(y))).append(" ");
        return out;
    };
    // The callback runs at each drawn frame and notes what stands on the band at that moment,
    // which a check after frames() could not tell for each frame.
    host::Director::getInstance().setFrontEnd({nullptr, [&] { draws.push_back(drawn()); }});
    auto raise = [](const char* prefix, int n) {
        for (int i = 0; i < n; ++i)
            NetClient.alertLocalMsg(prefix + std::to_string(i));
    };
    auto& timers = host::Director::getInstance().getScheduler();
    // With a delay of 0 the alerts are raised while the next frame runs, before it is drawn, so
    // its draw must already show them.
    timers.scheduleOnce([&] { raise("a", 5); }, 0); // inside the next frame
    frames(2);
    raise("b", 2); // between frames
    frames(1);
    timers.scheduleOnce([&] { raise("c", 4); }, 0);
    frames(1);
    // The callback refers to locals of this test, so it has to be taken off before they go out of
    // scope.
    host::Director::getInstance().setFrontEnd({});
    // One entry for each of the four frames. The b lines push out a3 and a2 but leave a4 in the
    // third place, while four c lines fill the stack and c0 is never drawn.
    EXPECT_EQ(draws, (std::vector<std::string>{"a4@90 a3@120 a2@150 ", "a4@90 a3@120 a2@150 ", "b1@90 b0@120 a4@150 ",
                                               "c3@90 c2@120 c1@150 "}));
    EXPECT_EQ(NetClient.m_alertListAlert.size(), 11u) << "the queue keeps every notice";
}

// The cap counts bytes, markup included. The cases are built from a run of exactly cap letters, so
// that the limit falls at a chosen point of the text that follows.
TEST(NoticeShownText, CutsAtACharacterAndBeforeAnOpenTag) {
    const size_t cap = UIAlertAttrPlus::kShownBytes;
    const std::string a(cap, 'a');
    const struct {
        std::string text, shown;
    } cases[] = {
        {"", ""},
        {"<font color=#ff0000>短</font>", "<font color=#ff0000>短</font>"},
        {a, a},
        {a + "b", a},
        {a.substr(2) + "长", a.substr(2)},                    // no half character
        {a.substr(5) + "<font color=#ff0000>x", a.substr(5)}, // the tag the cut opens
        {a.substr(3) + "<b>x", a.substr(3) + "<b>"},          // a whole tag stays
        {"<" + a, ""},                                        // all one open tag
        {"a > b " + a, "a > b " + a.substr(6)},               // a lone '>' is text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIAlertAttrPlus::shownText(c.text), c.shown) << c.text.substr(0, 40);
        EXPECT_LE(UIAlertAttrPlus::shownText(c.text).size(), cap);
    }
}

// ---------------------------------------------------------------- attribute rises

struct Rises : TipsFixture {
    // msgMid has to be filled before the first batch, since batch pushes through it.
    Rises() {
        msgLayer = host::Widget::create();
        scene->addChild(msgLayer);
        NetClient.msgMid.emplace();
    }
    // Each text is put on the list before its event is handled, as the event itself carries only
    // the flag. The flag is true for the first text alone and marks the start of a new batch.
    void batch(std::vector<std::string> texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            NetClient.msgMid->push_back(texts[i]);
            UIAlertAttrPlus::handleValueChange(msgLayer,
                                               NotifyEvent(Notify::EVENT_MAIN_ATTR_PLUS, {{"firstInQueue", i == 0}}));
        }
    }
    // Counts only lines with some opacity, so one that has faded out but is still a child is left
    // out.
    std::vector<float> ys() {
        std::vector<float> out;
        for (const auto& c : msgLayer->getChildren())
            if (c && c->getOpacity() > 0)
                out.push_back(c->getPositionY());
        return out;
    }
    host::WidgetPtr msgLayer;
};

// The steps add up to 0.45, 0.55, 1.05, 1.7, 2.9, 3.1 and 3.7 s. The list is still full at 2.9 and
// empty at 3.1, so the 3 s run from the batch at time 0 and not from the fifth text's entry at 1
// s.
TEST_F(Rises, FiveChangesScrollThroughThreePlacesThenFadeTogether) {
    // This is 810, so the three places are at 810, 770 and 730.
    const float top = 0.75f * 1080;
    batch({"+a:1", "+b:2", "+c:3", "+d:4", "+e:5"});
    seconds(0.45);
    EXPECT_EQ(ys().size(), 3u) << "three rise at once";
    EXPECT_EQ(NetClient.msgMid->size(), 5u);
    seconds(0.1);
    EXPECT_EQ(NetClient.msgMid->size(), 4u) << "at 0.5 s the top one leaves and the fourth enters";
    EXPECT_EQ(NetClient.msgMid->front(), "+b:2");
    seconds(0.5);
    EXPECT_EQ(NetClient.msgMid->size(), 3u) << "and at 1 s the fifth";
    seconds(0.65);
    EXPECT_EQ(ys(), (std::vector<float>{top, top - 40, top - 80})) << "the last three at rest in the three places";
    seconds(1.2);
    EXPECT_EQ(NetClient.msgMid->size(), 3u);
    seconds(0.2);
    EXPECT_EQ(NetClient.msgMid->size(), 0u) << "3 s after the last arrival all go together";
    seconds(0.6);
    EXPECT_TRUE(ys().empty());
}

TEST_F(Rises, LossesRiseInRedAndANewBatchClearsTheOld) {
    batch({"-a:1"});
    auto first = std::dynamic_pointer_cast<UIRichLabel>(msgLayer->getChildren().back());
    EXPECT_EQ(first->getRichText()->getElements()[0].color, (host::Color3B{0xff, 0x30, 0x00}));
    seconds(0.7);
    // At 0.7 s the old text would still have over two seconds to stay. It leaves because the first
    // event of this batch carries the flag.
    batch({"+b:1", "+c:2"});
    EXPECT_EQ(NetClient.msgMid->size(), 2u) << "the old text went at once";
    seconds(0.7);
    EXPECT_EQ(ys(), (std::vector<float>{0.75f * 1080, 0.75f * 1080 - 40}));
}

// ---------------------------------------------------------------- pending-notice icons

struct Icons : TipsFixture {
    Icons() {
        UITableView::Params p;
        p.direction = 0;
        p.listlen = 9;
        list = UITableView::create(p);
        auto model = host::Widget::create();
        model->setContentSize({57, 57});
        auto button = host::Button::create();
        // The trade test finds the button to tap by this name.
        button->setName("imgWord");
        button->setContentSize({50, 50});
        button->setPosition(28, 28);
        model->addChild(button);
        list->setModel(model);
        list->setViewSize(600, 60);
        scene->addChild(list);
        game::chrName = "我";
    }
    ~Icons() override {
        UINewsManager::reset();
        game::chrName.clear();
    }
    // Puts the entry on the client's pending list and then raises the event that makes the row
    // look at it again. By default the entry goes in front, so the newest comes first.
    void pend(const std::string& key, json entry, bool front = true) {
        auto& l = NetClient.tipsMsg[key];
        l.insert(front ? l.begin() : l.end(), std::move(entry));
        show(NotifyEvent(Notify::EVENT_SHOW_BOTTOM, {{"str", key}}));
    }
    UITableViewPtr list;
};

TEST_F(Icons, IconsStandInTableOrderAndPlaceTheRow) {
    // Set before init, so the row has to pick up what is already pending.
    NetClient.tipsMsg["tip_mail"] = {json(7)};
    UINewsManager::init(list);
    pend("tip_trade", "甲");
    // This key is pending too but gets no icon. The trade icon stands before the mail icon
    // although mail was pending first.
    pend("tip_car_robbed", json::object());
    EXPECT_EQ(UINewsManager::shownKeys(), (std::vector<std::string>{"tip_trade", "tip_mail"}));
    pend("tip_friend", json::object());
    EXPECT_FLOAT_EQ(list->getPositionX(), -1245.5f);
    EXPECT_FLOAT_EQ(list->getPositionY(), 300);
    // The click takes the icon away but not the pending entry, and passes the key on to the panel
    // it opens.
    UINewsManager::prsItemClick("tip_friend");
    auto open = named(Notify::EVENT_OPEN_PANEL).back();
    EXPECT_EQ(open.get<std::string>("str"), "panel_groupapply");
    EXPECT_EQ(open.get<std::string>("key"), "tip_friend");
    EXPECT_EQ(UINewsManager::shownKeys().size(), 2u) << "gone though still pending";
    push("tipsMsg", R"({"tipType":"tip_mail","visible":false})");
    EXPECT_EQ(UINewsManager::shownKeys(), std::vector<std::string>{"tip_trade"});
}

TEST_F(Icons, TradeInvitationsAreOfferedNewestFirst) {
    UINewsManager::init(list);
    pend("tip_trade", "甲");
    pend("tip_trade", "乙");
    // Two invitations share one icon, as icons go by key and not by entry.
    EXPECT_EQ(UINewsManager::shownKeys(), std::vector<std::string>{"tip_trade"});
    // The row needs a frame to build its cells before one can be looked up. The single icon is at
    // index 1, so the cells count from 1.
    frames(1);
    tap(list->getModelByIndex(1)->findByName("imgWord"));
    EXPECT_EQ(label("lbl_confirm_content"), "[乙]请求与您交易");
    // The tap took only the invitation of 乙, and 甲 is still waiting, so the icon stays.
    EXPECT_EQ(UINewsManager::shownKeys().size(), 1u);
    tap("btnCancel");
    EXPECT_EQ(lastSent().a, "乙");
    UINewsManager::prsItemClick("tip_trade");
    EXPECT_EQ(label("lbl_confirm_content"), "[甲]请求与您交易");
    // The last invitation has been taken off, so the icon goes when the question opens and does
    // not wait for the answer.
    EXPECT_TRUE(UINewsManager::shownKeys().empty());
}

} // namespace notice_bands_test
