// The rule-method screen through the real panel manager: the data request at opening, the five
// looping effects at their places, the node texts of a "reqData" push, the selection that redraws
// the detail without a request, the advance button disarmed by its request and armed again only by
// the next data, the cost cells, and the nodes without a record.
#include "app/panels/growth/PanelRuleMethod.h"

#include "app/init.h"
#include "app/ui/UIItem.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_rule_method_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kRuleKey = "PanelRuleMethod";
constexpr const char* kRulePath = "gui.PanelRuleMethod.handlePanelData";
constexpr const char* kRuleType = "PanelRuleMethod";
constexpr const char* kRuleLayout = "uilayout/PanelRuleMethod.uif";

// Node i: level i + 1 (node 5 not learnt), its percentage, two costs, rate and counter.
json ruleNode(int i) {
    return {{"level", i == 5 ? 0 : i + 1},
            {"refreshtime", i * 10},
            {"consume", json::array({json::array({20000 + i, i}), json::array({30000 + i, 1})})},
            {"succeed", 50 + i},
            {"bdnum", i},
            {"minimum", 10 * i}};
}
json ruleNodes(int n) {
    json out = json::array();
    for (int i = 1; i <= n; ++i)
        out.push_back(ruleNode(i));
    return out;
}

class RuleScreen : public screentest::ScreenFixture {
protected:
    void ruleOpen() {
        open(kRuleKey);
        frames(1);
    }
    void rulePush(const json& data) {
        push(kRuleType, json{{"cmd", "reqData"}, {"data", data}});
        frames(1);
    }
    std::vector<json> ruleSent() { return scriptsTo(kRulePath); }
    std::string ruleText(const std::string& name) { return text(holder(kRuleKey), name); }
    void ruleTap(const std::string& name) {
        tapThrough(widget(kRuleKey, name));
        frames(1);
    }
    void ruleSelect(int i) { ruleTap("PanelRuleMethod_jz" + std::to_string(i)); }
    // The marks shown, by node.
    std::vector<int> ruleMarks() {
        std::vector<int> out;
        for (int i = 1; i <= 5; ++i)
            if (widget(kRuleKey, "guangquan" + std::to_string(i))->isVisible())
                out.push_back(i);
        return out;
    }
    // The type each cost cell shows (0 for an empty slot), or nothing without a slot.
    std::optional<int32_t> ruleCell(int i) {
        auto w = widget(kRuleKey, "item_box" + std::to_string(i));
        auto st = w ? UIItem::slotState(w->getChildByName(UIItem::kSlotName)) : nullptr;
        if (!st)
            return std::nullopt;
        return st->typeId.value_or(0);
    }
    // The detail of the selected node as one line: cells, rate and counter.
    std::string ruleDetail() {
        const auto cell = [&](int i) {
            auto t = ruleCell(i);
            return t ? std::to_string(*t) : std::string("-");
        };
        return cell(1) + " " + cell(2) + " " + ruleText("rate") + " " + ruleText("minimum");
    }
};

TEST_F(RuleScreen, OpeningAsksForTheDataMarksTheFirstNodeAndPlaysTheFiveEffects) {
    screentest::DeviceFiles device;
    for (int id : {1140022, 1140023, 1140024, 1140025, 1140026})
        device.atlas(AVATAR_RES::EFFECT, id, "rule" + std::to_string(id) + "_");
    ruleOpen();
    ASSERT_TRUE(isOpen(kRuleKey));
    EXPECT_EQ(ruleSent(), (std::vector<json>{{{"actionid", "reqData"}}}));
    EXPECT_EQ(ruleMarks(), std::vector<int>{1});
    EXPECT_EQ(ruleDetail(), "- -  ") << "no data: no detail";

    for (int i = 0; i < 3; ++i) {
        core::AnimationManager::getInstance().update();
        frames(1);
    }
    auto holder = widget(kRuleKey, "PanelRuleMethod_zb");
    struct Want {
        float x, y;
        int id;
    };
    const Want wants[] = {
        {255, 450, 1140022}, {440, 320, 1140024}, {370, 85, 1140026}, {130, 90, 1140025}, {65, 310, 1140023}};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const Want& w = wants[i - 1];
        auto sprite = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName("ruleEffect" + std::to_string(i)));
        ASSERT_TRUE(sprite);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), w.x);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), w.y);
        const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
        ASSERT_TRUE(anim && *anim);
        EXPECT_EQ((*anim)->group, AVATAR_RES::EFFECT);
        EXPECT_EQ((*anim)->id, w.id);
        EXPECT_GT(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(RuleScreen, APushWritesEveryNodeAndTheSelectedDetail) {
    ruleOpen();
    json data = ruleNodes(5);
    data[1]["level"] = 0; // not learnt: no percentage, whatever the record says
    data[1]["refreshtime"] = 70;
    rulePush(data);
    const std::vector<std::pair<std::string, std::string>> want{
        {"2级", ":10%"}, {"0级", ":0%"}, {"4级", ":30%"}, {"5级", ":40%"}, {"0级", ":0%"}};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ruleText("level" + std::to_string(i)), want[static_cast<size_t>(i - 1)].first);
        EXPECT_EQ(ruleText("attinfp" + std::to_string(i)), want[static_cast<size_t>(i - 1)].second);
    }
    EXPECT_EQ(ruleDetail(), "20001 30001 51% 1/10");

    // One cost empties the second cell; costs that are no pairs are empty slots.
    data[0]["consume"] = json::array({json::array({40001, 2})});
    rulePush(data);
    EXPECT_EQ(ruleDetail(), "40001 0 51% 1/10");
    data[0]["consume"] = json::array({json::array({40001}), "x"});
    rulePush(data);
    EXPECT_EQ(ruleDetail(), "0 0 51% 1/10");
    data[0].erase("consume");
    rulePush(data);
    EXPECT_EQ(ruleDetail(), "0 0 51% 1/10");
}

TEST_F(RuleScreen, SelectingANodeRedrawsItsDetailWithoutARequestAndTheButtonSendsIt) {
    ruleOpen();
    rulePush(ruleNodes(5));
    forgetRequests();
    ruleSelect(4);
    EXPECT_EQ(ruleMarks(), std::vector<int>{4});
    EXPECT_EQ(ruleDetail(), "20004 30004 54% 4/40");
    // Tapping the node already selected draws its detail again.
    auto rate = std::dynamic_pointer_cast<host::Text>(widget(kRuleKey, "rate"));
    ASSERT_TRUE(rate);
    rate->setString("stale");
    ruleSelect(4);
    EXPECT_EQ(ruleMarks(), std::vector<int>{4});
    EXPECT_EQ(ruleDetail(), "20004 30004 54% 4/40");
    EXPECT_EQ(ruleSent(), std::vector<json>{}) << "a selection asks nothing";

    ruleTap("Button");
    ruleTap("Button");
    EXPECT_EQ(ruleSent(), (std::vector<json>{{{"actionid", "repair"}, {"index", 4}}})) << "two taps, one request";

    // Selecting stays across pushes; only the next data arms the button.
    forgetRequests();
    ruleSelect(2);
    ruleTap("Button");
    EXPECT_EQ(ruleSent(), std::vector<json>{});
    rulePush(ruleNodes(5));
    EXPECT_EQ(ruleMarks(), std::vector<int>{2});
    EXPECT_EQ(ruleDetail(), "20002 30002 52% 2/20");
    ruleTap("Button");
    EXPECT_EQ(ruleSent(), (std::vector<json>{{{"actionid", "repair"}, {"index", 2}}}));

    // Another command neither arms nor draws.
    forgetRequests();
    push(kRuleType, json{{"cmd", "other"}, {"data", ruleNodes(1)}});
    frames(1);
    ruleTap("Button");
    EXPECT_EQ(ruleSent(), std::vector<json>{});
}

TEST_F(RuleScreen, NodesWithoutARecordKeepTheirTextsAndMoveOnlyTheMark) {
    ruleOpen();
    EXPECT_EQ(ruleText("level4"), "0级") << "the layout's text";
    rulePush(ruleNodes(5));
    ruleSelect(2);
    ASSERT_EQ(ruleDetail(), "20002 30002 52% 2/20");

    // Two records, then a record that is not one: nodes 3 to 5 keep what they showed.
    json data = ruleNodes(2);
    data.push_back("broken");
    rulePush(data);
    EXPECT_EQ(ruleText("level3"), "4级");
    EXPECT_EQ(ruleText("attinfp4"), ":40%");
    ruleSelect(4);
    EXPECT_EQ(ruleMarks(), std::vector<int>{4});
    EXPECT_EQ(ruleDetail(), "20002 30002 52% 2/20") << "the detail stays";
    ruleSelect(3);
    EXPECT_EQ(ruleMarks(), std::vector<int>{3});
    EXPECT_EQ(ruleDetail(), "20002 30002 52% 2/20");

    // Data that is not a list is no record at all; the button is armed all the same.
    forgetRequests();
    ruleTap("Button");
    push(kRuleType, json{{"cmd", "reqData"}, {"data", {{"1", ruleNode(1)}}}});
    frames(1);
    ruleSelect(1);
    EXPECT_EQ(ruleDetail(), "20002 30002 52% 2/20");
    ruleTap("Button");
    EXPECT_EQ(ruleSent(),
              (std::vector<json>{{{"actionid", "repair"}, {"index", 3}}, {{"actionid", "repair"}, {"index", 1}}}));
}

TEST(RuleLayout, TheLayoutHasTheNodesTheScreenNeeds) {
    enum { kPanel = 0, kImage = 1, kButton = 2, kLabel = 3 };
    const char* f = kRuleLayout;
    const char* bg = "PanelRuleMethod_db1";
    std::vector<screentest::LayoutNode> nodes{
        {f, "PanelRuleMethod_zb", bg, kPanel, std::nullopt, true},
        {f, "item_box1", bg, kImage, std::nullopt, true},
        {f, "item_box2", bg, kImage, std::nullopt, true},
        {f, "rate", bg, kLabel, "", true},
        {f, "minimum", bg, kLabel, "", true},
        {f, "Button", bg, kButton, "提 升", true},
    };
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        const std::string node = "PanelRuleMethod_jz" + n;
        nodes.push_back({f, node, "PanelRuleMethod_zb", kImage, std::nullopt, true});
        nodes.push_back({f, "guangquan" + n, node, kImage, std::nullopt, false});
        nodes.push_back({f, "level" + n, node, kLabel, "0级", true});
        nodes.push_back({f, "attinfp" + n, node, kLabel, ":0%", true});
    }
    screentest::expectLayoutRows(f, "PanelRuleMethod", nodes);
    screentest::expectBuiltRoot(f, "PanelRuleMethod", 1185, 872);
}

} // namespace panel_rule_method_test
