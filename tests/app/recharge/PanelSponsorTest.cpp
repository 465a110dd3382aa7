// The sponsor levels through the real panel manager: the opening's request and guide report, the
// level strip built by "init" and browsed by "select" (a tap only asks), the level and claim red
// dots, the recharge texts, the title art, the rewards, the bonus lines (attributes in the order of
// the push's text, one held before the opening too), the two claims with the guide report after the
// recharge one, the close report, bad pushes, and the layout's named nodes.
#include "app/panels/recharge/PanelSponsor.h"

#include "app/ui/UIItem.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace panel_sponsor_test {

using nlohmann::json;
using utiltest::tapThrough;

// The name the fixture's calls take for this screen: open, isOpen, widget, module and
// completeAtlas. Pushes do not use it; they go out under the type "PanelSponsor", without the
// underscore, so the two must not be swapped.
constexpr const char* kSponsorKey = "Panel_Sponsor";
constexpr const char* kSponsorPath = "gui.PanelSponsor.handlePanelData";
// Guide reports go to a path of their own. The tests compare path and body as pairs in sending
// order, so a report that came before its request would fail.
constexpr const char* kSponsorGuidePath = "gui.constraintGuidance.handlePanelData";
constexpr const char* kSponsorLayout = "uilayout/PanelSponsor.uif";

// Builds the body expected of a guide report. The tests use three steps: 13 after the opening's
// request, 14 after the recharge claim and 15 at the close.
json sponsorGuide(int index) {
    return {{"actionid", "check"}, {"index", index}};
}

class SponsorScreen : public screentest::ScreenFixture {
protected:
    void sponsorOpen() {
        open(kSponsorKey);
        frames(1);
        // An ASSERT leaves just this helper, not the test that called it: the failure is recorded
        // and the test body runs on.
        ASSERT_TRUE(isOpen(kSponsorKey));
    }
    // A push as the server writes it: the text is sent as it stands, so its field order is kept.
    void sponsorPush(const std::string& text) {
        push("PanelSponsor", text);
        frames(1);
    }
    // nlohmann::json keeps object keys sorted, so dump() loses the order they were written in.
    // Bodies whose attribute order matters must use the text overload. A bare string literal
    // converts to either parameter type, which is why callers wrap theirs in std::string.
    void sponsorPush(const json& body) { sponsorPush(body.dump()); }
    // An "init" of three levels for `page`, with the given red record.
    void sponsorInit(int page, json red = {{"red1", 0}, {"red2", 0}}) {
        sponsorPush(
            json{{"cmd", "init"}, {"Name", {"一级", "二级", "三级"}}, {"pageId", page}, {"red", std::move(red)}});
    }
    PanelSponsor* sponsorModule() { return module<PanelSponsor>(kSponsorKey); }
    // Levels count from 1 and the buttons from 0, so level 3 is index 2. The test for level < 1
    // has to stay: 0 would pass the size comparison and then index with -1 turned into a huge
    // size_t.
    host::WidgetPtr sponsorLevel(int level) {
        auto* m = sponsorModule();
        if (!m || level < 1 || static_cast<size_t>(level) > m->levelButtons().size())
            return nullptr;
        return m->levelButtons()[static_cast<size_t>(level - 1)];
    }
    static bool sponsorDot(const host::NodePtr& w) { return w && w->getChildByName("redPoint"); }
    // The levels whose button carries a red dot.
    std::vector<int> sponsorDottedLevels() {
        std::vector<int> out;
        // Three matches the names sponsorInit sends; a dot on a fourth button would not be listed.
        for (int i = 1; i <= 3; ++i)
            if (sponsorDot(sponsorLevel(i)))
                out.push_back(i);
        return out;
    }
    // The overlay marks the levels that are not selected, so with level 2 of three selected the
    // result is {1, 3}. A level without a button or an overlay is left out of the list.
    std::vector<int> sponsorUnselectedLevels() {
        std::vector<int> out;
        for (int i = 1; i <= 3; ++i) {
            auto b = sponsorLevel(i);
            auto overlay = b ? b->findByName("sponsor_unselected") : nullptr;
            if (overlay && overlay->isVisible())
                out.push_back(i);
        }
        return out;
    }
    std::string sponsorText(const std::string& name) {
        auto t = widget<host::Text>(kSponsorKey, name);
        return t ? t->getString() : "<none>";
    }
    bool sponsorShown(const std::string& name) {
        auto w = widget(kSponsorKey, name);
        return w && w->isVisible();
    }
    // The shown bonus lines' texts, top down.
    std::vector<std::string> sponsorLines() {
        // Hidden lines are skipped, so the result gives the order of the shown texts and not their
        // line numbers. Reading it also checks the mark beside each of the five lines, hidden ones
        // included.
        std::vector<std::string> out;
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            const bool text = sponsorShown("sponsor_lingxing_label_brief" + n);
            EXPECT_EQ(text, sponsorShown("sponsor_lingxing_label" + n)) << "a line's mark goes with its text " << n;
            if (text)
                out.push_back(sponsorText("sponsor_lingxing_label_brief" + n));
        }
        return out;
    }
    host::Color4B sponsorLineColour(int i) {
        auto t = widget<host::Text>(kSponsorKey, "sponsor_lingxing_label_brief" + std::to_string(i));
        return t ? t->getTextColor() : host::Color4B{};
    }
    host::Color3B sponsorMarkColour(int i) {
        auto w = widget(kSponsorKey, "sponsor_lingxing_label" + std::to_string(i));
        return w ? w->getColor() : host::Color3B{};
    }
    // Tells three cases apart: -1 when the holder or its slot state is missing, 0 when the slot is
    // there without an item, otherwise the item's type id. A test expecting 0 therefore also
    // proves that the slot exists.
    int32_t sponsorSlot(int i) {
        auto box = widget(kSponsorKey, "sponsor_item" + std::to_string(i));
        auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId.value_or(0) : -1;
    }
};

TEST_F(SponsorScreen, OpeningAsksForLevelOneThenReportsTheGuideStep_AndSetsTheCaptions) {
    sponsorOpen();
    // Keeps the two sponsor paths and drops other scripts sent while opening, yet leaves the order
    // between request and report as it was.
    std::vector<std::pair<std::string, json>> sent;
    for (auto& [path, body] : scripts())
        if (path == kSponsorPath || path == kSponsorGuidePath)
            sent.emplace_back(path, body);
    EXPECT_EQ(sent,
              (std::vector<std::pair<std::string, json>>{{kSponsorPath, {{"actionid", "init"}, {"selectedPageId", 1}}},
                                                         {kSponsorGuidePath, sponsorGuide(13)}}));
    EXPECT_EQ(sponsorText("sponsor_label_tips6"), "荣耀之心领取");
    EXPECT_EQ(sponsorText("sponsor_label_tips7"), "累计充值领取");
    // The button from the layout stays hidden; the level buttons the player sees are the ones
    // "init" puts in the strip.
    EXPECT_FALSE(sponsorShown("sponsor_level_btn"));
    auto strip = widget<host::ListView>(kSponsorKey, PanelSponsor::kStrip);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getParent()->getName(), "sponsor_bg1");
    EXPECT_EQ(strip->getDirection(), host::ScrollView::Direction::Horizontal);
    EXPECT_EQ(strip->getContentSize(), (host::Size{960, 140}));
    EXPECT_EQ(strip->getPosition(), (host::Vec2{95, 495}));
    // The strip exists from the opening on but has no buttons until the server's "init" arrives.
    EXPECT_TRUE(strip->getItems().empty());
}

TEST_F(SponsorScreen, InitBuildsTheStrip_ATapOnlyAsks_AndSelectMovesTheOverlay) {
    sponsorOpen();
    sponsorInit(2);
    auto strip = widget<host::ListView>(kSponsorKey, PanelSponsor::kStrip);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->getItems().size(), 3u);
    const std::vector<std::string> names{"一级", "二级", "三级"};
    for (int i = 1; i <= 3; ++i) {
        auto b = sponsorLevel(i);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isVisible());
        // The strip's items and levelButtons() must hold the same nodes in the same order, since
        // the tests tap and inspect the buttons through levelButtons().
        EXPECT_EQ(strip->getItems()[static_cast<size_t>(i - 1)], b);
        auto label = std::dynamic_pointer_cast<host::Text>(b->findByName("sponsor_label_tips"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), names[static_cast<size_t>(i - 1)]);
    }
    EXPECT_EQ(sponsorUnselectedLevels(), (std::vector<int>{1, 3}));
    EXPECT_EQ(sponsorModule()->selected(), 2);

    // Drops the opening's request and report, so the next comparison sees just what the tap sent.
    forgetRequests();
    tapThrough(sponsorLevel(3));
    frames(1);
    // The whole list is compared without a filter, so a tap that also sent a guide report or a
    // second request would fail here.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kSponsorPath, {{"actionid", "select"}, {"selectedPageId", 3}}}}));
    EXPECT_EQ(sponsorModule()->selected(), 2) << "not before the server's answer";
    EXPECT_EQ(sponsorUnselectedLevels(), (std::vector<int>{1, 3}));

    // A "select" carries no names: the three buttons stay and the overlays move, on for level 2
    // and off for level 3.
    sponsorPush(json{{"cmd", "select"}, {"pageId", 3}});
    EXPECT_EQ(sponsorModule()->selected(), 3);
    EXPECT_EQ(sponsorUnselectedLevels(), (std::vector<int>{1, 2}));
    // A level without a button is skipped, the one shown before still gets its overlay back.
    sponsorPush(json{{"cmd", "select"}, {"pageId", 9}});
    EXPECT_EQ(sponsorModule()->selected(), 9);
    EXPECT_EQ(sponsorUnselectedLevels(), (std::vector<int>{1, 2, 3}));

    // A second "init" rebuilds the strip.
    sponsorPush(json{{"cmd", "init"}, {"Name", {"甲", "乙"}}, {"pageId", 1}});
    // The list view fetched at the start is still the one in use. Its items are replaced and not
    // added to, so two names give 2 and not 5.
    EXPECT_EQ(strip->getItems().size(), 2u);
    EXPECT_EQ(sponsorModule()->levelButtons().size(), 2u);
}

TEST_F(SponsorScreen, TheLevelDotFollowsTheWaitingClaims_AndTheClaimDotsTheSelectedLevel) {
    sponsorOpen();
    struct Case {
        int page;
        json red;
        std::vector<int> dotted;
        bool itemDot, rechargeDot;
    };
    // A level's dot goes by red1 first and by red2 when red1 is 0. With red1 9 and red2 1 no level
    // is dotted: 9 has no button, and red1 still wins over red2. The claim dots compare apart from
    // each other, red1 with the page for the item claim and red2 with the page for the recharge
    // claim. Page 0 with both at 0 matches in number but must give no dot. The text "2" reads as 2
    // and an array as none.
    const std::vector<Case> cases{
        {3, {{"red1", 0}, {"red2", 3}}, {3}, false, true},
        {3, {{"red1", 2}, {"red2", 3}}, {2}, false, true},
        {2, {{"red1", 2}, {"red2", 3}}, {2}, true, false},
        {1, {{"red1", 9}, {"red2", 1}}, {}, false, true},
        {1, {{"red1", 0}, {"red2", 0}}, {}, false, false},
        {0, {{"red1", 0}, {"red2", 0}}, {}, false, false},
        {1, "x", {}, false, false},
        {2, {{"red1", "2"}, {"red2", json::array()}}, {2}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.red.dump());
        // The claim buttons stay the same nodes from case to case, so dots must be taken off as
        // well as put on: the third case dots sponsor_lq_btn1 and the fourth expects it bare.
        sponsorInit(c.page, c.red);
        EXPECT_EQ(sponsorDottedLevels(), c.dotted);
        EXPECT_EQ(sponsorDot(widget(kSponsorKey, "sponsor_lq_btn1")), c.itemDot);
        EXPECT_EQ(sponsorDot(widget(kSponsorKey, "sponsor_lq_btn2")), c.rechargeDot);
    }
    // The dot sits 10 in from the right edge and 10 down from the top, once.
    sponsorInit(3, {{"red1", 0}, {"red2", 3}});
    // Dots level 3 a second time. Adding a dot without looking for the first would leave two on
    // the button.
    sponsorPush(json{{"cmd", "fresh"}, {"pageId", 3}, {"red", {{"red1", 0}, {"red2", 3}}}});
    auto button = sponsorLevel(3);
    size_t dots = 0;
    // Counts by walking the children, because getChildByName returns one node and would not show a
    // duplicate.
    for (const auto& child : button->getChildren())
        dots += child->getName() == "redPoint";
    EXPECT_EQ(dots, 1u);
    auto dot = button->getChildByName("redPoint");
    EXPECT_FLOAT_EQ(dot->getPosition().x, button->getContentSize().width - 10);
    EXPECT_FLOAT_EQ(dot->getPosition().y, button->getContentSize().height - 10);
    EXPECT_EQ(dot->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
}

TEST_F(SponsorScreen, TheRechargeTextsTitleArtAndRewardsOfTheLevel) {
    sponsorOpen();
    sponsorPush(json{{"cmd", "init"},
                     {"Name", {"一级", "二级", "三级"}},
                     {"pageId", 3},
                     {"count", 1999.6},
                     {"rechargeCount", 5000},
                     {"items", {{10001, 1}, {10002, 5}, {10003, 2}}}});
    // The amount is cut and not rounded: 1999.6 shows as 1999.
    EXPECT_EQ(sponsorText("sponsor_label_count"), "当前累计充值：1999元");
    auto count = widget<host::Text>(kSponsorKey, "sponsor_label_count");
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->getOutline().enabled);
    EXPECT_EQ(count->getOutline().size, 1);
    EXPECT_EQ(count->getOutline().color, (host::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(sponsorText("sponsor_recharge_need_tips"), "5000");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(sponsorShown("sponsor_vip_font" + std::to_string(i)), i == 3) << i;
    // The first number of an item pair is the type id the slot shows. The second is not looked at
    // in this test.
    EXPECT_EQ(sponsorSlot(1), 10001);
    EXPECT_EQ(sponsorSlot(2), 10002);
    EXPECT_EQ(sponsorSlot(3), 10003);
    EXPECT_EQ(sponsorSlot(4), 0) << "holders past the level's items are empty";
    EXPECT_EQ(sponsorSlot(6), 0);

    // A level of one item fills holder 1 and empties the others; amounts that are no numbers read 0.
    sponsorPush(
        json{{"cmd", "fresh"}, {"pageId", 12}, {"count", "很多"}, {"rechargeCount", "x"}, {"items", {{10009, 1}}}});
    EXPECT_EQ(sponsorText("sponsor_label_count"), "当前累计充值：0元");
    EXPECT_EQ(sponsorText("sponsor_recharge_need_tips"), "0");
    EXPECT_EQ(sponsorSlot(1), 10009);
    EXPECT_EQ(sponsorSlot(2), 0);
    EXPECT_EQ(sponsorSlot(3), 0);
    // There is art for levels 1 to 10, so page 12 shows none, and the art of level 3 from the push
    // before must be hidden again.
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(sponsorShown("sponsor_vip_font" + std::to_string(i))) << i;
}

TEST_F(SponsorScreen, BonusLinesTakeTheFortuneThenAttributesInThePushsOrderThenTheLevel) {
    sponsorOpen();
    // Six positive attributes, in an order that is not the keys' sorted one.
    const std::string six = R"({"cmd":"init","Name":["一级"],"pageId":1,"hasBuff":1,"level":10,"attrTable":)"
                            R"({"Luck":1,"HpMax":500,"Hit":7,"Dodge":3,"AtkSpeed":2,"MpMax":50}})";
    sponsorPush(six);
    // Five lines are all there is: the fortune takes the first and Luck, HpMax, Hit and Dodge the
    // other four, so AtkSpeed, MpMax and the level are dropped. Sorted keys would have begun with
    // AtkSpeed and Dodge instead.
    const std::vector<std::string> full{"财源滚滚", "幸运:1", "生命值:500", "命中:7", "闪避:3"};
    EXPECT_EQ(sponsorLines(), full) << "no level line once five are taken";
    // The fortune line and its mark are purple, attribute lines and their marks green. The text's
    // colour has an alpha and the mark's has none, hence the two types.
    EXPECT_EQ(sponsorLineColour(1), (host::Color4B{163, 73, 164, 255}));
    EXPECT_EQ(sponsorMarkColour(1), (host::Color3B{163, 73, 164}));
    for (int i = 2; i <= 5; ++i) {
        EXPECT_EQ(sponsorLineColour(i), (host::Color4B{0, 255, 0, 255})) << i;
        EXPECT_EQ(sponsorMarkColour(i), (host::Color3B{0, 255, 0})) << i;
    }
    sponsorPush(six);
    // Lines are written afresh on every push; appending would find the five already taken.
    EXPECT_EQ(sponsorLines(), full) << "the same push shows the same lines";

    // Values of 0, no number or below 0, and keys without a label, take no line; the level line
    // keeps the colour its node was laid out with, whatever the line showed before.
    sponsorPush(std::string(R"({"cmd":"fresh","pageId":1,"hasBuff":0,"level":"10","attrTable":)"
                            R"({"HpMax":0,"Luck":"x","Dodge":-3,"NoSuchKey":5,"Hit":"7","MpMax":null}})"));
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"命中:7", "等级直升:10"}));
    auto fresh = UILayoutLoader::load(kSponsorLayout);
    ASSERT_TRUE(fresh);
    auto laidOut = std::dynamic_pointer_cast<host::Text>(fresh->findByName("sponsor_lingxing_label_brief2"));
    ASSERT_TRUE(laidOut);
    EXPECT_EQ(sponsorLineColour(2), laidOut->getTextColor());
    EXPECT_EQ(sponsorMarkColour(2), fresh->findByName("sponsor_lingxing_label2")->getColor());
    // A text past a double's range is no number either.
    sponsorPush(std::string(R"({"cmd":"fresh","pageId":1,"attrTable":{"HpMax":"1e999","Luck":"-1e999","Hit":"7"}})"));
    // 1e999 is beyond the largest double, about 1.8e308, and is treated like a word. The push has
    // no hasBuff or level, so neither adds a line.
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"命中:7"}));

    sponsorPush(json{{"cmd", "fresh"}, {"pageId", 1}, {"hasBuff", "x"}, {"attrTable", "x"}, {"level", 0}});
    EXPECT_TRUE(sponsorLines().empty());
    sponsorPush(json{{"cmd", "fresh"}, {"pageId", 1}, {"hasBuff", true}, {"attrTable", {{"DC", 10}}}});
    // DC prints as a pair, and with nothing else sent its second number is 0. A boolean true turns
    // the fortune on just as 1 does.
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"财源滚滚", "攻击:10-0"}));
    // A text of digits reads as its number.
    sponsorPush(json{{"cmd", "fresh"}, {"pageId", 1}, {"hasBuff", "1"}, {"attrTable", {{"DC", 10}}}});
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"财源滚滚", "攻击:10-0"}));
    sponsorPush(json{{"cmd", "fresh"}, {"pageId", 1}, {"hasBuff", "0"}, {"attrTable", {{"DC", 10}}}});
    // The text "0" is not empty but reads as the number 0, so the fortune line stays off.
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"攻击:10-0"}));
}

TEST_F(SponsorScreen, AnInitHeldUntilTheOpeningKeepsItsAttributeOrder) {
    // The last argument leaves the opening unfinished until completeAtlas below, so the push
    // arrives while the module exists but its view does not.
    open(kSponsorKey, json::object(), false);
    ASSERT_TRUE(sponsorModule());
    push("PanelSponsor", R"({"cmd":"init","Name":["一级","二级"],"pageId":1,"attrTable":)"
                         R"({"Luck":1,"HpMax":500,"Hit":7}})");
    frames(1);
    EXPECT_TRUE(sponsorModule()->levelButtons().empty()) << "held: the view is not built yet";
    completeAtlas(kSponsorKey);
    frames(1);
    ASSERT_TRUE(isOpen(kSponsorKey));
    EXPECT_EQ(sponsorModule()->levelButtons().size(), 2u);
    // Sorted keys would give exactly the reverse, Hit, HpMax, Luck. A held push must therefore be
    // kept in a form that preserves the text's field order.
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"幸运:1", "生命值:500", "命中:7"}));
}

TEST_F(SponsorScreen, TheClaimsNameTheSelectedLevel_AndTheRechargeClaimReportsAfter) {
    sponsorOpen();
    // Selects level 2 so that the claims cannot pass by sending the 1 of the opening's request.
    sponsorInit(2);
    forgetRequests();
    tapThrough(widget(kSponsorKey, "sponsor_lq_btn1"));
    frames(1);
    tapThrough(widget(kSponsorKey, "sponsor_lq_btn2"));
    frames(1);
    // The item claim sends one request and no guide report; the recharge claim sends its request
    // first and then step 14.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kSponsorPath, {{"actionid", "claimByItem"}, {"selectedPageId", 2}}},
                             {kSponsorPath, {{"actionid", "claimByRecharge"}, {"selectedPageId", 2}}},
                             {kSponsorGuidePath, sponsorGuide(14)}}));
}

TEST_F(SponsorScreen, TheCloseButtonClosesTheScreenThenReportsTheGuideStep) {
    sponsorOpen();
    forgetRequests();
    tapThrough(widget(kSponsorKey, "panel_close"));
    frames(1);
    EXPECT_FALSE(isOpen(kSponsorKey));
    auto sent = scripts();
    // back() on an empty vector is undefined, so the test must stop here if nothing was sent.
    ASSERT_FALSE(sent.empty());
    // Just the last script is compared, so others sent while closing may come before the report.
    EXPECT_EQ(sent.back(), (std::pair<std::string, json>{kSponsorGuidePath, sponsorGuide(15)}));
}

TEST_F(SponsorScreen, BadPushesBuildWhatReadsAndNoMore) {
    sponsorOpen();
    sponsorInit(1);
    // The pushes try, in turn, a name list that is no array, names of mixed types without a
    // pageId, an unknown command with four names, a text that is not JSON, and a JSON array in
    // place of an object. The second is the one that must still build buttons.
    for (const std::string& text : {std::string(R"({"cmd":"init","Name":"x","pageId":1})"),
                                    std::string(R"({"cmd":"init","Name":[1,{"a":1},null],"items":"x"})"),
                                    std::string(R"({"cmd":"other","Name":["a","b","c","d"]})"), std::string("not json"),
                                    std::string(R"(["init"])")}) {
        SCOPED_TRACE(text);
        sponsorPush(text);
    }
    ASSERT_EQ(sponsorModule()->levelButtons().size(), 3u) << "the last init that read";
    auto label = std::dynamic_pointer_cast<host::Text>(sponsorLevel(1)->findByName("sponsor_label_tips"));
    // sponsorInit also made three buttons, so it is this label that shows the strip was rebuilt:
    // the number 1 becomes the text "1" in place of "一级". An object as a name gives an empty label
    // but keeps its button.
    EXPECT_EQ(label->getString(), "1");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(sponsorLevel(2)->findByName("sponsor_label_tips"))->getString(),
              "");

    // A name list past the clone cap makes the capped number of buttons.
    json many = json::array();
    // Goes five past the cap, so the result shows the list being cut at the cap and not refused as
    // a whole.
    for (size_t i = 0; i < ScriptPanel::kCloneCap + 5; ++i)
        many.push_back("级" + std::to_string(i));
    sponsorPush(json{{"cmd", "init"}, {"Name", many}, {"pageId", 1}});
    EXPECT_EQ(sponsorModule()->levelButtons().size(), ScriptPanel::kCloneCap);
    // Another screen's type changes nothing.
    push("PanelWelfareList", json{{"cmd", "init"}, {"Name", {"a"}}, {"pageId", 1}});
    frames(1);
    EXPECT_EQ(sponsorModule()->levelButtons().size(), ScriptPanel::kCloneCap);
}

// Needs no open screen, as it checks the layout file itself. The panel tests look these nodes up
// by name, so renaming one in the layout breaks them too.
TEST(SponsorLayout, HoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* f = kSponsorLayout;
    const std::string root = "PanelSponsor";
    // sponsor_label_tips and sponsor_unselected must stay beneath sponsor_level_btn: the tests
    // look for both inside each level button.
    std::vector<LayoutNode> want{
        {f, "sponsor_level_btn", root, 2, std::nullopt, false},
        {f, "sponsor_label_tips", "sponsor_level_btn", 3, "", true},
        {f, "sponsor_unselected", "sponsor_level_btn", 1, std::nullopt, true},
        {f, "sponsor_bg1", root, 0, std::nullopt, true},
        {f, "panel_close", root, 2, std::nullopt, true},
        {f, "sponsor_lq_btn1", root, 2, std::nullopt, true},
        {f, "sponsor_lq_btn2", root, 2, std::nullopt, true},
        {f, "sponsor_label_tips6", "sponsor_lq_btn1", 3, std::nullopt, true},
        {f, "sponsor_label_tips7", "sponsor_lq_btn2", 3, std::nullopt, true},
        {f, "sponsor_label_count", root, 3, "", true},
        {f, "sponsor_recharge_need_tips", root, 3, "", true},
        {f, "sponsor_item1", root, 1, std::nullopt, true},
    };
    for (int i = 1; i <= 10; ++i)
        want.push_back({f, "sponsor_vip_font" + std::to_string(i), root, 1, std::nullopt, false});
    // Text and mark are pushed as a pair under the same number, 1 to 5, the range sponsorLines
    // reads. Changing the number of lines means changing both loops.
    for (int i = 1; i <= 5; ++i) {
        want.push_back({f, "sponsor_lingxing_label_brief" + std::to_string(i), root, 3, "", false});
        want.push_back({f, "sponsor_lingxing_label" + std::to_string(i), root, 1, std::nullopt, false});
    }
    screentest::expectLayoutRows(f, root, want);
    screentest::expectBuiltRoot(f, root, 1150, 660);
}

} // namespace panel_sponsor_test
