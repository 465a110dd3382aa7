// The reward pop-up through the real panel manager: the rewards of its opening drawn in its ten
// cells (one moved to the middle, ten, past ten, none, entries of the wrong shape), the server's
// open push with and without rewards, the redraw push, the tap-to-close layer against taps on the
// items and on points all around the pop-up, and its layout's named nodes.
#include "app/panels/events/PanelRewards.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_rewards_test {

using nlohmann::json;
using utiltest::tapThrough;

// Here the key and the push type differ: the screen is opened and searched by the first, its
// redraw pushes go to the second.
constexpr const char* kRewardsKey = "extend_Rewards";
constexpr const char* kRewardsType = "PanelRewards";
// Where cellbox1 stands, in its parent's coordinates, when its reward is the only one; with any
// other list it stands elsewhere, in its row.
constexpr float kRewardsSingleX = 240, kRewardsSingleY = 167;

// What one cell shows: nothing (hidden) or an item slot of a type and a count text.
struct RewardsCellLook {
    std::optional<int32_t> type;
    std::string count;
    bool operator==(const RewardsCellLook& o) const { return type == o.type && count == o.count; }
};

std::ostream& operator<<(std::ostream& os, const RewardsCellLook& l) {
    return os << (l.type ? std::to_string(*l.type) + " x" + l.count : std::string("hidden"));
}

// Entry i is the pair [10000 + i, i], so the first has a count of 1 and is drawn without a number:
// rewardsOf(3) is 10001 x1, 10002 x2 and 10003 x3.
json rewardsOf(int n) {
    json list = json::array();
    for (int i = 1; i <= n; ++i)
        list.push_back({10000 + i, i});
    return list;
}

class RewardsPopup : public screentest::ScreenFixture {
protected:
    RewardsPopup() {
        for (int32_t id = 10001; id <= 10012; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "奖励" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }

    void openWith(const json& rewards) {
        open(kRewardsKey, json{{"rewards", rewards}});
        frames(1);
    }
    // The ten cells as they are drawn.
    std::vector<RewardsCellLook> cells() {
        std::vector<RewardsCellLook> out;
        for (int n = 1; n <= 10; ++n) {
            auto cell = widget(kRewardsKey, "cellbox" + std::to_string(n));
            if (!cell) {
                ADD_FAILURE() << "no cellbox" << n;
                out.push_back({});
                continue;
            }
            if (!cell->isVisible()) {
                out.push_back({});
                continue;
            }
            auto slot = cell->getChildByName(UIItem::kSlotName);
            auto st = UIItem::slotState(slot);
            auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
            out.push_back({st ? st->typeId : std::optional<int32_t>(-1), num ? num->getString() : "<none>"});
        }
        return out;
    }
    static std::vector<RewardsCellLook> shown(const std::vector<std::pair<int32_t, std::string>>& filled) {
        std::vector<RewardsCellLook> out(10);
        for (std::size_t i = 0; i < filled.size() && i < 10; ++i)
            if (filled[i].first)
                out[i] = {filled[i].first, filled[i].second};
        return out;
    }
    host::Vec2 firstCellAt() {
        auto cell = widget(kRewardsKey, "cellbox1");
        return cell ? cell->getPosition() : host::Vec2{-1, -1};
    }
    // A finger down and up at a point of the screen.
    void tapScreenAt(host::Vec2 at) {
        auto& touches = host::TouchDispatcher::shared();
        // The point is handed to the touch dispatcher and no widget is named, so a test also
        // covers which node takes the touch.
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    }
    // The same at a point of the pop-up's body, the frame of its cells.
    void tapBodyAt(float x, float y) {
        auto body = widget(kRewardsKey, "PanelRewards_body");
        // A failed ASSERT in a helper returns from the helper only: without a body the tap is
        // skipped, and the test goes on with the failure recorded.
        ASSERT_TRUE(body);
        tapScreenAt(body->convertToWorldSpace({x, y}));
    }
    // Whether a visible reward cell lies under a point of the screen.
    bool aCellAt(host::Vec2 at) {
        for (int n = 1; n <= 10; ++n)
            if (auto cell = widget(kRewardsKey, "cellbox" + std::to_string(n)); cell && cell->hitTest(at))
                return true;
        return false;
    }
    size_t tipsAsked(int32_t type) {
        size_t n = 0;
        // Each match adds 1. The defaults, false and 0, keep an event that lacks these fields from
        // counting for a real item, and the name is compared first, so other events are not asked
        // for them.
        for (const auto& e : events)
            n += e.name == Notify::EVENT_HANDLE_TIPS && e.get<bool>("visible", false) &&
                 e.get<int64_t>("typeId", 0) == type;
        return n;
    }
};

TEST_F(RewardsPopup, TheOpeningsRewardsFillTheCellsInOrder) {
    struct Case {
        const char* what;
        json rewards;
        std::vector<std::pair<int32_t, std::string>> filled; // cell by cell; type 0 hides the cell
    };
    std::vector<std::pair<int32_t, std::string>> ten;
    for (int i = 1; i <= 10; ++i)
        ten.emplace_back(10000 + i, i == 1 ? "" : std::to_string(i)); // a single item shows no count
    // In the last case entry k stays with cell k: the string, the id 0, the one-element list, the
    // object and the null hide cells 2 to 5 and 7, while ["10008", 1] is read as item 10008 and
    // the count 2.5 is drawn as it stands.
    const Case cases[] = {
        {"one", json::array({{10005, 3}}), {{10005, "3"}}},
        {"two", json::array({{10001, 1}, {10002, 2}}), {{10001, ""}, {10002, "2"}}},
        {"ten", rewardsOf(10), ten},
        {"eleven: the eleventh is not shown", rewardsOf(11), ten},
        {"none", json::array(), {}},
        {"not a list", "[[10001,2]]", {}},
        {"entries of the wrong shape keep their places",
         json::array({{10001, 2},
                      "10002",
                      {0, 1},
                      {10003},
                      {{"id", 10004}},
                      json::array({10006, "7"}),
                      nullptr,
                      {"10008", 1},
                      {10009, 2.5}}),
         {{10001, "2"}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {10006, "7"}, {0, ""}, {10008, ""}, {10009, "2.5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(c.rewards);
        ASSERT_TRUE(isOpen(kRewardsKey));
        EXPECT_EQ(cells(), shown(c.filled));
        // Only a list of one entry moves the first cell to the middle. The array test is needed
        // because size() of a JSON string is 1 as well, so the "not a list" case would otherwise
        // be expected to stand in the middle too.
        const bool single = c.rewards.is_array() && c.rewards.size() == 1;
        const host::Vec2 first = firstCellAt();
        EXPECT_EQ(first.x == kRewardsSingleX && first.y == kRewardsSingleY, single)
            << "cellbox1 at " << first.x << "," << first.y;
        EXPECT_FALSE(widget(kRewardsKey, "panel_close")->isVisible()) << "the pop-up has no close button";
        close(kRewardsKey);
        frames(1);
        ASSERT_FALSE(isOpen(kRewardsKey));
    }
    // The pop-up asks the server for nothing; the panel manager reports its openings to the guide.
    for (const auto& r : requests())
        EXPECT_EQ(r.path, "gui.moduleGuide.checkGuide") << r.id << " " << r.payload;
}

TEST_F(RewardsPopup, ATapOutsideTheItemsClosesItAndATapOnAnItemShowsItsTips) {
    openWith(json::array({{10002, 4}, {10003, 1}}));
    // cellbox1 holds 10002 and its item takes the tap. The thirty frames give a closing pop-up
    // time to go, so that being open afterwards means the tap did not close it.
    tapThrough(widget(kRewardsKey, "cellbox1"));
    frames(30);
    EXPECT_TRUE(isOpen(kRewardsKey));
    EXPECT_EQ(tipsAsked(10002), 1u);

    // The corner below the first row's left cell holds no item.
    tapBodyAt(20, 20);
    EXPECT_FALSE(isOpen(kRewardsKey));
    EXPECT_EQ(tipsAsked(10003), 0u);

    // Nothing to show: still opens, and a tap closes it.
    openWith(json::array());
    ASSERT_TRUE(isOpen(kRewardsKey));
    tapBodyAt(300, 250);
    EXPECT_FALSE(isOpen(kRewardsKey));
}

TEST_F(RewardsPopup, ATapAnywhereAroundThePopUpOrOnItsBackgroundClosesIt) {
    openWith(rewardsOf(10));
    auto h = holder(kRewardsKey);
    ASSERT_TRUE(h);
    // Point (280, 206) is the middle of a body of 560 by 412, and it has to fall on the holder's
    // position once both are in world coordinates. The points beside the pop-up in the table below
    // count on this.
    EXPECT_EQ(widget(kRewardsKey, "PanelRewards_body")->convertToWorldSpace({280, 206}),
              h->getParent()->convertToWorldSpace(h->getPosition()))
        << "the body stands in the middle of the panel";
    close(kRewardsKey);
    frames(1);

    struct Case {
        const char* what;
        bool onScreen; // a point of the screen, else a point of the body
        host::Vec2 at;
    };
    // Body points may lie outside the body: x runs from 0 to 560 and y from 0 to 412, so {-10,
    // 206} is ten units to the left of it and {280, 422} ten units above.
    const Case cases[] = {
        {"lower left corner of the screen", true, {30, 30}},
        {"upper right corner of the screen", true, {1890, 1050}},
        {"upper left corner of the screen", true, {30, 1050}},
        {"lower right corner of the screen", true, {1890, 30}},
        {"just left of the pop-up", false, {-10, 206}},
        {"just below the pop-up", false, {280, -10}},
        {"just right of the pop-up", false, {570, 206}},
        {"just above the pop-up", false, {280, 422}},
        {"the background below the rows", false, {280, 60}},
        {"between the first two cells", false, {128, 250}},
        {"between the rows", false, {278, 206}},
        {"the title", false, {280, 350}},
        {"the body's corner", false, {5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(rewardsOf(10));
        ASSERT_TRUE(isOpen(kRewardsKey));
        auto body = widget(kRewardsKey, "PanelRewards_body");
        ASSERT_TRUE(body);
        const host::Vec2 at = c.onScreen ? c.at : body->convertToWorldSpace(c.at);
        // This check and the next guard the table itself: a point off the screen or on an item
        // would make its case pass or fail for the wrong reason.
        ASSERT_TRUE(at.x > 0 && at.x < 1920 && at.y > 0 && at.y < 1080) << "on the screen: " << at.x << "," << at.y;
        ASSERT_FALSE(aCellAt(at)) << "a point that holds no item";
        // A point given for the body hits it only inside 560 by 412, and the screen corners must
        // miss it. The tap has to close the pop-up either way, so whatever takes it must reach
        // beyond the body.
        EXPECT_EQ(body->hitTest(at), !c.onScreen && c.at.x >= 0 && c.at.x <= 560 && c.at.y >= 0 && c.at.y <= 412);
        tapScreenAt(at);
        EXPECT_FALSE(isOpen(kRewardsKey)) << at.x << "," << at.y;
        if (isOpen(kRewardsKey)) {
            close(kRewardsKey);
            frames(1);
        }
    }
    EXPECT_TRUE(tipsAsked(10001) == 0 && tipsAsked(10010) == 0) << "no item was tapped";
}

TEST_F(RewardsPopup, TheServersOpenPushHandsOnItsRewardsOrOpensEmpty) {
    push("open", json{{"name", kRewardsKey}, {"extend", {{"rewards", {{10007, 2}, {10008, 1}}}}}});
    // Opened by the push and not by openWith(), so the test completes the atlas by itself before
    // it expects the screen.
    completeAtlas(kRewardsKey);
    frames(1);
    ASSERT_TRUE(isOpen(kRewardsKey));
    EXPECT_EQ(cells(), shown({{10007, "2"}, {10008, ""}}));
    close(kRewardsKey);
    frames(1);

    // The null stands for a push without extend: the field is left out below and not sent as null.
    // The string, and the number in place of a list, have to open an empty pop-up just the same.
    for (const json& extend : {json(nullptr), json("x"), json{{"rewards", 5}}}) {
        SCOPED_TRACE(extend.dump());
        json body{{"name", kRewardsKey}};
        if (!extend.is_null())
            body["extend"] = extend;
        push("open", body);
        completeAtlas(kRewardsKey);
        frames(1);
        ASSERT_TRUE(isOpen(kRewardsKey));
        EXPECT_EQ(cells(), shown({}));
        tapBodyAt(20, 20);
        EXPECT_FALSE(isOpen(kRewardsKey));
    }
}

TEST_F(RewardsPopup, AFreshPushRedrawsTheCellsAndPutsTheFirstBack) {
    openWith(json::array({{10001, 1}}));
    const host::Vec2 single = firstCellAt();
    EXPECT_FLOAT_EQ(single.x, kRewardsSingleX);
    EXPECT_FLOAT_EQ(single.y, kRewardsSingleY);

    // Going from one reward to three has to undo the move to the middle: the first cell returns to
    // its row, to the left of cellbox2.
    push(kRewardsType, json{{"cmd", "fresh"}, {"rewards", rewardsOf(3)}});
    frames(1);
    EXPECT_EQ(cells(), shown({{10001, ""}, {10002, "2"}, {10003, "3"}}));
    const host::Vec2 home = firstCellAt();
    EXPECT_FALSE(home.x == kRewardsSingleX && home.y == kRewardsSingleY) << "back in its row";
    EXPECT_LT(firstCellAt().x, widget(kRewardsKey, "cellbox2")->getPositionX());

    // The rewards are a list with one pair in it, so the first cell has to move to the middle a
    // second time, now by a redraw.
    pushZipped(kRewardsType, json{{"cmd", "fresh"}, {"rewards", {{10012, 9}}}});
    frames(1);
    EXPECT_EQ(cells(), shown({{10012, "9"}}));
    EXPECT_FLOAT_EQ(firstCellAt().x, kRewardsSingleX);

    // Pushes that change nothing: undecodable, another cmd, another type, a list of the wrong kind
    // (which empties the cells as an empty list does).
    const std::vector<RewardsCellLook> before = cells();
    push(kRewardsType, "{\"cmd\":\"fresh\",");
    push(kRewardsType, json{{"cmd", "other"}, {"rewards", rewardsOf(5)}});
    push("PanelOther", json{{"cmd", "fresh"}, {"rewards", rewardsOf(5)}});
    frames(1);
    EXPECT_EQ(cells(), before);
    // {{"a", 1}} becomes a JSON object and not a list. Unlike the three pushes above, this one has
    // the right type and cmd, so it is carried out and empties the cells.
    push(kRewardsType, json{{"cmd", "fresh"}, {"rewards", {{"a", 1}}}});
    frames(1);
    EXPECT_EQ(cells(), shown({}));
    EXPECT_TRUE(isOpen(kRewardsKey));

    // A cell that held an item and is hidden now no longer takes the tap: it closes the pop-up.
    push(kRewardsType, json{{"cmd", "fresh"}, {"rewards", rewardsOf(3)}});
    push(kRewardsType, json{{"cmd", "fresh"}, {"rewards", rewardsOf(2)}});
    frames(1);
    auto third = widget(kRewardsKey, "cellbox3");
    ASSERT_TRUE(third);
    ASSERT_FALSE(third->isVisible());
    // The tap goes by the hidden cell's position and not through the widget, so it lands where the
    // item used to be.
    tapBodyAt(third->getPositionX() + 38, third->getPositionY() + 39);
    EXPECT_FALSE(isOpen(kRewardsKey));
}

TEST(RewardsLayout, TheLayoutHoldsTheContainerTheTenCellsAndTheCloseButton) {
    const std::string path = "uilayout/PanelRewards.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->n, "PanelRewards");
    struct Want {
        std::string name;
        int type;
    };
    std::vector<Want> wants = {{"Sprite", 0}, {"panel_close", 2}};
    for (int n = 1; n <= 10; ++n)
        wants.push_back({"cellbox" + std::to_string(n), 1});
    auto view = UILayoutLoader::load(path);
    ASSERT_TRUE(view);
    auto sprite = view->findByName("Sprite");
    ASSERT_TRUE(sprite);
    // Walks up the parents to the root. A null node gives false, and a node does not count as
    // below itself.
    const auto below = [](const host::Node* node, const host::Node* top) {
        for (const host::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
            if (n == top)
                return true;
        return false;
    };
    for (const auto& want : wants) {
        SCOPED_TRACE(want.name);
        const UILayoutNode* row = nullptr;
        for (const auto& r : *rows)
            if (r.n == want.name)
                row = &r;
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type, want.type);
        EXPECT_EQ(row->v, true);
        auto node = view->findByName(want.name);
        ASSERT_TRUE(node);
        // rfind at position 0 is a prefix test: cellbox1 to cellbox10 must hang under Sprite,
        // while Sprite itself and panel_close only have to exist.
        if (want.name.rfind("cellbox", 0) == 0) {
            EXPECT_TRUE(below(node.get(), sprite.get())) << "the cells sit above the tap-to-close layer";
        }
    }
}

} // namespace panel_rewards_test
