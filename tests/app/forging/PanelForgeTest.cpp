// The per-slot forging-level screens through the real panel manager: the opening request, a tap
// that only asks, the slot the answer names, the level texts, red dots and level marks, the
// attribute lines, the cost cells with and without a next level, the clear confirmation with its
// swapped titles, the answers that name no slot of the list, and the layouts' named widgets.
#include "app/panels/forging/PanelForge.h"
#include "app/panels/forging/PanelJewelryRefining.h"

#include "app/tips/UITipsManager.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITips.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_forge_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key both opens the panel and addresses its pushes, while the path below picks the panel's
// own requests out of the recorded ones.
constexpr const char* kForgeKey = "PanelForge";
constexpr const char* kForgePath = "gui.PanelForge.handlePanelData";
constexpr const char* kJewelryKey = "PanelJewelryRefining";
constexpr const char* kJewelryPath = "gui.PanelJewelryRefining.handlePanelData";
// The constructor registers this type as equipment, and wear() puts it on. The ids 10001 to 10003
// registered beside it serve as cost items.
constexpr int kForgePiece = 70010;

// Drives both panels from outside: push an answer, tap a widget, then read widgets and recorded
// requests. The panel's own state is read through currentSlot() alone.
class SlotForgeScreens : public screentest::ScreenFixture {
protected:
    SlotForgeScreens() {
        // Reset before init, so that no tip left by an earlier test hangs under the new node.
        // confirmTip() searches the children of that node, so it has to be in the scene before a
        // panel opens a tip.
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
        addItem(kForgePiece, "裁决之杖", 0, Const::ITEM_TYPE_EQUIP);
        addItem(10001, "锻造石");
        addItem(10002, "金刚石");
        addItem(10003, "祝福油");
        frames(1);
        // Set-up may itself produce requests and events. Dropping them here lets a test compare
        // the full list of requests with what its own steps caused.
        forgetRequests();
        events.clear();
    }
    // The tip managers and NetClient.mItems are shared by the whole process, so a piece worn in
    // one test would still be worn in the next without this.
    ~SlotForgeScreens() override {
        UITips::reset();
        UITipsManager::reset();
        NetClient.mItems.clear();
    }

    // Writes straight into the client's item map under the worn position, which is negative. No
    // push or event is raised, so the tests call it before the screen opens.
    static void wear(int32_t pos) {
        NetItem it;
        it.position = pos;
        it.mTypeID = kForgePiece;
        it.mNumber = 1;
        NetClient.mItems[pos] = it;
    }
    // A failed ASSERT inside a helper leaves the helper and not the test, so the steps after a
    // failed opening still run and report their own failures.
    void openScreen(const std::string& key) {
        open(key);
        frames(1);
        ASSERT_TRUE(isOpen(key));
    }
    // Takes the body by value, since it sets "cmd" on its copy and callers go on using theirs. A
    // "cmd" already in the body is overwritten, which the drop test relies on when it reuses an
    // "update" body.
    void fresh(const std::string& key, json body) {
        body["cmd"] = "fresh";
        push(key, body);
        frames(1);
    }
    // A tap on a slot cell, told from a double tap once the double-tap wait is over.
    void tapCell(const std::string& key, const std::string& cell) {
        tapThrough(widget(key, cell));
        seconds(1);
    }
    void press(const std::string& key, const std::string& name) {
        tapThrough(widget(key, name));
        frames(1);
    }
    std::string label(const std::string& key, const std::string& name) {
        auto t = widget<host::Text>(key, name);
        return t ? t->getString() : "<none>";
    }
    // Names such as forge_selected occur once in every slot cell, so the search has to start at
    // the cell to reach that cell's own child. The result is null when the cell or the child is
    // missing.
    host::NodePtr inCell(const std::string& key, const std::string& cell, const std::string& name) {
        auto c = widget(key, cell);
        return c ? c->findByName(name) : nullptr;
    }
    // The position or the type an item cell shows; nothing for an empty cell.
    std::shared_ptr<UIItem::SlotState> slotOf(const std::string& key, const std::string& cell) {
        auto c = widget(key, cell);
        return c ? UIItem::slotState(c->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // A missing state, an unset type and a type of 0 or less all come out as nullopt, so a test
    // for an emptied cell doesn't depend on how the cell was emptied.
    std::optional<int32_t> shownType(const std::string& key, const std::string& cell) {
        auto st = slotOf(key, cell);
        return st && st->typeId && *st->typeId > 0 ? st->typeId : std::nullopt;
    }
    // Reads the number drawn in the cell and not the slot state, so a count of 5 is compared as
    // the text "5".
    std::string shownCount(const std::string& key, const std::string& cell) {
        auto c = widget(key, cell);
        auto slot = c ? c->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
        return num ? num->getString() : "<none>";
    }
    std::vector<json> sent(const char* path) { return scriptsTo(path); }

    // Returns the first visible tip with a btnConfirm, or null when none is up. Each call searches
    // afresh, so a test has to fetch the tip again after every press that opens one.
    host::NodePtr confirmTip() const {
        for (const auto& c : tips->getChildren())
            if (c && c->isVisible() && c->findByName("btnConfirm"))
                return c;
        return nullptr;
    }
    std::string title(const host::NodePtr& tip, const char* button) {
        auto b = w<host::Button>(tip, button);
        return b ? b->getTitleText() : "<none>";
    }

    // The base answer that the forging tests vary. Slot 3 is current at level 3, and the one red
    // dot is on slot 2. The lists start at slot 1, so slot i reads entry i - 1. "Hit" is 0 and
    // "Luck" is a text on purpose, and each cost item is a pair of type and count.
    static json forgeFresh() {
        return {{"equipId", 3},
                {"red_data", json::array({false, true, false, false, false, false, false, false, false, false})},
                {"cur_level", json::array({1, 2, 3, 0, 0, 0, 0, 0, 0, 10})},
                {"cur_data", {{"attr_info", {{"HpMax", 120}, {"Hit", 0}, {"Luck", "2"}}}}},
                {"next_data",
                 {{"items", json::array({json::array({10001, 2}), json::array({10002, 5}), json::array({10003, 1})})},
                  {"attr_info", {{"HpMax", 150}, {"Luck", 3}}}}}};
    }

    // The manager's node, a child of the scene and not of any panel, which is why a tip can stay
    // up after its panel has closed.
    host::NodePtr tips;
};

// ---------------------------------------------------------------- forging levels

TEST_F(SlotForgeScreens, ForgeOpeningAsksForSlotOneAndDrawsNothingUntilTheAnswer) {
    openScreen(kForgeKey);
    // Comparing the whole list also proves that opening sends one request and no more.
    EXPECT_EQ(sent(kForgePath), (std::vector<json>{{{"actionid", "select"}, {"selectedId", 1}}}));
    // Parsed values compare by number, so 1 and 1.0 would look equal. The raw payload pins the
    // exact text that is sent, key order included.
    std::vector<std::string> payloads;
    for (const auto& r : requests())
        if (r.path == kForgePath)
            payloads.push_back(r.payload);
    EXPECT_EQ(payloads, std::vector<std::string>{R"({"actionid":"select","selectedId":1})"}) << "a JSON number";
    // Slot 1 has been asked for but isn't taken as current: the slot is set by an answer, never by
    // the request.
    EXPECT_EQ(module<PanelForge>(kForgeKey)->currentSlot(), std::nullopt);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const std::string cell = "forge_equip_item" + std::to_string(i);
        EXPECT_FALSE(inCell(kForgeKey, cell, "forge_selected")->isVisible());
        EXPECT_FALSE(shown(kForgeKey, "img_red_dot" + std::to_string(i)));
    }
    EXPECT_FALSE(shown(kForgeKey, "forge_next_max_level"));
    EXPECT_FALSE(shown(kForgeKey, "img_red_dotpanel"));

    // Before any answer the forge button goes without a slot.
    forgetRequests();
    press(kForgeKey, "forge_btn");
    // The expected object has no selectedId key at all, so a null or a 0 sent in its place would
    // fail.
    EXPECT_EQ(sent(kForgePath), (std::vector<json>{{{"actionid", "forge"}}}));
}

TEST_F(SlotForgeScreens, ForgeCellsFollowTheirWornPositionsAndATapOnlyAsks) {
    // In cell order: cell i shows the worn position at entry i - 1.
    const std::vector<int32_t> positions{Const::ITEM_WEAPON_POSITION, Const::ITEM_CLOTH_POSITION,
                                         Const::ITEM_HAT_POSITION,    Const::ITEM_NICKLACE_POSITION,
                                         Const::ITEM_BELT_POSITION,   Const::ITEM_BOOT_POSITION,
                                         Const::ITEM_RING1_POSITION,  Const::ITEM_RING2_POSITION,
                                         Const::ITEM_GLOVE1_POSITION, Const::ITEM_GLOVE2_POSITION};
    // Pins the constants to their numbers. The loop below compares against the same constants and
    // would follow a changed value without notice. The order isn't numeric: the rings, -12 and
    // -13, come before the gloves, -10 and -11.
    EXPECT_EQ(positions, (std::vector<int32_t>{-2, -4, -6, -8, -14, -16, -12, -13, -10, -11}));
    // Position -6 belongs to cell 3, the slot that forgeFresh() makes current, so the
    // current-piece cell has a real item to show.
    wear(-6);
    openScreen(kForgeKey);
    for (int i = 1; i <= 10; ++i) {
        auto st = slotOf(kForgeKey, "forge_equip_item" + std::to_string(i));
        ASSERT_TRUE(st) << i;
        EXPECT_EQ(st->itemPos, positions[static_cast<std::size_t>(i - 1)]) << i;
        // Cells of positions where nothing is worn carry the flag too, since only -6 is filled
        // here.
        EXPECT_TRUE(st->mShowEquipFlag) << i;
    }
    fresh(kForgeKey, forgeFresh());
    // Kept as a handle, because the same frame is checked again once slot 7 has taken over.
    auto frame3 = inCell(kForgeKey, "forge_equip_item3", "forge_selected");
    EXPECT_TRUE(frame3->isVisible());
    // One step above its own cell, so the frame is drawn over the piece and not behind it.
    EXPECT_EQ(frame3->getLocalZOrder(), widget(kForgeKey, "forge_equip_item3")->getLocalZOrder() + 1);
    // The current piece opens the item tips on a tap.
    auto cur = slotOf(kForgeKey, "forge_cur_item");
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->itemPos, -6);
    EXPECT_EQ(cur->iconType, std::nullopt);

    // A tap on slot 7 asks: the old frame goes, no new one comes, the tips stay shut and the
    // forge button still works on slot 3.
    forgetRequests();
    // Opening the screen and drawing the answer may have raised events. They are cleared so that
    // the check for tip events covers the tap alone.
    events.clear();
    tapCell(kForgeKey, "forge_equip_item7");
    EXPECT_EQ(sent(kForgePath), (std::vector<json>{{{"actionid", "select"}, {"selectedId", 7}}}));
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(inCell(kForgeKey, "forge_equip_item" + std::to_string(i), "forge_selected")->isVisible()) << i;
    forgetRequests();
    press(kForgeKey, "forge_btn");
    EXPECT_EQ(sent(kForgePath), (std::vector<json>{{{"actionid", "forge"}, {"selectedId", 3}}}));

    // The answer makes slot 7 current.
    json answer = forgeFresh();
    answer["equipId"] = 7;
    fresh(kForgeKey, answer);
    EXPECT_TRUE(inCell(kForgeKey, "forge_equip_item7", "forge_selected")->isVisible());
    EXPECT_FALSE(frame3->isVisible());
    // Slot 7 reads entry 6 of the position list, which is -12.
    EXPECT_EQ(slotOf(kForgeKey, "forge_cur_item")->itemPos, -12);
    forgetRequests();
    press(kForgeKey, "forge_btn");
    EXPECT_EQ(sent(kForgePath), (std::vector<json>{{{"actionid", "forge"}, {"selectedId", 7}}}));
}

TEST_F(SlotForgeScreens, ForgeLevelsRedDotsAndLevelMarks) {
    openScreen(kForgeKey);
    fresh(kForgeKey, forgeFresh());
    const std::vector<std::string> levels{"1", "2", "3", "0", "0", "0", "0", "0", "0", "10"};
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        // The lookup returns a plain node, so the cast also checks that the level is a text
        // widget.
        auto level = std::dynamic_pointer_cast<host::Text>(
            inCell(kForgeKey, "forge_equip_item" + std::to_string(i), "forge_level_label"));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->getString(), levels[static_cast<std::size_t>(i - 1)]);
        EXPECT_FLOAT_EQ(level->getScale(), 1.5f);
        // The second entry of red_data is the one that is true, so slot 2 alone is lit.
        EXPECT_EQ(shown(kForgeKey, "img_red_dot" + std::to_string(i)), i == 2);
    }
    auto mark = widget<host::TextBMFont>(kForgeKey, "forge_cur_level_label");
    ASSERT_TRUE(mark);
    // One '$' is drawn for each level: slot 3 reads cur_level[2], which is 3, and so shows three
    // marks.
    EXPECT_EQ(mark->getString(), "$$$");
    EXPECT_FLOAT_EQ(mark->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(mark->getAnchorPoint().y, 0.5f);
    // With the anchor at its centre the string grows to both sides of x = 701, so the marks stay
    // in line with the cost cell below whatever the level is.
    EXPECT_FLOAT_EQ(mark->getPositionX(), 701);
    EXPECT_FLOAT_EQ(widget(kForgeKey, "forge_need_item2")->getPositionX(), 701) << "in line with the second cost cell";
    EXPECT_FALSE(shown(kForgeKey, "img_red_dotpanel")) << "slot 3 has no red dot";

    // The current slot's flag lights both its cell's dot and the panel's.
    struct Case {
        const char* what;
        json equipId, red, levels;
        std::string marks;
        bool dot;
    };
    // Each row's slot reads entry equipId - 1 of both lists. In the second row slot 2 reads red[1]
    // = 1 and levels[1] = 2, so its dot is lit and two marks show. In the third, slot 10 looks for
    // entry 9 in lists of one entry and gets level 0 and no dot.
    const Case cases[] = {
        {"level 0, lit", 4, json::array({false, false, false, true}), json::array({5, 5, 5, 0}), "", true},
        {"flag 1 counts as set", 2, json::array({false, 1}), json::array({0, 2}), "$$", true},
        {"short lists read as 0 and unlit", 10, json::array({true}), json::array({4}), "", false},
        {"entries of other kinds", 1, json::array({nullptr}), json::array({"x"}), "", false},
        {"a level as text", 1, json::array({false}), json::array({"4"}), "$$$$", false},
        {"a negative level", 1, json::array({false}), json::array({-3}), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows run in order on one open screen, so each push also has to clear the marks and
        // dots left by the row before.
        fresh(kForgeKey, {{"equipId", c.equipId}, {"red_data", c.red}, {"cur_level", c.levels}});
        const int slot = c.equipId.get<int>();
        EXPECT_EQ(mark->getString(), c.marks);
        EXPECT_EQ(shown(kForgeKey, "img_red_dot" + std::to_string(slot)), c.dot);
        EXPECT_EQ(shown(kForgeKey, "img_red_dotpanel"), c.dot);
        auto level = std::dynamic_pointer_cast<host::Text>(
            inCell(kForgeKey, "forge_equip_item" + std::to_string(slot), "forge_level_label"));
        // The cell's level text differs from the mark here: the mark is empty at level 0, while
        // the cell must still show something.
        EXPECT_FALSE(level->getString().empty());
    }
    // Slots past a short list show level 0 and no dot.
    for (int i = 2; i <= 10; ++i) {
        EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(
                      inCell(kForgeKey, "forge_equip_item" + std::to_string(i), "forge_level_label"))
                      ->getString(),
                  "0")
            << i;
        EXPECT_FALSE(shown(kForgeKey, "img_red_dot" + std::to_string(i))) << i;
    }

    // A level past any track is cut at the screen's clone cap, with one log line.
    logs.clear();
    // 1e12 is a float and far beyond a 32-bit integer. The result must be exactly kCloneCap marks,
    // neither an empty string nor one mark for each level.
    fresh(kForgeKey, {{"equipId", 1}, {"cur_level", json::array({1e12})}});
    EXPECT_EQ(mark->getString(), std::string(ScriptPanel::kCloneCap, '$'));
    EXPECT_FALSE(logs.empty());
}

TEST_F(SlotForgeScreens, ForgeAttributeLinesNowAndAtTheNextLevel) {
    openScreen(kForgeKey);
    fresh(kForgeKey, forgeFresh());
    // "Hit" is 0 and "Luck" a numeric text: two lines, in key order, the third hidden.
    EXPECT_EQ(label(kForgeKey, "forge_cur_attr_label1"), "生命值:120");
    EXPECT_EQ(label(kForgeKey, "forge_cur_attr_label2"), "幸运:2");
    EXPECT_TRUE(shown(kForgeKey, "forge_cur_attr_label1"));
    EXPECT_TRUE(shown(kForgeKey, "forge_cur_attr_label2"));
    EXPECT_FALSE(shown(kForgeKey, "forge_cur_attr_label3"));
    // Next level: names and values apart.
    EXPECT_EQ(label(kForgeKey, "forge_next_attr_label1"), "生命值:");
    EXPECT_EQ(label(kForgeKey, "forge_next_attr_label4"), "150");
    EXPECT_EQ(label(kForgeKey, "forge_next_attr_label2"), "幸运:");
    EXPECT_EQ(label(kForgeKey, "forge_next_attr_label5"), "3");
    for (const char* n :
         {"forge_next_attr_label1", "forge_next_attr_label2", "forge_next_attr_label4", "forge_next_attr_label5"})
        EXPECT_TRUE(shown(kForgeKey, n)) << n;
    for (const char* n : {"forge_next_attr_label3", "forge_next_attr_label6", "forge_next_max_level"})
        EXPECT_FALSE(shown(kForgeKey, n)) << n;
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item1"), 10001);
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item2"), 10002);
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item3"), 10003);
    EXPECT_EQ(shownCount(kForgeKey, "forge_need_item2"), "5");

    // More than three qualify: the first three in key order; keys the formatter lacks are passed over.
    json four = forgeFresh();
    // Sorted, the keys run Hit, HpMax, Luck, MpMax, Unknown. The first three fill the lines, and
    // "MpMax" finds no place although its value is 40.
    four["cur_data"]["attr_info"] = {{"Unknown", 9}, {"MpMax", 40}, {"Luck", 1}, {"HpMax", 7}, {"Hit", 5}};
    fresh(kForgeKey, four);
    EXPECT_EQ(label(kForgeKey, "forge_cur_attr_label1"), "命中:5");
    EXPECT_EQ(label(kForgeKey, "forge_cur_attr_label2"), "生命值:7");
    EXPECT_EQ(label(kForgeKey, "forge_cur_attr_label3"), "幸运:1");
    EXPECT_TRUE(shown(kForgeKey, "forge_cur_attr_label3"));

    // Only zero attributes next: the max mark and no next labels, while the cost cells take the
    // new items, a missing third pair leaving its cell empty.
    json zero = forgeFresh();
    // A number 0, a text "0" and a text that is no number all count as zero, so nothing is left to
    // list for the next level.
    zero["next_data"] = {{"items", json::array({json::array({10003, 4}), json::array({10001, 1})})},
                         {"attr_info", {{"HpMax", 0}, {"Luck", "0"}, {"Hit", "many"}}}};
    fresh(kForgeKey, zero);
    EXPECT_TRUE(shown(kForgeKey, "forge_next_max_level"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(shown(kForgeKey, "forge_next_attr_label" + std::to_string(n))) << n;
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item1"), 10003);
    EXPECT_EQ(shownCount(kForgeKey, "forge_need_item1"), "4");
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item2"), 10001);
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item3"), std::nullopt);

    // No next_data: the max mark, and the cost cells keep what they showed. No cur_data: the
    // current lines are hidden.
    fresh(kForgeKey, {{"equipId", 3}, {"cur_level", json::array({0, 0, 9})}});
    EXPECT_TRUE(shown(kForgeKey, "forge_next_max_level"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(shown(kForgeKey, "forge_next_attr_label" + std::to_string(n))) << n;
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(shown(kForgeKey, "forge_cur_attr_label" + std::to_string(n))) << n;
    // These are the items of the push before this one, so the check depends on the two pushes
    // staying in this order.
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item1"), 10003);
    EXPECT_EQ(shownType(kForgeKey, "forge_need_item2"), 10001);
}

// An answer is taken whole or not at all: with a slot outside 1 to 10, none of its levels or
// attributes may reach the screen.
TEST_F(SlotForgeScreens, ForgeDropsAnswersThatNameNoSlotOfItsList) {
    openScreen(kForgeKey);
    fresh(kForgeKey, forgeFresh());
    const std::string before = label(kForgeKey, "forge_cur_attr_label1");
    auto mark = widget<host::TextBMFont>(kForgeKey, "forge_cur_level_label");
    // The values just outside both ends of the range, a negative, a fraction, a text that is no
    // number, a null and a number too large for any integer type.
    for (const json& id : {json(0), json(11), json(-1), json(2.5), json("x"), json(nullptr), json(1e300)}) {
        SCOPED_TRACE(id.dump());
        json bad = forgeFresh();
        bad["equipId"] = id;
        // The dropped answers carry different levels and attributes, so one applied in part would
        // show: seven marks in place of three, or "Hit" at 99 on the first line.
        bad["cur_level"] = json::array({7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        bad["cur_data"]["attr_info"] = {{"Hit", 99}};
        fresh(kForgeKey, bad);
        EXPECT_EQ(module<PanelForge>(kForgeKey)->currentSlot(), 3);
        EXPECT_EQ(mark->getString(), "$$$");
        EXPECT_EQ(label(kForgeKey, "forge_cur_attr_label1"), before);
    }
    json noSlot = forgeFresh();
    // A missing key is a separate case from the null tried above, and it must not fall back to
    // slot 1.
    noSlot.erase("equipId");
    fresh(kForgeKey, noSlot);
    EXPECT_EQ(module<PanelForge>(kForgeKey)->currentSlot(), 3);

    // Other types and other cmds change nothing; a slot number as text is read.
    json other = forgeFresh();
    other["equipId"] = 5;
    // Three pushes in turn, each of which would move the panel to slot 5 or upset it if it were
    // taken: one under another panel's type, one with a different cmd and one that doesn't parse.
    // One frame then serves them all.
    push("PanelJewelryRefining", other.dump());
    other["cmd"] = "update";
    push(kForgeKey, other);
    push(kForgeKey, std::string("{not json"));
    frames(1);
    EXPECT_EQ(module<PanelForge>(kForgeKey)->currentSlot(), 3);
    // The body still says "update" at this point. fresh() sets its own cmd, so what is new for the
    // panel is the slot given as the text "5".
    other["equipId"] = "5";
    fresh(kForgeKey, other);
    EXPECT_EQ(module<PanelForge>(kForgeKey)->currentSlot(), 5);
}

// ---------------------------------------------------------------- jewelry refining

TEST_F(SlotForgeScreens, JewelryClearConfirmationHasItsTitlesSwapped) {
    openScreen(kJewelryKey);
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "select"}, {"selectedId", 1}}}));
    // No data_row is needed, since the clear request depends on the current slot alone.
    fresh(kJewelryKey, {{"equipId", 2}});
    forgetRequests();

    press(kJewelryKey, "jewelry_refining_btn_clear");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "确认后祭炼获得属性将全部归零，是否确认清理该部位的祭炼？");
    // The titles are swapped and so are the actions: btnCancel reads "确定" and sends the clear,
    // while btnConfirm reads "取消" and just closes the tip. Changing the titles without the actions
    // would make "取消" wipe the slot.
    EXPECT_EQ(title(tip, "btnConfirm"), "取消");
    EXPECT_EQ(title(tip, "btnCancel"), "确定");
    EXPECT_TRUE(sent(kJewelryPath).empty()) << "nothing before the answer";
    tapThrough(w(tip, "btnConfirm"));
    frames(1);
    EXPECT_FALSE(confirmTip());
    EXPECT_TRUE(sent(kJewelryPath).empty()) << "取消 sends nothing";

    // "确定" clears the slot current when it is pressed: a tap on another slot has only asked.
    tapCell(kJewelryKey, "jewelry_refining_equip_item6");
    // The requests were last forgotten before the first tip, so this one entry also shows that
    // opening and dismissing that tip sent nothing.
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "select"}, {"selectedId", 6}}}));
    press(kJewelryKey, "jewelry_refining_btn_clear");
    tip = confirmTip();
    ASSERT_TRUE(tip);
    // Drops the select for slot 6, so that the list below holds the clear alone.
    forgetRequests();
    tapThrough(w(tip, "btnCancel"));
    frames(1);
    EXPECT_FALSE(confirmTip());
    // Slot 6 was asked for but no answer has come, so slot 2 is still current and is the one
    // cleared.
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "clear"}, {"selectedId", 2}}}));

    // Asked before an answer came, and answered after it: the slot of that moment.
    press(kJewelryKey, "jewelry_refining_btn_clear");
    tip = confirmTip();
    ASSERT_TRUE(tip);
    // The answer arrives while the tip is up. Slot 2 was current when the tip opened, and the
    // clear still goes out for 6, so the slot is read at the press and not stored when the tip is
    // made.
    fresh(kJewelryKey, {{"equipId", 6}});
    forgetRequests();
    tapThrough(w(tip, "btnCancel"));
    frames(1);
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "clear"}, {"selectedId", 6}}}));

    forgetRequests();
    // The refining button sends at once, with no confirmation in between, and follows the same
    // current slot.
    press(kJewelryKey, "jewelry_refining_btn");
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "refining"}, {"selectedId", 6}}}));
}

// With no answer yet there is no current slot, and both buttons must still send, leaving
// selectedId out as the forge button does.
TEST_F(SlotForgeScreens, JewelryClearBeforeAnyAnswerGoesWithoutASlot) {
    openScreen(kJewelryKey);
    forgetRequests();
    press(kJewelryKey, "jewelry_refining_btn");
    press(kJewelryKey, "jewelry_refining_btn_clear");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    tapThrough(w(tip, "btnCancel"));
    frames(1);
    // The order counts: refining goes out on its own press, and the clear follows once the tip's
    // "确定" has been pressed.
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "refining"}}, {{"actionid", "clear"}}}));
}

TEST_F(SlotForgeScreens, JewelryClearConfirmedAfterTheScreenClosedStillSendsItsSlot) {
    openScreen(kJewelryKey);
    fresh(kJewelryKey, {{"equipId", 4}});
    press(kJewelryKey, "jewelry_refining_btn_clear");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    // Closed with the tip still up. The button's action must not need the open panel any more, yet
    // it still has to name slot 4.
    close(kJewelryKey);
    frames(1);
    ASSERT_FALSE(isOpen(kJewelryKey));
    // Looked up again, so that the check is of a tip still under the manager's node and not of the
    // handle held from before the close.
    tip = confirmTip();
    ASSERT_TRUE(tip) << "the tip outlives the screen";
    forgetRequests();
    tapThrough(w(tip, "btnCancel"));
    frames(1);
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(sent(kJewelryPath), (std::vector<json>{{{"actionid", "clear"}, {"selectedId", 4}}}));
}

TEST_F(SlotForgeScreens, JewelryRedrawsLinesCostAndRefinedAttribute) {
    // Eight cells, without weapon and cloth. The gloves, -10 and -11, come before the rings here,
    // the other way round from the forging list, so cell numbers can't be carried over between the
    // two screens.
    const std::vector<int32_t> positions{-6, -8, -14, -16, -10, -11, -12, -13};
    wear(-8);
    openScreen(kJewelryKey);
    for (int i = 1; i <= 8; ++i) {
        auto st = slotOf(kJewelryKey, "jewelry_refining_equip_item" + std::to_string(i));
        ASSERT_TRUE(st) << i;
        EXPECT_EQ(st->itemPos, positions[static_cast<std::size_t>(i - 1)]) << i;
    }
    // The info list mixes texts with a number, which is shown as the text "3". Places past either
    // list, such as tip 4 and cost cell 3, come out empty.
    fresh(kJewelryKey, {{"equipId", 2},
                        {"data_row",
                         {{"info", json::array({"祭炼可获得随机属性", "最高10%", 3})},
                          {"items", json::array({json::array({10001, 3}), json::array({10002, 20})})}}},
                        {"cur_attr", "HpRecoverPer"},
                        {"cur_attr_value", 250}});
    EXPECT_TRUE(inCell(kJewelryKey, "jewelry_refining_equip_item2", "jewelry_refining_selected")->isVisible());
    EXPECT_EQ(slotOf(kJewelryKey, "jewelry_refining_now_item")->itemPos, -8);
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip1"), "祭炼可获得随机属性");
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip2"), "最高10%");
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip3"), "3");
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip4"), "");
    EXPECT_EQ(shownType(kJewelryKey, "jewelry_refining_need_item1"), 10001);
    EXPECT_EQ(shownCount(kJewelryKey, "jewelry_refining_need_item1"), "3");
    EXPECT_EQ(shownType(kJewelryKey, "jewelry_refining_need_item2"), 10002);
    EXPECT_EQ(shownType(kJewelryKey, "jewelry_refining_need_item3"), std::nullopt);
    // A percentage attribute is divided by 100.
    EXPECT_TRUE(shown(kJewelryKey, "jewelry_refining_attr_now"));
    // 250 / 100 gives 2.5, shown with a percent sign.
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_now"), "每秒回血比例:2.5%");

    // Another slot's answer replaces the lines and the cost: places past them are emptied.
    fresh(kJewelryKey,
          {{"equipId", 5},
           {"data_row", {{"info", json::array({"一行"})}, {"items", json::array({json::array({10003, 1})})}}},
           {"cur_attr", "HpMax"},
           {"cur_attr_value", "300"}});
    EXPECT_FALSE(inCell(kJewelryKey, "jewelry_refining_equip_item2", "jewelry_refining_selected")->isVisible());
    EXPECT_TRUE(inCell(kJewelryKey, "jewelry_refining_equip_item5", "jewelry_refining_selected")->isVisible());
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip1"), "一行");
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip2"), "");
    EXPECT_EQ(shownType(kJewelryKey, "jewelry_refining_need_item1"), 10003);
    EXPECT_EQ(shownType(kJewelryKey, "jewelry_refining_need_item2"), std::nullopt);
    // "HpMax" is no percentage, so its value isn't divided, and the text "300" is read like a
    // number.
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_now"), "生命值:300");

    // Without cur_attr, or with one the formatter does not know, the refined attribute is hidden.
    for (const json& body : {json{{"equipId", 5}}, json{{"equipId", 5}, {"cur_attr", "HpMax"}},
                             json{{"equipId", 5}, {"cur_attr", "NoSuchKey"}, {"cur_attr_value", 5}},
                             json{{"equipId", 5}, {"cur_attr", 7}, {"cur_attr_value", 5}}}) {
        // Shows the attribute again before each body, so that its hiding is the work of that body
        // and not left over from the one before.
        fresh(kJewelryKey, {{"equipId", 5}, {"cur_attr", "HpMax"}, {"cur_attr_value", 1}});
        ASSERT_TRUE(shown(kJewelryKey, "jewelry_refining_attr_now"));
        fresh(kJewelryKey, body);
        EXPECT_FALSE(shown(kJewelryKey, "jewelry_refining_attr_now")) << body.dump();
    }
    // Without data_row the lines and the cost stay.
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip1"), "一行");
    EXPECT_EQ(shownType(kJewelryKey, "jewelry_refining_need_item1"), 10003);

    // Slot 9 is no jewelry slot: the push is dropped.
    fresh(kJewelryKey, {{"equipId", 9}, {"data_row", {{"info", json::array({"别的"})}}}});
    EXPECT_EQ(module<PanelJewelryRefining>(kJewelryKey)->currentSlot(), 5);
    EXPECT_EQ(label(kJewelryKey, "jewelry_refining_attr_tip1"), "一行");
}

// ---------------------------------------------------------------- layouts

TEST_F(SlotForgeScreens, LayoutsHoldTheNamedWidgets) {
    // The numbers are compared with the type column of the layout rows, so they have to match the
    // values used in the .uif files.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3 };
    // One widget name the panel relies on, with its row type, whether it starts visible, and how
    // many rows bear the name. The count is above 1 for widgets repeated in each slot cell.
    struct Named {
        std::string name;
        int type;
        bool visible;
        int count = 1;
    };
    // The size is checked twice, against the built root and against the panel's registration, so
    // neither can change without the other.
    struct Layout {
        std::string module;
        float w, h;
        std::vector<Named> names;
    };
    std::vector<Named> forge{
        {"forge_selected", Image, false, 10},
        {"forge_equip_item_label_bg", Image, true, 10},
        {"forge_level_label", Label, true, 10},
        {"img_red_dotpanel", Image, false},
        {"forge_btn", Button, true},
        {"forge_cur_bg", Image, true},
        {"forge_cur_item", Image, true},
        {"forge_cur_level_label", Label, true},
        {"forge_next_max_level", Label, false},
        {"panel_close", Button, true},
    };
    for (int i = 1; i <= 10; ++i) {
        forge.push_back({"forge_equip_item" + std::to_string(i), Image, true});
        forge.push_back({"img_red_dot" + std::to_string(i), Image, false});
    }
    for (int i = 1; i <= 3; ++i) {
        forge.push_back({"forge_cur_attr_label" + std::to_string(i), Label, false});
        forge.push_back({"forge_need_item" + std::to_string(i), Image, true});
    }
    for (int i = 1; i <= 6; ++i)
        forge.push_back({"forge_next_attr_label" + std::to_string(i), Label, false});
    std::vector<Named> jewelry{
        {"jewelry_refining_selected", Image, false, 8}, {"jewelry_refining_btn", Button, true},
        {"jewelry_refining_btn_clear", Button, true},   {"jewelry_refining_now_item", Image, true},
        {"jewelry_refining_attr_now", Label, false},    {"panel_close", Button, true},
    };
    for (int i = 1; i <= 8; ++i)
        jewelry.push_back({"jewelry_refining_equip_item" + std::to_string(i), Image, true});
    // The panel's own constants set the bound, so raising one of them fails here until the layout
    // has the widgets to match.
    for (int i = 1; i <= PanelJewelryRefining::kInfoLines; ++i)
        jewelry.push_back({"jewelry_refining_attr_tip" + std::to_string(i), Label, true});
    for (int i = 1; i <= PanelJewelryRefining::kCostCells; ++i)
        jewelry.push_back({"jewelry_refining_need_item" + std::to_string(i), Image, true});

    for (const Layout& l : {Layout{"PanelForge", 960, 600, forge}, Layout{"PanelJewelryRefining", 900, 560, jewelry}}) {
        SCOPED_TRACE(l.module);
        const std::string path = "uilayout/" + l.module + ".uif";
        // The raw rows are read as well as the built tree, because a lookup by name returns one
        // node and can't tell how often the name occurs.
        auto rows = UILayoutLoader::readRows(path);
        ASSERT_TRUE(rows);
        // The last row at the top level must bear the panel's own name.
        const UILayoutNode* last = screentest::lastTopRow(*rows);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->n, l.module);
        auto root = UILayoutLoader::load(path);
        ASSERT_TRUE(root);
        EXPECT_FLOAT_EQ(root->getContentSize().width, l.w);
        EXPECT_FLOAT_EQ(root->getContentSize().height, l.h);
        auto registered = panel_all().find(l.module);
        ASSERT_NE(registered, panel_all().end());
        EXPECT_FLOAT_EQ(registered->second.w, l.w);
        EXPECT_FLOAT_EQ(registered->second.h, l.h);
        for (const auto& n : l.names) {
            SCOPED_TRACE(n.name);
            int count = 0;
            for (const auto& r : *rows)
                if (r.n == n.name) {
                    ++count;
                    EXPECT_EQ(r.type, n.type);
                    // A row without a visibility value counts as hidden.
                    EXPECT_EQ(r.v.value_or(false), n.visible);
                }
            EXPECT_EQ(count, n.count);
            // The count above shows that the name is in the file; this shows that it also reaches
            // the built tree.
            EXPECT_TRUE(root->findByName(n.name)) << "built and placed";
        }
    }
    // The level mark is a bitmap-font text; every slot cell holds its own frame.
    auto forgeRoot = UILayoutLoader::load("uilayout/PanelForge.uif");
    EXPECT_TRUE(std::dynamic_pointer_cast<host::TextBMFont>(forgeRoot->findByName("forge_cur_level_label")));
    // Ten rows of one name don't prove one for each cell, since two in one cell and none in
    // another would give the same count. So each cell is searched on its own, the way inCell()
    // does it.
    for (int i = 1; i <= 10; ++i) {
        auto cell = forgeRoot->findByName("forge_equip_item" + std::to_string(i));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->findByName("forge_selected")) << i;
        EXPECT_TRUE(cell->findByName("forge_level_label")) << i;
    }
}

} // namespace panel_forge_test
