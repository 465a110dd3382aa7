// The wardrobe through the real panel manager: the tab requests, the ownership pass and its order,
// wearing and taking off (the typed item request and the step request read back in order), the
// button after a rebuild, the preview layers and their effects, the level labels, the bonus view,
// the help buttons, the skill box, the sounds and pushes it must shrug off.
#include "app/panels/looks/PanelDress.h"

#include "app/NetProtocol.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_dress_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kDressKey = "main_dress";
// Consecutive ids, so that a test can work out a row's id from the first one: row 3 of an unsorted
// list is kDressGarmentA + 2.
constexpr int32_t kDressGarmentA = 88913201, kDressGarmentB = 88913202, kDressGarmentC = 88913203,
                  kDressGarmentD = 88913204;
constexpr int32_t kDressOther = 40000001; // an item that is no look
// The slot of the worn garment. It is a negative position, -64 in the expected requests, which
// keeps it apart from the bag, whose positions start at 0.
constexpr int kDressWornGarment = Const::ITEM_FASHION_CLOTH_POSITION;

// One run of text in a rich label with its font size. Colour is not part of it, so comparisons of
// pieces say nothing about colour; the bonus view test checks that separately.
struct DressPiece {
    std::string text;
    float size;
    bool operator==(const DressPiece&) const = default;
};
// Lets the test framework print the pieces when two lists differ, in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const DressPiece& p) {
    return os << "{" << p.text << " " << p.size << "}";
}

// Drives the wardrobe from both ends. put() and changed() play the player's items, reply() plays
// the server's lists, and sent() turns the outgoing requests into readable lines in their order.
// Items are written to the client straight away, but the screen is told of them only by changed()
// or by a reply, which lets tests check what it does with a stale list.
class PanelDressScreen : public screentest::ScreenFixture {
protected:
    // Items and item configuration are global to the client, so they are emptied before each test.
    // The role must exist before its gender is set; 200 is the gender whose garments come from the
    // "fashion" folder.
    PanelDressScreen() {
        makeRole(10, 10);
        gender(200);
        NetClient.mItems.clear();
        ItemConfig.reset();
    }
    // Emptied again afterwards, so that a later test in the same process does not find these items
    // or configurations.
    ~PanelDressScreen() override {
        NetClient.mItems.clear();
        ItemConfig.reset();
    }

    // ---- the world
    void gender(int64_t g) { role->getNetGhost()->setNetValue(Const::net_gender, g); }
    // Registers a look with the item configuration. Several tests depend on leaving it out: a
    // weapon look without it clears its layer instead of drawing.
    static void config(int32_t typeId, const std::string& desp = "", const std::string& source = "") {
        ItemCfg c;
        c.Id = typeId;
        c.Name = "look" + std::to_string(typeId);
        c.Desp = desp;
        c.Source = source;
        ItemConfig.LoadConfig(c);
    }
    // The map key and the item's own position are kept equal. No event is sent, so an open screen
    // does not hear of the item until changed() or the next reply.
    static void put(int32_t pos, int32_t typeId) {
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }
    // Announces a change at one position. Tests call it after the items are in their final state,
    // because the rebuild reads them when the event arrives.
    static void changed(int32_t pos) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", pos}}));
    }
    // Ids are passed as json rather than numbers so that a test can send fractions, texts, null or
    // a flag. The name is built from the dumped id, so a row can be recognised by its label.
    static json looks(const std::vector<json>& ids) {
        json data = json::array();
        for (const json& id : ids)
            data.push_back(
                {{"id", id}, {"name", "名" + id.dump()}, {"accessway", "获取途径：材料合成获得"}, {"jihuo", 0}});
        return data;
    }
    // The command decides which kind of list this is, whatever tab is chosen. Settling afterwards
    // lets the cells be built before they are read or tapped.
    void reply(const char* cmd, const json& data) {
        push("Dress", json{{"cmd", cmd}, {"data", data}});
        settle();
    }

    // ---- the screen
    void openDress() {
        open(kDressKey);
        settle();
        // As in any helper, this leaves only openDress(). The test goes on and fails at its next
        // lookup.
        ASSERT_TRUE(isOpen(kDressKey));
    }
    PanelDress* screen() const { return module<PanelDress>(kDressKey); }
    // Tabs count from 1, with garments first. A tap on the tab that is already chosen does
    // nothing, so tests that need a request must come from another tab.
    void tab(int n) {
        auto bar = widget<UITab>(kDressKey, "box_tab");
        ASSERT_TRUE(bar);
        tapThrough(bar->getItemByIndex(n));
        settle();
    }
    // Rows count from 1, whereas entries() counts from 0: cell(2) shows entries()[1].
    host::WidgetPtr cell(int64_t row) {
        auto list = widget<UITableView>(kDressKey, "fashionList");
        return list ? list->getModelByIndex(row) : nullptr;
    }
    void tapRow(int64_t row) {
        tapThrough(cell(row));
        settle();
    }
    std::shared_ptr<host::Button> dressButton() { return widget<host::Button>(kDressKey, "btn_dress"); }
    // Taps the button as a player would, so a button with touch switched off sends nothing.
    // Calling its handler directly would miss that.
    void pressDress() {
        tapThrough(dressButton());
        settle();
    }
    // An entry whose id could not be read is listed as -1, so it still counts towards the length
    // of the list.
    std::vector<int32_t> listedIds() {
        std::vector<int32_t> out;
        for (const auto& e : screen()->entries())
            out.push_back(e.id.value_or(-1));
        return out;
    }
    // A look that is not owned has position 0, the same as a copy in the first bag place. This
    // list alone therefore cannot tell the two apart.
    std::vector<int32_t> listedPositions() {
        std::vector<int32_t> out;
        for (const auto& e : screen()->entries())
            out.push_back(e.position);
        return out;
    }
    // The holder is used unchecked, so the screen must be open. The layer itself may be missing:
    // an effect layer goes away after its last run, and this then gives null.
    host::SpritePtr layer(const std::string& name) {
        return std::dynamic_pointer_cast<host::Sprite>(holder(kDressKey)->findByName(name));
    }
    // Which effect an effect layer plays, whatever frame it has reached ("" for none).
    std::string effectOn(const std::string& name) {
        auto s = layer(name);
        const std::string frame = s ? s->getDisplayFrameName() : "";
        // Cuts off the two-digit frame number, so "fx80080_00" becomes "fx80080_". The answer then
        // does not depend on how far the animation has run.
        return frame.size() > 2 ? frame.substr(0, frame.size() - 2) : frame;
    }
    // The frame prefix carries the effect id, which is how effectOn() can tell later which effect
    // a layer plays.
    void effectFile(int effect) { device.atlas(AVATAR_RES::EFFECT, effect, "fx" + std::to_string(effect) + "_"); }
    void lookFile(const std::string& folder, int32_t id) {
        device.file("vipassana/" + folder + "/" + std::to_string(id) + ".png");
    }
    // Keeps only the text elements, in order, and drops line breaks and other kinds.
    static std::vector<DressPiece> pieces(const UIRichLabel& label) {
        std::vector<DressPiece> out;
        for (const auto& e : label.getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text)
                out.push_back({e.text, e.fontSize});
        return out;
    }
    std::vector<DressPiece> rich(const std::string& name) {
        auto l = widget<UIRichLabel>(kDressKey, name);
        return l ? pieces(*l) : std::vector<DressPiece>{};
    }
    // Sends the expected markup through the same label class, so two parsed results are compared.
    // The tests then need not know how the parser splits a text into runs.
    static std::vector<DressPiece> expected(const std::string& markup, float size) {
        auto l = UIRichLabel::create();
        l->setRichLabel(markup, std::string("test"), size);
        return pieces(*l);
    }

    // ---- what reached the server since forgetRequests, in order: item requests and script requests
    std::vector<std::string> sent() {
        // Requests that are neither an item request nor a script are passed over, and so are
        // scripts on the guide path. A test that expects an empty list thus speaks of wearing,
        // taking off and the panel's own requests only.
        std::vector<std::string> out;
        for (auto& r : requests()) {
            core::ByteArray& m = r.fields;
            if (r.id == NetProtocol::cReqBagUseItem) {
                // Each declarator is finished before the next one starts, so the three reads take
                // position, type and number in the order they have in the message. As function
                // arguments their order would not be fixed.
                const int32_t pos = m.readInt(), type = m.readInt(), num = m.readInt();
                out.push_back("use " + std::to_string(pos) + " " + std::to_string(type) + " x" + std::to_string(num));
            } else if (r.id == NetProtocol::cReqUndressItem) {
                out.push_back("undress " + std::to_string(m.readInt()));
            } else if (r.isScript() && r.path != LayerPanel::kGuidePath) {
                out.push_back(r.path + " " + r.payload);
            }
        }
        return out;
    }
    // The step request that follows a wear. Wearing sends the item request first and this one
    // second; taking off sends the undress request alone.
    static std::string wear(int32_t id) {
        return "gui.StepFashion.handlePanelData {\"FashionID\":" + std::to_string(id) + "}";
    }

    screentest::DeviceFiles device;
};

// ---- requests and the tabs

TEST_F(PanelDressScreen, OpeningAsksForGarmentsAndEachTabAsksForItsKindEveryTime) {
    // Cleared before the opening, because the first garment request is made while the screen
    // opens.
    forgetRequests();
    openDress();
    EXPECT_EQ(sent(), std::vector<std::string>{"gui.PanelDress.handlePanelData {\"actionid\":\"freshFashion\"}"});
    EXPECT_EQ(widget<UITab>(kDressKey, "box_tab")->getCurIndex(), 1);
    EXPECT_TRUE(shown(kDressKey, "fashionList"));
    EXPECT_FALSE(shown(kDressKey, "attrLayout"));
    EXPECT_EQ(dressButton()->getTitleText(), "穿戴");

    // Garments come last on purpose. Tab 1 is chosen from the start and would not react to a tap
    // until another tab has been chosen.
    const struct {
        int tab;
        const char* action;
    } cases[] = {{2, "freshWeapon"}, {3, "freshWing"},      {4, "freshFoot"},
                 {5, "freshTitle"},  {6, "freshGuanghuan"}, {1, "freshFashion"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        forgetRequests();
        tab(c.tab);
        EXPECT_EQ(sent(), std::vector<std::string>{std::string("gui.PanelDress.handlePanelData {\"actionid\":\"") +
                                                   c.action + "\"}"});
        EXPECT_EQ(screen()->selectedTab(), c.tab);
    }
    // The chosen tab takes no taps.
    forgetRequests();
    // The loop ended on tab 1, so this taps the chosen tab again.
    tab(1);
    EXPECT_TRUE(sent().empty());
}

// No tab is tapped in this test. Tab 1 stays chosen while lists of all six kinds arrive, so it is
// the command that has to fill the list.
TEST_F(PanelDressScreen, EachReplyFillsTheListOfTheKindItsCommandNames) {
    openDress();
    const struct {
        const char* cmd;
        int32_t id;
    } cases[] = {{"dress_fashion", 88913201}, {"dress_weapon", 88813201}, {"dress_wing", 88713201},
                 {"dress_foot", 88813301},    {"dress_title", 88513201},  {"dress_guanghuan", 88413201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        reply(c.cmd, looks({c.id, c.id + 1}));
        EXPECT_EQ(listedIds(), (std::vector<int32_t>{c.id, c.id + 1}));
        EXPECT_EQ(text(cell(1), "itemname"), "名" + std::to_string(c.id));
        EXPECT_TRUE(shown(kDressKey, "btn_info"));
        // Holds for the title list as well: its own help button stays hidden even after
        // dress_title.
        EXPECT_FALSE(shown(kDressKey, "btn_info_title"));
    }
    // Another command, a broken text and an empty list.
    reply("dress_other", looks({1, 2, 3}));
    // The text breaks off in the middle of the array. Neither it nor the unknown command before it
    // may touch the list, so the two rows of the last good reply are still counted.
    push("Dress", "{\"cmd\":\"dress_fashion\",\"data\":[");
    EXPECT_EQ(listedIds().size(), 2u);
    reply("dress_fashion", json::array());
    EXPECT_TRUE(listedIds().empty());
    EXPECT_EQ(widget<UITableView>(kDressKey, "fashionList")->getTotalLength(), 0);
}

// ---- the ownership pass and the order

TEST_F(PanelDressScreen, OwnershipAndOrderFollowTheItems) {
    // A held copy comes first, then a look not owned, then the worn one: the first case turns the
    // catalogue A, D, C, B into positions 12, 3, 0 and -64. In the last case both looks report 0,
    // and the owned one must still come first, so ownership cannot be read from the position.
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> items; // position, type id
        std::vector<int32_t> catalogue;
        std::vector<int32_t> ids, positions;
        std::vector<bool> worn;
    } cases[] = {
        {"bag copies, a look not owned and a worn one, sent at 12, 0, -64 and 3",
         {{12, kDressGarmentA}, {3, kDressGarmentB}, {kDressWornGarment, kDressGarmentC}},
         {kDressGarmentA, kDressGarmentD, kDressGarmentC, kDressGarmentB},
         {kDressGarmentA, kDressGarmentB, kDressGarmentD, kDressGarmentC},
         {12, 3, 0, kDressWornGarment},
         {false, false, false, true}},
        {"the worn copy decides over a bag copy",
         {{20, kDressGarmentA}, {kDressWornGarment, kDressGarmentA}},
         {kDressGarmentA},
         {kDressGarmentA},
         {kDressWornGarment},
         {true}},
        {"of two bag copies the last one met",
         {{4, kDressGarmentA}, {9, kDressGarmentA}},
         {kDressGarmentA},
         {kDressGarmentA},
         {9},
         {false}},
        {"a copy at bag position 0 is owned and comes before the looks not owned",
         {{0, kDressGarmentB}},
         {kDressGarmentA, kDressGarmentB},
         {kDressGarmentB, kDressGarmentA},
         {0, 0},
         {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        for (const auto& [pos, type] : c.items)
            put(pos, type);
        // The items are in place before the opening, and the screen is closed after each case, so
        // no selection or list carries over to the next one.
        openDress();
        reply("dress_fashion", looks(std::vector<json>(c.catalogue.begin(), c.catalogue.end())));
        EXPECT_EQ(listedIds(), c.ids);
        EXPECT_EQ(listedPositions(), c.positions);
        for (size_t i = 0; i < c.worn.size(); ++i) {
            auto row = cell(static_cast<int64_t>(i + 1));
            ASSERT_TRUE(row) << i;
            EXPECT_EQ(text(row, "itemname"), "名" + std::to_string(c.ids[i]));
            // The worn mark belongs to the worn slot only. A copy in the bag, even one at position
            // 0, must not show it.
            EXPECT_EQ(w(row, "hasDress")->isVisible(), c.worn[i]) << i;
        }
        close(kDressKey);
        frames(1);
    }
}

// Covers the forms the activation field may take. The number 1, the text "1" and 1.0 count as
// activated; 2 and a missing field do not. The third row also lacks its source text, which must
// read as empty.
TEST_F(PanelDressScreen, ActivationMarksAndTheSlotOfEachRow) {
    openDress();
    reply("dress_fashion",
          json::array({{{"id", kDressGarmentA}, {"name", "甲"}, {"accessway", "获取途径：首冲活动赠送"}, {"jihuo", 1}},
                       {{"id", kDressGarmentB}, {"name", "乙"}, {"accessway", "x"}, {"jihuo", 2}},
                       {{"id", kDressGarmentC}, {"name", "丙"}},
                       {{"id", kDressGarmentD}, {"name", "丁"}, {"accessway", "y"}, {"jihuo", "1"}},
                       {{"id", kDressGarmentD + 1}, {"name", "戊"}, {"accessway", "z"}, {"jihuo", 1.0}}}));
    const struct {
        int64_t row;
        bool on;
        const char* from;
    } cases[] = {{1, true, "获取途径：首冲活动赠送"}, {2, false, "x"}, {3, false, ""}, {4, true, "y"}, {5, true, "z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto row = cell(c.row);
        ASSERT_TRUE(row);
        EXPECT_EQ(w(row, "itemjihuoOK")->isVisible(), c.on);
        EXPECT_EQ(w(row, "itemjihuoOFF")->isVisible(), !c.on);
        // Exactly one of the two marks is visible, so only the text of that one is compared.
        EXPECT_EQ(text(row, c.on ? "itemjihuoOK" : "itemjihuoOFF"), c.on ? "已激活" : "暂未激活");
        EXPECT_EQ(text(row, "item_from"), c.from);
        EXPECT_FALSE(w(row, "img_selected")->isVisible());
        EXPECT_FALSE(w(row, "lbl_fashion_remark")->isVisible());
        auto st = UIItem::slotState(w(row, "icon")->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        // Nothing is owned here, so the catalogue order stands and the id follows from the row:
        // row 3 gives kDressGarmentA + 2.
        EXPECT_EQ(st->typeId, kDressGarmentA + static_cast<int32_t>(c.row) - 1);
        EXPECT_EQ(st->iconType, Const::ICONTYPE::NOTIP);
    }
}

TEST_F(PanelDressScreen, ATapOnARowsItemSlotSelectsTheRow) {
    // Owning B moves it ahead of A. The rows are then the reverse of the catalogue, and a
    // selection that used the catalogue index would pick the wrong look.
    put(6, kDressGarmentB);
    openDress();
    reply("dress_fashion", looks({kDressGarmentA, kDressGarmentB}));
    ASSERT_EQ(listedIds(), (std::vector<int32_t>{kDressGarmentB, kDressGarmentA}));
    // The slot's holder takes the touch before the cell does.
    tapThrough(w(cell(2), "icon"));
    seconds(1); // a single tap counts once no second one can follow
    settle();
    EXPECT_EQ(screen()->selectedRow(), 2);
    ASSERT_TRUE(screen()->choice());
    // The id is compared as well as the row number, so the tap is known to have chosen the look
    // that the row shows.
    EXPECT_EQ(screen()->choice()->id, kDressGarmentA);
    tapThrough(w(cell(1), "icon"));
    seconds(1);
    settle();
    EXPECT_EQ(screen()->selectedRow(), 1);
    EXPECT_EQ(screen()->choice()->position, 6);
}

// ---- wearing and taking off

TEST_F(PanelDressScreen, PressingBeforeAnySelectionGivesTheNoticeAndSendsNothing) {
    // The look is owned, so the notice can only come from the missing selection and not from a
    // missing copy.
    put(5, kDressGarmentA);
    openDress();
    reply("dress_fashion", looks({kDressGarmentA}));
    forgetRequests();
    pressDress();
    EXPECT_EQ(queuedAlerts(), std::vector<std::string>{"您当前未选中任何物品，无法穿戴！"});
    EXPECT_TRUE(sent().empty());
}

// The title and the usable state are set when a row is chosen. Worn gives 卸下, held in the bag
// gives 穿戴, and not owned gives 穿戴 with the button switched off.
TEST_F(PanelDressScreen, TheButtonFollowsTheSelectedLookAndSendsInOrder) {
    const struct {
        const char* what;
        // An optional, because 0 is a real bag place. The first case would otherwise look the same
        // as the case without a copy.
        std::optional<int32_t> at; // where the player's copy lies
        const char* title;
        bool usable;
        std::vector<std::string> sent;
    } cases[] = {
        {"held in bag position 0", 0, "穿戴", true, {"use 0 88913201 x1", wear(kDressGarmentA)}},
        {"held in the bag", 7, "穿戴", true, {"use 7 88913201 x1", wear(kDressGarmentA)}},
        {"worn", kDressWornGarment, "卸下", true, {"undress -64"}},
        {"not owned", std::nullopt, "穿戴", false, {}},
    };
    config(kDressGarmentA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        if (c.at)
            put(*c.at, kDressGarmentA);
        openDress();
        reply("dress_fashion", looks({kDressGarmentA}));
        tapRow(1);
        auto button = dressButton();
        EXPECT_EQ(button->getTitleText(), c.title);
        EXPECT_EQ(button->isTouchEnabled(), c.usable);
        // Touch and brightness are checked apart: one decides whether a press counts, the other
        // only how the button looks. They must agree.
        EXPECT_EQ(button->isBright(), c.usable);
        forgetRequests();
        pressDress();
        EXPECT_EQ(sent(), c.sent);
        // Pressing the switched-off button stays silent too. The notice about choosing nothing is
        // kept for the state without a selection.
        EXPECT_TRUE(queuedAlerts().empty());
        close(kDressKey);
        frames(1);
    }
}

// After a first press the server moves or removes the look, and the second press must act on where
// it lies now. The look is chosen once per case and never again, so the new position has to come
// from the rebuild.
TEST_F(PanelDressScreen, ASecondPressAfterARebuildNamesTheRebuiltPosition) {
    const struct {
        const char* what;
        int32_t before;
        std::optional<int32_t> after; // none: the player holds no copy any more
        bool byReply;                 // the rebuild comes with a reply of the kind, else with the item change
        std::vector<std::string> second;
    } cases[] = {
        {"moved in the bag", 5, 9, false, {"use 9 88913201 x1", wear(kDressGarmentA)}},
        {"worn since", 5, kDressWornGarment, false, {"undress -64"}},
        {"worn since, list sent again", 5, kDressWornGarment, true, {"undress -64"}},
        {"moved to bag position 0", 5, 0, false, {"use 0 88913201 x1", wear(kDressGarmentA)}},
        {"no longer held", 5, std::nullopt, false, {}},
        {"no longer held, list sent again", 5, std::nullopt, true, {}},
    };
    config(kDressGarmentA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        put(c.before, kDressGarmentA);
        openDress();
        // B is not owned and is sent first, so the held A moves up to row 1. That is why row 1 is
        // tapped below.
        reply("dress_fashion", looks({kDressGarmentB, kDressGarmentA}));
        tapRow(1);
        ASSERT_EQ(screen()->choice()->position, c.before);
        forgetRequests();
        pressDress();
        EXPECT_EQ(sent(), (std::vector<std::string>{"use 5 88913201 x1", wear(kDressGarmentA)}));

        // The server moves the look; its old place now holds another item.
        NetClient.mItems.clear();
        if (c.after)
            put(*c.after, kDressGarmentA);
        // The unrelated item takes the old place, position 5. A press that still used the
        // remembered position would name a place that now holds something else; with no copy left,
        // nothing may be sent at all.
        put(c.before, kDressOther);
        // The event names the new position, or the old one if the look is gone. It is sent in
        // every case; those marked byReply get a fresh list on top of it.
        changed(c.after.value_or(c.before));
        if (c.byReply)
            reply("dress_fashion", looks({kDressGarmentB, kDressGarmentA}));
        settle();
        // The button's face stays as the selection left it; only what it acts on follows the list.
        EXPECT_EQ(dressButton()->getTitleText(), "穿戴");
        EXPECT_TRUE(dressButton()->isTouchEnabled());
        EXPECT_TRUE(dressButton()->isBright());
        forgetRequests();
        pressDress();
        EXPECT_EQ(sent(), c.second);
        EXPECT_TRUE(queuedAlerts().empty());
        close(kDressKey);
        frames(1);
    }
}

// The button's state is decided at the moment of choosing and is not renewed by an item change.
// The copy that arrives at position 8 becomes usable only when the row is chosen again.
TEST_F(PanelDressScreen, ALookNotOwnedWhenChosenStaysUnusableWhenACopyArrives) {
    config(kDressGarmentA);
    openDress();
    reply("dress_fashion", looks({kDressGarmentA}));
    tapRow(1);
    ASSERT_FALSE(dressButton()->isTouchEnabled());
    put(8, kDressGarmentA);
    // Sent after put(), so the rebuild does see the copy. The button staying off is therefore not
    // due to stale items.
    changed(8);
    settle();
    EXPECT_FALSE(dressButton()->isTouchEnabled());
    EXPECT_FALSE(dressButton()->isBright());
    forgetRequests();
    pressDress();
    EXPECT_TRUE(sent().empty());
    // Chosen again, it can be worn.
    tapRow(1);
    pressDress();
    EXPECT_EQ(sent(), (std::vector<std::string>{"use 8 88913201 x1", wear(kDressGarmentA)}));
}

// A weapon list replaces the garment list while garment A is still the choice. The rebuilt entries
// no longer contain it, so the press has to look through the player's items, with the same rule as
// the list: a worn copy wins, otherwise the last bag copy met.
TEST_F(PanelDressScreen, ALookThatLeftTheListActsOnTheCopyThePlayerHolds) {
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> items; // after the choice: position, type id
        std::vector<std::string> sent;
    } cases[] = {
        {"where it was", {{5, kDressGarmentA}}, {"use 5 88913201 x1", wear(kDressGarmentA)}},
        {"moved in the bag", {{5, kDressOther}, {9, kDressGarmentA}}, {"use 9 88913201 x1", wear(kDressGarmentA)}},
        {"of two bag copies the last one met",
         {{4, kDressGarmentA}, {11, kDressGarmentA}},
         {"use 11 88913201 x1", wear(kDressGarmentA)}},
        {"a worn copy wins over a bag copy met after it",
         {{kDressWornGarment, kDressGarmentA}, {5, kDressGarmentA}},
         {"undress -64"}},
        {"at bag position 0", {{0, kDressGarmentA}}, {"use 0 88913201 x1", wear(kDressGarmentA)}},
        {"no longer held", {{5, kDressOther}}, {}},
    };
    config(kDressGarmentA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        put(5, kDressGarmentA);
        openDress();
        reply("dress_fashion", looks({kDressGarmentA}));
        tapRow(1);
        ASSERT_TRUE(dressButton()->isTouchEnabled());

        // The items are swapped without a change event, so only the weapon reply and the press
        // itself can notice the new places.
        NetClient.mItems.clear();
        for (const auto& [pos, type] : c.items)
            put(pos, type);
        reply("dress_weapon", looks({88813201}));
        ASSERT_EQ(listedIds(), std::vector<int32_t>{88813201});
        // The title still says 穿戴 in the case where the copy has been put on since, although the
        // press then takes it off. The face shows the moment of choosing; the action follows the
        // items.
        EXPECT_EQ(dressButton()->getTitleText(), "穿戴");
        EXPECT_TRUE(dressButton()->isTouchEnabled());
        EXPECT_TRUE(dressButton()->isBright());
        forgetRequests();
        pressDress();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(queuedAlerts().empty());
        close(kDressKey);
        frames(1);
    }
}

// An empty list must not count as a new choice or as a reset. The button, both preview layers and
// the left texts have to stay as the last selection left them, and the button must still act on
// that look.
TEST_F(PanelDressScreen, AnEmptyReplyLeavesTheButtonThePreviewAndTheLeftArea) {
    constexpr int32_t kBanner = 88713201;
    config(kDressGarmentA, "轻纱", "商城");
    config(kBanner, "战旗甲", "活动");
    lookFile("fashion", kDressGarmentA);
    effectFile(522001);
    put(7, kDressGarmentA);
    // The player wears B while A is being tried on. The picture of A therefore proves that the
    // garment layer was not set back to what is worn.
    put(kDressWornGarment, kDressGarmentB);
    put(Const::ITEM_FASHION_WING_POSITION, kBanner);
    lookFile("fashion", kDressGarmentB); // what a wrong reset of the garment layer would show
    openDress();
    reply("dress_fashion", looks({kDressGarmentA}));
    tapRow(1);
    tab(3);
    reply("dress_wing", looks({kBanner}));
    tapRow(1);
    ASSERT_EQ(dressButton()->getTitleText(), "卸下");
    ASSERT_EQ(effectOn("img_wing"), "fx522001_");
    ASSERT_EQ(picture(kDressKey, "img_role"), "vipassana/fashion/88913201.png");
    const auto leftText = rich("richLeftAttr");
    ASSERT_EQ(leftText, expected("<font color=#FDDFAE>战旗甲</font>", 16));

    // One reply is for the kind of the chosen look, the other for a kind that was never shown.
    // Neither may clear anything but the list.
    for (const char* cmd : {"dress_wing", "dress_title"}) {
        SCOPED_TRACE(cmd);
        reply(cmd, json::array());
        EXPECT_TRUE(listedIds().empty());
        EXPECT_EQ(widget<UITableView>(kDressKey, "fashionList")->getTotalLength(), 0);
        EXPECT_EQ(dressButton()->getTitleText(), "卸下");
        EXPECT_TRUE(dressButton()->isTouchEnabled());
        EXPECT_TRUE(dressButton()->isBright());
        EXPECT_EQ(effectOn("img_wing"), "fx522001_");
        EXPECT_EQ(picture(kDressKey, "img_role"), "vipassana/fashion/88913201.png");
        EXPECT_EQ(rich("richLeftAttr"), leftText);
        EXPECT_EQ(text(holder(kDressKey), "sourceTxt"), "活动");
        EXPECT_EQ(text(holder(kDressKey), "lblTime"), "永久");
    }
    forgetRequests();
    pressDress();
    // The worn banner is still the choice, although the list that offered it is now empty.
    EXPECT_EQ(sent(), std::vector<std::string>{"undress " + std::to_string(Const::ITEM_FASHION_WING_POSITION)});
}

// ---- bad ids

TEST_F(PanelDressScreen, ALookIdThatIsNoWholeNumberLoadsNothing) {
    // The picture, the configuration and an owned copy all exist for garment A. A bad id that was
    // bent into A by rounding or cutting would therefore load visibly and count as owned.
    lookFile("fashion", kDressGarmentA);
    config(kDressGarmentA);
    put(5, kDressGarmentA);
    // A whole number, a whole number with a point and a text of digits are accepted. 88913201.5
    // would turn into A if the fraction were dropped, and 4294967296 + 88913201 would turn into A
    // if only the low 32 bits were kept, so both have to be refused before any narrowing.
    const struct {
        const char* what;
        json id;
        bool loads;
    } cases[] = {
        {"whole", kDressGarmentA, true},
        {"whole, written with a point", 88913201.0, true},
        {"a fraction", 88913201.5, false},
        {"a text of digits", "88913201", true},
        {"a text", "garment", false},
        {"nothing", nullptr, false},
        {"a flag", true, false},
        {"past the item ids", 4294967296LL + kDressGarmentA, false},
        {"negative", -kDressGarmentA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openDress();
        // Taken before the reply, so that a refused id can be shown to leave the picture as it
        // was, whatever that was.
        const std::string before = picture(kDressKey, "img_role");
        reply("dress_fashion", looks({c.id}));
        // A row with a bad id is still listed and can be tapped. It only gives no choice and no
        // ownership.
        ASSERT_EQ(listedIds().size(), 1u);
        tapRow(1);
        settle();
        const std::string look = "vipassana/fashion/" + std::to_string(kDressGarmentA) + ".png";
        EXPECT_EQ(picture(kDressKey, "img_role"), c.loads ? look : before);
        EXPECT_EQ(screen()->choice().has_value(), c.loads);
        EXPECT_EQ(screen()->entries()[0].owned, c.loads);
        close(kDressKey);
        frames(1);
    }
}

// ---- the preview

TEST_F(PanelDressScreen, EffectIdsOfTheEffectLayers) {
    // Pairs at the ends of each range. Banners and footprints keep a fixed distance, so 88713210
    // gives 522010 and 88813320 gives 10321. Titles and halos jump: 88513204 gives 80040 but
    // 88513205 gives 80080, and 88413209 gives 10109 but 88413210 gives 10201.
    const struct {
        int tab;
        const char* cmd;
        int32_t look;
        int effect;
        const char* layerName;
        float scale;
    } cases[] = {
        {3, "dress_wing", 88713201, 522001, "img_wing", 1.2f},
        {3, "dress_wing", 88713210, 522010, "img_wing", 1.2f},
        {4, "dress_foot", 88813301, 10302, "img_foot", 1},
        {4, "dress_foot", 88813320, 10321, "img_foot", 1},
        {5, "dress_title", 88513201, 80010, "img_title", 1},
        {5, "dress_title", 88513204, 80040, "img_title", 1},
        {5, "dress_title", 88513205, 80080, "img_title", 1},
        {5, "dress_title", 88513217, 80200, "img_title", 1},
        {5, "dress_title", 88513218, 80220, "img_title", 1},
        {6, "dress_guanghuan", 88413201, 10101, "img_guanghuan", 1},
        {6, "dress_guanghuan", 88413209, 10109, "img_guanghuan", 1},
        {6, "dress_guanghuan", 88413210, 10201, "img_guanghuan", 1},
        {6, "dress_guanghuan", 88413215, 10206, "img_guanghuan", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        // The atlas is registered before the look is tried, and only the expected one. Another id
        // would find no frames of that name.
        effectFile(c.effect);
        openDress();
        EXPECT_EQ(effectOn(c.layerName), "") << "empty until a look is tried";
        tab(c.tab);
        reply(c.cmd, looks({c.look}));
        tapRow(1);
        EXPECT_EQ(effectOn(c.layerName), "fx" + std::to_string(c.effect) + "_");
        // The banner layer alone is enlarged, to 1.2. Trying a look must keep the scale that the
        // layer was created with.
        EXPECT_FLOAT_EQ(layer(c.layerName)->getScale(), c.scale);
        close(kDressKey);
        frames(1);
    }
}

TEST_F(PanelDressScreen, LooksOutsideTheEffectTablesLeaveTheLayerAsItWas) {
    // Ids one step outside the title range 88513201 to 88513218 and the halo range 88413201 to
    // 88413215, together with stray ids for the other kinds. The last two pairs send a valid
    // banner id with tab 1 or 2, whose looks are still pictures, so the tab has to be part of the
    // lookup.
    const struct {
        int tab;
        int64_t look;
    } cases[] = {{5, 88513200}, {5, 88513219}, {6, 88413200}, {6, 88413216}, {3, 88191200},
                 {4, 88802999}, {3, 0},        {1, 88713201}, {2, 88713201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        EXPECT_EQ(PanelDress::effectOf(c.tab, c.look), std::nullopt);
    }
    // Through the screen: a title that plays stays when one outside the table is tried after it.
    effectFile(80080);
    openDress();
    tab(5);
    reply("dress_title", looks({88513205, 88513219}));
    tapRow(1);
    ASSERT_EQ(effectOn("img_title"), "fx80080_");
    // The row can be chosen, but its look has no effect, so the layer goes on with the earlier one
    // instead of falling empty.
    tapRow(2);
    EXPECT_EQ(effectOn("img_title"), "fx80080_");
}

// Tries a garment, a banner and a footprint one after the other. Each has its own layer, so all
// three are still there at the end.
TEST_F(PanelDressScreen, TryingOneKindLeavesTheOtherLayersShown) {
    effectFile(522001);
    effectFile(10302);
    lookFile("fashion", kDressGarmentA);
    config(kDressGarmentA);
    openDress();
    reply("dress_fashion", looks({kDressGarmentA}));
    tapRow(1);
    tab(3);
    reply("dress_wing", looks({88713201}));
    tapRow(1);
    tab(4);
    reply("dress_foot", looks({88813301}));
    tapRow(1);
    EXPECT_EQ(effectOn("img_wing"), "fx522001_");
    EXPECT_EQ(effectOn("img_foot"), "fx10302_");
    EXPECT_EQ(picture(kDressKey, "img_role"), "vipassana/fashion/88913201.png");
}

TEST_F(PanelDressScreen, AnEffectLayerGoesAfterItsLastRunAndComesBackOnTheNextTry) {
    // One frame, so that the ten thousand runs end within the virtual clock's reach.
    device.file("anim/" + std::to_string(AVATAR_RES::EFFECT) + "/80080.atlas", "frame fx80080_00 0 0 8 8\n");
    openDress();
    tab(5);
    reply("dress_title", looks({88513205}));
    tapRow(1);
    ASSERT_TRUE(layer("img_title"));
    // One run lasts 4/30 of a second, so ten thousand runs take about 1333.3 seconds. The first
    // check comes one second before that end and the second one second after it.
    const double run = 4.0 / 30.0;
    seconds(run * 10000 - 1);
    EXPECT_TRUE(holder(kDressKey)->findByName("img_title")) << "still running";
    seconds(2);
    EXPECT_FALSE(holder(kDressKey)->findByName("img_title"));
    // The same row is tapped again. The try has to create the layer anew, since there is no sprite
    // left to reuse.
    tapRow(1);
    auto again = layer("img_title");
    ASSERT_TRUE(again);
    EXPECT_EQ(effectOn("img_title"), "fx80080_");
    // The new layer must stand where the first one did: the order and position are those that the
    // still-layer test expects of img_title.
    EXPECT_EQ(again->getLocalZOrder(), 7);
    EXPECT_EQ(again->getPosition(), (host::Vec2{275, 240}));
}

// Gender decides the folder, and a value that is neither 200 nor 201 draws nothing. A garment that
// was tried on stays through a change of tabs and gives way to the worn one only when the garment
// list arrives again.
TEST_F(PanelDressScreen, GarmentTryOnByGenderAndTheWornGarmentBackOnItsReply) {
    const struct {
        int64_t gender;
        const char* folder; // "" draws nothing
    } cases[] = {{200, "fashion"}, {201, "fashionmiss"}, {202, ""}};
    config(kDressGarmentA);
    config(kDressGarmentB);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender);
        gender(c.gender);
        NetClient.mItems.clear();
        put(kDressWornGarment, kDressGarmentB);
        // Both looks exist in both folders, so a picture from the wrong folder would load and show
        // up in the comparison instead of simply staying empty.
        for (const char* folder : {"fashion", "fashionmiss"}) {
            lookFile(folder, kDressGarmentA);
            lookFile(folder, kDressGarmentB);
        }
        openDress();
        const std::string worn =
            *c.folder ? "vipassana/" + std::string(c.folder) + "/" + std::to_string(kDressGarmentB) + ".png" : "";
        EXPECT_EQ(picture(kDressKey, "img_role"), worn);
        reply("dress_fashion", looks({kDressGarmentA, kDressGarmentB}));
        tapRow(1); // A, not owned, before the worn B
        ASSERT_EQ(screen()->entries()[1].id, kDressGarmentB);
        const std::string tried =
            *c.folder ? "vipassana/" + std::string(c.folder) + "/" + std::to_string(kDressGarmentA) + ".png" : "";
        EXPECT_EQ(picture(kDressKey, "img_role"), tried);
        // Leaves and returns without any reply in between. The tab requests alone must not touch
        // the preview.
        tab(2);
        tab(1);
        EXPECT_EQ(picture(kDressKey, "img_role"), tried) << "the list stays until the reply";
        reply("dress_fashion", looks({kDressGarmentA, kDressGarmentB}));
        EXPECT_EQ(picture(kDressKey, "img_role"), worn);
        close(kDressKey);
        frames(1);
    }
}

// With nothing tried on, fashion pieces hide armour and weapon, and an empty slot draws nothing.
// The six layers must exist with their order, place and scale even when they have no picture.
TEST_F(PanelDressScreen, StillLayersWithoutALookTried) {
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> items;
        std::string cloth, weapon;
    } cases[] = {
        {"fashion garment and fashion weapon",
         {{kDressWornGarment, 1001},
          {Const::ITEM_CLOTH_POSITION, 1002},
          {Const::ITEM_FASHION_WEAPON_POSITION, 1003},
          {Const::ITEM_WEAPON_POSITION, 1004}},
         "vipassana/fashion/1001.png",
         "vipassana/fashionweapon/1003.png"},
        {"armour and weapon",
         {{Const::ITEM_CLOTH_POSITION, 1002}, {Const::ITEM_WEAPON_POSITION, 1004}},
         "vipassana/cloth/1002.png",
         "vipassana/weapon/1004.png"},
        {"nothing worn", {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        for (const auto& [pos, type] : c.items) {
            put(pos, type);
            // Each item gets a file in all four folders, so the folder in the picture's name shows
            // which slot the screen took it from.
            for (const char* folder : {"fashion", "cloth", "fashionweapon", "weapon"})
                lookFile(folder, type);
        }
        openDress();
        EXPECT_EQ(picture(kDressKey, "img_role"), c.cloth);
        EXPECT_EQ(picture(kDressKey, "img_weapon"), c.weapon);
        const struct {
            const char* name;
            host::Vec2 centre;
            int z;
            float scale;
        } layers[] = {
            {"img_wing", {285, 200}, 1, 1.2f},    {"img_foot", {290, 140}, 1, 1},
            {"img_guanghuan", {280, 145}, 1, 1},  {"img_role", {281, 260}, 2, 0.75f},
            {"img_weapon", {281, 260}, 3, 0.75f}, {"img_title", {275, 240}, 7, 1},
        };
        for (const auto& l : layers) {
            auto s = layer(l.name);
            ASSERT_TRUE(s) << l.name;
            ASSERT_TRUE(s->getParent()) << l.name;
            // Position and order only mean something relative to the parent, so the parent is
            // checked first.
            EXPECT_EQ(s->getParent()->getName(), "PanelDress") << l.name << " on the root";
            EXPECT_EQ(s->getLocalZOrder(), l.z) << l.name;
            EXPECT_EQ(s->getPosition(), l.centre) << l.name;
            EXPECT_FLOAT_EQ(s->getScale(), l.scale) << l.name;
        }
        close(kDressKey);
        frames(1);
    }
}

// The second look has no configuration and no file. Choosing it empties the weapon layer rather
// than leaving the first weapon under a row it does not belong to.
TEST_F(PanelDressScreen, AWeaponLookWithoutConfigurationClearsItsLayer) {
    constexpr int32_t kLook = 88813201, kUnknown = 88813202;
    config(kLook);
    lookFile("fashionweapon", kLook);
    openDress();
    tab(2);
    reply("dress_weapon", looks({kLook, kUnknown}));
    tapRow(1);
    ASSERT_EQ(picture(kDressKey, "img_weapon"), "vipassana/fashionweapon/88813201.png");
    tapRow(2);
    EXPECT_EQ(picture(kDressKey, "img_weapon"), "");
    // Going back to the first look must load it again. If the screen still took it for the one on
    // display, it would skip the loading and leave the layer empty.
    tapRow(1);
    EXPECT_EQ(picture(kDressKey, "img_weapon"), "vipassana/fashionweapon/88813201.png") << "forgotten, so loaded again";
}

// ---- the left area, the skill box and item changes

TEST_F(PanelDressScreen, SelectionShowsTheLookInTheLeftAreaAndAnItemChangeKeepsIt) {
    config(kDressGarmentA, "轻纱", "商城");
    config(kDressGarmentB, "战甲", "活动");
    // Owning A puts it in row 1 and leaves B, not owned, in row 2. Once B is worn it still comes
    // last, so the order is the same before and after the change.
    put(4, kDressGarmentA);
    openDress();
    reply("dress_fashion", looks({kDressGarmentA, kDressGarmentB}));
    tapRow(2);
    EXPECT_EQ(rich("richLeftAttr"), expected("<font color=#FDDFAE>战甲</font>", 16));
    EXPECT_EQ(text(holder(kDressKey), "sourceTxt"), "活动");
    EXPECT_EQ(text(holder(kDressKey), "lblTime"), "永久");
    EXPECT_TRUE(w(cell(2), "img_selected")->isVisible());
    EXPECT_EQ(screen()->selectedRow(), 2);

    put(kDressWornGarment, kDressGarmentB);
    changed(kDressWornGarment);
    settle();
    // The left area belongs to the choice and outlives the rebuild, while the row number and its
    // mark do not.
    EXPECT_EQ(text(holder(kDressKey), "sourceTxt"), "活动");
    EXPECT_EQ(screen()->selectedRow(), 0) << "a rebuild forgets the row";
    EXPECT_FALSE(w(cell(1), "img_selected")->isVisible());
    EXPECT_FALSE(w(cell(2), "img_selected")->isVisible());
    EXPECT_EQ(listedIds(), (std::vector<int32_t>{kDressGarmentA, kDressGarmentB}));
    EXPECT_TRUE(w(cell(2), "hasDress")->isVisible());
}

TEST_F(PanelDressScreen, TheWornLookOfAReplyShowsInTheLeftArea) {
    config(kDressGarmentA, "轻纱", "商城");
    put(kDressWornGarment, kDressGarmentA);
    openDress();
    // Writes a mark into the time label, so it can be seen whether the reply wrote to it. Choosing
    // a row does set this label, to 永久.
    w<host::Text>(holder(kDressKey), "lblTime")->setString("旧");
    // No row is tapped. The worn look fills the left area just by being found in the reply.
    reply("dress_fashion", looks({kDressGarmentB, kDressGarmentA}));
    EXPECT_EQ(rich("richLeftAttr"), expected("<font color=#FDDFAE>轻纱</font>", 16));
    EXPECT_EQ(text(holder(kDressKey), "sourceTxt"), "商城");
    EXPECT_EQ(text(holder(kDressKey), "lblTime"), "旧") << "the pass leaves the time alone";
}

// The badge appears only for a look that carries a skill, and the box is open only while the badge
// is touched. The bonus shown is the count times the step, 3 * 2.5 = 7.5, and the progress is the
// count over the goal, 3/10.
TEST_F(PanelDressScreen, TheSkillBadgeAndItsBoxWhileTouched) {
    openDress();
    reply("dress_fashion", json::array({{{"id", kDressGarmentA},
                                         {"name", "甲"},
                                         {"skill",
                                          {{"icon", "skill_fire"},
                                           {"skillname", "烈焰"},
                                           {"skilldesc", "灼烧敌人"},
                                           {"killNum", 3},
                                           {"progress", 10},
                                           {"addattr", 2.5}}}},
                                        {{"id", kDressGarmentB}, {"name", "乙"}}}));
    tapRow(1);
    ASSERT_TRUE(shown(kDressKey, "fashion_skill"));
    auto icon = widget<host::Button>(kDressKey, "icon_skill");
    host::Touch t;
    t.location = t.startLocation = icon->convertToWorldSpace({1, 1});
    // The touch handlers are called one at a time so that the box can be read between the
    // beginning and the end of the touch.
    ASSERT_TRUE(icon->onTouchBegan(t));
    EXPECT_TRUE(shown(kDressKey, "box_skill_tip"));
    EXPECT_EQ(text(holder(kDressKey), "skillName"), "烈焰");
    EXPECT_EQ(text(holder(kDressKey), "progress"), "3/10");
    EXPECT_EQ(text(holder(kDressKey), "curattr"), "7.5");
    EXPECT_EQ(rich("richLabel_skillDesp"),
              expected("<font color=#FFA500>技能描述：</font><font color=#FFE2AD>灼烧敌人</font>", 16));
    EXPECT_FLOAT_EQ(widget(kDressKey, "skillIcon")->getScale(), 0.95f);
    icon->onTouchEnded(t);
    EXPECT_FALSE(shown(kDressKey, "box_skill_tip"));
    // The second look has no skill, so the badge left by the first one has to go.
    tapRow(2);
    EXPECT_FALSE(shown(kDressKey, "fashion_skill"));
}

// ---- level labels and the bonus view

TEST_F(PanelDressScreen, LevelLabelsShowWhatArrives) {
    // The level push has its own message type, PanelDress, while the lists come as Dress. Each
    // kind has two fields, a level and a bonus, and the bonus is shown as sent, without being
    // worked out from the level.
    openDress();
    push("PanelDress", json{{"YFLv", 10},
                            {"YF", 100},
                            {"WQLv", 2},
                            {"WQ", 4},
                            {"ZQLv", 0},
                            {"ZQ", 0},
                            {"ZJLv", 3},
                            {"ZJ", 1500},
                            {"CHLv", 18},
                            {"CH", 36},
                            {"GHLv", 15},
                            {"GH", 15}});
    const struct {
        const char* label;
        const char* shows;
    } cases[] = {
        {"HaveYF", "时装等级 Lv.10    时装附加: 最大生命值 +100%"},
        {"HaveWQ", "幻武等级 Lv.2    幻武附加: 攻击力提升 +4%"},
        {"HaveZQ", "战旗等级 Lv.0    战旗附加: Pk伤害提升 +0%"},
        {"HaveZJ", "足迹等级 Lv.3    足迹附加: 真实伤害 +1500"},
        {"HaveCH", "称号等级 Lv.18    称号附加: 防御力提升 +36%"},
        {"HaveGH", "光环等级 Lv.15    光环附加: Pk伤害减免 +15%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(holder(kDressKey), c.label), c.shows) << c.label;
    // The footprint bonus is a plain amount, so its line must not end in a percent sign as the
    // other five do.
    EXPECT_EQ(text(holder(kDressKey), "HaveZJ").find('%'), std::string::npos);

    // A push without a kind's fields leaves that label; a broken one changes nothing.
    push("PanelDress", json{{"ZJLv", 4}, {"ZJ", 2000}, {"YF", "many"}});
    push("PanelDress", "[1,2");
    EXPECT_EQ(text(holder(kDressKey), "HaveZJ"), "足迹等级 Lv.4    足迹附加: 真实伤害 +2000");
    EXPECT_EQ(text(holder(kDressKey), "HaveYF"), "时装等级 Lv.10    时装附加: 最大生命值 +100%");
}

TEST_F(PanelDressScreen, TheBonusViewOfTheSelectedKindAndBackToTheList) {
    // One entry per tab, with the full table of values. Garments, weapons and banners have ten
    // levels, and the other three have fifteen.
    const struct {
        int tab;
        const char* title;
        const char* header;
        const char* attribute;
        std::vector<int> values; // by level from 1
        const char* unit;
    } cases[] = {
        {1, "时装额外加成", "拥有越多，时装附加越强", "最大生命值", {5, 11, 18, 26, 35, 45, 56, 68, 82, 100}, "%"},
        {2, "幻武额外加成", "拥有越多，幻武附加越强", "攻击力提升", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, "%"},
        {3, "战旗额外加成", "拥有越多，战旗附加越强", "PK伤害提升", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, "%"},
        {4,
         "足迹额外加成",
         "拥有越多，足迹附加越强",
         "真实伤害",
         {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500, 7000, 7500},
         ""},
        {5,
         "称号额外加成",
         "拥有越多，称号附加越强",
         "防御力提升",
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30},
         "%"},
        {6,
         "光环额外加成",
         "拥有越多，光环附加越强",
         "PK伤害减免",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         "%"},
    };
    const host::Color3B red{0xff, 0, 0}, green{0x2D, 0xFF, 0};
    openDress();
    auto attr = widget(kDressKey, "btn_attr");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each pass ends on tab 1 or 2, so the second case finds its tab chosen already. A tap on
        // a chosen tab has no effect and is left out.
        if (c.tab != screen()->selectedTab())
            tab(c.tab);
        tapThrough(attr);
        EXPECT_TRUE(shown(kDressKey, "attrLayout"));
        EXPECT_FALSE(shown(kDressKey, "fashionList"));
        EXPECT_EQ(text(holder(kDressKey), "attr_title"), c.title);

        // The expected lines are the header followed by one line per level, for example "Lv.3
        // 最大生命值 +18%" for garments.
        std::vector<std::string> want{c.header};
        for (size_t i = 0; i < c.values.size(); ++i)
            want.push_back("Lv." + std::to_string(i + 1) + " " + c.attribute + " +" + std::to_string(c.values[i]) +
                           c.unit);
        auto label = widget<UIRichLabel>(kDressKey, "richLabel_attrdesc");
        ASSERT_TRUE(label);
        // As laid out: one line per row of the table, no carriage return left in any of them.
        std::vector<std::string> lines;
        // Reads the rows as laid out, not the markup. A line that wrapped or a line break that was
        // lost would change the number of rows.
        for (const auto& row : label->getRichText()->getLines()) {
            std::string line;
            for (const auto& piece : row)
                if (auto t = std::dynamic_pointer_cast<host::Text>(piece))
                    line += t->getString();
            lines.push_back(line);
        }
        EXPECT_EQ(lines, want);
        // The header red, every level green, all at size 14.
        std::vector<host::Color3B> colours;
        // Elements that hold nothing but line breaks are left out, so one colour remains for each
        // visible line.
        for (const auto& e : label->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text && e.text.find_first_not_of("\r\n") != std::string::npos) {
                EXPECT_FLOAT_EQ(e.fontSize, 14) << e.text;
                colours.push_back(e.color);
            }
        // Has to hold before the loop below, which uses the same index for the colours and the
        // expected lines.
        ASSERT_EQ(colours.size(), want.size());
        EXPECT_EQ(colours.front(), red);
        for (size_t i = 1; i < colours.size(); ++i)
            EXPECT_EQ(colours[i], green) << want[i];

        // Pressed again: the list.
        tapThrough(attr);
        EXPECT_FALSE(shown(kDressKey, "attrLayout"));
        EXPECT_TRUE(shown(kDressKey, "fashionList"));
        // Open again, then a tab brings the list back.
        tapThrough(attr);
        // Picks any tab other than the chosen one, since the chosen tab takes no taps and would
        // leave the bonus view open.
        tab(c.tab == 1 ? 2 : 1);
        EXPECT_FALSE(shown(kDressKey, "attrLayout"));
        EXPECT_TRUE(shown(kDressKey, "fashionList"));
    }
}

// ---- help, sounds and opening state

TEST_F(PanelDressScreen, HelpButtonsListTheirLinesWhilePressed) {
    openDress();
    const struct {
        const char* button;
        std::vector<std::string> lines;
    } cases[] = {
        {"btn_info",
         {"<font color=#E7BA52 size=20>       装扮说明</font>", "1.拥有装扮即可获得该装扮的属性",
          "2.选中装扮可以预览装扮款式，佩戴后可以改变角色外观", "3.同类装扮拥有越多，附加额外属性越强",
          "<font color=#2DFF00>4.拥有装扮，穿戴一次方可激活装备等级<font> "}},
        {"btn_info_title",
         {"<br><br><font color=#E7BA52 size=20>       称号说明</font><br>",
          "1、获得称号即可增加属性，所有已获得的称号属性都会叠加。",
          "2、称号需要玩家手动卸下或者穿戴，穿戴称号会自动替换当前称号。",
          "3、称号可通过活动获得或者通过使用道具获得，部分称号是全服唯一，失去资格后将失去属性以及外观显示。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        events.clear();
        auto b = widget(kDressKey, c.button);
        b->setVisible(true); // the title help stands hidden until a screen shows it
        host::Touch t;
        // A point just inside the lower left corner is enough, because the button's handler is
        // called directly.
        t.location = t.startLocation = b->convertToWorldSpace({1, 1});
        ASSERT_TRUE(b->onTouchBegan(t));
        auto got = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].get<std::string>("panel"), "tips");
        EXPECT_EQ(got[0].fields["infoTable"], json(c.lines));
        b->onTouchCancelled(t);
        got = named(Notify::EVENT_PANEL_ON_ALERT);
        // The list is read afresh and still contains the opening alert, so the closing one is at
        // index 1.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1].get<std::string>("panel"), "all");
        EXPECT_FALSE(got[1].get<bool>("visible", true));
    }
}

TEST_F(PanelDressScreen, SoundsOfTheControls) {
    put(3, kDressGarmentA);
    openDress();
    reply("dress_fashion", looks({kDressGarmentA}));
    // Created after the screen has opened and the list has arrived, so only the sounds of the
    // controls are recorded.
    screentest::PlayedSounds sounds;
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> played;
    } cases[] = {
        {"a row", [&] { tapRow(1); }, {"sound/btnclick.mp3"}},
        {"the dress button", [&] { pressDress(); }, {}},
        {"a tab", [&] { tab(2); }, {"sound/click.mp3"}},
        {"the bonus button", [&] { tapThrough(widget(kDressKey, "btn_attr")); }, {"sound/click.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps adding to one list, so each step compares only the sounds that came
        // after this count.
        const size_t before = sounds.files().size();
        c.act();
        const auto all = sounds.files();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.played);
    }
}

TEST_F(PanelDressScreen, ABigListIsCappedAndTheScreenStaysUsable) {
    json data = json::array();
    for (int i = 0; i < 10'000; ++i)
        data.push_back({{"id", kDressGarmentA + i}, {"name", "名"}, {"accessway", "x"}});
    // The owned look is the sixth of ten thousand, well within the cap, so it is kept and must
    // move to the front with its position 3.
    put(3, kDressGarmentA + 5);
    openDress();
    reply("dress_fashion", data);
    // The surplus is cut off at the cap and the reply is not refused, so the list is full and
    // still sorted by ownership.
    EXPECT_EQ(screen()->entries().size(), Const::CAP::lookEntries);
    EXPECT_EQ(listedIds().front(), kDressGarmentA + 5);
    EXPECT_EQ(listedPositions().front(), 3);
}

} // namespace panel_dress_test
