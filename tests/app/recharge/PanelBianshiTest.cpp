// The recharge privileges through the real panel manager: the opening request, the three claim
// requests, the claimed levels disabled with their claimed captions (never more than three, never
// enabled again while open, all enabled at the next opening), the recharge total, and the layout.
#include "app/panels/recharge/PanelBianshi.h"

#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace panel_bianshi_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kBianshiKey = "PanelBianshi";
constexpr const char* kBianshiPath = "gui.PanelBianshi.handlePanelData";

// The constructor opens the panel, so each test starts with the screen up and the opening request
// already recorded. The helpers run a frame after each open or push, before a test reads a widget.
class BianshiScreen : public screentest::ScreenFixture {
protected:
    BianshiScreen() { bianshiOpen(); }

    void bianshiOpen() {
        open(kBianshiKey);
        frames(1);
    }
    void bianshiFresh(const json& body) {
        json b = body;
        b["cmd"] = "fresh";
        push("PanelBianshi", b.dump());
        frames(1);
    }
    // The levels whose button takes taps, with the claim caption shown and the claimed one hidden;
    // a level whose three parts disagree shows as 0, one with a part missing as -1.
    std::vector<int> bianshiOpenLevels() {
        std::vector<int> out;
        for (int level = 1; level <= 3; ++level) {
            const std::string n = std::to_string(level);
            auto button = widget(kBianshiKey, "bianshi_btn" + n);
            auto claimCaption = widget(kBianshiKey, "bianshi_font23_" + n);
            auto claimedCaption = widget(kBianshiKey, "bianshi_font24_" + n);
            // ADD_FAILURE records the miss and lets the loop go on; a fatal ASSERT cannot be used
            // in a function that returns a value. The -1 also keeps the result from matching an
            // expected list.
            if (!button || !claimCaption || !claimedCaption) {
                ADD_FAILURE() << "level " << level << " lacks a part";
                out.push_back(-1);
                continue;
            }
            const bool on = button->isTouchEnabled() && button->isBright();
            const bool claim = claimCaption->isVisible();
            const bool claimed = claimedCaption->isVisible();
            // Of the eight mixes of the three flags, one means open and one means claimed: button
            // off, claim caption hidden, claimed caption shown. A claimed level adds nothing, so
            // levels 1 and 2 claimed give {3}; the other six mixes add 0.
            if (on && claim && !claimed)
                out.push_back(level);
            else if (on || claim || !claimed)
                out.push_back(0);
        }
        return out;
    }
    std::vector<json> bianshiSent() { return scriptsTo(kBianshiPath); }
};

TEST_F(BianshiScreen, OpeningAsksOnceAndEachButtonClaimsItsLevel) {
    // The whole list is compared, so a second request on opening would fail as well.
    EXPECT_EQ(bianshiSent(), std::vector<json>{json({{"actionid", "init"}})});
    for (const char* band : {"bianshi_font8", "bianshi_font9", "bianshi_font10"}) {
        SCOPED_TRACE(band);
        auto picture = widget(kBianshiKey, band);
        ASSERT_TRUE(picture);
        EXPECT_FLOAT_EQ(picture->getScale(), 0.8f);
    }
    // Drops the opening request, so the list compared below holds the claims alone, in tap order.
    forgetRequests();
    for (int level = 1; level <= 3; ++level)
        tapThrough(widget(kBianshiKey, "bianshi_btn" + std::to_string(level)));
    frames(1);
    EXPECT_EQ(bianshiSent(), (std::vector<json>{{{"actionid", "claim_privileges"}, {"level", 1}},
                                                {{"actionid", "claim_privileges"}, {"level", 2}},
                                                {{"actionid", "claim_privileges"}, {"level", 3}}}));
}

TEST_F(BianshiScreen, ClaimedLevelsAreDisabledWithTheirClaimedCaption) {
    struct Case {
        // Level n is claimed when n is at most this number: 2 leaves {3}, and 1.5 claims level 1
        // but not 2. The values 5 and 1e300 stop at three levels, the latter far outside the range
        // of int; -1 and a text claim none.
        json privileges;
        std::vector<int> open;
    };
    // Each case on a fresh opening: a level once disabled stays so while the screen is open.
    const std::vector<Case> cases{
        {0, {1, 2, 3}}, {2, {3}}, {3, {}}, {5, {}}, {1e300, {}}, {-1, {1, 2, 3}}, {"x", {1, 2, 3}}, {1.5, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privileges.dump());
        close(kBianshiKey);
        frames(1);
        bianshiOpen();
        EXPECT_EQ(bianshiOpenLevels(), (std::vector<int>{1, 2, 3})) << "each opening starts enabled";
        bianshiFresh({{"cumuRecharge", 10}, {"privileges", c.privileges}});
        EXPECT_EQ(bianshiOpenLevels(), c.open);
    }
    // Level 1 is disabled here because the last case, 1.5, left it so; a case added after that one
    // must claim level 1 too. The requests sent by the reopenings are dropped first, or the list
    // would not be empty.
    forgetRequests();
    tapThrough(widget(kBianshiKey, "bianshi_btn1"));
    frames(1);
    EXPECT_TRUE(bianshiSent().empty()) << "a disabled button sends nothing";
}

// The second push claims fewer levels than the first, yet levels 1 and 2 stay off.
TEST_F(BianshiScreen, ALaterPushNeverEnablesAButtonAgain) {
    bianshiFresh({{"privileges", 2}});
    bianshiFresh({{"privileges", 0}});
    EXPECT_EQ(bianshiOpenLevels(), (std::vector<int>{3}));
}

TEST_F(BianshiScreen, TheTipShowsTheRealRechargeTotal) {
    EXPECT_EQ(text(holder(kBianshiKey), "bianshi_tips"), "");
    struct Case {
        json total;
        const char* shown;
    };
    // A number and a text give the same caption, 12.5 keeps its fraction, and null leaves nothing
    // before the unit. The null case must stay last, since the check after the stray pushes
    // expects its caption.
    for (const Case& c : {Case{648, "当前真实充值：648元"}, Case{"648", "当前真实充值：648元"},
                          Case{12.5, "当前真实充值：12.5元"}, Case{nullptr, "当前真实充值：元"}}) {
        // Privileges of 0 keep the three buttons on, which the last check of this test relies on.
        bianshiFresh({{"cumuRecharge", c.total}, {"privileges", 0}});
        EXPECT_EQ(text(holder(kBianshiKey), "bianshi_tips"), c.shown);
    }
    // Other commands and types are not the screen's.
    push("PanelBianshi", json{{"cmd", "init"}, {"cumuRecharge", 1}, {"privileges", 3}}.dump());
    // The push above has the right type and another command, this one the reverse. Both carry a
    // total of 1 and privileges of 3, so handling either would change the caption and disable the
    // three buttons.
    push("PanelBianshiX", json{{"cmd", "fresh"}, {"cumuRecharge", 1}, {"privileges", 3}}.dump());
    frames(1);
    EXPECT_EQ(text(holder(kBianshiKey), "bianshi_tips"), "当前真实充值：元");
    EXPECT_EQ(bianshiOpenLevels(), (std::vector<int>{1, 2, 3}));
}

// Works on the layout file without the screen fixture: first the tree of named rows and the built
// root, then the pictures and sizes of chosen rows, then the colour of the tip.
TEST(BianshiLayout, TheLayoutHoldsEveryNamedNodeInItsPlace) {
    using screentest::LayoutNode;
    const char* file = "uilayout/PanelBianshi.uif";
    const std::string bg = "bianshi_bg1";
    std::vector<LayoutNode> want{
        {file, bg, "Canvas", 1, std::nullopt, true},
        {file, "panel_close", bg, 2, std::nullopt, true},
        {file, "bianshi_tips", bg, 3, "", true, std::nullopt, 22},
        {file, "bianshi_font25", bg, 1, std::nullopt, true},
    };
    const std::vector<std::vector<std::string>> lines{{"bianshi_font11", "bianshi_font12", "bianshi_font13"},
                                                      {"bianshi_font14", "bianshi_font15", "bianshi_font16"},
                                                      {"bianshi_font17", "bianshi_font18", "bianshi_font19"}};
    for (int c = 1; c <= 3; ++c) {
        const std::string n = std::to_string(c);
        // The columns are bianshi_bg2 to bianshi_bg4, because bianshi_bg1 is the parent that holds
        // them.
        const std::string column = "bianshi_bg" + std::to_string(c + 1);
        const std::string band = "bianshi_font6_" + n;
        const std::string button = "bianshi_btn" + n;
        want.push_back({file, column, bg, 1, std::nullopt, true});
        want.push_back({file, button, column, 2, std::nullopt, true});
        want.push_back({file, "bianshi_font23_" + n, button, 1, std::nullopt, true});
        want.push_back({file, "bianshi_font24_" + n, button, 1, std::nullopt, false});
        want.push_back({file, band, column, 1, std::nullopt, true});
        // Gives bianshi_font8 to bianshi_font10, the pictures the opening test finds at scale 0.8.
        want.push_back({file, "bianshi_font" + std::to_string(7 + c), band, 1, std::nullopt, true});
        want.push_back({file, "bianshi_font" + std::to_string(19 + c), column, 1, std::nullopt, true});
        // This name stands once in each column, so the parent is what tells the three rows apart.
        want.push_back({file, "bianshi_font7", column, 1, std::nullopt, true});
        for (const auto& line : lines[c - 1])
            want.push_back({file, line, column, 1, std::nullopt, true});
    }
    screentest::expectLayoutRows(file, "Canvas", want);
    screentest::expectBuiltRoot(file, "Canvas", 941, 687);

    auto rows = UILayoutLoader::readRows(file);
    ASSERT_TRUE(rows);
    struct Art {
        std::string name, res;
        // An empty optional means the row must give no size, which differs from a size of 0;
        // bianshi_bg1 is the one such entry.
        std::optional<double> w, h;
    };
    std::vector<Art> art{{"bianshi_bg1", "bianshi_bg1", std::nullopt, std::nullopt},
                         {"panel_close", "bianshi_btn26", 42, 41},
                         {"bianshi_font25", "bianshi_font25", 120, 33},
                         {"bianshi_tips", "", 371.77, 50.4}};
    for (int c = 1; c <= 3; ++c) {
        const std::string n = std::to_string(c);
        art.push_back({"bianshi_btn" + n, "bianshi_btn24", 158, 54});
        art.push_back({"bianshi_font23_" + n, "bianshi_font23", 90, 29});
        art.push_back({"bianshi_font24_" + n, "bianshi_font24", 88, 23});
        art.push_back({"bianshi_font6_" + n, "bianshi_font6", 174, 28});
    }
    for (const auto& a : art) {
        SCOPED_TRACE(a.name);
        const UILayoutNode* found = nullptr;
        // The loop has no break, so the last row of a name is the one checked. A name used in
        // several columns, such as bianshi_font7, could not be told apart this way.
        for (const auto& r : *rows)
            if (r.n == a.name)
                found = &r;
        ASSERT_TRUE(found);
        EXPECT_EQ(found->res.value_or(""), a.res);
        EXPECT_EQ(found->w, a.w);
        EXPECT_EQ(found->h, a.h);
    }
    const UILayoutNode* tips = nullptr;
    for (const auto& r : *rows)
        if (r.n == "bianshi_tips")
            tips = &r;
    ASSERT_TRUE(tips);
    // The colour is compared as the text the row carries, separators included.
    EXPECT_EQ(tips->color.value_or(""), "54|255|0");
}

} // namespace panel_bianshi_test
