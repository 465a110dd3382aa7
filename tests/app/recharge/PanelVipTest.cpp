// The membership levels with activation tasks through the real panel manager: the opening request,
// the level strip copied from the hidden tab, the selection of the level after the player's at
// each push, browsing without requests, the three boxes, the gift, the kill tasks with their go
// buttons, the privileges and items, malformed pushes, the clone cap and the layout.
#include "app/panels/recharge/PanelVip.h"

#include "app/ui/UIItem.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_vip_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kVipKey = "panel_vip";
constexpr const char* kVipPath = "gui.PanelVip.onPanelData";
constexpr const char* kVipLayout = "uilayout/PanelVip.uif";

// A level record: its number, its tab caption and the fields a test adds.
// An attribute list of [key, value] entries.
json vipAttrs(std::initializer_list<std::pair<const char*, double>> entries) {
    // Starting from an array makes an empty list [] and not null. The inner arrays are spelled out
    // because nlohmann::json turns a braced list of pairs that begin with a string into an object:
    // {"HpMax": 300} in place of [["HpMax", 300]].
    json out = json::array();
    for (const auto& [key, value] : entries)
        out.push_back(json::array({key, value}));
    return out;
}

// Builds a level whose values follow from its number, so a test can tell which record was drawn:
// level 3 gives 300 HpMax and the item 10003. By default it is not activated, has no kill tasks
// and allows one gift, with none bought.
json vipLevel(int lv, json extra = json::object()) {
    json r = {{"lv", lv},
              {"name", "VIP" + std::to_string(lv)},
              {"redPoint", false},
              {"buffattinfo", vipAttrs({{"HpMax", 100 * lv}})},
              {"reward", {{10000 + lv, lv}}},
              {"Activate", 0},
              {"onceGift", {{20001, 1}}},
              {"demand", {{30001, 50}}},
              {"astrictnum", 1},
              {"astrictnumdq", 0},
              {"monster", json::array()}};
    // A field in extra replaces the default of the same name, and a new one is added.
    for (auto& [k, v] : extra.items())
        r[k] = v;
    return r;
}

// The levels run from 1 without gaps, so a tab's key equals its level number until a test changes
// "lv". The json index is one less: levels[2] is level 3.
json vipLevels(int count) {
    json all = json::array();
    for (int lv = 1; lv <= count; ++lv)
        all.push_back(vipLevel(lv));
    return all;
}

// Drives the membership panel by pushes and taps and reads it back by widget name. Tab keys count
// from 1. The helpers that go through vipScreen() rely on openVip having run first.
class VipScreen : public screentest::ScreenFixture {
protected:
    void openVip() {
        open(kVipKey);
        frames(2);
        // The tab helpers use vipScreen() without checking it, so the panel and its type are
        // checked once here.
        ASSERT_TRUE(vipScreen());
    }
    PanelVip* vipScreen() { return module<PanelVip>(kVipKey); }
    void vipPush(const json& body) {
        push("PanelVip", body);
        frames(1);
    }
    // A push carries the player's level and the complete list of levels. With vipLv 2 the level
    // after it, 3, is the one the panel should select.
    void vipFresh(int vipLv, const json& levels) { vipPush({{"cmd", "fresh"}, {"vipLv", vipLv}, {"vipData", levels}}); }
    std::vector<json> vipSent() { return scriptsTo(kVipPath); }
    // Each tab is a copy of one template, so the name btnMode repeats along the strip and the
    // search must start inside the wanted tab. A key without a tab gives null.
    host::WidgetPtr vipTabButton(int key) {
        auto tab = vipScreen()->tab(key);
        return tab ? std::dynamic_pointer_cast<host::Widget>(tab->findByName("btnMode")) : nullptr;
    }
    // The picture on the button is the sign of selection: "vip_level1" for the selected tab and
    // "vip_level" for the others.
    std::string vipTabFrame(int key) {
        auto b = std::dynamic_pointer_cast<host::Button>(vipTabButton(key));
        return b ? b->getNormalTexture() : "<none>";
    }
    void vipTapTab(int key) {
        // The strip is scrolled first so that a tab far along it can be tapped, and a frame runs
        // before the tap. Keys count from 1 and list items from 0, so key 4 jumps to item 3.
        if (auto strip = widget<host::ListView>(kVipKey, "tabList"))
            strip->jumpToItem(static_cast<size_t>(key - 1), {0, 0}, {0, 0});
        frames(1);
        tapThrough(vipTabButton(key));
        frames(1);
    }
    bool vipShown(const std::string& name) {
        auto w = widget(kVipKey, name);
        // This reads the widget's own flag and not that of its parents. The purchase button can
        // therefore read as shown while the gift box that holds it is hidden, which the test of
        // the gift behind the other boxes relies on.
        return w && w->isVisible();
    }
    std::string vipText(const std::string& name) {
        auto t = widget<host::Text>(kVipKey, name);
        return t ? t->getString() : "<none>";
    }
    // The item type a holder shows; nothing for an empty slot or a holder that is no slot.
    std::optional<int32_t> vipSlot(const std::string& name) {
        auto holder = widget(kVipKey, name);
        auto st = holder ? UIItem::slotState(holder->getChildByName(UIItem::kSlotName)) : nullptr;
        // An absent slot state, a state without a type and a type of 0 or less all end as nullopt,
        // so one comparison with nullopt covers each form of an empty holder.
        return st && st->typeId && *st->typeId > 0 ? st->typeId : std::nullopt;
    }
    // Which box shows: 1 tasks, 2 gift, 3 locked; 0 for none or more than one.
    int vipBox() {
        // The count is kept beside the number so that two boxes shown at once cannot pass for one:
        // with boxes 1 and 3 visible, which is 3 but shown is 2, and the result is 0.
        int shown = 0, which = 0;
        for (int b = 1; b <= 3; ++b)
            if (vipShown("vip_taskbok" + std::to_string(b))) {
                ++shown;
                which = b;
            }
        return shown == 1 ? which : 0;
    }
};

TEST_F(VipScreen, OpeningAsksForTheLevelsAndHidesTheTabTemplate) {
    openVip();
    EXPECT_EQ(vipSent(), std::vector<json>{json({{"actionid", "fresh"}})});
    EXPECT_FALSE(vipShown("render"));
    // The key is 1 even while the strip has no tabs, so a selected key does not prove that a tab
    // exists for it.
    EXPECT_EQ(vipScreen()->selectedKey(), 1);
    EXPECT_EQ(vipScreen()->tabCount(), 0u);
}

TEST_F(VipScreen, EachPushSelectsTheLevelAfterThePlayersAndTheLevelsBeyondItAreLocked) {
    openVip();
    vipFresh(2, vipLevels(5));
    ASSERT_EQ(vipScreen()->tabCount(), 5u);
    EXPECT_EQ(vipScreen()->selectedKey(), 3);
    for (int key = 1; key <= 5; ++key) {
        SCOPED_TRACE(key);
        // With the player at level 2, only key 3 carries the highlight; reached and locked levels
        // alike use the plain picture.
        EXPECT_EQ(vipTabFrame(key), key == 3 ? "vip_level1" : "vip_level");
        auto b = std::dynamic_pointer_cast<host::Button>(vipTabButton(key));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getTitleText(), "VIP" + std::to_string(key));
        EXPECT_TRUE(b->isTouchEnabled());
        // The button takes the touch but lets it travel on, so that a drag begun on a tab can
        // still reach the strip and scroll it.
        EXPECT_FALSE(b->isSwallowTouches());
        // The tab's caption outline replaces the layout's black one.
        const host::TextOutline& o = b->getTitleRenderer().getOutline();
        EXPECT_TRUE(o.enabled);
        EXPECT_EQ((std::vector<int>{o.color.r, o.color.g, o.color.b, o.size}), (std::vector<int>{0x0e, 0x06, 0x00, 1}));
    }
    // Level 3 is the next one: its tasks and the activate button.
    EXPECT_EQ(vipText("att_info1"), "生命值:300");
    EXPECT_EQ(vipBox(), 1);
    EXPECT_TRUE(vipShown("sji"));
    EXPECT_FALSE(vipShown("vip_target"));
    EXPECT_EQ(vipSlot("vip_iteamboki1"), 10003);

    for (int key : {4, 5}) {
        SCOPED_TRACE(key);
        vipTapTab(key);
        EXPECT_EQ(vipScreen()->selectedKey(), key);
        EXPECT_EQ(vipTabFrame(key), "vip_level1");
        // The keys are tapped in rising order, so the tab before the current one is the one just
        // left: 3 when 4 is tapped, then 4 when 5 is tapped. Its highlight must be gone.
        EXPECT_EQ(vipTabFrame(key - 1), "vip_level");
        EXPECT_EQ(vipBox(), 3);
        EXPECT_FALSE(vipShown("sji"));
        EXPECT_FALSE(vipShown("vip_target"));
        EXPECT_EQ(vipText("att_info1"), "生命值:" + std::to_string(100 * key));
    }
}

TEST_F(VipScreen, TabsOnlyBrowseAndTheNextPushSelectsTheNextLevelAgain) {
    openVip();
    json levels = vipLevels(5);
    // The activation flag, not the player's level, decides on the gift box: level 1 is below the
    // player's 2, and it is this flag that makes it show as activated.
    levels[0]["Activate"] = 1;
    vipFresh(2, levels);
    // Drops the opening request. From here on neither the tap nor the second push may send
    // anything, which the last check of the test confirms.
    forgetRequests();
    vipTapTab(1);
    EXPECT_TRUE(vipSent().empty());
    EXPECT_EQ(vipScreen()->selectedKey(), 1);
    EXPECT_EQ(vipTabFrame(1), "vip_level1");
    EXPECT_EQ(vipTabFrame(3), "vip_level");
    // An activated level shows its gift and the activated mark.
    EXPECT_EQ(vipBox(), 2);
    EXPECT_TRUE(vipShown("vip_target"));
    EXPECT_FALSE(vipShown("sji"));

    // The same data is pushed again, so the return from key 1 to key 3 is caused by the push
    // itself and not by a change in the levels.
    vipFresh(2, levels);
    EXPECT_EQ(vipScreen()->selectedKey(), 3);
    EXPECT_EQ(vipTabFrame(3), "vip_level1");
    EXPECT_EQ(vipTabFrame(1), "vip_level");
    EXPECT_EQ(vipBox(), 1);
    EXPECT_TRUE(vipSent().empty());
}

TEST_F(VipScreen, OnlyTheFirstTabOfTheNextLevelIsSelectedWhenTwoShareIt) {
    openVip();
    json levels = vipLevels(5);
    // The fourth record now also claims level 3, so keys 3 and 4 both match the level after 2. It
    // keeps its own HpMax of 400, so the text 300 below proves that the first match was drawn.
    levels[3]["lv"] = 3;
    vipFresh(2, levels);
    ASSERT_EQ(vipScreen()->tabCount(), 5u);
    EXPECT_EQ(vipScreen()->selectedKey(), 3);
    for (int key = 1; key <= 5; ++key)
        EXPECT_EQ(vipTabFrame(key), key == 3 ? "vip_level1" : "vip_level") << key;
    EXPECT_EQ(vipText("att_info1"), "生命值:300");
}

TEST_F(VipScreen, WhenEveryLevelIsReachedNoTabIsHighlightedAndTheDetailKeepsItsKey) {
    openVip();
    vipFresh(2, vipLevels(5));
    vipTapTab(2);
    // The level after 5 is 6, and no record has it. The browsed key 2 stays and its detail is
    // still drawn, 200 HpMax, but not even its own tab is highlighted.
    vipFresh(5, vipLevels(5));
    EXPECT_EQ(vipScreen()->selectedKey(), 2);
    for (int key = 1; key <= 5; ++key)
        EXPECT_EQ(vipTabFrame(key), "vip_level") << key;
    EXPECT_EQ(vipText("att_info1"), "生命值:200");
}

TEST_F(VipScreen, TheButtonsSendTheirActionsOnTheSelectedKey) {
    openVip();
    json levels = vipLevels(3);
    // Level 1 is activated so that its gift box with the purchase button shows. Level 3 is the
    // next one and gets four tasks, so that the go button of the fourth row can be tapped too.
    levels[0]["Activate"] = 1;
    levels[2]["monster"] = {{1, 10, 3, "牛魔王"}, {2, 5, 0, "虎卫"}, {3, 8, 8, "骷髅"}, {4, 1, 0, "教主"}};
    vipFresh(2, levels);
    forgetRequests();
    // "key" is the selected tab and "index" the task row, both counted from 1.
    const struct {
        int tab;
        const char* button;
        json sent;
    } cases[] = {
        {3, "sji", {{"actionid", "ActivateVip"}, {"key", 3}}},
        {3, "vip_taskgo1", {{"actionid", "jump"}, {"key", 3}, {"index", 1}}},
        {3, "vip_taskgo4", {{"actionid", "jump"}, {"key", 3}, {"index", 4}}},
        {1, "purchase", {{"actionid", "purchase"}, {"key", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        vipTapTab(c.tab);
        // Cleared after the tab change, so the single request compared below can only come from
        // the button.
        forgetRequests();
        tapThrough(widget(kVipKey, c.button));
        frames(1);
        EXPECT_EQ(vipSent(), std::vector<json>{c.sent});
    }
}

TEST_F(VipScreen, KillTasksFillTheirRowsAndShortOrMissingTasksHideTheirRows) {
    openVip();
    json levels = vipLevels(3);
    // In a task the second number is the target and the third the progress: {1, 10, 3, "牛魔王"}
    // reads "(3/10)". The third task has a fraction and a numeric name; it shows "(8.5/8)", not
    // cut to the target, and "击杀:7".
    levels[2]["monster"] = {{1, 10, 3, "牛魔王"}, {2, 5, 0, "虎卫"}, {3, 8, 8.5, 7}};
    vipFresh(2, levels);
    // The names taskinfo and taskinfonum occur in each of the four rows, so the text must be
    // looked up under its row and not in the whole panel.
    auto row = [&](int i) { return widget(kVipKey, "vip_taskboka" + std::to_string(i)); };
    auto rowText = [&](int i, const char* name) {
        auto t = row(i) ? std::dynamic_pointer_cast<host::Text>(row(i)->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    };
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(row(i)->isVisible()) << i;
    EXPECT_FALSE(row(4)->isVisible());
    EXPECT_EQ(rowText(1, "taskinfo"), "击杀:牛魔王");
    EXPECT_EQ(rowText(1, "taskinfonum"), "(3/10)");
    EXPECT_EQ(rowText(2, "taskinfo"), "击杀:虎卫");
    EXPECT_EQ(rowText(2, "taskinfonum"), "(0/5)");
    EXPECT_EQ(rowText(3, "taskinfo"), "击杀:7");
    EXPECT_EQ(rowText(3, "taskinfonum"), "(8.5/8)");

    forgetRequests();
    tapThrough(widget(kVipKey, "vip_taskgo2"));
    frames(1);
    EXPECT_EQ(vipSent(), std::vector<json>{json({{"actionid", "jump"}, {"key", 3}, {"index", 2}})});

    // A task shorter than four elements, or no task at all, shows no row.
    const json bad[] = {json::array({json::array({1, 10, 3}), "x", 5, json::array({1, 2, 3, "牛"})}), json::array(),
                        json("monster"), json()};
    for (const auto& tasks : bad) {
        SCOPED_TRACE(tasks.dump());
        levels[2]["monster"] = tasks;
        vipFresh(2, levels);
        // Only the first case has four entries, so it alone expects a row, the fourth; the rest
        // expect none.
        const bool fourth = tasks.is_array() && tasks.size() == 4;
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(row(i)->isVisible(), fourth && i == 4) << i;
    }
    // The later cases hid row 4 but did not clear it, so the text from the first case is still
    // there to read.
    EXPECT_EQ(rowText(4, "taskinfo"), "击杀:牛");
}

TEST_F(VipScreen, TheGiftShowsItsItemsAndPriceUntilItIsBoughtOut) {
    openVip();
    // The gift is left while bought is below the limit: 1 of 3 is left, 1 of 1 and 2 of 1 are not.
    // Null counts as 0, so null of 1 is left. The text "x" against a null limit is not left, in
    // line with 0 of 0.
    const struct {
        json bought, limit;
        bool left;
    } cases[] = {
        {0, 1, true}, {1, 1, false}, {2, 1, false}, {1, 3, true}, {json(), 1, true}, {"x", json(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bought.dump() + " of " + c.limit.dump());
        json levels = vipLevels(2);
        levels[0]["Activate"] = 1;
        levels[0]["onceGift"] = {{20001, 1}, {20002, 2}};
        levels[0]["demand"] = {{30005, 88}, {30006, 1}};
        levels[0]["astrictnumdq"] = c.bought;
        levels[0]["astrictnum"] = c.limit;
        vipFresh(0, levels);
        EXPECT_EQ(vipScreen()->selectedKey(), 1);
        // With vipLv 0 this level is also the next one, yet the gift box shows and not the tasks:
        // activation is decided before the level is compared.
        EXPECT_EQ(vipBox(), 2);
        EXPECT_EQ(vipShown("purchase"), c.left);
        EXPECT_EQ(vipShown("xiaohaoinfo"), c.left);
        EXPECT_EQ(vipShown("vip_iteambok5"), c.left);
        EXPECT_EQ(vipShown("vip_bought1"), !c.left);
        EXPECT_EQ(vipSlot("vip_iteambok1"), 20001);
        EXPECT_EQ(vipSlot("vip_iteambok2"), 20002);
        // Two gift items leave the third holder empty.
        EXPECT_EQ(vipSlot("vip_iteambok3"), std::nullopt);
        // The price holder shows the first demand entry, 30005, although the list has a second
        // one.
        EXPECT_EQ(vipSlot("vip_iteambok5"), 30005);
    }
}

TEST_F(VipScreen, TheGiftIsDrawnAlsoBehindTheTaskAndLockedBoxes) {
    openVip();
    json levels = vipLevels(3);
    levels[0]["onceGift"] = {{20011, 1}};
    levels[0]["demand"] = {{30011, 10}};
    levels[0]["astrictnumdq"] = 1;
    levels[0]["astrictnum"] = 1;
    levels[2]["onceGift"] = {{20013, 1}};
    levels[2]["demand"] = {{30013, 30}};
    levels[2]["astrictnumdq"] = 0;
    levels[2]["astrictnum"] = 2;
    // Level 1 is the next one and not activated; level 3 is beyond it.
    vipFresh(0, levels);
    // The visits go 1, 3 and back to 1, so the last case proves that a redraw replaces level 3's
    // gift, price and button state and leaves nothing of it behind. The box changes from tasks to
    // locked, while the gift behind it follows the level.
    const struct {
        int tab, box;
        int32_t gift, price;
        bool left;
    } cases[] = {{1, 1, 20011, 30011, false}, {3, 3, 20013, 30013, true}, {1, 1, 20011, 30011, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        vipTapTab(c.tab);
        EXPECT_EQ(vipBox(), c.box);
        EXPECT_EQ(vipSlot("vip_iteambok1"), c.gift);
        EXPECT_EQ(vipSlot("vip_iteambok5"), c.price);
        EXPECT_EQ(vipShown("purchase"), c.left);
        EXPECT_EQ(vipShown("xiaohaoinfo"), c.left);
        EXPECT_EQ(vipShown("vip_bought1"), !c.left);
    }
}

TEST_F(VipScreen, PrivilegesShowAtMostSixLinesAndHideTheRest) {
    openVip();
    json levels = vipLevels(3);
    // A value and its "Max" partner join into one line: DC 10 and DCMax 20 give "攻击:10-20". The
    // four pairs with HpMax and MpMax make six lines, so Hit and Dodge would be the seventh and
    // eighth and are not shown.
    levels[0]["buffattinfo"] = vipAttrs({{"DC", 10},
                                         {"DCMax", 20},
                                         {"MC", 5},
                                         {"MCMax", 9},
                                         {"SC", 1},
                                         {"SCMax", 2},
                                         {"AC", 3},
                                         {"ACMax", 4},
                                         {"HpMax", 500},
                                         {"MpMax", 60},
                                         {"Hit", 7},
                                         {"Dodge", 8}});
    levels[1]["buffattinfo"] = vipAttrs({{"HpMax", 200}, {"Luck", 2}});
    levels[2]["buffattinfo"] = json();
    vipFresh(0, levels);
    const std::vector<std::string> six = {"攻击:10-20", "法术:5-9", "道术:1-2", "防御:3-4", "生命值:500", "魔法值:60"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(vipShown("att_info" + std::to_string(i))) << i;
        EXPECT_EQ(vipText("att_info" + std::to_string(i)), six[static_cast<size_t>(i - 1)]);
    }
    vipTapTab(2);
    EXPECT_EQ(vipText("att_info1"), "生命值:200");
    EXPECT_EQ(vipText("att_info2"), "幸运:2");
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(vipShown("att_info" + std::to_string(i)), i <= 2) << i;
    // A null attribute list counts as no lines, not as an error that leaves level 2's lines
    // standing.
    vipTapTab(3);
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(vipShown("att_info" + std::to_string(i))) << i;
}

TEST_F(VipScreen, ActivationItemsFillTheirHoldersAndALevelWithFewerEmptiesTheRest) {
    openVip();
    json levels = vipLevels(3);
    levels[0]["reward"] = {{40001, 1}, {40002, 5}, {40003, 2}};
    levels[1]["reward"] = {{40011, 1}};
    // The field is removed altogether. A level without it must empty the holders just as a shorter
    // list does, or level 2's item 40011 would remain.
    levels[2].erase("reward");
    vipFresh(0, levels);
    EXPECT_EQ(vipSlot("vip_iteamboki1"), 40001);
    EXPECT_EQ(vipSlot("vip_iteamboki3"), 40003);
    vipTapTab(2);
    EXPECT_EQ(vipSlot("vip_iteamboki1"), 40011);
    EXPECT_EQ(vipSlot("vip_iteamboki2"), std::nullopt);
    EXPECT_EQ(vipSlot("vip_iteamboki3"), std::nullopt);
    vipTapTab(3);
    EXPECT_EQ(vipSlot("vip_iteamboki1"), std::nullopt);
}

TEST_F(VipScreen, ATabShowsItsRedDotExactlyWhenTheLevelSaysSo) {
    openVip();
    json levels = vipLevels(4);
    levels[0]["redPoint"] = true;
    // A number other than zero counts as set, and the level without the field shows no dot.
    levels[1]["redPoint"] = 1;
    levels[2].erase("redPoint");
    levels[3]["redPoint"] = true;
    vipFresh(1, levels);
    const bool want[] = {true, true, false, true};
    for (int key = 1; key <= 4; ++key) {
        auto dot = vipTabButton(key)->findByName("redPoint");
        ASSERT_TRUE(dot) << key;
        EXPECT_EQ(dot->isVisible(), want[key - 1]) << key;
    }
    // The same tab had its dot a moment ago, so a push must be able to turn a dot off as well as
    // on.
    levels[0]["redPoint"] = false;
    vipFresh(1, levels);
    EXPECT_FALSE(vipTabButton(1)->findByName("redPoint")->isVisible());
}

TEST_F(VipScreen, MalformedLevelListsLeaveTheStripAndTheDetailAsTheyWere) {
    openVip();
    vipFresh(2, vipLevels(5));
    for (const json& bad : {json("levels"), json(5), json::object(), json()}) {
        SCOPED_TRACE(bad.dump());
        // The push also carries vipLv 0. Had that part been used, the selection would move to key
        // 1 and the detail to 100; key 3 and 300 show that the whole push is ignored when its list
        // is bad.
        vipPush({{"cmd", "fresh"}, {"vipLv", 0}, {"vipData", bad}});
        EXPECT_EQ(vipScreen()->tabCount(), 5u);
        EXPECT_EQ(vipScreen()->selectedKey(), 3);
        EXPECT_EQ(vipText("att_info1"), "生命值:300");
    }
    // Another command or another type changes nothing either.
    vipPush({{"cmd", "vipinfo"}, {"vipLv", 0}, {"vipData", vipLevels(1)}});
    push("PanelVipnew", json({{"cmd", "fresh"}, {"vipLv", 0}, {"vipData", vipLevels(1)}}));
    frames(1);
    EXPECT_EQ(vipScreen()->tabCount(), 5u);

    // An empty list empties the strip and leaves the detail.
    vipFresh(0, json::array());
    EXPECT_EQ(vipScreen()->tabCount(), 0u);
    EXPECT_EQ(vipText("att_info1"), "生命值:300");

    // Entries that are not records make tabs without captions, and choosing one draws nothing.
    vipFresh(0, json::array({"x", 7, vipLevel(3)}));
    // Entries that are no records still take a place, so a tab's key stays its position in the
    // list and the real record is key 3.
    ASSERT_EQ(vipScreen()->tabCount(), 3u);
    vipTapTab(1);
    // The choice itself counts even though nothing can be drawn for it: the key moves to 1 and the
    // detail keeps the text of the earlier level.
    EXPECT_EQ(vipScreen()->selectedKey(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(vipTabButton(1))->getTitleText(), "");
    EXPECT_EQ(vipText("att_info1"), "生命值:300");
}

TEST_F(VipScreen, TheStripCopiesTheTabAtMostUpToTheCap) {
    openVip();
    // Of the 250 levels, 200 get a tab and the rest are dropped. With vipLv 0 the next level is 1,
    // which lies within the cap.
    vipFresh(0, vipLevels(250));
    EXPECT_EQ(vipScreen()->tabCount(), 200u);
    EXPECT_EQ(vipScreen()->selectedKey(), 1);
}

TEST(VipLayout, TheLayoutHoldsTheGivenRowsAndTheNodesTheScreenLooksUp) {
    using screentest::LayoutNode;
    // The render row, the template of the tabs, is already hidden in the file. The outline on
    // btnMode and the caption of att_info1 are only starting values: a tab gets its own outline
    // and a push replaces the text.
    const std::vector<LayoutNode> want = {
        {kVipLayout, "vip_background", "Canvas", 1, std::nullopt, true},
        {kVipLayout, "vip_title", "vip_background", 1, std::nullopt, true},
        {kVipLayout, "vip_taskbok1", "vip_background", 1, std::nullopt, true},
        {kVipLayout, "CoinDespPage", "vip_background", 0, std::nullopt, true},
        {kVipLayout, "render", "CoinDespPage", 0, std::nullopt, false},
        {kVipLayout, "btnMode", "render", 2, std::nullopt, true, "outline(000000,1);zoomscale(-0.12)", 16.0},
        {kVipLayout, "tabList", "CoinDespPage", 9, std::nullopt, true},
        {kVipLayout, "att_infotitle", "vip_background", 3, "会员特权", true, std::nullopt, 30.0},
        {kVipLayout, "att_info1", "vip_background", 3, "1.打宝爆率提示10%", true, std::nullopt, 24.0},
    };
    screentest::expectLayoutRows(kVipLayout, "Canvas", want);

    auto rows = UILayoutLoader::readRows(kVipLayout);
    ASSERT_TRUE(rows);
    // Fails unless the name occurs exactly once in the file. The pointer leads into rows and lasts
    // only as long as that does; it is null when the name is absent, so a caller that reads fields
    // should check it first.
    auto one = [&](const std::string& name) {
        const UILayoutNode* found = nullptr;
        int n = 0;
        for (const auto& r : *rows)
            if (r.n == name) {
                found = &r;
                ++n;
            }
        EXPECT_EQ(n, 1) << name;
        return found;
    };
    // Without a picture name the picture is not checked. An absent width or height reads as 0, so
    // the Canvas row passes with 0 by 0 as well as with no size given.
    auto expectRow = [&](const std::string& name, std::optional<std::string> res, float w, float h) {
        const UILayoutNode* r = one(name);
        ASSERT_TRUE(r) << name;
        if (res) {
            EXPECT_EQ(r->res.value_or(""), *res) << name;
        }
        EXPECT_EQ(r->w.value_or(0), w) << name;
        EXPECT_EQ(r->h.value_or(0), h) << name;
    };
    expectRow("Canvas", std::nullopt, 0, 0);
    expectRow("vip_background", "vip_background", 1280, 720);
    expectRow("vip_title", "vip_title", 136, 40);
    expectRow("vip_taskbok1", "vip_taskbokbg", 672, 390);
    expectRow("CoinDespPage", std::nullopt, 900, 500);
    expectRow("render", std::nullopt, 94, 38);
    expectRow("btnMode", "btn_new21_nor", 98, 39);
    expectRow("tabList", std::nullopt, 930, 38);
    const UILayoutNode* btn = one("btnMode");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->sel.value_or(""), "btn_new21_sel");
    EXPECT_EQ(btn->tcolor.value_or(""), "253|223|174");
    EXPECT_EQ(one("tabList")->d.value_or(0), 2);
    EXPECT_FALSE(one("CoinDespPage")->c.value_or(false));
    EXPECT_EQ(one("att_infotitle")->color.value_or(""), "185|117|31");
    EXPECT_EQ(one("att_infotitle")->ht.value_or(0), 1);
    EXPECT_EQ(one("att_info1")->color.value_or(""), "185|117|31");
    const UILayoutNode* bg = one("vip_background");
    // The default differs from the wanted value on purpose: with 0 as the default, a background
    // without a position would pass as one placed at 0.
    EXPECT_EQ(bg->x.value_or(-1), 0);
    EXPECT_EQ(bg->y.value_or(-1), 0);
    EXPECT_EQ(bg->ax.value_or(0), 0.5);
    EXPECT_EQ(bg->ay.value_or(0), 0.5);

    // The nodes the screen finds by name beyond the given rows, each once with the kind it needs.
    const struct {
        std::string name;
        int kind;
    } looked[] = {
        {"vip_taskbok2", 1},   {"purchase", 2},      {"vip_bought1", 1},
        {"xiaohaoinfo", 3},    {"vip_iteambok1", 1}, {"vip_iteambok4", 1},
        {"vip_iteambok5", 1},  {"vip_taskbok3", 1},  {"vip_taskgo1", 2},
        {"vip_taskgo4", 2},    {"sji", 2},           {"vip_target", 1},
        {"att_info2", 3},      {"att_info6", 3},     {"vip_iteamboki1", 1},
        {"vip_iteamboki5", 1}, {"vip_taskboka1", 0}, {"vip_taskboka4", 0},
    };
    for (const auto& l : looked) {
        const UILayoutNode* r = one(l.name);
        ASSERT_TRUE(r) << l.name;
        EXPECT_EQ(r->type, l.kind) << l.name;
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string row = "vip_taskboka" + std::to_string(i);
        // These names repeat once in each task row, so they are counted under their row; the check
        // for a single occurrence in the file would fail for them.
        EXPECT_EQ(screentest::layoutRowsUnder(*rows, "taskinfo", row).size(), 1u) << row;
        EXPECT_EQ(screentest::layoutRowsUnder(*rows, "taskinfonum", row).size(), 1u) << row;
    }
    // The gift's parts must sit under the second box, since showing another box hides that one as
    // a whole while the parts keep their own flags.
    for (const char* child : {"purchase", "vip_bought1", "xiaohaoinfo", "vip_iteambok1", "vip_iteambok5"})
        EXPECT_EQ(screentest::layoutRowsUnder(*rows, child, "vip_taskbok2").size(), 1u) << child;
}

} // namespace panel_vip_test
