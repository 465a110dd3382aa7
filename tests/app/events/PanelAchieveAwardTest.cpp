// The award box of the achievements screen: built inside the screen on the first press of its
// button and only shown again after, the tab filter from the server's flags, the groups with
// their summed amounts (saturating), opening and closing groups, and the ways the box hides.
#include "app/panels/events/PanelAchieveAward.h"
#include "app/panels/events/PanelAchieve.h"

#include "app/ui/UITab.h"
#include "core/CacheManager.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace panel_achieve_award_test {

using nlohmann::json;
using utiltest::tapThrough;

// The box has no key of its own: it is opened through the screen's key and its requests go out on
// the screen's path. Only pushes use a separate type, and that type decides whether the box or the
// screen gets them.
constexpr const char* kAwardKey = "main_achieve";
constexpr const char* kAwardPath = "gui.PanelAchieve.onPanelData";
constexpr const char* kAwardType = "PanelAchieveAward";

// Drives the box through the screen that owns it. The helpers look everything up anew on each
// call, so they give null before the box exists rather than a stale pointer. Those that use ASSERT
// return void, as gtest requires.
class AchieveAwardBox : public screentest::ScreenFixture {
protected:
    void openBox() {
        open(kAwardKey);
        frames(2);
        ASSERT_TRUE(isOpen(kAwardKey));
        // Drops what opening the screen sent, so the tests see only the requests that follow from
        // the press.
        forgetRequests();
        pressCheck();
    }
    void pressCheck() {
        auto check = holder(kAwardKey)->findByName("btn_check");
        ASSERT_TRUE(check);
        tapThrough(check);
        frames(1);
    }
    // Null while the screen is not open, and also while it is open but its button has not been
    // pressed yet.
    PanelAchieveAward* box() {
        auto* s = module<PanelAchieve>(kAwardKey);
        return s ? s->award() : nullptr;
    }
    host::WidgetPtr boxRoot() { return box() ? box()->root() : nullptr; }
    host::NodePtr boxPart(const std::string& name) {
        auto r = boxRoot();
        return r ? r->findByName(name) : nullptr;
    }
    // The shared pointer from boxPart dies at the end of this line; the raw pointer stays good
    // because the widget tree still holds the tab. A missing node and a node of another kind both
    // give null.
    UITab* tabs() { return dynamic_cast<UITab*>(boxPart("tab").get()); }
    host::ListView* rows() { return dynamic_cast<host::ListView*>(boxPart("listAchieve").get()); }
    void boxPush(json body) {
        push(kAwardType, body);
        frames(1);
    }
    std::vector<json> sentOf(const std::string& action) { return scriptsTo(kAwardPath, action); }
    // Each list row as its text: a group row's summary, or "  " + an entry's name and description.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        if (!rows())
            return out;
        for (const auto& item : rows()->getItems()) {
            auto text = [&](const char* name) {
                auto t = std::dynamic_pointer_cast<host::Text>(item->findByName(name));
                return t ? t->getString() : std::string("<none>");
            };
            // Only group rows carry the group key in their user data, so its presence tells the
            // two kinds of row apart; the value does not matter here.
            if (item->getUser<int64_t>(PanelAchieveAward::kGroupKey))
                out.push_back(text("lblAchieve"));
            else
                out.push_back("  " + text("lblach") + " " + text("lblachdesp"));
        }
        return out;
    }
    // The index counts the rows shown at the moment, opened entries included, so the same group
    // moves to another index when a group above it opens or closes.
    void tapRow(size_t index) {
        ASSERT_TRUE(rows());
        ASSERT_LT(index, rows()->getItems().size());
        tapThrough(rows()->getItems()[index]);
        frames(1);
    }

    screentest::DeviceFiles device;
};

// Covers the life of the box: nothing before the first press, built by it, and the same object
// shown again after a hide. Each press asks for the tabs, whether or not the box had to be built.
TEST_F(AchieveAwardBox, TheFirstPressBuildsTheBoxInTheScreenAndEveryPressAsksForTheTabs) {
    open(kAwardKey);
    frames(2);
    // Pushes before the box exists reach nothing.
    boxPush({{"cmd", "updateAwardList"}, {"data", json::array({{{"type", 1}, {"desp", "经验+5%"}}})}});
    ASSERT_EQ(box(), nullptr);
    forgetRequests();
    pressCheck();
    ASSERT_TRUE(box());
    // Kept so that the later comparison of pointers can show that no second box was built.
    auto first = boxRoot();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getParent(), holder(kAwardKey)->findByName("PanelAchieve").get());
    EXPECT_FALSE(boxPart("tab")->isVisible()) << "hidden until the server names the tabs";
    EXPECT_FALSE(boxPart("render")->isVisible());
    EXPECT_FALSE(boxPart("renderAdd")->isVisible());
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Widget>(boxPart("img_ach_award_bg"))->isTouchEnabled());
    // Comparing with a list of one checks the count and the body together.
    EXPECT_EQ(sentOf("getTabList"), std::vector<json>{json({{"actionid", "getTabList"}})});

    box()->hide();
    forgetRequests();
    pressCheck();
    EXPECT_EQ(boxRoot(), first) << "built once";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(sentOf("getTabList").size(), 1u);
}

// One box goes through all the cases, so each case must start from a reset bar. Flags are matched
// to tabs by position, the first shown tab is selected, and selecting it sends the request for its
// list.
TEST_F(AchieveAwardBox, TheServerFlagsHideTabsAndTheFirstShownTabIsChosen) {
    struct Case {
        json flags;
        std::vector<bool> shown;
        int chosen; // 0: none
    };
    // For {0, 1} the first flag hides tab 1, the second shows tab 2, and tabs 3 to 5 have no flag
    // and hide; tab 2 is then chosen and its request carries tag 2. The text "true" and null do
    // not count as set.
    const std::vector<Case> cases{
        {json::array({false, true, true, false, false}), {false, true, true, false, false}, 2},
        {json::array({true, true, true, true, true}), {true, true, true, true, true}, 1},
        {json::array({false, false, false, false, true}), {false, false, false, false, true}, 5},
        // Short lists hide the missing tabs; numbers count as flags.
        {json::array({0, 1}), {false, true, false, false, false}, 2},
        {json::array({false, false, false, false, false}), {false, false, false, false, false}, 0},
        {json::array({"true", nullptr}), {false, false, false, false, false}, 0},
        // A text of digits reads as its number.
        {json::array({"0", "1"}), {false, true, false, false, false}, 2},
    };
    openBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.dump());
        // Resets the box as a new opening does. Requests are forgotten after this call, so
        // anything it sends is not taken for an answer to the flags.
        box()->onPanelOpen();
        forgetRequests();
        boxPush({{"cmd", "getTabList"}, {"data", c.flags}});
        ASSERT_TRUE(tabs());
        // The bar itself shows even when every tab in it is hidden.
        EXPECT_TRUE(tabs()->isVisible());
        std::vector<bool> shown;
        // Tabs are numbered from 1, as are the chosen tab and the tag sent to the server.
        for (int i = 1; i <= 5; ++i)
            shown.push_back(tabs()->getItemByIndex(i)->isVisible());
        EXPECT_EQ(shown, c.shown);
        if (c.chosen == 0) {
            EXPECT_TRUE(sentOf("achieveAward").empty());
        } else {
            EXPECT_EQ(sentOf("achieveAward"),
                      std::vector<json>{json({{"actionid", "achieveAward"}, {"tag", c.chosen}})});
            EXPECT_EQ(tabs()->getCurIndex(), c.chosen);
        }
    }
    // Flags that are no list leave the bar hidden.
    box()->onPanelOpen();
    boxPush({{"cmd", "getTabList"}, {"data", "all"}});
    EXPECT_FALSE(tabs()->isVisible());
    // A push of the screen's own type is not the box's.
    push("PanelAchieve", json{{"cmd", "getTabList"}, {"data", json::array({true})}}.dump());
    frames(1);
    EXPECT_FALSE(tabs()->isVisible());
}

// Walks one list through opening and closing. Type 1 has three rows with 5, 5 and 10, so its
// summary reads 20, while opened entries keep their own text. The plain string among the rows is
// skipped.
TEST_F(AchieveAwardBox, GroupsSumTheirDigitsAndOpenAndCloseTheirOwnEntries) {
    device.file("needload/hz_7.png");
    openBox();
    boxPush({{"cmd", "updateAwardList"},
             {"data", json::array({
                          {{"type", 1}, {"desp", "经验+5%"}, {"name", "甲"}, {"huizhang", "hz_7"}},
                          {{"type", 2}, {"desp", "攻击+3点,持续2秒"}, {"name", "乙"}, {"huizhang", "hz_8"}},
                          {{"type", 1}, {"desp", "经验+5%"}, {"name", "丙"}, {"huizhang", "../x"}},
                          {{"type", 3}, {"desp", "无数字"}, {"name", "丁"}},
                          {{"type", 1}, {"desp", "经验+10%"}, {"name", "戊"}},
                          "not a row",
                      })}});
    // Two numbers in one text read as one: 3 and 2 make 32.
    EXPECT_EQ(lines(), (std::vector<std::string>{"经验+20%", "攻击+32点,持续32秒", "无数字"}));

    // The three entries go in directly under their group, in the order they were pushed, even
    // though rows of other types stood between them.
    tapRow(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"经验+20%", "  甲 经验+5%", "  丙 经验+5%", "  戊 经验+10%",
                                                 "攻击+32点,持续32秒", "无数字"}));
    auto border = [&](size_t index) {
        auto bg = std::dynamic_pointer_cast<host::ImageView>(rows()->getItems()[index]->findByName("awardbg"));
        return bg ? bg->getTextureName() : "<none>";
    };
    EXPECT_EQ(border(0), "rank_selBorder1_scale3");
    // The picture asked for when the entry was drawn has to come through the cache before its
    // texture name can be read.
    core::CacheManager::getInstance().update();
    auto icon = rows()->getItems()[1]->findByName("achIcon");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.3f);
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(icon)->getTextureName(), "needload/hz_7.png");
    // A name with a path in it must not become a texture; looking for the "x" of "../x" is enough
    // to notice it.
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(rows()->getItems()[2]->findByName("achIcon"))
                  ->getTextureName()
                  .find("x"),
              std::string::npos);

    // Index 4 is the second group now: the first group is at 0 and its three entries at 1 to 3.
    tapRow(4);
    EXPECT_EQ(lines(), (std::vector<std::string>{"经验+20%", "  甲 经验+5%", "  丙 经验+5%", "  戊 经验+10%",
                                                 "攻击+32点,持续32秒", "  乙 攻击+3点,持续2秒", "无数字"}));
    // Closing the first group takes only its own entries.
    tapRow(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"经验+20%", "攻击+32点,持续32秒", "  乙 攻击+3点,持续2秒", "无数字"}));
    EXPECT_EQ(border(0), "rank_border1_scale3");
    // The last group opens too.
    tapRow(3);
    EXPECT_EQ(lines(), (std::vector<std::string>{"经验+20%", "攻击+32点,持续32秒", "  乙 攻击+3点,持续2秒", "无数字",
                                                 "  丁 无数字"}));

    // A new list starts closed; a list that is no list, or none, leaves the box as it was.
    boxPush({{"cmd", "updateAwardList"}, {"data", json::array({{{"type", "x"}, {"desp", "功勋+1"}}})}});
    // A single line shows that the old rows and their open groups are gone, and that a type that
    // is no number still makes a group.
    EXPECT_EQ(lines(), std::vector<std::string>{"功勋+1"});
    for (const json& bad : {json(3), json("rows"), json::object(), json()}) {
        SCOPED_TRACE(bad.dump());
        boxPush({{"cmd", "updateAwardList"}, {"data", bad}});
        EXPECT_EQ(lines(), std::vector<std::string>{"功勋+1"});
    }
    // Here the data key is missing altogether, unlike the null in the loop above.
    boxPush({{"cmd", "updateAwardList"}});
    EXPECT_EQ(lines(), std::vector<std::string>{"功勋+1"});
    // An empty list is a list: it empties the box.
    boxPush({{"cmd", "updateAwardList"}, {"data", json::array()}});
    EXPECT_TRUE(lines().empty());
}

// Checks both places where a sum can pass the 64-bit limit, reading the digits of one text and
// adding the texts together, first on the static functions and then through a push.
TEST_F(AchieveAwardBox, TotalsHoldAtTheLargestValueInsteadOfWrapping) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    struct Case {
        std::vector<std::string> desps;
        uint64_t total;
    };
    // 18446744073709551616 is one past the limit and is held while its digits are read. Twice
    // 9223372036854775808 is held in the addition, where wrapping would give 0. The last pair adds
    // up to exactly the limit, so it must come out right without being held.
    const std::vector<Case> cases{
        {{"5", "5", "10"}, 20},
        {{"a1b2c3"}, 123},
        {{"没有"}, 0},
        {{"18446744073709551615"}, kMax},
        {{"18446744073709551616"}, kMax},
        {{"99999999999999999999999999"}, kMax},
        {{"18446744073709551615", "1"}, kMax},
        {{"9223372036854775808", "9223372036854775808"}, kMax},
        {{"9223372036854775807", "9223372036854775808"}, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desps.front());
        EXPECT_EQ(PanelAchieveAward::groupTotal(c.desps), c.total);
    }
    // The total replaces each run of digits, so a text with two numbers shows it twice.
    EXPECT_EQ(PanelAchieveAward::withNumber("攻击+3点,持续2秒", kMax),
              "攻击+18446744073709551615点,持续18446744073709551615秒");
    EXPECT_EQ(PanelAchieveAward::withNumber("无数字", 7), "无数字");

    // Over the screen's channel: an over-long run shows the largest value.
    openBox();
    // The long run is already held at the limit when the second row's 1 is added, and it must stay
    // there.
    boxPush({{"cmd", "updateAwardList"},
             {"data", json::array({{{"type", 1}, {"desp", "经验+99999999999999999999999%"}},
                                   {{"type", 1}, {"desp", "经验+1%"}}})}});
    EXPECT_EQ(lines(), std::vector<std::string>{"经验+18446744073709551615%"});
}

// Uses real touch points where it matters what lies under the finger. A tap on the panel must stop
// there, while one on the root beside it hides the box.
TEST_F(AchieveAwardBox, TheCloseButtonAndATapBesideTheBoxHideItButATapOnTheBoxDoesNot) {
    openBox();
    auto root = boxRoot();
    ASSERT_TRUE(root);
    auto panel = boxPart("panel");
    ASSERT_TRUE(panel);
    // Looks among the panel's direct children only, so a close button elsewhere in the screen is
    // not mistaken for the box's own.
    auto close = panel->getChildByName("panel_close");
    ASSERT_TRUE(close) << "the standard close button on the box";
    auto& touches = host::TouchDispatcher::shared();
    // Sends the touch through the dispatcher at a world position, so the dispatcher decides which
    // widget gets it. Touch down and up fall on the same point, which makes it a tap and not a
    // drag.
    auto tapAt = [&](const host::NodePtr& node, host::Vec2 local) {
        const host::Vec2 at = node->convertToWorldSpace(local);
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    };
    forgetRequests();
    tapAt(panel, {200, 100});
    EXPECT_TRUE(root->isVisible()) << "the box keeps its own taps";
    tapThrough(close);
    frames(1);
    EXPECT_FALSE(root->isVisible());
    pressCheck();
    ASSERT_TRUE(root->isVisible());
    // This point is in the root but outside the panel.
    tapAt(root, {20, 20});
    EXPECT_FALSE(root->isVisible());
    EXPECT_TRUE(isOpen(kAwardKey)) << "hiding the box leaves the screen";
    // Pressing the button again in between does send its request, so getTabList is the one action
    // allowed here; a body without an action reads as "" and fails.
    for (const auto& body : scriptsTo(kAwardPath))
        EXPECT_EQ(body.value("actionid", ""), "getTabList") << "hiding sends nothing";
}

} // namespace panel_achieve_award_test
