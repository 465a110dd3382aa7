// The per-slot enhancement screens through the real panel manager: the opening requests and the
// effects, the 20 worn-slot cells and the selection, levels and red dots, the awakened attribute,
// its range and cost, the upgrade guard and its notice, the clear confirmation with its swapped
// titles, the satellite totals and currency names, the treasure stages with their busy upgrade
// (also across closing and a reconnection), the refining looks and the gained attribute, the
// figure, replies that are short or of the wrong kind, and the four layouts.
#include "app/panels/forging/PerSlotScreen.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITips.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace per_slot_screen_test {

using json = nlohmann::json;
using utiltest::tapThrough;

// Each key does triple duty: it opens the panel, addresses the replies pushed to it, and forms the
// middle of the script name that sent() filters on.
constexpr const char* kAwakening = "PanelAwakening";
constexpr const char* kSatellite = "PanelSatellite";
constexpr const char* kTreasure = "PanelTreasure";
constexpr const char* kTelomers = "PanelTelomers";

// The worn positions of slots 1 to 20, written out here rather than read from the screen's table.
constexpr std::array<int32_t, 20> kSlotPositions{-2,  -10, -12, -14, -16, -13, -11, -8,  -6,  -4,
                                                 -22, -24, -26, -28, -30, -32, -34, -36, -38, -40};

// Nodes in the layouts count from 1, so numbered("level", 3) gives "level3".
std::string numbered(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

// An attribute list: [key, value] pairs in order.
json attrs(std::initializer_list<std::pair<const char*, json>> pairs) {
    // Built by push_back because nlohmann's brace form turns a list of [string, value] pairs into
    // an object: {{"DC", 3}} would become {"DC": 3} and lose the list shape the replies need.
    // Starting from json::array() also keeps an empty list an array rather than null.
    json out = json::array();
    for (const auto& [key, value] : pairs)
        out.push_back(json::array({key, value}));
    return out;
}

// Drives the screens as a player and a server would. Tests open a panel by key, push replies, tap
// nodes found by name, then compare what the nodes show and which scripts were sent. The item
// table, the worn items and the tips layer are global, so the fixture empties them on both sides
// of a test.
class PerSlotScreens : public screentest::ScreenFixture {
protected:
    // Any tips layer left from before goes first, then a fresh one joins the scene so that
    // confirmations have somewhere to appear. The frame at the end lets the setup run, and
    // whatever it sent or raised is dropped, so a test starts with empty request and event
    // records.
    PerSlotScreens() {
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
        NetClient.mItems.clear();
        ItemConfig.reset();
        item(10001, "玄铁");
        item(10002, "灵石");
        // Gives the three effect ids frames to load, such as "fx1140015_" for the first, so that
        // an opened screen can really start its animations.
        for (int effect : {1140015, 1140021, 1140027})
            device.atlas(AVATAR_RES::EFFECT, effect, "fx" + std::to_string(effect) + "_");
        frames(1);
        forgetRequests();
        events.clear();
    }
    // Worn items and item configs left behind would change what the next test sees in its cells
    // and on its figure.
    ~PerSlotScreens() override {
        UITips::reset();
        UITipsManager::reset();
        NetClient.mItems.clear();
        ItemConfig.reset();
    }

    // Registers an id with a name and nothing else, enough for the material cells, which are
    // compared by type id and count.
    static void item(int32_t id, const std::string& name) {
        ItemCfg c;
        c.Id = id;
        c.Name = name;
        ItemConfig.LoadConfig(c);
    }
    // A piece with an inner look, worn at a position.
    static void wear(int32_t pos, int typeId, int look = 0, int dynamic = 0, int scale = 100, int x = 0, int y = 0) {
        // Both halves are needed: the config describes the piece and its look, and the entry in
        // mItems makes it worn.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "item" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = dynamic;
        // The scale is in percent: the figure test expects 150 to be drawn at 1.5 and 80 at 0.8.
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
        ItemConfig.LoadConfig(c);
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        // Keyed by position, so wearing a second piece at the same position replaces the first.
        // The figure test relies on this to change cloths.
        NetClient.mItems[pos] = it;
    }

    // An ASSERT inside a helper returns from the helper alone. If the panel does not open, the
    // failure is recorded with its key and the calling test runs on.
    void openScreen(const std::string& key) {
        open(key);
        settle();
        ASSERT_TRUE(isOpen(key)) << key;
    }
    void closeScreen(const std::string& key) {
        close(key);
        frames(1);
    }
    // Runs a frame after delivering the body, so the assertions that follow see the state the
    // reply led to. The body may be malformed on purpose.
    void reply(const std::string& key, const json& body) {
        push(key, body);
        frames(1);
    }
    // Taps by node name and then runs one frame. A missing node fails here with its name, and the
    // caller continues.
    void tapOn(const std::string& key, const std::string& name) {
        auto n = widget(key, name);
        ASSERT_TRUE(n) << name;
        tapThrough(n);
        frames(1);
    }
    // A tap on a slot cell lands on its item slot.
    void tapCell(const std::string& key, const std::string& cell) {
        auto c = widget(key, cell);
        ASSERT_TRUE(c) << cell;
        // The tap target is the item slot inside the cell, not the cell. Looking it up by
        // kSlotName also proves that the screen filled the cell, since a bare layout node would
        // fail the next check.
        auto icon = std::dynamic_pointer_cast<host::Widget>(c->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(icon) << cell << " is no item slot";
        // Two cells tapped in a row without the pause below could be taken for one double tap.
        tapThrough(icon);
        seconds(0.5); // past the double-tap wait
        frames(1);
    }
    std::string label(const std::string& key, const std::string& name) { return text(holder(key), name); }
    // Collects the visible markers from all 20 slots, in ascending order. Comparing the result
    // with {12} therefore checks that marker 12 is shown and also that the other 19 are hidden.
    std::vector<int> highlights(const std::string& key) {
        std::vector<int> out;
        for (int i = 1; i <= 20; ++i)
            if (shown(key, numbered("guangzhu", i)))
                out.push_back(i);
        return out;
    }
    // Works like highlights() on the red dot nodes, so an expected list also states which dots
    // must be off.
    std::vector<int> redDots(const std::string& key) {
        std::vector<int> out;
        for (int i = 1; i <= 20; ++i)
            if (shown(key, numbered("img_red_dot", i)))
                out.push_back(i);
        return out;
    }

    // What a test compares of an item cell: the type id from the slot's state and the count as the
    // text on screen. A large amount is thus checked in its shortened form, 150000 as "15W".
    struct Slot {
        std::optional<int32_t> typeId;
        std::string count;
        bool operator==(const Slot&) const = default;
    };
    // Returns nothing when the parent is missing, holds no item slot or has a slot without state.
    // An emptied cell is different: it yields type id 0 and an empty count.
    std::optional<Slot> slot(const host::NodePtr& parent) {
        auto s = parent ? std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(UIItem::kSlotName)) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        if (!st)
            return std::nullopt;
        // A missing count label reads "<no count>", so it cannot pass for a label that is present
        // but blank.
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return Slot{st->typeId, num ? num->getString() : "<no count>"};
    }
    std::optional<Slot> slot(const std::string& key, const std::string& parent) { return slot(widget(key, parent)); }

    // Returns the bodies in a list, so comparing it with an expected vector checks the number of
    // requests as well as their content.
    std::vector<json> sent(const std::string& key) { return scriptsTo("gui." + key + ".handlePanelData"); }
    // The shape shared by all requests here: "reqData" asks for the data, "repair" upgrades and
    // "clearatt" clears, each with the slot or stage index.
    static json request(const char* action, int64_t index) { return {{"actionid", action}, {"index", index}}; }
    // Recognises an open confirmation by its btnConfirm node among the visible children of the
    // tips layer. Null means that no question stands, which is how the tests see that a press
    // closed it.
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
    // The running animation is read from the sprite's user data under "animation". It is null
    // while nothing has been attached, so callers assert it before reading its id or loops.
    static core::AnimationPtr playing(const host::NodePtr& s) {
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a ? *a : nullptr;
    }
    // Looks at direct children only and returns null for a node that is no sprite.
    static host::SpritePtr layer(const host::NodePtr& holder, const char* name) {
        return std::dynamic_pointer_cast<host::Sprite>(holder ? holder->getChildByName(name) : nullptr);
    }

    // The arguments are json rather than int so that a test can send a level as "3", "x" or -1 and
    // a range that is no list. The default range is the list [1, 2].
    static json awakeningRecord(json level, json buff = json::array(), json rand = {1, 2}) {
        return {{"level", std::move(level)}, {"buffinfo", std::move(buff)}, {"rand", std::move(rand)}};
    }
    // Twenty records, all at level 0 but those given.
    static json awakeningReply(const std::map<int, json>& records, json red = json::array()) {
        json data = json::array();
        for (int i = 1; i <= 20; ++i) {
            // The map counts slots from 1 while the reply is a plain list, so slot i ends up at
            // index i - 1.
            auto it = records.find(i);
            data.push_back(it != records.end() ? it->second : awakeningRecord(0));
        }
        return {{"cmd", "reqData"}, {"data", data}, {"red_data", std::move(red)}};
    }
    // Twenty satellite records [level, [[currency, amount]]], all level 0 and currency 101 of 100
    // but those given.
    static json satelliteReply(const std::map<int, json>& records, json satenum = 200) {
        // A slot without an entry becomes [0, [[101, 100]]]. This default matters after a second
        // reply, when a slot that had another cost before falls back to 100 of currency 101.
        json list = json::array();
        for (int i = 1; i <= 20; ++i) {
            auto it = records.find(i);
            list.push_back(it != records.end() ? it->second : json{0, {{101, 100}}});
        }
        // The attributes sit beside the list in the same object. AC is sent as text and the others
        // as numbers, so one reply covers both kinds.
        return {
            {"cmd", "reqData"},
            {"data", {{"Datalist", list}, {"satenum", satenum}, {"DC", 10}, {"AC", "5"}, {"MAC", 4}, {"HpMax", 300}}},
            {"red_data", json::array()}};
    }

    // Holds the files a test makes up, such as the atlases. Its path also serves as a search
    // folder that contains no layouts.
    screentest::DeviceFiles device;
    host::WidgetPtr tips;
};

// ---- opening

TEST_F(PerSlotScreens, EachMemberAsksOnceWithIndexOneAndStartsItsEffects) {
    // The effects are listed by the node that holds them. A screen without effects has an empty
    // list, and its rotation is then never read.
    struct Case {
        const char* key;
        std::vector<std::pair<const char*, int>> effects; // holder, effect id
        float rotation;
    };
    const Case cases[] = {
        {kAwakening, {}, 0},
        {kSatellite, {}, 0},
        {kTreasure, {{"PanelTreasure_bj3", 1140015}}, 0},
        {kTelomers, {{"PanelTelomers_1", 1140021}, {"PanelTelomers_2", 1140027}}, 45},
    };
    const std::map<std::string, host::Vec2> places{
        {"PanelTreasure_bj3", {250, 190}}, {"PanelTelomers_1", {150, 180}}, {"PanelTelomers_2", {130, 180}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Dropped on each pass, otherwise the request of the screen before would still be in the
        // record.
        forgetRequests();
        openScreen(c.key);
        // The whole list is compared, so a second opening request fails as surely as a missing
        // one.
        EXPECT_EQ(sent(c.key), std::vector<json>{request("reqData", 1)});
        for (const auto& [holderName, effect] : c.effects) {
            SCOPED_TRACE(holderName);
            auto holderNode = widget(c.key, holderName);
            ASSERT_TRUE(holderNode);
            auto sprite = holderNode->getChildByName("effectSprite");
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->getPosition(), places.at(holderName));
            EXPECT_EQ(sprite->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
            EXPECT_FLOAT_EQ(sprite->getRotation(), c.rotation);
            // The sprite exists before its animation does. openScreen() has settled by now, so the
            // animation must be attached.
            auto run = playing(sprite);
            ASSERT_TRUE(run) << "loaded a frame later";
            // The id tells the two refining effects apart: 1140021 belongs in the first holder and
            // 1140027 in the second.
            EXPECT_EQ(run->id, effect);
            EXPECT_EQ(run->loops, 0) << "for as long as the screen is open";
        }
        closeScreen(c.key);
    }
}

TEST_F(PerSlotScreens, OnlyTheSatelliteAsksWhileItsViewIsBuiltAndNotWithoutALayout) {
    // One event serves the three screens built below. The awakening screen gets it too, although
    // its "str" names the satellite.
    const NotifyEvent record(Notify::EVENT_OPEN_PANEL, {{"str", kSatellite}});
    {
        // The screen is built straight from its factory, past the panel manager, so the opening
        // step never runs. A request seen here can come only from building the view.
        auto screen = PerSlotScreen::factory(kSatellite)();
        ASSERT_TRUE(screen);
        auto root = screen->initView(record);
        ASSERT_TRUE(root);
        EXPECT_EQ(sent(kSatellite), std::vector<json>{request("reqData", 1)}) << "once built";
    }
    {
        // The same steps on a screen that waits for its opening: the view is built and nothing is
        // sent.
        auto screen = PerSlotScreen::factory(kAwakening)();
        ASSERT_TRUE(screen);
        auto root = screen->initView(record);
        ASSERT_TRUE(root);
        EXPECT_TRUE(sent(kAwakening).empty()) << "it asks once it opens";
    }

    // Only the test's own folder is searched: no layout there.
    forgetRequests();
    auto& files = host::FileUtils::getInstance();
    // The search paths belong to a shared singleton, so they are saved here and put back below;
    // later tests load their layouts through them.
    const auto searched = files.getSearchPaths();
    files.setSearchPaths({device.path()});
    auto screen = PerSlotScreen::factory(kSatellite)();
    ASSERT_TRUE(screen);
    // EXPECT rather than ASSERT, so that the next line restores the search paths even when this
    // check fails.
    EXPECT_FALSE(screen->initView(record));
    files.setSearchPaths(searched);
    EXPECT_TRUE(requests().empty()) << "no view, no request";
}

// ---- awakening and satellite: cells, selection, levels and dots

TEST_F(PerSlotScreens, TwentyCellsOnTheWornPositionsAndATapOnlyMovesTheHighlightBeforeAReply) {
    // One piece worn and the other positions empty: the loop expects the same cell state in both
    // situations.
    wear(Const::ITEM_RING1_POSITION, 70001);
    // The two screens differ only in the name of their cells, so the key travels with its prefix
    // and the body runs once for each.
    for (const auto& [key, prefix] : {std::pair{kAwakening, "item_box"}, std::pair{kSatellite, "equip_box"}}) {
        SCOPED_TRACE(key);
        openScreen(key);
        for (int i = 1; i <= 20; ++i) {
            SCOPED_TRACE(i);
            auto cell = widget(key, numbered(prefix, i));
            ASSERT_TRUE(cell);
            auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
            ASSERT_TRUE(st);
            // Cells count from 1 and the table from 0: cell 1 must stand for -2 and cell 12 for
            // -24.
            EXPECT_EQ(st->itemPos, kSlotPositions[static_cast<size_t>(i - 1)]);
            EXPECT_EQ(st->iconType, Const::ICONTYPE::NOTIP);
            EXPECT_TRUE(st->mShowEquipFlag);
        }
        // Slot 1 is selected from the start, before any tap or reply.
        EXPECT_EQ(highlights(key), std::vector<int>{1});
        // The opening request is in the record by now and would spoil the check that taps send
        // nothing.
        forgetRequests();
        events.clear();
        // Two taps in turn show that the marker moves instead of adding up: it goes from 1 to 3 to
        // 12, and 12 alone must be left.
        tapCell(key, numbered(prefix, 3));
        tapCell(key, numbered(prefix, 12));
        EXPECT_EQ(highlights(key), std::vector<int>{12});
        EXPECT_EQ(module<PerSlotScreen>(key)->index(), 12);
        EXPECT_TRUE(requests().empty()) << "a tap sends nothing";
        EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty()) << "no item tips";
        closeScreen(key);
    }
}

TEST_F(PerSlotScreens, LevelsShowAboveZeroAndRedDotsFollowTheirFlags) {
    for (const char* key : {kAwakening, kSatellite}) {
        SCOPED_TRACE(key);
        openScreen(key);
        json body;
        // Slot 2 has level 7, slot 5 the text "3" and slot 6 has -1; the rest stay at 0. The six
        // flags light slots 2, 4 and 5: true, 1 and also 0 count as set, while false and null do
        // not. Slots 7 to 20 have no flag and stay dark.
        if (std::string(key) == kAwakening)
            body = awakeningReply({{2, awakeningRecord(7)}, {5, awakeningRecord("3")}, {6, awakeningRecord(-1)}},
                                  {false, true, false, 1, 0, nullptr});
        else {
            // The same three levels in the satellite's record form, where the level is the first
            // element instead of a named field.
            body = satelliteReply({{2, json{7, {{101, 5}}}}, {5, json{"3", {{101, 5}}}}, {6, json{-1, {{101, 5}}}}});
            // Replaces the empty flag list that satelliteReply() puts in, so both screens are
            // tested with the same flags.
            body["red_data"] = {false, true, false, 1, 0, nullptr};
        }
        reply(key, body);
        for (int i = 1; i <= 20; ++i) {
            // Text and number give the same label. Zero and -1 both give an empty one, not "+0" or
            // "+-1".
            const std::string want = i == 2 ? "+7" : i == 5 ? "+3" : "";
            EXPECT_EQ(label(key, numbered("level", i)), want) << i;
        }
        // Any flag but false and null is set, as the server's scripts read flags.
        EXPECT_EQ(redDots(key), (std::vector<int>{2, 4, 5}));
        closeScreen(key);
    }
}

TEST_F(PerSlotScreens, ShortRecordsAndFlagsLeaveTheSlotsPastThem) {
    openScreen(kAwakening);
    json red = json::array();
    for (int i = 1; i <= 20; ++i)
        red.push_back(true);
    std::map<int, json> all;
    // Slot i gets level i, so a label that survives the short reply shows which record it came
    // from.
    for (int i = 1; i <= 20; ++i)
        all[i] = awakeningRecord(i);
    // Fills the 20 slots and lights the 20 dots first; without this, a slot that was skipped would
    // look the same as one that was cleared.
    reply(kAwakening, awakeningReply(all, red));

    // Three records and two flags against twenty slots. Slots 1 and 2 lose their labels, slot 3
    // changes from "+3" to "+9", and slots 4 and up keep theirs.
    reply(kAwakening, {{"cmd", "reqData"},
                       {"data", {awakeningRecord(0), awakeningRecord("x"), awakeningRecord(9)}},
                       {"red_data", {false, false}}});
    std::vector<std::string> levels;
    for (int i = 1; i <= 5; ++i)
        levels.push_back(label(kAwakening, numbered("level", i)));
    EXPECT_EQ(levels, (std::vector<std::string>{"", "", "+9", "+4", "+5"})) << "a level that is no number is none";
    EXPECT_EQ(label(kAwakening, "level20"), "+20");
    // Two false flags came, so the dots of slots 1 and 2 go out and those of 3 to 20 stay lit.
    std::vector<int> dots;
    for (int i = 3; i <= 20; ++i)
        dots.push_back(i);
    EXPECT_EQ(redDots(kAwakening), dots);

    // Fields of another kind change nothing.
    reply(kAwakening, {{"cmd", "reqData"}, {"data", {{"level", 3}}}, {"red_data", "1"}});
    reply(kAwakening, {{"cmd", "reqData"}, {"data", 5}});
    // Well-formed data under a command the screen does not know.
    reply(kAwakening, {{"cmd", "other"}, {"data", {awakeningRecord(8)}}});
    // Good awakening data addressed to another panel, which is not open. Were it to reach the
    // awakening screen, level1 would read "+8".
    push("PanelSatellite", awakeningReply({{1, awakeningRecord(8)}}));
    frames(1);
    EXPECT_EQ(label(kAwakening, "level1"), "");
    EXPECT_EQ(label(kAwakening, "level3"), "+9");
    EXPECT_EQ(redDots(kAwakening), dots);
}

// ---- awakening detail

TEST_F(PerSlotScreens, TheAwakenedAttributeItsRangeAndItsCostFollowTheSelectedSlot) {
    openScreen(kAwakening);
    // Slot 1 has two attributes, of which the detail shows the first alone, and a range that mixes
    // a number with a text.
    json first = awakeningRecord(7, attrs({{"HpMax", 500}, {"DC", 3}}), {5, "20"});
    first["consume"] = {{10001, 2}};
    // Slot 2 has an attribute of value 0 and no "consume" field at all.
    json second = awakeningRecord(0, attrs({{"DC", 0}}), {1, 3});
    json third = awakeningRecord(2, attrs({{"DC", 10}, {"DCMax", 20}}), {"a", 9});
    // Two materials, one for each cell. The amount 150000 is ten thousand times 15, so it must
    // read "15W".
    third["consume"] = {{10002, 5}, {10001, 150000}};
    // The value is sent as text, and the range is a text where a list belongs.
    json fourth = awakeningRecord(1, attrs({{"HpMax", "12"}}), "none");
    reply(kAwakening, awakeningReply({{1, first}, {2, second}, {3, third}, {4, fourth}}));

    // The first pair's label and its value as sent, though the formatter would put the range first.
    EXPECT_EQ(label(kAwakening, "attnum"), "生命值:500");
    EXPECT_TRUE(shown(kAwakening, "PanelAwakening_ss"));
    EXPECT_EQ(label(kAwakening, "range"), "5-20");
    EXPECT_EQ(slot(kAwakening, "item_boox1"), (Slot{10001, "2"}));
    EXPECT_EQ(slot(kAwakening, "item_boox2"), (Slot{0, ""})) << "one pair: the second cell empties";

    tapCell(kAwakening, "item_box2");
    // The attribute DC is present, but its value is 0, so the line says there is none and the
    // PanelAwakening_ss node goes with it.
    EXPECT_EQ(label(kAwakening, "attnum"), "暂无");
    EXPECT_FALSE(shown(kAwakening, "PanelAwakening_ss"));
    EXPECT_EQ(label(kAwakening, "range"), "1-3");
    EXPECT_EQ(slot(kAwakening, "item_boox1"), (Slot{10001, "2"})) << "no consume: the cells keep what they had";

    tapCell(kAwakening, "item_box3");
    // The plain 10, not "10-20": DCMax is the second pair and is not merged in here, unlike on the
    // treasure screen.
    EXPECT_EQ(label(kAwakening, "attnum"), "攻击:10");
    EXPECT_EQ(label(kAwakening, "range"), "a-9");
    EXPECT_EQ(slot(kAwakening, "item_boox1"), (Slot{10002, "5"}));
    EXPECT_EQ(slot(kAwakening, "item_boox2"), (Slot{10001, "15W"}));

    tapCell(kAwakening, "item_box4");
    // The number arrived as the text "12" and is printed the same way as a number.
    EXPECT_EQ(label(kAwakening, "attnum"), "生命值:12");
    EXPECT_EQ(label(kAwakening, "range"), "a-9") << "a range that is no list is left";

    // A short reply keeps the records past it; a slot that never had one leaves the detail.
    reply(kAwakening, {{"cmd", "reqData"}, {"data", {second}}});
    EXPECT_EQ(label(kAwakening, "attnum"), "生命值:12") << "slot 4 keeps its record";
    // Closing drops the stored records. After the new opening just slot 1 has one, so selecting
    // slot 4 finds nothing to draw and the detail of slot 1 stays on screen.
    closeScreen(kAwakening);
    openScreen(kAwakening);
    reply(kAwakening, {{"cmd", "reqData"}, {"data", {first}}});
    tapCell(kAwakening, "item_box4");
    EXPECT_EQ(label(kAwakening, "attnum"), "生命值:500");
    EXPECT_EQ(label(kAwakening, "range"), "5-20");
}

TEST_F(PerSlotScreens, TheUpgradeAsksOnlyWithAPieceWornInTheSelectedSlot) {
    // The belt is the one piece worn. The first tap below happens with slot 1 selected, where
    // nothing is worn; slot 4 is the one that holds the belt.
    wear(Const::ITEM_BELT_POSITION, 70002);
    for (const auto& [key, button, prefix] :
         {std::tuple{kAwakening, "awakening", "item_box"}, std::tuple{kSatellite, "Button", "equip_box"}}) {
        SCOPED_TRACE(key);
        openScreen(key);
        forgetRequests();
        // The alerts are counted from here on, so anything raised while opening must not be among
        // them.
        events.clear();
        tapOn(key, button);
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"请先佩戴装备!"});
        EXPECT_TRUE(sent(key).empty());
        tapCell(key, numbered(prefix, 4));
        tapOn(key, button);
        tapOn(key, button);
        // Round brackets give two copies of the request. Braces would build a list holding the
        // number 2 and one request, because json accepts both.
        EXPECT_EQ(sent(key), std::vector<json>(2, request("repair", 4))) << "no wait for the reply";
        // Still the one notice from the first tap; the two taps with the belt worn add none.
        EXPECT_EQ(alertTexts().size(), 1u);
        closeScreen(key);
    }
}

TEST_F(PerSlotScreens, TheClearConfirmationHasSwappedTitlesAndClearsTheSlotSelectedWhenPressed) {
    struct Case {
        const char* key;
        const char* button;
        const char* question;
    };
    // Each screen has its own button and its own question, compared word for word.
    const Case cases[] = {
        {kAwakening, "clearatt", "确认后该装备觉醒提升的属性将全部归零，是否确认清理该装备的觉醒？"},
        {kTelomers, "Button1", "确认后祭炼获得属性将全部归零，是否确认清理该部位的祭炼？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        openScreen(c.key);
        // The two screens get their index in different ways: awakening from a tap on a cell,
        // refining from the last reply, since it has no slot cells to tap.
        if (std::string(c.key) == kAwakening)
            tapCell(c.key, "item_box6");
        else
            reply(c.key, {{"cmd", "reqData"}, {"index", 6}, {"data", json::object()}});
        forgetRequests();
        tapOn(c.key, c.button);
        auto tip = confirmTip();
        ASSERT_TRUE(tip);
        EXPECT_EQ(text(tip, "lbl_confirm_content"), c.question);
        // The node names and the titles run against each other: btnConfirm reads 取消 and backs out,
        // while btnCancel reads 确定 and clears. Go by the titles when changing the handlers.
        EXPECT_EQ(title(tip, "btnConfirm"), "取消");
        EXPECT_EQ(title(tip, "btnCancel"), "确定");
        tapThrough(w(tip, "btnConfirm"));
        EXPECT_FALSE(confirmTip());
        EXPECT_TRUE(sent(c.key).empty()) << "取消 sends nothing";

        // The question was closed by the first press, so it is asked again to try the other
        // button.
        tapOn(c.key, c.button);
        tip = confirmTip();
        ASSERT_TRUE(tip);
        // The question covers the screen, but a reply may move the index while it stands: the
        // clearing takes the index of the press.
        int64_t want = 6;
        // Refining alone can change its index here. It moves from 6 to 9 while the question
        // stands, so a handler that had stored 6 on asking would send the wrong slot.
        if (std::string(c.key) == kTelomers) {
            reply(c.key, {{"cmd", "reqData"}, {"index", 9}, {"data", json::object()}});
            want = 9;
        }
        tapThrough(w(tip, "btnCancel"));
        EXPECT_FALSE(confirmTip());
        EXPECT_EQ(sent(c.key), std::vector<json>{request("clearatt", want)}) << "nothing worn is asked for";
        closeScreen(c.key);
    }
}

// ---- satellite

TEST_F(PerSlotScreens, SatelliteTotalsStarsAttributesAndTheSelectedSlotsCost) {
    openScreen(kSatellite);
    // The stars add up the levels above zero: 3 from slot 3 and 5 from slot 7 make 8, and the -4
    // of slot 8 is not subtracted. Slot 1 has two costs, of which the line takes the first, 500 of
    // currency 103. Slot 9 has a currency without a name and slot 10 an empty cost list.
    reply(kSatellite, satelliteReply({{1, json{0, {{103, 500}, {101, 9}}}},
                                      {3, json{3, {{101, 2000}}}},
                                      {7, json{5, {{104, "80"}}}},
                                      {8, json{-4, {{102, 1}}}},
                                      {9, json{0, {{999, 7}}}},
                                      {10, json{0, json::array()}}}));
    EXPECT_EQ(label(kSatellite, "attnum1"), "8/200");
    EXPECT_EQ(label(kSatellite, "satellitenum"), "8星");
    // The three middle lines take DC, AC and MAC in that order, and AC prints the same although it
    // was sent as text.
    EXPECT_EQ(label(kSatellite, "attnum2"), "10");
    EXPECT_EQ(label(kSatellite, "attnum3"), "5");
    EXPECT_EQ(label(kSatellite, "attnum4"), "4");
    EXPECT_EQ(label(kSatellite, "info3"), "300点");
    EXPECT_EQ(label(kSatellite, "consumenum"), "500元宝");

    // The order matters: slot 10 has no cost, so its line shows whatever the tap before it left,
    // the bare 7 of slot 9.
    const struct {
        const char* cell;
        const char* cost;
    } taps[] = {
        {"equip_box3", "2000金币"}, {"equip_box7", "80元宝"}, {"equip_box8", "1金币"},
        {"equip_box9", "7"},        {"equip_box10", "7"}, // a slot without a cost keeps the line
    };
    for (const auto& t : taps) {
        tapCell(kSatellite, t.cell);
        EXPECT_EQ(label(kSatellite, "consumenum"), t.cost) << t.cell;
    }
    // A reply redraws the totals; a tap then redraws the cost line only.
    reply(kSatellite, satelliteReply({{3, json{1, {{101, 1}}}}}, "x"));
    EXPECT_EQ(label(kSatellite, "attnum1"), "1/x");
    EXPECT_EQ(label(kSatellite, "consumenum"), "100金币");
    const std::vector<std::string> totals{"attnum1", "attnum2", "attnum3", "attnum4", "info3", "satellitenum"};
    for (const auto& name : totals) {
        // Overwriting the six totals makes a redraw visible: the values would be the same as
        // before, so comparing them could not show whether they had been written again.
        auto t = std::dynamic_pointer_cast<host::Text>(widget(kSatellite, name));
        ASSERT_TRUE(t) << name;
        t->setString("mark");
    }
    tapCell(kSatellite, "equip_box3");
    EXPECT_EQ(label(kSatellite, "consumenum"), "1金币");
    for (const auto& name : totals)
        EXPECT_EQ(label(kSatellite, name), "mark") << name;
}

TEST_F(PerSlotScreens, SatelliteCostLineStandsInTheLowerBackdrop) {
    openScreen(kSatellite);
    auto db = widget(kSatellite, "PanelSatellite_db1");
    ASSERT_TRUE(db);
    // Reads the raw rows beside the built panel, so the expected position comes from the layout
    // file and not from the nodes under test.
    auto rows = UILayoutLoader::readRows("uilayout/PanelSatellite.uif");
    ASSERT_TRUE(rows);
    for (const char* name : {"consume", "consumenum"}) {
        SCOPED_TRACE(name);
        auto n = widget(kSatellite, name);
        ASSERT_TRUE(n);
        // getParent() gives a plain pointer, hence the get(). This is the parent at run time,
        // after the screen has been built.
        EXPECT_EQ(n->getParent(), db.get());
        for (const auto& r : *rows)
            if (r.n == name) {
                // In the file the row already hangs under some other node. Its x and y must carry
                // over unchanged under the backdrop, and a missing coordinate counts as 0.
                EXPECT_NE(r.parent, 0);
                EXPECT_EQ(n->getPosition(),
                          (host::Vec2{static_cast<float>(r.x.value_or(0)), static_cast<float>(r.y.value_or(0))}))
                    << "its own numbers";
            }
    }
}

// ---- treasure

TEST_F(PerSlotScreens, TreasureSendsOneRepairUntilAReplyAndReqDataTrueRearmsWithoutARedraw) {
    openScreen(kTreasure);
    // Drops the opening request, so the list below holds the taps alone.
    forgetRequests();
    // The first tap sends and sets the busy flag; the second finds it set and sends nothing.
    // Before any reply the index is 1.
    tapOn(kTreasure, "Button");
    tapOn(kTreasure, "Button");
    EXPECT_EQ(sent(kTreasure), std::vector<json>{request("repair", 1)});
    EXPECT_TRUE(module<PerSlotScreen>(kTreasure)->busy());

    // Brings index 4 and two stages. The current one has "atttype1", so its level 3 is shown
    // instead of 0.
    reply(kTreasure, {{"cmd", "reqData"},
                      {"index", 4},
                      {"data", {{{"level", 3}, {"atttype1", "DC"}}, {{"level", 4}, {"consume", {{10001, 3}}}}}}});
    EXPECT_EQ(label(kTreasure, "dqian_level"), "Lv.3");
    EXPECT_EQ(label(kTreasure, "xjie_level"), "Lv.4");
    forgetRequests();
    // The reply has cleared the flag, so one of these two taps gets through again.
    tapOn(kTreasure, "Button");
    tapOn(kTreasure, "Button");
    EXPECT_EQ(sent(kTreasure), std::vector<json>{request("repair", 4)}) << "the reply's index goes back";

    forgetRequests();
    // This command clears the flag and does nothing else. Its index 6 and level 9 are both
    // ignored, so the labels, the stage nodes and the next request stay with stage 4.
    reply(kTreasure, {{"cmd", "reqDatatrue"}, {"index", 6}, {"data", {{{"level", 9}}}}});
    EXPECT_FALSE(module<PerSlotScreen>(kTreasure)->busy());
    EXPECT_EQ(label(kTreasure, "dqian_level"), "Lv.3") << "no redraw";
    EXPECT_TRUE(shown(kTreasure, "dangqian_4"));
    tapOn(kTreasure, "Button");
    EXPECT_EQ(sent(kTreasure), std::vector<json>{request("repair", 4)});

    // A reply without a record still ends the wait.
    reply(kTreasure, {{"cmd", "reqData"}, {"data", "x"}});
    forgetRequests();
    tapOn(kTreasure, "Button");
    EXPECT_EQ(sent(kTreasure), std::vector<json>{request("repair", 4)});
    EXPECT_EQ(label(kTreasure, "dqian_level"), "Lv.3");
}

TEST_F(PerSlotScreens, TreasureStageNodesLevelsCostRowAndAttributes) {
    openScreen(kTreasure);
    // The first record is the current stage and the second the next one. Only the cost of the
    // second may appear, so 10002 with count 1 must not. The entry with id 0 checks that a bad
    // material is left out, and the two attribute lists belong to the two stages in the same
    // order.
    reply(kTreasure,
          {{"cmd", "reqData"},
           {"index", 4},
           {"data",
            {{{"level", 3}, {"atttype1", "DC"}, {"consume", {{10002, 1}}}},
             {{"level", 4}, {"consume", {{10001, 3}, {10002, 150000}, {0, 1}}}}}},
           {"dateinfo", {attrs({{"DC", 10}, {"DCMax", 20}, {"HpMax", 300}}), attrs({{"DC", 12}, {"DCMax", 24}})}}});
    // The reply's index picks one node of each group, so the other fifteen must be hidden.
    for (int i = 1; i <= 6; ++i)
        for (const char* prefix : {"dangqian_", "xiajie_", "PanelTreasure_icon"})
            EXPECT_EQ(shown(kTreasure, numbered(prefix, i)), i == 4) << prefix << i;
    // These three are visible in the layout, so the screen has to hide them itself.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(shown(kTreasure, numbered("beccl_", i)));
    auto bj = widget(kTreasure, "PanelTreasure_bj1");
    ASSERT_TRUE(bj);
    auto row = bj->getChildByName("costRow");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getPosition(), (host::Vec2{575, 170}));
    ASSERT_EQ(row->getChildren().size(), 2u) << "the next stage's cost; a bad entry dropped";
    EXPECT_EQ(slot(row->getChildren()[0]), (Slot{10001, "3"}));
    EXPECT_EQ(slot(row->getChildren()[1]), (Slot{10002, "15W"}));
    // DC and DCMax fold into one line, 10 and 20 as "10-20". The health value therefore moves up
    // to the second line and the third stays empty.
    EXPECT_EQ(label(kTreasure, "dqian_att1"), "攻击:10-20");
    EXPECT_EQ(label(kTreasure, "dqian_att2"), "生命值:300");
    EXPECT_EQ(label(kTreasure, "dqian_att3"), "");
    EXPECT_EQ(label(kTreasure, "xiajie_att1"), "攻击:12-24");
    EXPECT_EQ(label(kTreasure, "xiajie_att2"), "");

    // One stage record: it is both, the current one at Lv.0 without atttype1; one attribute list.
    reply(kTreasure, {{"cmd", "reqData"},
                      {"index", 2},
                      {"data", {{{"level", 6}, {"consume", {{10002, 2}}}}}},
                      {"dateinfo", json::array({attrs({{"HpMax", 50}})})}});
    EXPECT_EQ(label(kTreasure, "dqian_level"), "Lv.0");
    EXPECT_EQ(label(kTreasure, "xjie_level"), "Lv.6");
    // Counted by hand because getChildByName() returns a single match, so an old row left beside
    // the new one would go unnoticed.
    size_t rows = 0;
    for (const auto& c : bj->getChildren())
        rows += c->getName() == "costRow";
    EXPECT_EQ(rows, 1u) << "the old row goes";
    row = bj->getChildByName("costRow");
    ASSERT_EQ(row->getChildren().size(), 1u);
    EXPECT_EQ(slot(row->getChildren()[0]), (Slot{10002, "2"}));
    EXPECT_EQ(label(kTreasure, "dqian_att1"), "生命值:50");
    // With one attribute list the next stage has none, and its lines must be emptied instead of
    // keeping 12-24 from the reply before.
    EXPECT_EQ(label(kTreasure, "xiajie_att1"), "");
    EXPECT_TRUE(shown(kTreasure, "dangqian_2"));
    EXPECT_FALSE(shown(kTreasure, "dangqian_4"));

    // A huge cost list is cut to the clone cap.
    json many = json::array();
    // Far more entries than a row may hold, each of them valid, so the cap alone decides how many
    // cells are made.
    for (int i = 0; i < 10000; ++i)
        many.push_back({10001, 1});
    reply(kTreasure, {{"cmd", "reqData"}, {"data", {{{"level", 1}, {"consume", many}}}}});
    EXPECT_EQ(bj->getChildByName("costRow")->getChildren().size(), ScriptPanel::kCloneCap);
}

TEST_F(PerSlotScreens, TreasureBusyFlagEndsWithTheScreenAndWithAReconnection) {
    openScreen(kTreasure);
    tapOn(kTreasure, "Button");
    ASSERT_TRUE(module<PerSlotScreen>(kTreasure)->busy());
    // Closed with the request still unanswered, so no reply has cleared the flag.
    closeScreen(kTreasure);
    openScreen(kTreasure);
    EXPECT_FALSE(module<PerSlotScreen>(kTreasure)->busy());
    forgetRequests();
    tapOn(kTreasure, "Button");
    EXPECT_EQ(sent(kTreasure), std::vector<json>{request("repair", 1)}) << "a new opening starts clear";

    // A reconnection enters a new game scene: the old panel layer leaves and closes every screen.
    ASSERT_TRUE(module<PerSlotScreen>(kTreasure)->busy());
    // Done while busy again, from the tap just above. Removing the layer must close the screen
    // without a call to close().
    panels->removeFromParent();
    EXPECT_FALSE(isOpen(kTreasure));
    // The fixture opens panels through this member, so it has to point at the new layer before the
    // next openScreen(). It goes in at 50, below the tips at 105.
    panels = LayerPanel::create(panel_all());
    scene->addChild(panels, 50);
    frames(1);
    openScreen(kTreasure);
    EXPECT_FALSE(module<PerSlotScreen>(kTreasure)->busy());
    forgetRequests();
    tapOn(kTreasure, "Button");
    EXPECT_EQ(sent(kTreasure), std::vector<json>{request("repair", 1)});
}

// ---- sacrificial refining

TEST_F(PerSlotScreens, RefiningShowsTheLookItsIndexNamesAndTheGainedAttribute) {
    openScreen(kTelomers);
    // The state before any reply: the first look is shown and the second hidden, as the layout has
    // them.
    EXPECT_TRUE(shown(kTelomers, "PanelTelomers_1"));
    EXPECT_FALSE(shown(kTelomers, "PanelTelomers_2"));
    // Index 2 switches to the second look. One info line is a number, to check that it prints like
    // text, and "own" is a single [key, value] pair rather than a list of pairs.
    reply(kTelomers,
          {{"cmd", "reqData"},
           {"index", 2},
           {"data", {{"info", {"生命 +100", 5}}, {"consume", {{10001, 2}, {10002, 5}}}, {"own", {"HpMax", 300}}}}});
    EXPECT_TRUE(shown(kTelomers, "PanelTelomers_2"));
    EXPECT_TRUE(shown(kTelomers, "PanelTelomers_hstk2"));
    EXPECT_FALSE(shown(kTelomers, "PanelTelomers_1"));
    EXPECT_FALSE(shown(kTelomers, "PanelTelomers_hstk1"));
    EXPECT_EQ(label(kTelomers, "attinfo1"), "生命 +100");
    EXPECT_EQ(label(kTelomers, "attinfo2"), "5");
    EXPECT_EQ(label(kTelomers, "attnum"), "获得生命值:+300");
    EXPECT_TRUE(shown(kTelomers, "attnum"));
    EXPECT_EQ(slot(kTelomers, "item_box1"), (Slot{10001, "2"}));
    EXPECT_EQ(slot(kTelomers, "item_box2"), (Slot{10002, "5"}));

    // Unlike the treasure screen this one has no busy flag, so two taps give two requests, both
    // with the reply's index 2.
    forgetRequests();
    tapOn(kTelomers, "Button");
    tapOn(kTelomers, "Button");
    EXPECT_EQ(sent(kTelomers), std::vector<json>(2, request("repair", 2))) << "every tap asks";

    // Index 1 the other way round; a line the record lacks keeps its text; an empty own hides.
    reply(kTelomers, {{"cmd", "reqData"},
                      {"index", 1},
                      {"data", {{"info", {"攻击 +5"}}, {"consume", {{10002, 1}}}, {"own", json::array()}}}});
    EXPECT_TRUE(shown(kTelomers, "PanelTelomers_1"));
    EXPECT_TRUE(shown(kTelomers, "PanelTelomers_hstk1"));
    EXPECT_FALSE(shown(kTelomers, "PanelTelomers_2"));
    EXPECT_FALSE(shown(kTelomers, "PanelTelomers_hstk2"));
    EXPECT_EQ(label(kTelomers, "attinfo1"), "攻击 +5");
    EXPECT_EQ(label(kTelomers, "attinfo2"), "5");
    EXPECT_EQ(label(kTelomers, "attnum"), "");
    EXPECT_FALSE(shown(kTelomers, "attnum"));
    EXPECT_EQ(slot(kTelomers, "item_box2"), (Slot{0, ""}));

    // A key the formatter has no name for hides the line too; no record changes nothing.
    reply(kTelomers, {{"cmd", "reqData"}, {"index", 2}, {"data", {{"own", {"HpMax", 300}}}}});
    reply(kTelomers, {{"cmd", "reqData"}, {"index", 1}, {"data", {{"own", {"Nameless", 3}}}}});
    EXPECT_FALSE(shown(kTelomers, "attnum"));
    // The index is good but the data is no record, so the look must stay with 1.
    reply(kTelomers, {{"cmd", "reqData"}, {"index", 2}, {"data", "x"}});
    EXPECT_TRUE(shown(kTelomers, "PanelTelomers_1"));
}

// ---- the figure

TEST_F(PerSlotScreens, TheFigureShowsTheWornLooksOrTheBareBodyAndIsDrawnOnce) {
    device.atlas(AVATAR_RES::ICLOTH, 7001, "robe_");
    device.atlas(AVATAR_RES::ICLOTH, 7002, "sword_");
    // The picture set for a figure without cloth, named so that the check below can tell it from
    // the worn look.
    device.atlas(AVATAR_RES::ICLOTH, 10000000, "bare_");
    // The two pieces differ in look, scale and place, so values mixed up between the body and the
    // weapon would show.
    wear(Const::ITEM_CLOTH_POSITION, 70201, 7001, 1, 150, 100, 200);
    wear(Const::ITEM_WEAPON_POSITION, 70001, 7002, 1, 80, 30, 40);
    for (const char* key : {kAwakening, kSatellite}) {
        SCOPED_TRACE(key);
        openScreen(key);
        auto holderNode = widget(key, "effects");
        auto body = layer(holderNode, "img_role");
        auto weapon = layer(holderNode, "img_weapon");
        ASSERT_TRUE(body);
        ASSERT_TRUE(weapon);
        // The picture name ends in the frame number, so "robe_00" is the first frame of look 7001.
        EXPECT_EQ(body->getPictureName(), "robe_00");
        EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
        EXPECT_EQ(body->getPosition(), (host::Vec2{100, 200}));
        EXPECT_EQ(weapon->getPictureName(), "sword_00");
        EXPECT_FLOAT_EQ(weapon->getScale(), 0.8f);
        EXPECT_EQ(weapon->getPosition(), (host::Vec2{30, 40}));
        EXPECT_EQ(weapon->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
        EXPECT_TRUE(weapon->isVisible());
        closeScreen(key);
    }

    // Drawn once: an equipment change with the screen open leaves it.
    openScreen(kAwakening);
    // Takes the cloth off, announces the change and sends a reply, three chances to redraw. The
    // figure must still wear the robe, because it is drawn when the screen opens.
    NetClient.mItems.erase(Const::ITEM_CLOTH_POSITION);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    reply(kAwakening, awakeningReply({}));
    EXPECT_EQ(layer(widget(kAwakening, "effects"), "img_role")->getPictureName(), "robe_00");
    closeScreen(kAwakening);

    // Without cloth the bare body; without a weapon the layer hides.
    NetClient.mItems.erase(Const::ITEM_WEAPON_POSITION);
    openScreen(kAwakening);
    auto body = layer(widget(kAwakening, "effects"), "img_role");
    EXPECT_EQ(body->getPictureName(), "bare_00");
    // The bare body has a fixed scale and place of its own, as there is no config to take them
    // from.
    EXPECT_FLOAT_EQ(body->getScale(), 2);
    EXPECT_EQ(body->getPosition(), (host::Vec2{110, 220}));
    EXPECT_FALSE(layer(widget(kAwakening, "effects"), "img_weapon")->isVisible());
    closeScreen(kAwakening);

    // A still cloth only stops and takes its centre; its scale stays.
    wear(Const::ITEM_CLOTH_POSITION, 70202, 7001, 0, 300, 5, 6);
    openScreen(kAwakening);
    body = layer(widget(kAwakening, "effects"), "img_role");
    EXPECT_EQ(body->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(body->getPosition(), (host::Vec2{5, 6}));
    EXPECT_FLOAT_EQ(body->getScale(), 1);
    closeScreen(kAwakening);

    // So do still pieces without a look id: neither layer hides.
    wear(Const::ITEM_CLOTH_POSITION, 70203, 0, 0, 300, 15, 16);
    wear(Const::ITEM_WEAPON_POSITION, 70003, 0, 0, 300, 25, 26);
    openScreen(kSatellite);
    body = layer(widget(kSatellite, "effects"), "img_role");
    auto weapon = layer(widget(kSatellite, "effects"), "img_weapon");
    // Both layers follow the same rule, so they share the checks and differ just in the expected
    // place.
    for (const auto& [s, at] : {std::pair{body, host::Vec2{15, 16}}, std::pair{weapon, host::Vec2{25, 26}}}) {
        SCOPED_TRACE(s->getName());
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->getPosition(), at);
        EXPECT_FLOAT_EQ(s->getScale(), 1);
    }
    EXPECT_EQ(weapon->getAnchorPoint(), (host::Vec2{0.5f, 0.5f})) << "placed by its centre";
}

// ---- layouts

struct PerSlotLayoutRow {
    // The defaults let most rows be written as {name, type}. A resource or size left out is not
    // checked. Give the width and height together, because the check on both hangs on the width
    // alone.
    PerSlotLayoutRow(std::string name, int type, bool visible = true, std::optional<std::string> res = std::nullopt,
                     std::optional<float> w = std::nullopt, std::optional<float> h = std::nullopt)
        : name(std::move(name)), type(type), visible(visible), res(std::move(res)), w(w), h(h) {}
    std::string name;
    int type;
    bool visible;
    std::optional<std::string> res;
    std::optional<float> w, h;
};

// What a layout must contain, not a copy of it: the file may hold further nodes, but those listed
// have to be there once, with these properties.
struct PerSlotLayoutFile {
    std::string path;
    std::vector<PerSlotLayoutRow> rows;
    // The names the node list begins with, in order.
    std::vector<std::string> first;
};

// Appends rows for a numbered group, both ends included: "attnum", 1, 4 adds attnum1 to attnum4.
// Nothing is added when from is greater than to.
void perSlotNumberedRows(std::vector<PerSlotLayoutRow>& out, const std::string& prefix, int from, int to, int type,
                         bool visible = true) {
    for (int n = from; n <= to; ++n)
        out.push_back({prefix + std::to_string(n), type, visible});
}

// Lists the nodes by the names the screens and these tests use, so a renamed node or a changed
// start visibility fails here rather than in a test of behaviour.
std::vector<PerSlotLayoutFile> perSlotLayouts() {
    std::vector<PerSlotLayoutFile> files;
    {
        PerSlotLayoutFile f{"uilayout/PanelAwakening.uif", {}, {}};
        f.rows = {{"PanelAwakening_main", 1},
                  {"PanelAwakening_db1", 1, true, std::nullopt, 603, 732},
                  {"PanelAwakening_db3", 1, true, std::nullopt, 354, 470},
                  {"PanelAwakening_db2", 1, true, std::nullopt, 354, 247},
                  {"PanelAwakening_zt1", 1, true, std::nullopt, 73, 38}};
        // The first seven cells are also checked for their picture and size; cells 8 to 20 follow
        // below with name, type and visibility alone.
        for (int n = 1; n <= 7; ++n)
            f.rows.push_back({"item_box" + std::to_string(n), 1, true, "PanelMapTransfer_cellbox", 77, 78});
        // Taken before the other rows are added, so the required order covers these 5 + 7 = 12
        // names and nothing after them.
        for (const auto& r : f.rows)
            f.first.push_back(r.name);
        perSlotNumberedRows(f.rows, "item_box", 8, 20, 1);
        // Markers and red dots start hidden, so a slot shows neither until the screen turns it on.
        perSlotNumberedRows(f.rows, "guangzhu", 1, 20, 1, false);
        perSlotNumberedRows(f.rows, "level", 1, 20, 3);
        perSlotNumberedRows(f.rows, "img_red_dot", 1, 20, 1, false);
        for (const auto& [name, type] : std::vector<std::pair<std::string, int>>{{"awakening", 2},
                                                                                 {"clearatt", 2},
                                                                                 {"attnum", 3},
                                                                                 {"range", 3},
                                                                                 {"item_boox1", 1},
                                                                                 {"item_boox2", 1},
                                                                                 {"effects", 0}})
            f.rows.push_back({name, type});
        f.rows.push_back({"PanelAwakening_ss", 1, false});
        files.push_back(f);
    }
    {
        PerSlotLayoutFile f{"uilayout/PanelSatellite.uif", {}, {}};
        // No opening order is required of this file, so "first" stays empty and the order check
        // passes over it.
        perSlotNumberedRows(f.rows, "equip_box", 1, 20, 1);
        perSlotNumberedRows(f.rows, "guangzhu", 1, 20, 1, false);
        perSlotNumberedRows(f.rows, "level", 1, 20, 3);
        perSlotNumberedRows(f.rows, "img_red_dot", 1, 20, 1, false);
        perSlotNumberedRows(f.rows, "attnum", 1, 4, 3);
        for (const auto& [name, type] : std::vector<std::pair<std::string, int>>{{"Button", 2},
                                                                                 {"consume", 1},
                                                                                 {"consumenum", 3},
                                                                                 {"PanelSatellite_db1", 1},
                                                                                 {"info3", 3},
                                                                                 {"satellitenum", 3},
                                                                                 {"effects", 0}})
            f.rows.push_back({name, type});
        files.push_back(f);
    }
    {
        PerSlotLayoutFile f{"uilayout/PanelTreasure.uif", {}, {}};
        f.rows = {
            {"Button", 2}, {"PanelTreasure_bj3", 1}, {"PanelTreasure_bj1", 1}, {"dqian_level", 3}, {"xjie_level", 3}};
        // The stage nodes start hidden, so no stage shows before the first reply has named one.
        perSlotNumberedRows(f.rows, "dangqian_", 1, 6, 1, false);
        perSlotNumberedRows(f.rows, "xiajie_", 1, 6, 1, false);
        perSlotNumberedRows(f.rows, "PanelTreasure_icon", 1, 6, 1, false);
        // Visible in the file, in contrast to the stage nodes above; the treasure test checks that
        // the screen hides them.
        perSlotNumberedRows(f.rows, "beccl_", 1, 3, 1);
        perSlotNumberedRows(f.rows, "dqian_att", 1, 4, 3);
        perSlotNumberedRows(f.rows, "xiajie_att", 1, 4, 3);
        files.push_back(f);
    }
    {
        PerSlotLayoutFile f{"uilayout/PanelTelomers.uif", {}, {}};
        // The first look starts visible and the second hidden, which is the state the refining
        // screen shows before a reply.
        f.rows = {{"Button", 2},
                  {"Button1", 2},
                  {"PanelTelomers_1", 1},
                  {"PanelTelomers_hstk1", 1},
                  {"PanelTelomers_2", 1, false},
                  {"PanelTelomers_hstk2", 1, false},
                  {"item_box1", 1},
                  {"item_box2", 1},
                  {"attnum", 3, false}};
        perSlotNumberedRows(f.rows, "attinfo", 1, 3, 3);
        files.push_back(f);
    }
    return files;
}

TEST_F(PerSlotScreens, EachLayoutLoadsWithItsCanvasRootLastAndEveryNamedNode) {
    for (const auto& f : perSlotLayouts()) {
        SCOPED_TRACE(f.path);
        auto rows = UILayoutLoader::readRows(f.path);
        ASSERT_TRUE(rows);
        // Has to hold before rows->back() below, which is undefined on an empty list.
        ASSERT_FALSE(rows->empty());
        size_t roots = screentest::topRowCount(*rows);
        EXPECT_EQ(roots, 1u);
        // The root is found by its place at the end of the list, and its parent of 0 marks it as
        // the top row.
        const UILayoutNode& last = rows->back();
        EXPECT_EQ(last.parent, 0) << "the root stands last";
        EXPECT_EQ(last.n, "Canvas");
        EXPECT_EQ(last.type, 0);
        EXPECT_EQ(last.w, 1182);
        EXPECT_EQ(last.h, 873);
        for (size_t i = 0; i < f.first.size(); ++i) {
            // Guards the index: a file with fewer rows than names stops here instead of being read
            // past its end.
            ASSERT_LT(i, rows->size());
            EXPECT_EQ((*rows)[i].n, f.first[i]) << "row " << i;
        }
        for (const auto& want : f.rows) {
            SCOPED_TRACE(want.name);
            // Counts through the whole file instead of stopping at the first match, because a
            // lookup by name would hide a duplicate.
            size_t count = 0;
            const UILayoutNode* row = nullptr;
            for (const auto& r : *rows)
                if (r.n == want.name) {
                    row = row ? row : &r;
                    ++count;
                }
            ASSERT_TRUE(row);
            EXPECT_EQ(count, 1u) << "one node of the name";
            EXPECT_EQ(row->type, want.type);
            // A row without the visibility field counts as hidden, so a node expected to be
            // visible must say so in the file.
            EXPECT_EQ(row->v.value_or(false), want.visible);
            if (want.res) {
                EXPECT_EQ(row->res, want.res);
            }
            if (want.w) {
                EXPECT_EQ(row->w, want.w);
                EXPECT_EQ(row->h, want.h);
            }
        }
        // Loads the same file once more as nodes. The rows may read well while a node is lost in
        // building the tree, and the screens find their nodes in that tree.
        auto root = UILayoutLoader::load(f.path);
        ASSERT_TRUE(root);
        for (const auto& want : f.rows)
            EXPECT_TRUE(root->findByName(want.name)) << want.name;
    }
}

} // namespace per_slot_screen_test
