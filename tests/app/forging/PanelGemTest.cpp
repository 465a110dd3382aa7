// The gem screen: its key and row, the slot choice and its request, the holes drawn from the bare
// list push (and the pushes that leave them), the gem kinds behind the holes and levels, taking a
// gem out and setting one from the gem list, the upgrade dialog with its count and missing-gem
// price, the shop rows and the buy box's quantity rules, and the two layouts.
#include "app/panels/forging/PanelGem.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_gem_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kGemKey = "PanelGem";
// sent() filters by this path, so requests that go elsewhere, such as an item move, do not show up
// in it. A test that must rule those out as well looks at requests().
constexpr const char* kGemPath = "gui.PanelGem.handlePanelData";
// Orange is the caption of the count label. The figure after it is green once three gems of the
// kind are there and red while some are missing.
const host::Color3B kGemGreen{0, 255, 0}, kGemRed{255, 0, 0}, kGemOrange{255, 165, 0};

// The constructor does not open the panel. Each test calls openGem() itself, so gems and ingots
// can be put into NetClient first and are there when the screen loads its lists.
class GemScreen : public screentest::ScreenFixture {
protected:
    // Only some of the types used below get a configuration here. 77777777 is not among them,
    // which is what the gem list test uses for a gem that answers no tap, while 99999999 has a
    // configuration but belongs to no gem kind.
    GemScreen() {
        for (int id : {25060001, 25010001, 25010002, 25010003, 25010005, 25010011, 25010012, 25020015, 25040001,
                       25030001, 99999999}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "宝石" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    // The gem table is global and outlives the test. Gems left in it would fill the list of the
    // next one, and the opening test expects the first cell to be empty.
    ~GemScreen() override { NetClient.mGemItems.clear(); }

    // The tests read the lists right after this call, so two frames run first. A failed
    // ASSERT_TRUE in a helper leaves only the helper, and the calling test goes on.
    void openGem() {
        open(kGemKey);
        frames(2);
        ASSERT_TRUE(screen());
    }
    // Asked for anew at each use rather than kept, because a test may close and reopen the panel.
    PanelGem* screen() { return module<PanelGem>(kGemKey); }
    std::vector<json> sent() { return scriptsTo(kGemPath); }
    // The list travels as a bare array, with entry 0 for hole 1. The same data wrapped in an
    // object with a cmd field is one of the bodies the screen refuses. An accepted list also
    // reloads the gem list from NetClient.
    void holes(const json& list) {
        push("insertsucceed", list);
        frames(2);
    }
    // The tap goes by touch and not by calling the button's handler. The mask test depends on
    // that: while imgMask is shown, a tap on equip_3 must not arrive.
    void tap(const std::string& name) {
        tapThrough(widget(kGemKey, name));
        frames(1);
    }
    // No time passes between the two taps, so they count as a double tap. The half second after
    // them lets everything the taps set off finish before the test looks at requests and events.
    void doubleTap(const host::NodePtr& node) {
        tapThrough(node);
        tapThrough(node);
        seconds(0.5);
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kGemKey, name);
        return t ? t->getString() : "<none>";
    }
    // A slot is a named child that UIItem puts into its holder, so the holder outlives it. Null
    // means that there is no slot, which is how the tests see that a gem was taken away before the
    // server answered.
    static host::WidgetPtr slotOf(const host::NodePtr& parent) {
        return parent ? std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // The type an item slot shows, or nothing for an empty one or no slot at all.
    static std::optional<int32_t> typeIn(const host::NodePtr& parent) {
        // An empty slot and a missing one both end as nullopt here. A test that needs to know that
        // the slot itself is gone checks slotOf() instead.
        auto st = UIItem::slotState(slotOf(parent));
        return st ? st->typeId : std::nullopt;
    }
    std::optional<int32_t> holeType(int hole) { return typeIn(widget(kGemKey, "gem" + std::to_string(hole))); }
    // Cells count from 1. The result is the icon holder inside the cell, not the item slot, so
    // pass it through slotOf() to tap the gem.
    host::WidgetPtr bagCell(int64_t n) {
        auto list = widget<UITableView>(kGemKey, "listBag");
        auto cell = list ? list->getModelByIndex(n) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Widget>(cell->findByName("icon")) : nullptr;
    }
    // Gives the gem's position in the item table and not its type, which shows the order of the
    // list and tells two gems of one type apart.
    std::optional<int32_t> bagShows(int64_t n) {
        auto st = UIItem::slotState(slotOf(bagCell(n)));
        return st ? st->itemPos : std::nullopt;
    }
    // Writes the same item to both tables under its position; the gem list is drawn from
    // mGemItems. Nothing is redrawn by this, so call it before openGem(), or push a holes list
    // afterwards to make the gem appear.
    static void gem(int32_t pos, int32_t typeId) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mGemItems[pos] = it;
        NetClient.mItems[pos] = it;
    }
    std::shared_ptr<UIRichLabel> countLabel() {
        auto root = holder(kGemKey);
        return root ? std::dynamic_pointer_cast<UIRichLabel>(root->findByName("labGemCount")) : nullptr;
    }
    // The count's pieces, each with its colour.
    using Pieces = std::vector<std::pair<std::string, host::Color3B>>;
    // Text and colour are compared together, so a right figure in the wrong colour fails as well.
    // In a figure such as "3/1" the needed number comes first and the owned one second.
    Pieces count() {
        auto l = countLabel();
        if (!l)
            return {{"<none>", {}}};
        Pieces out;
        for (const auto& e : l->getRichText()->getElements())
            out.emplace_back(e.text, e.color);
        return out;
    }
    // The buy box and its parts.
    host::WidgetPtr box() { return widget(kGemKey, "PanelGem_AlertBuy"); }
    // Looks inside the box only. Names such as "icon" also occur in the cells of the shop and the
    // gem list, so a search over the whole screen could hit the wrong widget.
    std::string boxText(const std::string& name) {
        auto t = w<host::Text>(box(), name);
        return t ? t->getString() : "<none>";
    }
    // Touches a point near the node's own origin through the shared dispatcher, so whatever lies
    // on top at that point takes the touch. That makes it fit for the backdrop, which the box
    // covers in the middle.
    void boxTap(const std::string& name) {
        auto node = w(box(), name);
        ASSERT_TRUE(node);
        // Near a corner: the middle of the backdrop lies under the box.
        const host::Vec2 at = node->convertToWorldSpace({10, 10});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    }
    // Rows count from 1, in the order of the shop table in the opening test. Null when the list or
    // the row's cell does not exist.
    host::WidgetPtr shopCell(int64_t n) {
        auto list = widget<UITableView>(kGemKey, "listShop");
        return list ? list->getModelByIndex(n) : nullptr;
    }
    // Opens the buy box for a row. The box reads the ingots at this moment, so set mVCoin before
    // calling it.
    void buy(int64_t row) {
        tapThrough(w(shopCell(row), "btnBuy"));
        frames(1);
    }
};

TEST_F(GemScreen, TheKeyIsTheModuleNameAndOpeningChoosesTheWeaponWithTheListsLoaded) {
    const auto& reg = panel_all();
    auto row = reg.find("PanelGem");
    ASSERT_NE(row, reg.end());
    EXPECT_EQ(row->second.name, "PanelGem");
    openGem();
    // Comparing the whole vector also proves that opening sends one request and no second one. The
    // weapon is slot 1 on the screen but position -2 in the request.
    EXPECT_EQ(sent(), std::vector<json>{json::parse(R"({"actionid":"itemPos","params":{"pos":-2,"index":1}})")});
    EXPECT_EQ(screen()->curIndex(), 1);
    EXPECT_EQ(screen()->selectPos(), -2);
    EXPECT_TRUE(shown(kGemKey, "selectImg"));
    // The frame is centred on the chosen slot. If it took touches, it could catch the taps that
    // are meant for the slot beneath it.
    EXPECT_FALSE(widget(kGemKey, "selectImg")->isTouchEnabled());
    for (const char* hidden : {"imgMask", "upGemPanel", "uplevel2", "uplevel3", "uplevel4", "uplevel5", "uplevel6"})
        EXPECT_FALSE(shown(kGemKey, hidden)) << hidden;
    // An empty gem list still shows its 32 cells, all empty.
    auto bag = widget<UITableView>(kGemKey, "listBag");
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->getTotalLength(), 32);
    EXPECT_EQ(bagShows(1), std::nullopt);
    // The shop's five rows.
    const struct {
        const char* name;
        int32_t type;
    } shop[] = {{"攻击宝石", 25010001},
                {"物防宝石", 25020001},
                {"魔防宝石", 25030001},
                {"生命宝石", 25040001},
                {"魔法宝石", 25050001}};
    auto list = widget<UITableView>(kGemKey, "listShop");
    ASSERT_TRUE(list);
    // Stops here when the number of rows differs, because the loop below reads the expected table
    // at r - 1 and needs a cell for each r from 1 to 5.
    ASSERT_EQ(list->getTotalLength(), 5);
    for (int64_t r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        auto cell = shopCell(r);
        ASSERT_TRUE(cell);
        EXPECT_EQ(text(cell, "labName"), shop[r - 1].name);
        // One price for all five rows; the sums in the buy box test and in the upgrade dialog
        // build on the same 100 ingots.
        EXPECT_EQ(text(cell, "labPrice"), "元宝:100");
        EXPECT_EQ(typeIn(w(cell, "icon")), shop[r - 1].type);
    }
    // A tap on an offer's gem asks for its tips and nothing of the server.
    forgetRequests();
    // Drops what opening the panel has raised, so that the count of one tips event below speaks of
    // this tap alone.
    events.clear();
    tapThrough(slotOf(w(shopCell(1), "icon")));
    seconds(0.5);
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].fields.value("typeId", 0), 25010001);
    EXPECT_TRUE(sent().empty());
}

TEST_F(GemScreen, EachSlotSendsItsPositionAndNumberAndTakesTheFrame) {
    openGem();
    // Indexed by slot number minus 1. The positions follow no order that could be computed from
    // the number: slot 5 is -16, slot 6 is -13 and slot 10 is -4.
    const int32_t positions[] = {-2, -10, -12, -14, -16, -13, -11, -8, -6, -4};
    // Opening already stands on slot 1. Counting down from 10 makes each tap a real change of
    // slot, the last one included.
    for (int n = 10; n >= 1; --n) {
        SCOPED_TRACE(n);
        forgetRequests();
        tap("equip_" + std::to_string(n));
        const json request{{"actionid", "itemPos"}, {"params", {{"pos", positions[n - 1]}, {"index", n}}}};
        EXPECT_EQ(sent(), std::vector<json>{request});
        EXPECT_EQ(screen()->curIndex(), n);
        EXPECT_EQ(screen()->selectPos(), positions[n - 1]);
        auto slot = widget(kGemKey, "equip_" + std::to_string(n));
        auto sel = widget(kGemKey, "selectImg");
        const host::Size s = slot->getContentSize();
        // Frame and slot may differ in size and in parent, so their centres are compared in world
        // coordinates, with a small tolerance for rounding.
        const host::Vec2 want = slot->convertToWorldSpace({s.width / 2, s.height / 2});
        const host::Size f = sel->getContentSize();
        const host::Vec2 got = sel->convertToWorldSpace({f.width / 2, f.height / 2});
        EXPECT_NEAR(got.x, want.x, 0.01);
        EXPECT_NEAR(got.y, want.y, 0.01);
    }
    // A new opening starts on the weapon again.
    close(kGemKey);
    frames(1);
    // Without this the requests of the ten taps would still be in sent(), and the comparison with
    // a single request would fail.
    forgetRequests();
    openGem();
    EXPECT_EQ(sent(), std::vector<json>{json::parse(R"({"actionid":"itemPos","params":{"pos":-2,"index":1}})")});
}

TEST_F(GemScreen, GemKindsGiveTheHoleAndTheLevel) {
    // In the cases that give a kind, the first four digits choose the hole: 2501 is hole 2, 2504
    // hole 3, 2505 hole 4, 2503 hole 5 and 2502 hole 6, with the last digits as the level from 1
    // to 15. So 25050012 is hole 4 at level 12. 25060001, 25070001 and 25080001 belong to hole 1
    // and have level 0.
    const struct {
        int64_t type;
        // Hole 0 with level 0 means no gem kind. The edges tested are level 0 and level 16 of a
        // known family, 25060002 beside the valid 25060001, an unknown id, zero, and a negative id
        // whose digits would otherwise fit.
        int hole, level;
    } cases[] = {
        {25060001, 1, 0},  {25070001, 1, 0}, {25080001, 1, 0}, {25060002, 0, 0}, {25010001, 2, 1},  {25010005, 2, 5},
        {25010015, 2, 15}, {25010016, 0, 0}, {25010000, 0, 0}, {25040003, 3, 3}, {25050012, 4, 12}, {25030007, 5, 7},
        {25020015, 6, 15}, {25020001, 6, 1}, {99999999, 0, 0}, {0, 0, 0},        {-25010005, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(PanelGem::gemKind(c.type), (PanelGem::GemKind{c.hole, c.level}));
    }
    // The missing level-1 gems: three of a kind make an upgrade; from level 2 each counts 3^level.
    const struct {
        int64_t count;
        int level;
        int64_t missing;
    } missing[] = {{1, 2, 18}, {2, 2, 9}, {3, 2, 0}, {4, 5, 0}, {1, 1, 2}, {2, 1, 1}, {1, 0, 2}, {1, 3, 54}};
    // The result is (3 - count) times the price of one gem in level-1 gems. One gem at level 2
    // lacks two, each worth 3 * 3 = 9, so 18; at level 3 it is 2 * 27 = 54. At levels 0 and 1 each
    // missing gem counts once, and with three or more gems the result is 0 and not negative.
    for (const auto& m : missing)
        EXPECT_EQ(PanelGem::missingGems(m.count, m.level), m.missing) << m.count << " at level " << m.level;
}

TEST_F(GemScreen, TheHolesListDrawsEachHoleAndItsUpgradeButton) {
    openGem();
    // A gem is drawn in the hole of its place in the list, whatever its own kind says: 25030011 is
    // of the kind for hole 5 and appears in hole 6. Zero and a negative number both mean an empty
    // hole.
    holes(json::array({25060001, 25010005, 0, 25050012, -3, 25030011}));
    EXPECT_EQ(holeType(1), 25060001);
    EXPECT_EQ(holeType(2), 25010005);
    EXPECT_EQ(holeType(3), std::nullopt);
    EXPECT_EQ(holeType(4), 25050012);
    EXPECT_EQ(holeType(5), std::nullopt);
    EXPECT_EQ(holeType(6), 25030011);
    EXPECT_TRUE(shown(kGemKey, "uplevel2"));
    EXPECT_FALSE(shown(kGemKey, "uplevel3")) << "an empty hole has no upgrade";
    EXPECT_FALSE(shown(kGemKey, "uplevel4")) << "level 12 has no upgrade";
    EXPECT_FALSE(shown(kGemKey, "uplevel5"));
    EXPECT_TRUE(shown(kGemKey, "uplevel6")) << "level 11 has one";

    // Level 15 and an id outside the table (level 0) in the same holes.
    holes(json::array({0, 25020015, 99999999, 0, 0, 0}));
    EXPECT_EQ(holeType(1), std::nullopt);
    // Together with the list above this fixes the rule for a filled hole: levels 5 and 11 have an
    // upgrade button, levels 12 and 15 have none, and level 0 of an unknown id counts as low
    // enough to have one.
    EXPECT_FALSE(shown(kGemKey, "uplevel2"));
    EXPECT_EQ(holeType(3), 99999999);
    EXPECT_TRUE(shown(kGemKey, "uplevel3"));

    // A short list empties the holes it does not reach; entries past six are not read.
    holes(json::array({25010001, 25010002}));
    EXPECT_EQ(holeType(1), 25010001);
    EXPECT_EQ(holeType(2), 25010002);
    EXPECT_EQ(holeType(3), std::nullopt);
    // The button was shown by the push before, so this checks that a hole beyond the end of the
    // list loses its button as well as its gem.
    EXPECT_FALSE(shown(kGemKey, "uplevel3"));
    // Six valid entries followed by ten thousand texts. A text like "x" among the first six would
    // make the screen refuse the whole list, so the redraw below shows that reading stops after
    // six.
    json many = json::array({0, 0, 0, 0, 0, 25010003});
    for (int i = 0; i < 10'000; ++i)
        many.push_back("x");
    holes(many);
    EXPECT_EQ(holeType(6), 25010003);
    EXPECT_EQ(holeType(1), std::nullopt);
}

TEST_F(GemScreen, PushesThatAreNoListOfNumbersLeaveTheHoles) {
    openGem();
    // Sets a known state for all the bodies below. Its first gem differs from the 25010001 that
    // most of them carry, so even a partly applied push would show in hole 1.
    holes(json::array({25060001, 25010005, 0, 0, 0, 0}));
    // A list is taken as a whole or not at all: in the second body the first entry is valid, and
    // hole 1 must still keep its gem. The others are the wrapped form, null, a nested list and a
    // boolean as entries, a bare text, a bare number, and a list that is cut off.
    const std::vector<std::string> bad = {
        R"({"cmd":"insertsucceed","data":[25010001]})",
        R"([25010001,"gem",0,0,0,0])",
        R"([25010001,null,0,0,0,0])",
        R"([25010001,[1],0,0,0,0])",
        R"([true,0,0,0,0,0])",
        R"("25010001")",
        R"(25010001)",
        R"([25010001,0,0,0,0,)",
    };
    for (const auto& body : bad) {
        SCOPED_TRACE(body);
        push("insertsucceed", body);
        frames(2);
        EXPECT_EQ(holeType(1), 25060001);
        EXPECT_EQ(holeType(2), 25010005);
        EXPECT_TRUE(shown(kGemKey, "uplevel2"));
    }
    // A text of digits reads as its number.
    holes(json::parse(R"([25010001,"25010002",0,0,0,0])"));
    EXPECT_EQ(holeType(2), 25010002);
    // A number that is no type id is an empty hole; the others are drawn.
    holes(json::parse(R"([25010001.5, 1e300, 4294967297, 25010003, 0, 0])"));
    // 25010001.5 has a fraction and 1e300 is far out of range. 4294967297 is 2^32 + 1, which would
    // turn into type 1 if it were simply cut to 32 bits. Unlike a text such as "gem", these empty
    // their own hole and do not spoil the list.
    EXPECT_EQ(holeType(1), std::nullopt);
    EXPECT_EQ(holeType(2), std::nullopt);
    EXPECT_EQ(holeType(3), std::nullopt);
    EXPECT_EQ(holeType(4), 25010003);
    // The other push type changes nothing; pushes of the module's name are not taken.
    push("curItemNeed", R"([0,0,0,0,0,0])");
    push("PanelGem", R"([0,0,0,0,0,0])");
    // Both bodies would empty all six holes if they were read as a holes list, so the gem that
    // remains in hole 4 shows that neither was.
    frames(2);
    EXPECT_EQ(holeType(4), 25010003);
}

TEST_F(GemScreen, ADoubleTapOnASetGemAsksToTakeItOutAndEmptiesTheHoleAtOnce) {
    openGem();
    // Chooses a slot other than the default one, so that index 4 in the request below can only
    // come from this choice. The request carries the slot's number and not its position -14.
    tap("equip_4");
    holes(json::array({0, 0, 25040001, 0, 0, 0}));
    forgetRequests();
    events.clear();
    // The holder stays in place while gems come and go, so this pointer serves for the whole test.
    // The slot inside it is looked up anew each time.
    auto hole = widget(kGemKey, "gem3");
    // A single tap does nothing: no tips, no request.
    tapThrough(slotOf(hole));
    seconds(0.5);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    doubleTap(slotOf(hole));
    EXPECT_EQ(sent(), std::vector<json>{json::parse(R"({"actionid":"gemRemove","params":{"index":4,"kongIndex":3}})")});
    EXPECT_FALSE(slotOf(hole)) << "the gem's slot goes before the server answers";
    // The emptied hole's upgrade button opens nothing.
    ASSERT_TRUE(shown(kGemKey, "uplevel3"));
    tap("uplevel3");
    EXPECT_FALSE(shown(kGemKey, "upGemPanel"));
    // The emptied hole takes no more double taps, nor does a hole the server has emptied since.
    forgetRequests();
    // Taps the holder, because there is no slot left to tap. A second removal request for the same
    // gem would go out here if the screen did not remember the hole as empty.
    doubleTap(hole);
    EXPECT_TRUE(sent().empty());
    // Fills the hole again and then empties it by a push, the second way in which a hole can lose
    // its gem.
    holes(json::array({0, 0, 25040001, 0, 0, 0}));
    holes(json::array({0, 0, 0, 0, 0, 0}));
    forgetRequests();
    doubleTap(hole);
    EXPECT_TRUE(sent().empty());
}

TEST_F(GemScreen, TheGemListShowsTheGemsAndSetsOneIntoTheHoleOfItsKind) {
    gem(3, 25010005);
    gem(7, 25060001);
    gem(9, 25020015);
    gem(11, 77777777); // no configuration and no kind
    gem(13, 99999999); // a configuration but no kind
    openGem();
    // Slot 2 is chosen so that index 2 in the requests below is this choice and not the default.
    // It is unrelated to the hole, which comes from the gem's kind.
    tap("equip_2");
    // Taken anew at each reload: the last gem of the table comes first.
    EXPECT_EQ(bagShows(1), 13);
    // The five gems lie at positions 3, 7, 9, 11 and 13, and the list runs through them backwards:
    // cell 1 shows 13 and cell 5 shows 3.
    EXPECT_EQ(bagShows(2), 11);
    EXPECT_EQ(bagShows(3), 9);
    EXPECT_EQ(bagShows(4), 7);
    EXPECT_EQ(bagShows(5), 3);
    EXPECT_EQ(bagShows(6), std::nullopt);

    // kong is the hole that gemKind() gives for the type: 25010005 goes to hole 2 and 25020015 to
    // hole 6. A gem of no kind has hole 0, and its request is sent all the same.
    const struct {
        int64_t cell;
        int32_t pos, type;
        int kong;
    } cases[] = {{5, 3, 25010005, 2}, {4, 7, 25060001, 1}, {3, 9, 25020015, 6}, {1, 13, 99999999, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        forgetRequests();
        events.clear();
        tapThrough(slotOf(bagCell(c.cell)));
        seconds(0.5);
        auto tips = named(Notify::EVENT_HANDLE_TIPS);
        // One tap shows the tips and sends nothing; the double tap further down is what sets the
        // gem. Both are checked on the same cell, with the single tap first, because the double
        // tap removes the slot.
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].fields.value("itemPos", 0), c.pos);
        EXPECT_EQ(tips[0].fields.value("typeId", 0), c.type);
        EXPECT_EQ(tips[0].fields.value("visible", false), true);
        EXPECT_TRUE(sent().empty());
        doubleTap(slotOf(bagCell(c.cell)));
        const json want{{"actionid", "insertGem"},
                        {"params", {{"pos", c.pos}, {"index", 2}, {"typeId", c.type}, {"kongIndex", c.kong}}}};
        // No server answer is pushed in this loop, so the missing slot below is the screen's own
        // doing. The list is not reloaded either, which keeps the cell numbers of the remaining
        // cases valid.
        EXPECT_EQ(sent(), std::vector<json>{want});
        EXPECT_FALSE(slotOf(bagCell(c.cell))) << "the gem's slot goes at once";
    }
    // A gem without a configuration does nothing, and is not moved out of its place.
    forgetRequests();
    events.clear();
    tapThrough(slotOf(bagCell(2)));
    seconds(0.5);
    doubleTap(slotOf(bagCell(2)));
    // Looks at requests() and not at sent(), because an item move would go out by another path and
    // stay unseen there.
    EXPECT_TRUE(requests().empty()) << "no script request and no item move";
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    EXPECT_EQ(bagShows(2), 11);
    // The holes' answer redraws the list from the table.
    NetClient.mGemItems.erase(3);
    holes(json::array({0, 25010005, 0, 0, 0, 0}));
    // Cells 1 and 4 had lost their slots to the double taps. They are back because the table still
    // holds those gems; only position 3, erased above, is gone, and the list is one shorter.
    EXPECT_EQ(bagShows(1), 13);
    EXPECT_EQ(bagShows(4), 7);
    EXPECT_EQ(bagShows(5), std::nullopt);
}

TEST_F(GemScreen, TheUpgradeDialogCountsTheKindAndPricesTheMissingGems) {
    openGem();
    holes(json::array({0, 25010002, 0, 0, 0, 0}));
    tap("uplevel2");
    ASSERT_TRUE(shown(kGemKey, "upGemPanel"));
    EXPECT_TRUE(shown(kGemKey, "imgMask"));
    EXPECT_EQ(typeIn(widget(kGemKey, "item_1")), 25010002);
    // The second picture is the result of the upgrade, the type one level up: 25010002 becomes
    // 25010003.
    EXPECT_EQ(typeIn(widget(kGemKey, "item_2")), 25010003);
    EXPECT_EQ(label("labUpName"), "");
    // The gem in the hole counts as one of the three, and the list holds none, which gives "3/1".
    EXPECT_EQ(count(), (Pieces{{"需要个数：", kGemOrange}, {"3/1", kGemRed}}));
    // Two gems are missing at level 2, each worth 9 gems of level 1: 2 * 9 = 18. This number does
    // not depend on the tick, while the price does.
    EXPECT_EQ(screen()->needGemNum(), 18);
    EXPECT_EQ(label("labNeedVcion"), "需要元宝:0");
    auto check = widget<host::Button>(kGemKey, "btnCheck");
    ASSERT_TRUE(check);
    tap("btnCheck");
    EXPECT_TRUE(screen()->checked());
    EXPECT_EQ(check->getNormalTexture(), "btn_checkbox_sel");
    // With the tick set, the 18 missing gems are priced at 100 ingots each. Without it the price
    // reads 0, although gems are missing.
    EXPECT_EQ(label("labNeedVcion"), "需要元宝:1800");
    tap("btnCheck");
    EXPECT_EQ(check->getNormalTexture(), "btn_checkbox_big");
    EXPECT_EQ(label("labNeedVcion"), "需要元宝:0");
    // The third press leaves the tick on. The rest of the test relies on it, first for the hole
    // with nothing missing and then for the price of 100 at the end.
    tap("btnCheck");

    // The same button again closes it, mask and all; once more opens it.
    tap("uplevel2");
    EXPECT_FALSE(shown(kGemKey, "upGemPanel"));
    EXPECT_FALSE(shown(kGemKey, "imgMask"));
    tap("uplevel2");
    EXPECT_TRUE(shown(kGemKey, "upGemPanel"));
    tap("btnGuanBi");
    EXPECT_FALSE(shown(kGemKey, "upGemPanel"));
    EXPECT_FALSE(shown(kGemKey, "imgMask"));

    // Two more of the kind in the list make three: green, nothing missing, whatever the tick.
    gem(4, 25010011);
    gem(5, 25010011);
    // A gem of the same family but of another level. It must not count for 25010011, otherwise the
    // figure below would be 3/4.
    gem(6, 25010001);
    // The push sets up the gem in the hole. With it and the two from the list the count reaches
    // three, so the price is 0 despite the tick, while a single missing gem of level 11 would cost
    // 3^11 gems of level 1.
    holes(json::array({0, 0, 0, 0, 0, 25010011}));
    tap("uplevel6");
    EXPECT_TRUE(screen()->checked()) << "the tick stays for another hole";
    EXPECT_EQ(check->getNormalTexture(), "btn_checkbox_sel");
    EXPECT_EQ(count(), (Pieces{{"需要个数：", kGemOrange}, {"3/3", kGemGreen}}));
    EXPECT_EQ(screen()->needGemNum(), 0);
    EXPECT_EQ(label("labNeedVcion"), "需要元宝:0");
    tap("btnGuanBi");
    // A level-1 gem with one more of its kind lacks one.
    holes(json::array({0, 25010001, 0, 0, 0, 0}));
    // One 25010001 is in the hole and one at position 6 in the list, so "3/2". One gem of level 1
    // is missing, and with the tick still on that makes 1 * 100 ingots.
    tap("uplevel2");
    EXPECT_EQ(count(), (Pieces{{"需要个数：", kGemOrange}, {"3/2", kGemRed}}));
    EXPECT_EQ(label("labNeedVcion"), "需要元宝:100");
    EXPECT_EQ(countLabel()->getParent(), widget(kGemKey, "upGemPanel").get()) << "one label, in the dialog";
}

TEST_F(GemScreen, TheMaskBlocksTheScreenWhileTheDialogIsShown) {
    openGem();
    holes(json::array({0, 25010002, 0, 0, 0, 0}));
    tap("uplevel2");
    ASSERT_TRUE(shown(kGemKey, "imgMask"));
    // The requests from opening the panel would otherwise still be in sent().
    forgetRequests();
    tap("equip_3");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(screen()->curIndex(), 1);
    // A set gem is under the mask too: no removal while the dialog is up.
    doubleTap(slotOf(widget(kGemKey, "gem2")));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(holeType(2), 25010002);
    // The same double tap and the same slot tap work again once the dialog is closed. That shows
    // the silence before came from the mask and not from taps that missed.
    tap("btnGuanBi");
    doubleTap(slotOf(widget(kGemKey, "gem2")));
    EXPECT_EQ(sent(), std::vector<json>{json::parse(R"({"actionid":"gemRemove","params":{"index":1,"kongIndex":2}})")});
    tap("equip_3");
    EXPECT_EQ(screen()->curIndex(), 3);
}

TEST_F(GemScreen, TheBuyBoxCountsWithinTheIngotsAndNeverPast999) {
    // At 100 ingots a gem, 300 ingots allow a quantity of 3. It is set before buy(), since the box
    // takes the figure when it opens.
    NetClient.mCharacter.mVCoin = 300;
    openGem();
    buy(1);
    ASSERT_TRUE(box());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(boxText("lableName"), "攻击宝石");
    EXPECT_EQ(boxText("lablePrice"), "100元宝");
    EXPECT_EQ(boxText("text_buyNum"), "1");
    EXPECT_EQ(boxText("text_needMoney"), "100");
    EXPECT_EQ(typeIn(w(box(), "icon")), 25010001);
    // Four presses from 1 would lead to 5; the quantity stops at 3, which is all the ingots pay
    // for.
    for (int i = 0; i < 4; ++i)
        boxTap("btnAdd");
    EXPECT_EQ(boxText("text_buyNum"), "3");
    EXPECT_EQ(boxText("text_needMoney"), "300");
    // Three presses from 3 pass 2 and reach 1, and the third changes nothing, since the quantity
    // does not fall below 1.
    boxTap("btnSub");
    boxTap("btnSub");
    boxTap("btnSub");
    EXPECT_EQ(boxText("text_buyNum"), "1");
    boxTap("btnMax");
    EXPECT_EQ(boxText("text_buyNum"), "3");
    boxTap("btnSub");
    boxTap("btnMax");
    EXPECT_EQ(boxText("text_buyNum"), "3");
    // btnCommit sends nothing and keeps the box.
    forgetRequests();
    boxTap("btnCommit");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(box()->isVisible());
    // A tap on the box itself does not close it.
    tapThrough(w(box(), "text_buyNum"));
    // The number lies on the box, and the backdrop, which does close it, lies beneath. The touch
    // must not fall through to it.
    frames(1);
    EXPECT_TRUE(box()->isVisible());

    // Each closing control hides it; the next row starts at 1 with the ingots read anew.
    const char* closers[] = {"btnCancel", "layer_close", "imgBg"};
    // 199 and 150 ingots both pay for one gem only, so the plus button leaves 1. 2,000,000,000
    // ingots would pay for 20,000,000 gems, and there the limit of 999 takes over.
    const struct {
        int64_t vcoin;
        int64_t row;
        const char* name;
        const char* afterAdd;
        const char* afterMax;
    } cases[] = {
        {199, 3, "魔防宝石", "1", "1"}, {150, 2, "物防宝石", "1", "1"}, {2'000'000'000, 5, "魔法宝石", "2", "999"}};
    // The index picks both a closing control and a case, so the two tables must stay the same
    // length. Each round closes the box of the previous one and opens its own.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        boxTap(closers[i]);
        EXPECT_FALSE(box()->isVisible());
        // Changed while the box is closed, so the opening that follows has to read the new figure.
        NetClient.mCharacter.mVCoin = c.vcoin;
        buy(c.row);
        EXPECT_TRUE(box()->isVisible());
        EXPECT_EQ(boxText("lableName"), c.name);
        EXPECT_EQ(boxText("text_buyNum"), "1");
        boxTap("btnAdd");
        EXPECT_EQ(boxText("text_buyNum"), c.afterAdd);
        boxTap("btnMax");
        EXPECT_EQ(boxText("text_buyNum"), c.afterMax);
        boxTap("btnAdd");
        EXPECT_EQ(boxText("text_buyNum"), c.afterMax) << "never above 999";
    }
    // 999 gems at 100 ingots, left over from the last case after the plus button was pressed at
    // the limit.
    EXPECT_EQ(boxText("text_needMoney"), "99900");
    // Loaded once: one box however often it opens.
    auto* root = box()->getParent();
    ASSERT_TRUE(root);
    EXPECT_EQ(root, widget(kGemKey, "listShop")->getParent()) << "on the screen's root";
    // The box has been opened four times by now. Counting the root's children by name would find a
    // second copy if an opening loaded the layout again.
    EXPECT_EQ(std::count_if(root->getChildren().begin(), root->getChildren().end(),
                            [](const host::NodePtr& n) { return n->getName() == "PanelGem_AlertBuy"; }),
              1);
    // The ingots are read when the box opens, not at each press.
    boxTap("btnCancel");
    NetClient.mCharacter.mVCoin = 300;
    buy(1);
    // Raised after the box has opened. If the maximum button read the ingots itself, it would give
    // 999 and not 3.
    NetClient.mCharacter.mVCoin = 100'000;
    boxTap("btnMax");
    EXPECT_EQ(boxText("text_buyNum"), "3");
}

// --- the layouts

struct GemLayouts : utiltest::UtilWidgetFixture {};

// One expected widget of a layout. checkGemLayout() ties the type numbers to classes: 1 is an
// ImageView, 2 a Button, 3 a Text and 9 a UITableView; another number, such as 0, only has to give
// a Widget.
struct GemNode {
    std::string name;
    int type;
    bool visible = true;
    // Left unset, the text is not compared. An empty string, as for labUpName, is compared and
    // demands an empty text.
    std::optional<std::string> text = {};
    std::optional<std::string> ud = {};
};

// Checks the layout twice: first the rows as read from the file, then the widget tree built from
// them. The first pass catches wrong values, the second a row that is read well but built as
// another class.
void checkGemLayout(const std::string& path, const std::string& rootName, const std::vector<GemNode>& table) {
    SCOPED_TRACE(path);
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, rootName) << "the root is the last row with parent 0";
    for (const GemNode& want : table) {
        SCOPED_TRACE(want.name);
        // Exactly one row may carry the name. The screen finds its widgets by name, and a second
        // row of that name could be the one it gets.
        const auto n =
            std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; });
        EXPECT_EQ(n, 1);
        for (const UILayoutNode& r : *rows) {
            if (r.n != want.name)
                continue;
            EXPECT_EQ(r.type, want.type);
            // A row without the visibility field reads as hidden here, so a widget that is
            // expected to be visible must say so in the file.
            EXPECT_EQ(r.v.value_or(false), want.visible);
            if (want.text) {
                EXPECT_EQ(r.text.value_or(""), *want.text);
            }
            if (want.ud) {
                EXPECT_EQ(r.ud, want.ud);
            }
        }
    }
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), rootName);
    for (const GemNode& want : table) {
        auto node = root->findByName(want.name);
        ASSERT_TRUE(node) << want.name;
        // The casts accept derived classes too, so this asks whether the node can be used as its
        // kind, not whether it is exactly that class.
        const bool kindOk = want.type == 1   ? bool(std::dynamic_pointer_cast<host::ImageView>(node))
                            : want.type == 2 ? bool(std::dynamic_pointer_cast<host::Button>(node))
                            : want.type == 3 ? bool(std::dynamic_pointer_cast<host::Text>(node))
                            : want.type == 9 ? bool(std::dynamic_pointer_cast<UITableView>(node))
                                             : bool(std::dynamic_pointer_cast<host::Widget>(node));
        EXPECT_TRUE(kindOk) << want.name << " is built as its kind";
    }
}

TEST_F(GemLayouts, TheScreenLayoutHoldsEveryNamedWidget) {
    // The entries marked false start hidden, which is the state the opening test expects before
    // anything is tapped.
    std::vector<GemNode> table{
        {"selectImg", 1, false}, {"btnGemDesp", 2},     {"listBag", 9, true, {}, "5|3|10|6"},
        {"listShop", 9},         {"imgMask", 0, false}, {"upGemPanel", 0, false},
        {"item_1", 1},           {"item_2", 1},         {"labUpName", 3, true, ""},
        {"btnCheck", 2},         {"labNeedVcion", 3},   {"btnUp", 2},
        {"btnGuanBi", 2},        {"panel_close", 2},
    };
    for (int k = 1; k <= 10; ++k)
        table.push_back({"equip_" + std::to_string(k), 1});
    for (int k = 1; k <= 6; ++k)
        table.push_back({"gem" + std::to_string(k), 1});
    // Starts at 2 because hole 1 has no upgrade button. The buttons start hidden and are shown by
    // the holes list.
    for (int k = 2; k <= 6; ++k)
        table.push_back({"uplevel" + std::to_string(k), 2, false});
    checkGemLayout("uilayout/PanelGem.uif", "PanelGem", table);

    const auto rows = UILayoutLoader::readRows("uilayout/PanelGem.uif");
    ASSERT_TRUE(rows);
    // The loop alone would pass if there were no such row; the table check above has already made
    // sure that there is one.
    for (const auto& r : *rows)
        if (r.n == "btnCheck") {
            EXPECT_EQ(r.res, "btn_checkbox_big") << "the check box starts off";
        }
    // 32 cells for the gem list; each shop cell has its four parts.
    auto root = UILayoutLoader::load("uilayout/PanelGem.uif");
    ASSERT_TRUE(root);
    auto shop = std::dynamic_pointer_cast<UITableView>(root->findByName("listShop"));
    ASSERT_TRUE(shop);
    // A list has no cells until it is told how many rows to build. One row with an empty fill
    // function is enough to look at the parts of a cell.
    shop->reloadData(1, [](host::Widget&) {});
    frames(1);
    auto cell = shop->getModelByIndex(1);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(cell->findByName("labName")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(cell->findByName("labPrice")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Widget>(cell->findByName("icon")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(cell->findByName("btnBuy")));
    // The dialog parts are its own; the mask lies over the slots, the holes and the lists, under the
    // upgrade buttons and the dialog.
    auto dialog = root->findByName("upGemPanel");
    ASSERT_TRUE(dialog);
    // The search starts at the dialog, so a part that lay on the screen's root would not be found.
    // Parts outside would stay visible when the dialog is hidden.
    for (const char* part : {"item_1", "item_2", "labUpName", "btnCheck", "labNeedVcion", "btnUp", "btnGuanBi"})
        EXPECT_TRUE(dialog->findByName(part)) << part;
    const auto& kids = root->getChildren();
    // Gives the place among the root's direct children, where a later child lies over an earlier
    // one.
    auto at = [&](const char* name) {
        return std::find_if(kids.begin(), kids.end(), [&](const host::NodePtr& n) { return n->getName() == name; }) -
               kids.begin();
    };
    for (const char* under :
         {"equip_1", "equip_10", "listBag", "listShop", "btnGemDesp", "gem1", "lbl_hole1", "gem2", "gem6", "lbl_hole6"})
        EXPECT_GT(at("imgMask"), at(under)) << under;
    // The upgrade buttons have to lie over the mask, because the button that opened the dialog
    // also closes it while the mask is up.
    for (const char* over : {"uplevel2", "uplevel3", "uplevel6", "upGemPanel"})
        EXPECT_GT(at(over), at("imgMask")) << over;
}

TEST_F(GemLayouts, TheBuyBoxLayoutHoldsEveryNamedWidget) {
    const std::vector<GemNode> table{
        {"confirmBg", 0},      {"lableName", 3},   {"lablePrice", 3}, {"icon", 1},   {"text_buyNum", 3},
        {"text_needMoney", 3}, {"btnSub", 2},      {"btnAdd", 2},     {"btnMax", 2}, {"btnCommit", 2},
        {"btnCancel", 2},      {"layer_close", 2}, {"imgBg", 1},
    };
    checkGemLayout("uilayout/PanelGem_AlertBuy.uif", "PanelGem_AlertBuy", table);
    auto root = UILayoutLoader::load("uilayout/PanelGem_AlertBuy.uif");
    ASSERT_TRUE(root);
    auto bg = root->findByName("confirmBg");
    ASSERT_TRUE(bg);
    // Searched from confirmBg, so each part must be its descendant and moves and hides with the
    // box.
    for (const char* part : {"lableName", "lablePrice", "icon", "text_buyNum", "text_needMoney", "btnSub", "btnAdd",
                             "btnMax", "btnCommit", "btnCancel", "layer_close"})
        EXPECT_TRUE(bg->findByName(part)) << part << " lies on the box";
    EXPECT_FALSE(bg->findByName("imgBg")) << "the backdrop lies under the box";
}

} // namespace panel_gem_test
