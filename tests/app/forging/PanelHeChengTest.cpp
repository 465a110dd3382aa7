// The composition screen: the opening's two requests and the tab handler, the accordion groups
// (their places, marks and lists, the products listed by group number), the flat list of later
// tabs, a product's materials, owned counts and product slot at their places, the amount buttons
// against the maximum and the compose request, a tab change that forgets the product, the held help
// and the layout's named widgets.
#include "app/panels/forging/PanelHeCheng.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace panel_he_cheng_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kHeChengKey = "PanelHeCheng";
constexpr const char* kHeChengPath = "gui.PanelHeCheng.handlePanelData";
// The push type, equal to the panel's key. Answers of all kinds come under it, and the cmd field
// in the body tells them apart.
constexpr const char* kHeChengType = "PanelHeCheng";

// The constructor opens the panel, so each test starts on a drawn screen with the opening requests
// already in sent(). Tests that compare requests call forgetRequests() first.
class HeChengScreen : public screentest::ScreenFixture {
protected:
    // Only these five items get a name here. A product with another target, such as 55555, is
    // listed without a configured name.
    HeChengScreen() {
        addItem(10001, "灵石");
        addItem(10002, "铁矿");
        addItem(10003, "战神剑");
        addItem(10004, "玄铁");
        addItem(10005, "金砂");
        open(kHeChengKey);
        frames(1);
    }

    // Builds a product the way the server sends it, with all three material fields filled in.
    // Materials that are not given become id 0 and number 0, which the screen takes as none. id
    // and type2 are json so that tests can pass texts, null or lists.
    static json product(json id, json type2, int target, std::vector<std::pair<int, int>> needs) {
        json p{{"id", std::move(id)}, {"type2", std::move(type2)}, {"targetid", target}};
        for (size_t k = 0; k < 3; ++k) {
            const auto need = k < needs.size() ? needs[k] : std::pair<int, int>{0, 0};
            p["needid" + std::to_string(k + 1)] = need.first;
            p["neednum" + std::to_string(k + 1)] = need.second;
        }
        return p;
    }
    // Wraps the products in the answer to a list request. A valid answer redraws the groups of the
    // current tab and closes the open one, so tap the group again after it.
    void answer(const json& data) {
        push(kHeChengType, json{{"cmd", "getData"}, {"data", data}});
        frames(1);
    }
    // The counts lie beside cmd in the body and not under data. body is taken by value, so adding
    // cmd does not change the caller's object.
    void counts(json body) {
        body["cmd"] = "get_item_data";
        push(kHeChengType, body);
        frames(1);
    }
    // Only switches the tab and lets its request go out. The groups on the screen stay those of
    // the old tab until answer() is called.
    void tapTab(int tab) {
        auto bar = widget<UITab>(kHeChengKey, "box_tab");
        ASSERT_TRUE(bar);
        tapThrough(bar->getItemByIndex(tab));
    }
    // Runs no frame. Marks and places can be read at once, but call frames(1) before reading the
    // rows of the list it opens.
    void tapGroup(const std::string& name) { tapThrough(widget(kHeChengKey, name)); }
    std::shared_ptr<UITableView> list(const std::string& name) { return widget<UITableView>(kHeChengKey, name); }
    host::WidgetPtr row(const std::string& listName, int64_t r) {
        auto l = list(listName);
        return l ? l->getModelByIndex(r) : nullptr;
    }
    // The row must have a built cell, and the list builds only the rows in view. Rows count from
    // 1.
    void tapRow(const std::string& listName, int64_t r) {
        auto cell = row(listName, r);
        ASSERT_TRUE(cell) << listName << " row " << r;
        tapThrough(cell);
        frames(1);
    }
    // The product target ids shown by a list, in row order.
    std::vector<int32_t> listed(const std::string& listName) {
        // Walks over the full length of the list, so its size is the number of rows. A row whose
        // cell is not built, or whose slot is empty, gives -1 and keeps its place.
        std::vector<int32_t> out;
        auto l = list(listName);
        for (int64_t r = 1; l && r <= l->getTotalLength(); ++r) {
            auto cell = l->getModelByIndex(r);
            auto st = cell ? UIItem::slotState(cell->findByName("icon")->getChildByName(UIItem::kSlotName)) : nullptr;
            out.push_back(st && st->typeId ? *st->typeId : -1);
        }
        return out;
    }
    std::string rowText(const std::string& listName, int64_t r, const std::string& name) {
        auto cell = row(listName, r);
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    std::optional<int32_t> slotType(const std::string& name) {
        auto slot = widget(kHeChengKey, name);
        auto st = slot ? UIItem::slotState(slot->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // The count a slot writes over its icon.
    std::string slotCount(const std::string& name) {
        auto slot = widget(kHeChengKey, name);
        auto item = slot ? slot->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = item ? std::dynamic_pointer_cast<host::Text>(item->findByName("lbl_num")) : nullptr;
        return num ? num->getString() : "<none>";
    }
    // Only a direct child of the group's button is taken. The texture tells the state: img_hc_jia
    // for a closed group and img_hc_jian for the open one.
    std::string flag(const std::string& group) {
        auto f = std::dynamic_pointer_cast<host::ImageView>(widget(kHeChengKey, group)->getChildByName("imgFlag"));
        return f ? f->getTextureName() : "<none>";
    }
    float y(const std::string& name) { return widget(kHeChengKey, name)->getPosition().y; }
    // The product name beside the amount on the root; the count boxes hold labels of the same name.
    std::string productName() {
        // Goes by way of the amount's parent and asks for a direct child, because a plain search
        // for labName could end in one of the count boxes.
        auto t = std::dynamic_pointer_cast<host::Text>(
            widget(kHeChengKey, "hc_num")->getParent()->getChildByName("labName"));
        return t ? t->getString() : "<none>";
    }
    std::string countText(int k) {
        auto t = std::dynamic_pointer_cast<host::Text>(
            widget(kHeChengKey, "itemNameBg_" + std::to_string(k))->getChildByName("labName"));
        return t ? t->getString() : "<none>";
    }
    // Packs the colour as 0xRRGGBB and drops the alpha, so that red reads as 0xFF0000 in a
    // comparison.
    uint32_t countColour(int k) {
        auto t = std::dynamic_pointer_cast<host::Text>(
            widget(kHeChengKey, "itemNameBg_" + std::to_string(k))->getChildByName("labName"));
        const host::Color4B c = t->getTextColor();
        return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    }
    std::string amount() { return widget<host::Text>(kHeChengKey, "hc_num")->getString(); }
    std::vector<json> sent() { return scriptsTo(kHeChengPath); }
    PanelHeCheng* screen() { return module<PanelHeCheng>(kHeChengKey); }

    // Tab 1's groups drawn, group 1 opened and its only product (one material) tapped.
    void chooseOneMaterialProduct() {
        // Leaves product 11 chosen, which makes 10003 out of three pieces of 10002. No counts have
        // come at this point, so the maximum is still unknown; call counts() before testing the
        // plus or the maximum button.
        answer(json::array({product(11, 1, 10003, {{10002, 3}})}));
        tapGroup("skill_1");
        frames(1);
        tapRow("list_item_1", 1);
    }
};

TEST_F(HeChengScreen, OpeningAsksForTabOneTwiceAndATabSwitchesHintsAndAsksForItsList) {
    const json tab1{{"actionid", "getData"}, {"tab", 1}};
    // The opening sends the same request twice, and the vector of two holds that number fast. A
    // third request or a missing one fails here.
    EXPECT_EQ(sent(), (std::vector<json>{tab1, tab1}));
    EXPECT_EQ(screen()->tabIndex(), 1);
    EXPECT_TRUE(shown(kHeChengKey, "oneKeyDesp1"));
    EXPECT_FALSE(shown(kHeChengKey, "oneKeyDesp2"));
    // The state without a product: the locks are shown and the count boxes hidden. A tab change
    // has to bring it back.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(shown(kHeChengKey, "imgLock" + std::to_string(k))) << k;
        EXPECT_FALSE(shown(kHeChengKey, "itemNameBg_" + std::to_string(k))) << k;
    }
    EXPECT_EQ(amount(), "1");

    forgetRequests();
    tapTab(2);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "getData"}, {"tab", 2}})});
    EXPECT_EQ(screen()->tabIndex(), 2);
    EXPECT_FALSE(shown(kHeChengKey, "oneKeyDesp1"));
    EXPECT_TRUE(shown(kHeChengKey, "oneKeyDesp2"));
}

TEST_F(HeChengScreen, TabOneGroupsOpenAndCloseAsAnAccordion) {
    // One product in group 1 and two in group 2. Group 3 gets none and still has its button.
    answer(json::array(
        {product(1, 1, 10001, {{10002, 1}}), product(2, 2, 10003, {{10002, 2}}), product(3, 2, 10005, {{10004, 1}})}));
    ASSERT_TRUE(shown(kHeChengKey, "skill_btns"));
    EXPECT_FALSE(shown(kHeChengKey, "list_item_1"));
    const std::vector<std::string> groups{"skill_1", "skill_2", "skill_3"};
    auto places = [&] {
        std::vector<float> out;
        for (const auto& g : groups)
            out.push_back(y(g));
        return out;
    };
    auto flags = [&] {
        std::vector<std::string> out;
        for (const auto& g : groups)
            out.push_back(flag(g));
        return out;
    };
    // Closed groups stand 33 apart, counted down from 519.
    EXPECT_EQ(places(), (std::vector<float>{519, 486, 453}));
    EXPECT_EQ(flags(), (std::vector<std::string>{"img_hc_jia", "img_hc_jia", "img_hc_jia"}));

    tapGroup("skill_2");
    frames(1);
    // Opening a group makes room for its list by moving the groups below it down by 89. Group 2
    // itself stays where it is, and only group 3 moves, from 453 to 364.
    EXPECT_EQ(places(), (std::vector<float>{519, 486, 453 - 89}));
    EXPECT_EQ(flags(), (std::vector<std::string>{"img_hc_jia", "img_hc_jian", "img_hc_jia"}));
    EXPECT_EQ(screen()->openGroup(1), 2);
    ASSERT_TRUE(shown(kHeChengKey, "list_item_1"));
    EXPECT_EQ(list("list_item_1")->getPosition(), (host::Vec2{170, 15}));
    // Only the products whose type2 is 2, in the order of the answer.
    EXPECT_EQ(listed("list_item_1"), (std::vector<int32_t>{10003, 10005}));
    EXPECT_EQ(rowText("list_item_1", 1, "itemName"), "战神剑");
    EXPECT_EQ(rowText("list_item_1", 1, "itemType"), "材料合成");

    // Another group while one is open moves the open mark and refills the list.
    tapGroup("skill_1");
    frames(1);
    // With group 1 open, groups 2 and 3 both move, to 397 and 364. The places are worked out from
    // the closed ones and do not add up over the taps.
    EXPECT_EQ(places(), (std::vector<float>{519, 486 - 89, 453 - 89}));
    EXPECT_EQ(flags(), (std::vector<std::string>{"img_hc_jian", "img_hc_jia", "img_hc_jia"}));
    EXPECT_EQ(listed("list_item_1"), (std::vector<int32_t>{10001}));

    // The open group again closes everything.
    tapGroup("skill_1");
    EXPECT_EQ(places(), (std::vector<float>{519, 486, 453}));
    EXPECT_EQ(flags(), (std::vector<std::string>{"img_hc_jia", "img_hc_jia", "img_hc_jia"}));
    EXPECT_FALSE(shown(kHeChengKey, "list_item_1"));
    EXPECT_EQ(screen()->openGroup(1), std::nullopt);

    // An answer closes the open group, so the first tap after it opens rather than closes.
    tapGroup("skill_3");
    // Arrives while group 3 is open. If the screen kept the open mark, the next tap on group 3
    // would count as closing it and the new products would not show.
    answer(json::array({product(4, 3, 10001, {{10002, 1}})}));
    EXPECT_EQ(screen()->openGroup(1), std::nullopt);
    EXPECT_EQ(flag("skill_3"), "img_hc_jia");
    EXPECT_EQ(places(), (std::vector<float>{519, 486, 453}));
    EXPECT_FALSE(shown(kHeChengKey, "list_item_1"));
    tapGroup("skill_3");
    frames(1);
    EXPECT_EQ(screen()->openGroup(1), 3);
    EXPECT_TRUE(shown(kHeChengKey, "list_item_1"));
    EXPECT_EQ(listed("list_item_1"), (std::vector<int32_t>{10001}));
}

TEST_F(HeChengScreen, TabsTwoAndThreePlaceTheirGroupsFromTheirOwnTop) {
    struct Case {
        int tab;
        const char* prefix;
        int groups;
        const char* list;
        const char* label;
    };
    // The columns are the tab, the start of its group names, the number of groups, its list and
    // the label of its rows.
    const std::vector<Case> cases{{2, "stone_", 8, "list_item_2", "装备合成"},
                                  {3, "tejie_", 5, "list_item_3", "时装合成"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        tapTab(c.tab);
        answer(json::array({product(9, 2, 10001, {{10002, 1}})}));
        EXPECT_FALSE(shown(kHeChengKey, "skill_btns"));
        // Tab 1 starts at 519, these tabs at 596, with the same step of 33: group 3 stands at 596
        // - 66 = 530.
        for (int i = 1; i <= c.groups; ++i)
            EXPECT_EQ(y(c.prefix + std::to_string(i)), 596 - 33 * (i - 1)) << i;
        tapGroup(std::string(c.prefix) + "2");
        frames(1);
        // With group 2 open, the groups after it are counted down from 508, so group 3 goes from
        // 530 to 442. That is a move of 88, where tab 1 moves by 89.
        for (int i = 1; i <= c.groups; ++i)
            EXPECT_EQ(y(c.prefix + std::to_string(i)), (i <= 2 ? 596 : 508) - 33 * (i - 1)) << i;
        EXPECT_EQ(listed(c.list), std::vector<int32_t>{10001});
        EXPECT_EQ(rowText(c.list, 1, "itemType"), c.label);
    }
}

TEST_F(HeChengScreen, ProductsAreListedUnderTheGroupTheirType2NamesAsANumber) {
    // Each entry becomes the type2 of one product, and its index goes into the target: entry 6, "
    // 2", is target 20006. So the targets in the list tell which spellings were read as the number
    // 2.
    const json kinds =
        json::array({2, "2", 2.0, "02", "x", 2.5, " 2", "-2", "0x2", true, nullptr, json::array({2}), 1});
    json data = json::array();
    for (size_t i = 0; i < kinds.size(); ++i)
        data.push_back(product(int(i) + 1, kinds[i], 20000 + int(i), {{10002, 1}}));
    // An element that is no object, and below it a product without type2, must be passed over
    // without losing the rest of the answer.
    data.push_back("not a product");
    json noType2 = product(99, 2, 29999, {});
    noType2.erase("type2");
    data.push_back(noType2);
    answer(data);
    tapGroup("skill_2");
    frames(1);
    // Any numeric text counts, blanks and hexadecimal included; a fraction names no group. The list
    // shows five rows, the sixth ("0x2") out of view.
    const std::vector<int32_t> rows = listed("list_item_1");
    // Six match: entries 0 to 3, 6 and 8. The size is asserted first because the next line takes
    // an iterator five steps into the vector.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(std::vector<int32_t>(rows.begin(), rows.begin() + 5),
              (std::vector<int32_t>{20000, 20001, 20002, 20003, 20006}));
}

TEST_F(HeChengScreen, LaterTabsListEveryProductFlatAndTabsFourAndFiveOnlyShowTheirGroups) {
    tapTab(6);
    answer(json::array({product(1, 1, 10001, {{10002, 1}}), product(2, 7, 10003, {{10002, 1}})}));
    EXPECT_TRUE(shown(kHeChengKey, "list_item"));
    for (const char* panel : {"skill_btns", "stone_btns", "tejie_btns", "shiz_btns", "mingw_btns"})
        EXPECT_FALSE(shown(kHeChengKey, panel)) << panel;
    // The two products have type2 1 and 7, and both are shown, so this tab does not sort by group.
    EXPECT_EQ(listed("list_item"), (std::vector<int32_t>{10001, 10003}));
    EXPECT_EQ(rowText("list_item", 2, "itemType"), "星座");

    // For these two tabs a group takes the tap without any effect: its list stays hidden, its mark
    // stays closed and no request goes out, although the answer holds a product for group 1.
    for (auto [tab, panel, group, listName] :
         {std::tuple{4, "shiz_btns", "shiz_1", "list_item_4"}, std::tuple{5, "mingw_btns", "mingw_1", "list_item_5"}}) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        answer(json::array({product(1, 1, 10001, {{10002, 1}})}));
        EXPECT_TRUE(shown(kHeChengKey, panel));
        EXPECT_FALSE(shown(kHeChengKey, "list_item"));
        forgetRequests();
        tapGroup(group);
        frames(1);
        EXPECT_FALSE(shown(kHeChengKey, listName));
        EXPECT_EQ(flag(group), "img_hc_jia");
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(HeChengScreen, AProductShowsItsMaterialsCountsAndProductAtTheirPlaces) {
    // One product with the answer to its counts, and what must then be seen. needs gives the ids
    // and numbers of the materials, with {0, 0} for a gap.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> needs;
        json counts;
        // 675 with a single material and 525 once a second or third one is used. The last case
        // shows that the place does not depend on the first slot being visible: it is hidden and
        // still stands at 525.
        float firstSlotX;
        std::vector<bool> slotsShown;
        std::vector<std::string> slotCounts; // a slot writes no count for a single piece
        std::vector<bool> boxesShown;
        float firstBoxX;
    };
    // The count boxes go with the slots: the first box stands 45 to the left of the first slot,
    // 630 for 675 and 480 for 525. The counts include a 0, a number sent as text, and a num1 that
    // is left out because the first material is missing.
    const std::vector<Case> cases{
        {"one material",
         {{10002, 3}},
         {{"max_num", 5}, {"num1", 2}},
         675,
         {true, false, false},
         {"3", "", ""},
         {true, false, false},
         630},
        {"three materials",
         {{10002, 3}, {10004, 1}, {10005, 2}},
         {{"max_num", 5}, {"num1", 3}, {"num2", 0}, {"num3", "7"}},
         525,
         {true, true, true},
         {"3", "", "2"},
         {true, true, true},
         480},
        {"two materials, the first missing",
         {{0, 0}, {10004, 1}, {10005, 2}},
         {{"max_num", 5}, {"num2", 1}, {"num3", 9}},
         525,
         {false, true, true},
         {"", "", "2"},
         {false, true, true},
         480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tapTab(1);
        answer(json::array({product(11, 1, 10003, c.needs)}));
        tapGroup("skill_1");
        frames(1);
        forgetRequests();
        tapRow("list_item_1", 1);
        EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "get_item_data"}, {"id", 11}})});
        EXPECT_EQ(screen()->targetKey(), 11);
        EXPECT_EQ(widget(kHeChengKey, "item1")->getPosition().x, c.firstSlotX);
        for (int k = 1; k <= 3; ++k) {
            const std::string n = std::to_string(k);
            EXPECT_EQ(shown(kHeChengKey, "item" + n), c.slotsShown[k - 1]) << k;
            // All three locks go once a product is chosen, even over a material that the product
            // does not use.
            EXPECT_FALSE(shown(kHeChengKey, "imgLock" + n)) << k;
            if (c.slotsShown[k - 1]) {
                EXPECT_EQ(slotType("item" + n), c.needs[k - 1].first) << k;
                EXPECT_EQ(slotCount("item" + n), c.slotCounts[k - 1]) << k;
            }
        }
        EXPECT_TRUE(shown(kHeChengKey, "itemTarget"));
        EXPECT_EQ(slotType("itemTarget"), 10003);
        EXPECT_TRUE(widget(kHeChengKey, "itemTarget")->getChildByName("targetEffect"));
        EXPECT_EQ(productName(), "战神剑");

        // The boxes are checked only after this, because they hold the owned counts and those come
        // with the server's answer and not with the tap.
        counts(c.counts);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(shown(kHeChengKey, "itemNameBg_" + std::to_string(k)), c.boxesShown[k - 1]) << k;
        EXPECT_EQ(widget(kHeChengKey, "itemNameBg_1")->getPosition().x, c.firstBoxX);
        for (int k = 2; k <= 3; ++k) {
            if (c.boxesShown[k - 1]) {
                // Boxes 2 and 3 have fixed places, 630 and 780, whatever the first material is.
                // Hidden boxes are left out of the check.
                EXPECT_EQ(widget(kHeChengKey, "itemNameBg_" + std::to_string(k))->getPosition(),
                          (host::Vec2{330.f + 150.f * float(k), 440}))
                    << k;
            }
        }
    }
}

TEST_F(HeChengScreen, OwnedCountsAreRedOnlyWhenShortOfTheNeed) {
    answer(json::array({product(11, 1, 10003, {{10002, 3}, {10004, 3}, {10005, 3}})}));
    tapGroup("skill_1");
    frames(1);
    tapRow("list_item_1", 1);
    // Each material needs 3. Owning 2 is short and turns red; exactly 3 is enough and keeps the
    // normal colour, as 40 does.
    counts({{"max_num", 2}, {"num1", 2}, {"num2", 3}, {"num3", 40}});
    EXPECT_EQ(countText(1), "拥有:2");
    EXPECT_EQ(countText(2), "拥有:3");
    EXPECT_EQ(countText(3), "拥有:40");
    EXPECT_EQ(countColour(1), 0xFF0000u);
    EXPECT_EQ(countColour(2), 0xfddfaeu);
    EXPECT_EQ(countColour(3), 0xfddfaeu);
}

TEST_F(HeChengScreen, AmountButtonsWithoutAProductOnlyGiveTheirNotices) {
    tapThrough(widget(kHeChengKey, "btn_jia"));
    tapThrough(widget(kHeChengKey, "btn_jian"));
    tapThrough(widget(kHeChengKey, "btn_max"));
    // Clears the opening's requests, so that the last check speaks of the buttons alone.
    forgetRequests();
    tapThrough(widget(kHeChengKey, "btnHeCheng"));
    // One notice per press, in the order of the presses. The texts are close but not the same:
    // plus uses 需铸造 where the others use 需要铸造, and compose asks to choose (选择) and not to put in
    // (放入).
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"<font color='#30ff00'>请先放入需铸造的物品！",
                                                      "<font color='#30ff00'>请先放入需要铸造的物品！",
                                                      "<font color='#30ff00'>请先放入需要铸造的物品！",
                                                      "<font color='#30ff00'>请先选择需要铸造的物品！"}));
    EXPECT_EQ(amount(), "1");
    EXPECT_TRUE(sent().empty());
}

TEST_F(HeChengScreen, PlusAndMaximumWaitForTheFirstMaximumAndMinusStopsAtOne) {
    chooseOneMaterialProduct();
    events.clear();
    // A product is chosen but its counts have not come, so the maximum is unknown. Both buttons
    // then do nothing and give no notice, unlike without a product.
    tapThrough(widget(kHeChengKey, "btn_jia"));
    tapThrough(widget(kHeChengKey, "btn_max"));
    EXPECT_EQ(amount(), "1");
    EXPECT_TRUE(alertTexts().empty());
    // Minus needs no maximum, since its limit is 1. It gives its notice even before the counts
    // arrive.
    tapThrough(widget(kHeChengKey, "btn_jian"));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>已达到最小值"});
    EXPECT_EQ(amount(), "1");
}

TEST_F(HeChengScreen, AMaximumOfZeroOrBelowAllowsOne) {
    // Zero, a negative number and a text that is no number all have to end as a maximum of 1.
    for (json max : {json(0), json(-4), json("many")}) {
        SCOPED_TRACE(max.dump());
        // Reopening brings the amount back to 1. The amount survives the choice of a product, so
        // the rounds would otherwise influence each other.
        close(kHeChengKey);
        open(kHeChengKey);
        frames(1);
        chooseOneMaterialProduct();
        // Raise the amount above one first, so the maximum button has to bring it down.
        counts({{"max_num", 5}, {"num1", 9}});
        tapThrough(widget(kHeChengKey, "btn_jia"));
        tapThrough(widget(kHeChengKey, "btn_jia"));
        ASSERT_EQ(amount(), "3");
        // Choosing the row again keeps the amount at 3. The new counts then lower the maximum
        // below it, so the maximum button has something to bring down.
        tapRow("list_item_1", 1);
        counts({{"max_num", max}, {"num1", 1}});
        EXPECT_EQ(screen()->maxNum(), 1);
        events.clear();
        tapThrough(widget(kHeChengKey, "btn_max"));
        EXPECT_EQ(amount(), "1");
        // Now the notice appears. The maximum is known to be 1, which is not the same as the
        // silent state before the first counts.
        tapThrough(widget(kHeChengKey, "btn_jia"));
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>已达到最大值"});
        EXPECT_EQ(amount(), "1");
    }
}

TEST_F(HeChengScreen, TheAmountRunsBetweenOneAndTheMaximumAndComposeSendsIt) {
    chooseOneMaterialProduct();
    counts({{"max_num", 3}, {"num1", 9}});
    events.clear();
    tapThrough(widget(kHeChengKey, "btn_jia"));
    tapThrough(widget(kHeChengKey, "btn_jia"));
    EXPECT_EQ(amount(), "3");
    tapThrough(widget(kHeChengKey, "btn_jia"));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>已达到最大值"});
    EXPECT_EQ(amount(), "3");
    tapThrough(widget(kHeChengKey, "btn_jian"));
    EXPECT_EQ(amount(), "2");
    tapThrough(widget(kHeChengKey, "btn_max"));
    EXPECT_EQ(amount(), "3");
    forgetRequests();
    tapThrough(widget(kHeChengKey, "btnHeCheng"));
    // key is the id of the product and num the amount shown. Setting the amount to 3 through the
    // maximum button first makes sure that it is not the starting 1 that is sent.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "startHeCheng"}, {"key", 11}, {"num", 3}})});
    // Still only the notice from pressing plus at the maximum. The presses after it, compose
    // included, add none.
    ASSERT_EQ(alertTexts().size(), 1u);
}

TEST_F(HeChengScreen, ATabChangeForgetsTheProductButKeepsItsSlotsAndTheAmount) {
    chooseOneMaterialProduct();
    counts({{"max_num", 4}, {"num1", 9}});
    // Brings the amount to 2, so that a reset to 1 by the tab change would be seen.
    tapThrough(widget(kHeChengKey, "btn_jia"));
    tapTab(2);
    // Zero means that no product is chosen, and compose goes by this key. The pictures in the
    // slots stay, so what is drawn does not tell whether a product is chosen.
    EXPECT_EQ(screen()->targetKey(), 0);
    EXPECT_TRUE(shown(kHeChengKey, "item1"));
    EXPECT_EQ(slotType("item1"), 10002);
    EXPECT_TRUE(shown(kHeChengKey, "itemTarget"));
    EXPECT_EQ(slotType("itemTarget"), 10003);
    // The lock comes back over a slot that still shows its material; the count box and the
    // product's name are cleared.
    EXPECT_TRUE(shown(kHeChengKey, "imgLock1"));
    EXPECT_FALSE(shown(kHeChengKey, "itemNameBg_1"));
    EXPECT_EQ(productName(), "");
    EXPECT_EQ(amount(), "2");
    events.clear();
    forgetRequests();
    tapThrough(widget(kHeChengKey, "btnHeCheng"));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请先选择需要铸造的物品！"});
    EXPECT_TRUE(sent().empty());
}

TEST_F(HeChengScreen, TheTappedRowAloneShowsItsSelectionMark) {
    answer(json::array({product(1, 1, 10001, {{10002, 1}}), product(2, 1, 10003, {{10002, 1}})}));
    tapGroup("skill_1");
    frames(1);
    // Fetches the cells again at each call, so the marks are those of the rows as they stand after
    // the tap.
    auto marked = [&] {
        std::vector<bool> out;
        for (int64_t r = 1; r <= 2; ++r)
            out.push_back(row("list_item_1", r)->findByName("imgSelected")->isVisible());
        return out;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{false, false}));
    tapRow("list_item_1", 1);
    EXPECT_EQ(marked(), (std::vector<bool>{true, false}));
    forgetRequests();
    tapRow("list_item_1", 2);
    // Row 1 has to lose its mark when row 2 is tapped, and the request must carry the new
    // product's id.
    EXPECT_EQ(marked(), (std::vector<bool>{false, true}));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "get_item_data"}, {"id", 2}})});
    // The same row again asks again.
    forgetRequests();
    tapRow("list_item_1", 2);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(HeChengScreen, AGroupTappedBeforeAnotherTabsAnswerLabelsItsRowsForItsOwnTab) {
    answer(json::array({product(1, 1, 10001, {{10002, 1}})}));
    tapTab(2);
    // Tab 2's answer is still on its way: tab 1's groups are the ones drawn.
    ASSERT_TRUE(shown(kHeChengKey, "skill_btns"));
    tapGroup("skill_1");
    frames(1);
    EXPECT_EQ(listed("list_item_1"), std::vector<int32_t>{10001});
    // The current tab is already 2, but the group belongs to tab 1. The label has to follow the
    // group that was tapped and not tabIndex().
    EXPECT_EQ(rowText("list_item_1", 1, "itemType"), "材料合成");

    answer(json::array({product(2, 1, 10003, {{10002, 1}})}));
    EXPECT_FALSE(shown(kHeChengKey, "skill_btns"));
    tapGroup("stone_1");
    frames(1);
    EXPECT_EQ(rowText("list_item_2", 1, "itemType"), "装备合成");
}

TEST_F(HeChengScreen, AProductWithoutAnIdAboveZeroTakesNoTap) {
    // product() writes an id in any case, so the field has to be removed afterwards to get a
    // product without one.
    json noId = product(0, 1, 10001, {{10002, 1}});
    noId.erase("id");
    const std::vector<std::pair<std::string, json>> bad{
        {"no id", noId},
        {"text", product("abc", 1, 10001, {{10002, 1}})},
        {"null", product(nullptr, 1, 10001, {{10002, 1}})},
        {"list", product(json::array({7}), 1, 10001, {{10002, 1}})},
        {"zero", product(0, 1, 10001, {{10002, 1}})},
        {"negative", product(-3, 1, 10001, {{10002, 1}})},
    };
    // The list builds the rows in view only: three bad rows per answer stay within it.
    for (size_t first = 0; first < bad.size(); first += 3) {
        json data = json::array();
        for (size_t i = first; i < first + 3 && i < bad.size(); ++i)
            data.push_back(bad[i].second);
        answer(data);
        tapGroup("skill_1");
        frames(1);
        // The bad products are still listed as rows. They only take no tap.
        ASSERT_EQ(list("list_item_1")->getTotalLength(), int64_t(data.size()));
        forgetRequests();
        for (size_t i = first; i < first + 3 && i < bad.size(); ++i) {
            SCOPED_TRACE(bad[i].first);
            // The row within the current answer, counted from 1. For i = 4 in the second answer,
            // where first is 3, it is row 2.
            const int64_t r = int64_t(i - first) + 1;
            tapRow("list_item_1", r);
            EXPECT_TRUE(sent().empty());
            auto cell = row("list_item_1", r);
            ASSERT_TRUE(cell);
            EXPECT_FALSE(cell->findByName("imgSelected")->isVisible());
            // The key stays 0, and the checks below make sure that nothing of the product was
            // drawn before the tap was turned down.
            EXPECT_EQ(screen()->targetKey(), 0);
            EXPECT_TRUE(shown(kHeChengKey, "imgLock1"));
            EXPECT_FALSE(shown(kHeChengKey, "itemTarget"));
            EXPECT_EQ(slotType("itemTarget"), std::nullopt);
            EXPECT_EQ(slotType("item1"), std::nullopt);
            EXPECT_EQ(productName(), "");
        }
    }
    answer(json::array({product("12", 1, 10003, {{10004, 2}})}));
    tapGroup("skill_1");
    frames(1);
    forgetRequests();
    // An id written as digits is a number.
    tapRow("list_item_1", 1);
    // The request carries the number 12, although the product came with the text "12".
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "get_item_data"}, {"id", 12}})});
    EXPECT_EQ(screen()->targetKey(), 12);
    EXPECT_EQ(slotType("item1"), 10004);
    EXPECT_EQ(productName(), "战神剑");
}

TEST_F(HeChengScreen, MalformedAnswersLeaveTheScreenAsItWas) {
    answer(json::array({product(1, 1, 10001, {{10002, 1}})}));
    tapGroup("skill_1");
    frames(1);
    // The bodies are an answer without data, data that is no list, an unknown cmd, a bare list,
    // and text that is no JSON. A valid answer closes the open group, so the group that stays open
    // shows that none of them was taken.
    for (const char* body : {R"({"cmd":"getData"})", R"({"cmd":"getData","data":"x"})", R"({"cmd":"other","data":[]})",
                             R"([1,2])", "not json"}) {
        SCOPED_TRACE(body);
        push(kHeChengType, body);
        frames(1);
        EXPECT_TRUE(shown(kHeChengKey, "list_item_1"));
        EXPECT_EQ(screen()->openGroup(1), 1);
        EXPECT_EQ(listed("list_item_1"), std::vector<int32_t>{10001});
    }
    // A product without a configured name keeps the layout's text, not a name an earlier row had.
    answer(json::array({product(5, 1, 55555, {{10002, 1}})}));
    tapGroup("skill_1");
    frames(1);
    // This is the text that the layout gives the label. The cell may have shown another product's
    // name before, so the text must be put back and not left alone.
    EXPECT_EQ(rowText("list_item_1", 1, "itemName"), "物品名称");
}

TEST_F(HeChengScreen, TheHelpShowsWhileTheButtonIsHeldAndTheButtonShrinks) {
    auto help = widget<host::Button>(kHeChengKey, "btnDesp");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->getChildByName("helpEffect"));
    EXPECT_TRUE(help->getChildByName("img_bln"));
    auto& d = host::TouchDispatcher::shared();
    const host::Vec2 at = help->convertToWorldSpace({25, 25});
    events.clear();
    // Only the press is sent here, because the help must appear while the finger is still down and
    // not on release.
    d.touchBegan(1, at);
    auto shownHelp = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(shownHelp.size(), 1u);
    EXPECT_EQ(shownHelp[0].get<std::string>("panel"), "tips");
    const json lines = shownHelp[0].fields["infoTable"];
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[0].get<std::string>().find("合成说明："), std::string::npos);
    EXPECT_NE(lines[6].get<std::string>().find("请注意："), std::string::npos);
    // The button's size while held is its own scale plus the zoom for the press. The sum is 0.88
    // here and has to be 1 again after the release.
    EXPECT_FLOAT_EQ(help->getScale() + help->getPressedZoom(), 0.88f);
    d.touchEnded(1, at);
    auto all = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].get<std::string>("panel"), "all");
    // The default is true, so an event that lacks the field fails as well. Hiding the help needs
    // an explicit false.
    EXPECT_FALSE(all[1].get<bool>("visible", true));
    EXPECT_FLOAT_EQ(help->getScale() + help->getPressedZoom(), 1.f);
}

// Loads the layout without opening the panel, so the names and kinds come from the file and not
// from anything the screen adds.
TEST(PanelHeChengLayout, HoldsTheNamedWidgetsOfTheScreen) {
    auto root = UILayoutLoader::load("uilayout/PanelHeCheng.uif");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelHeCheng");
    struct Node {
        std::string name;
        std::string kind;
    };
    std::vector<Node> nodes{{"box_tab", "UITab"},         {"page_bg", "ImageView"},    {"page_bg2", "ImageView"},
                            {"list_item", "UITableView"}, {"itemTarget", "ImageView"}, {"hc_num", "Text"},
                            {"btn_jia", "Button"},        {"btn_jian", "Button"},      {"btn_max", "Button"},
                            {"btnHeCheng", "Button"},     {"btnDesp", "Button"},       {"oneKeyDesp1", "Text"},
                            {"oneKeyDesp2", "Text"}};
    for (const char* p : {"skill", "stone", "tejie", "shiz", "mingw"})
        nodes.push_back({std::string(p) + "_btns", "Widget"});
    // The number of groups per tab, the same as the accordion tests use. Tabs 4 and 5 have only
    // their panels checked here.
    for (const auto& [prefix, n] : {std::pair{"skill_", 3}, std::pair{"stone_", 8}, std::pair{"tejie_", 5}})
        for (int i = 1; i <= n; ++i)
            nodes.push_back({prefix + std::to_string(i), "Button"});
    for (int k = 1; k <= 5; ++k)
        nodes.push_back({"list_item_" + std::to_string(k), "UITableView"});
    for (int k = 1; k <= 3; ++k) {
        nodes.push_back({"item" + std::to_string(k), "ImageView"});
        nodes.push_back({"imgLock" + std::to_string(k), "ImageView"});
        nodes.push_back({"itemNameBg_" + std::to_string(k), "ImageView"});
    }
    for (const auto& n : nodes) {
        auto w = root->findByName(n.name);
        ASSERT_TRUE(w) << n.name;
        // Compares the exact type name, which is stricter than a cast: a class derived from the
        // expected one would not pass.
        EXPECT_EQ(std::string(w->typeName()), n.kind) << n.name;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(root->findByName("hc_num"))->getString(), "1");
    // Must be a direct child of the root, since productName() reads it that way and each count box
    // has a labName of its own.
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(root->getChildByName("labName")));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(
            root->findByName("itemNameBg_" + std::to_string(k))->getChildByName("labName")))
            << k;
    for (const char* group : {"skill_1", "stone_8", "tejie_5"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(root->findByName(group)->getChildByName("imgFlag")))
            << group;
}

} // namespace panel_he_cheng_test
