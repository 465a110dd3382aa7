// The fate blade through the real panel manager: the opening request, the brief, the lock toggles
// and their notices, the open list in opening order that never empties, the re-roll request, the
// automatic lock of values at the top, the cost entry chosen by the number locked, replies of
// other shapes, and the layout.
#include "app/panels/looks/PanelFateSword.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "app/ui/UIRichLabel.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace panel_fate_sword_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kFateSwordKey = "PanelFateSword";
constexpr const char* kFateSwordPath = "gui.PanelFateSword.handlePanelData";

// Seven attributes, none at the top.
json fateSwordAttrs() {
    return json::array({{"SmitePro", 500},
                        {"PKIncrement", 1500},
                        {"HpMax", "800"},
                        {"DC", 1200},
                        {"PKReduce", 100},
                        {"Luck", 3},
                        {"MonDamIncrement", 1999}});
}

// A cost entry: num locked, two items.
json fateSwordCost(json num, int32_t first, int32_t second, int count = 1) {
    return {{"num", std::move(num)}, {"items", {{first, count}, {second, count + 1}}}};
}

class FateSwordScreen : public screentest::ScreenFixture {
protected:
    FateSwordScreen() {
        ItemConfig.reset();
        for (int32_t id = 10001; id <= 10012; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "料" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    ~FateSwordScreen() override { ItemConfig.reset(); }

    void openFate() {
        open(kFateSwordKey);
        frames(1);
        ASSERT_TRUE(screen());
    }
    PanelFateSword* screen() { return module<PanelFateSword>(kFateSwordKey); }
    void reply(const json& body) {
        push(kFateSwordKey, body);
        frames(1);
    }
    void fresh(const json& attrs, const json& data = json::array()) {
        reply({{"cmd", "fresh"}, {"attrs", attrs}, {"data", data}});
    }
    std::vector<int> openList() { return screen() ? screen()->unlockIds() : std::vector<int>{}; }

    // Taps the toggle a row shows: the open one locks, the locked one opens.
    void toggle(int row) {
        auto unlock = widget(kFateSwordKey, "fatesword_unlock" + std::to_string(row));
        auto lock = widget(kFateSwordKey, "fatesword_lock" + std::to_string(row));
        ASSERT_TRUE(unlock && lock);
        ASSERT_NE(unlock->isVisible(), lock->isVisible()) << "row " << row << " shows one toggle";
        tapThrough(unlock->isVisible() ? unlock : lock);
        frames(1);
    }
    // Per row, whether it shows locked (its lock toggle shown, its unlock toggle hidden); a row
    // showing both or neither reads as "?".
    std::string locks() {
        std::string out;
        for (int row = 1; row <= 7; ++row) {
            const bool lock = seen(kFateSwordKey, "fatesword_lock" + std::to_string(row));
            const bool unlock = seen(kFateSwordKey, "fatesword_unlock" + std::to_string(row));
            out += lock == unlock ? '?' : lock ? 'L' : 'o';
        }
        return out;
    }
    std::string row(int n) {
        auto t = widget<host::Text>(kFateSwordKey, "fatesword_attr" + std::to_string(n));
        return t ? t->getString() : "<none>";
    }
    // The type id and count text of the item in cost slot n; nothing for an empty slot.
    std::optional<std::pair<int32_t, std::string>> cost(int n) {
        auto parent = widget(kFateSwordKey, "fatesword_need_item" + std::to_string(n));
        if (!parent)
            return std::nullopt;
        auto slot = std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(UIItem::kSlotName));
        auto st = slot ? UIItem::slotState(slot) : nullptr;
        if (!st || !st->typeId)
            return std::nullopt;
        auto num = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
        return std::pair<int32_t, std::string>{*st->typeId, num ? num->getString() : "<no count>"};
    }
    std::pair<std::optional<int32_t>, std::optional<int32_t>> costIds() {
        auto id = [&](int n) { return cost(n) ? std::optional<int32_t>(cost(n)->first) : std::nullopt; };
        return {id(1), id(2)};
    }
    // What the re-roll button sends.
    json reroll() {
        forgetRequests();
        tapThrough(widget(kFateSwordKey, "fatesword_btn"));
        const auto sent = scriptsTo(kFateSwordPath);
        return sent.size() == 1 ? sent[0] : json(sent);
    }
    static json succinct(std::vector<int> ids) { return {{"actionid", "succinct"}, {"unlockIds", ids}}; }
};

TEST_F(FateSwordScreen, OpeningAsksForInitAllRowsShowOpenAndEachPressSendsTheOpenList) {
    openFate();
    EXPECT_EQ(scriptsTo(kFateSwordPath), (std::vector<json>{{{"actionid", "init"}}}));
    EXPECT_EQ(locks(), "ooooooo");
    // Before any reply the cost slots are empty and the re-roll names all seven.
    EXPECT_EQ(costIds(), (std::pair<std::optional<int32_t>, std::optional<int32_t>>{}));
    EXPECT_EQ(reroll(), succinct({1, 2, 3, 4, 5, 6, 7}));
    // No lock while a request is under way: a second press is a second request.
    EXPECT_EQ(reroll(), succinct({1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(FateSwordScreen, TheButtonAndTheTogglesPlayTheClickSound) {
    openFate();
    screentest::PlayedSounds sounds;
    tapThrough(widget(kFateSwordKey, "fatesword_btn"));
    toggle(2);
    toggle(2);
    EXPECT_EQ(sounds.files(), (std::vector<std::string>{"sound/click.mp3", "sound/click.mp3", "sound/click.mp3"}));
}

TEST_F(FateSwordScreen, ABriefOfThreeLinesSitsAtThePanelsLowerLeft) {
    openFate();
    auto panel = widget(kFateSwordKey, "fatesword_panel");
    ASSERT_TRUE(panel);
    auto brief = std::dynamic_pointer_cast<UIRichLabel>(panel->getChildByName("rich_brief"));
    ASSERT_TRUE(brief) << "a rich label named rich_brief right under fatesword_panel";
    EXPECT_EQ(brief->getAnchorPoint(), (host::Vec2{0, 0}));
    // The label keeps its width of 490 and grows to the height of its three lines.
    EXPECT_EQ(brief->getContentSize().width, 490);
    EXPECT_GE(brief->getContentSize().height, 30);

    using Piece = std::tuple<std::string, float, int>;
    std::vector<Piece> pieces;
    int lineBreaks = 0;
    for (const auto& e : brief->getRichText()->getElements()) {
        if (e.type == host::RichElement::Type::Text)
            pieces.emplace_back(e.text, e.fontSize, e.color.r << 16 | e.color.g << 8 | e.color.b);
        else if (e.type == host::RichElement::Type::Custom)
            ++lineBreaks; // a break is a spacer as wide as the label
    }
    const std::vector<Piece> want{
        {"[命运之刃]命运洗练最高", 20.f, 0xEBDB9B},
        {"20%", 20.f, 0xFF00FF},
        {"，全部", 20.f, 0xEBDB9B},
        {"+20%", 20.f, 0xFF00FF},
        {"为大圆满", 20.f, 0xEBDB9B},
        {"[命运之刃]达到大圆满后，自动激活命运审判效果加成", 20.f, 0xEBDB9B},
        {"[命运审判效果]当玩家满血时，首刀概率打掉", 20.f, 0xEBDB9B},
        {"20%", 20.f, 0xFF00FF},
        {"血量", 20.f, 0xEBDB9B},
    };
    EXPECT_EQ(pieces, want);
    EXPECT_EQ(lineBreaks, 2);
}

TEST_F(FateSwordScreen, SixLocksWorkAndTheSeventhIsRefusedWithTheRowLeftOpen) {
    openFate();
    fresh(fateSwordAttrs());
    EXPECT_EQ(row(1), "暴击几率:5%");
    EXPECT_EQ(row(3), "生命值:800");
    EXPECT_EQ(row(4), "攻击:1200-0");
    for (int r = 1; r <= 6; ++r)
        toggle(r);
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{
                                "<font color='#30ff00'>锁定属性：暴击几率</font>",
                                "<font color='#30ff00'>锁定属性：PK增伤</font>",
                                "<font color='#30ff00'>锁定属性：生命值</font>",
                                "<font color='#30ff00'>锁定属性：攻击</font>",
                                "<font color='#30ff00'>锁定属性：pk减伤</font>",
                                "<font color='#30ff00'>锁定属性：幸运</font>",
                            }));
    EXPECT_EQ(locks(), "LLLLLLo");
    events.clear();
    toggle(7);
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"至少保留一条属性洗练"}));
    EXPECT_EQ(locks(), "LLLLLLo");
    EXPECT_EQ(openList(), (std::vector<int>{7}));
    EXPECT_EQ(reroll(), succinct({7}));

    // The last open attribute reaching the top cannot be locked either: its row stays open.
    json attrs = fateSwordAttrs();
    attrs[6][1] = 2000;
    fresh(attrs);
    EXPECT_EQ(locks(), "LLLLLLo");
    EXPECT_EQ(reroll(), succinct({7}));
}

TEST_F(FateSwordScreen, ReopeningAnAttributePutsItAtTheEndOfTheOpenList) {
    openFate();
    fresh(fateSwordAttrs());
    toggle(3);
    EXPECT_EQ(locks(), "ooLoooo");
    events.clear();
    toggle(3);
    EXPECT_TRUE(alertTexts().empty()) << "opening shows no notice";
    EXPECT_EQ(locks(), "ooooooo");
    EXPECT_EQ(reroll(), succinct({1, 2, 4, 5, 6, 7, 3}));

    // The order is kept across replies, and the player's locks stay in force.
    toggle(1);
    fresh(fateSwordAttrs());
    EXPECT_EQ(locks(), "Loooooo");
    EXPECT_EQ(reroll(), succinct({2, 4, 5, 6, 7, 3}));
}

TEST_F(FateSwordScreen, ValuesAtTheTopLockTheirRowsAndLeaveTheOpenList) {
    const struct {
        const char* what;
        std::vector<int> top; // rows whose value is 2000
        std::string locks;
        std::vector<int> open;
        std::vector<int> unformattable = {}; // rows whose id the formatter cannot show
    } cases[] = {
        {"attribute 5", {5}, "ooooLoo", {1, 2, 3, 4, 6, 7}},
        {"attribute 5 with an id the formatter cannot show", {5}, "ooooLoo", {1, 2, 3, 4, 6, 7}, {5}},
        {"attributes 2 and 7", {2, 7}, "oLooooL", {1, 3, 4, 5, 6}},
        {"all seven: the last lock is refused and its row shows open", {1, 2, 3, 4, 5, 6, 7}, "LLLLLLo", {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openFate();
        json attrs = fateSwordAttrs();
        for (int r : c.top)
            attrs[static_cast<size_t>(r - 1)][1] = 2000;
        for (int r : c.unformattable)
            attrs[static_cast<size_t>(r - 1)][0] = 7;
        fresh(attrs);
        for (int r : c.unformattable)
            EXPECT_EQ(row(r), "");
        EXPECT_EQ(locks(), c.locks);
        EXPECT_EQ(openList(), c.open);
        EXPECT_EQ(reroll(), succinct(c.open));
        close(kFateSwordKey);
        frames(1);
    }
}

TEST_F(FateSwordScreen, ATopValueIsLockedAgainByEveryReplyAndANewOpeningStartsAllOpen) {
    openFate();
    json attrs = fateSwordAttrs();
    attrs[4][1] = 2000;
    fresh(attrs);
    ASSERT_EQ(locks(), "ooooLoo");
    toggle(5);
    EXPECT_EQ(openList(), (std::vector<int>{1, 2, 3, 4, 6, 7, 5}));
    fresh(attrs);
    EXPECT_EQ(locks(), "ooooLoo");
    EXPECT_EQ(openList(), (std::vector<int>{1, 2, 3, 4, 6, 7}));
    // The top of a percentage attribute reads as 20%.
    EXPECT_EQ(row(5), "pk减伤:20%");

    close(kFateSwordKey);
    frames(1);
    openFate();
    EXPECT_EQ(locks(), "ooooooo");
    EXPECT_EQ(openList(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(FateSwordScreen, TheCostShownIsTheEntryForTheNumberLocked) {
    openFate();
    const json data =
        json::array({fateSwordCost(0, 10001, 10002, 2), fateSwordCost(1, 10003, 10004), fateSwordCost(2, 10005, 10006),
                     fateSwordCost(2, 10007, 10008, 3), fateSwordCost(5, 10011, 10012)});
    fresh(fateSwordAttrs(), data);
    EXPECT_EQ(cost(1), (std::pair<int32_t, std::string>{10001, "2"}));
    EXPECT_EQ(cost(2), (std::pair<int32_t, std::string>{10002, "3"}));

    using Ids = std::pair<std::optional<int32_t>, std::optional<int32_t>>;
    toggle(4);
    EXPECT_EQ(costIds(), (Ids{10003, 10004}));
    // Two locked: of the two entries for 2 the last one stays.
    toggle(6);
    EXPECT_EQ(costIds(), (Ids{10007, 10008}));
    EXPECT_EQ(cost(2), (std::pair<int32_t, std::string>{10008, "4"}));
    // Three locked has no entry: the slots keep what they showed.
    toggle(1);
    EXPECT_EQ(costIds(), (Ids{10007, 10008}));
    // Opening one again goes back to two.
    toggle(1);
    EXPECT_EQ(costIds(), (Ids{10007, 10008}));
    toggle(4);
    EXPECT_EQ(costIds(), (Ids{10003, 10004}));

    // A reply redraws the cost for the locks in force; one without a cost table leaves the slots.
    toggle(2);
    fresh(fateSwordAttrs(), json::array({fateSwordCost(2, 10009, 10010)}));
    EXPECT_EQ(costIds(), (Ids{10009, 10010}));
    reply({{"cmd", "fresh"}, {"attrs", fateSwordAttrs()}});
    EXPECT_EQ(costIds(), (Ids{10009, 10010}));
    toggle(2);
    EXPECT_EQ(costIds(), (Ids{10009, 10010})) << "the stored table is the last reply's: none";
}

TEST_F(FateSwordScreen, RepliesOfOtherShapesNeitherCrashNorDrawWhatTheyCannot) {
    openFate();
    fresh(fateSwordAttrs(), json::array({fateSwordCost(0, 10001, 10002)}));
    ASSERT_EQ(row(7), "对怪增伤:19.99%");

    // An eighth entry has no row and locks nothing, even at the top.
    json eight = fateSwordAttrs();
    eight.push_back({"Luck", 2000});
    fresh(eight, json::array({fateSwordCost(0, 10001, 10002)}));
    EXPECT_EQ(locks(), "ooooooo");
    EXPECT_EQ(openList(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // Pairs the formatter cannot show leave their rows empty; a named-less row's lock notice
    // names nothing. A shorter list leaves the rows past it alone.
    fresh(json::array({{7, 1}, {"NoSuchAttr", 5}, "HpMax", json::array({"HpMax"}), json::object()}));
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row(r), "");
    }
    EXPECT_EQ(row(6), "幸运:3");
    events.clear();
    toggle(2);
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"<font color='#30ff00'>锁定属性：</font>"}));
    toggle(2);

    // Bad cost entries: the matching one with items of the wrong shape empties the slots.
    fresh(fateSwordAttrs(), json::array({{{"num", 0}, {"items", json::array({"x", {0, 1}})}}, "entry", 5}));
    EXPECT_FALSE(cost(1));
    EXPECT_FALSE(cost(2));

    // Another type or another cmd draws nothing.
    const json top = json::array({json::array({"Luck", 2000})});
    reply({{"cmd", "init"}, {"attrs", top}});
    push("PanelGlove", json{{"cmd", "fresh"}, {"attrs", top}});
    frames(1);
    EXPECT_EQ(row(1), "暴击几率:5%");
    EXPECT_EQ(locks(), "ooooooo");

    // Neither a list where a record belongs nor huge values do harm.
    for (const char* body : {R"({"cmd":"fresh","attrs":{"a":1},"data":{"num":0}})",
                             R"({"cmd":"fresh","attrs":[["Luck",1e308],["HpMax",-1e308]],"data":[{"num":1e308}]})",
                             R"({"cmd":"fresh","attrs":null,"data":null})", R"([1,2,3])"}) {
        SCOPED_TRACE(body);
        push(kFateSwordKey, body);
        frames(1);
        EXPECT_TRUE(screen());
    }
    EXPECT_EQ(openList(), (std::vector<int>{1, 3, 4, 5, 6, 7, 2})) << "row 2 was locked and opened again";
}

TEST_F(FateSwordScreen, TheLayoutCarriesEveryWidgetTheScreenUses) {
    struct Want {
        std::string name;
        int64_t type;
        bool visible;
    };
    std::vector<Want> table{
        {"fatesword_panel", 1, true},      {"fatesword_btn", 2, true}, {"fatesword_need_item1", 1, true},
        {"fatesword_need_item2", 1, true}, {"panel_close", 2, true},
    };
    for (int r = 1; r <= 7; ++r) {
        table.push_back({"fatesword_attr" + std::to_string(r), 3, true});
        table.push_back({"fatesword_unlock" + std::to_string(r), 2, true});
        table.push_back({"fatesword_lock" + std::to_string(r), 2, false});
    }
    const std::string path = "uilayout/PanelFateSword.uif";
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelFateSword") << "the root is the last row with parent 0";
    EXPECT_EQ(last->w, 960);
    EXPECT_EQ(last->h, 620);
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    for (const auto& want : table) {
        SCOPED_TRACE(want.name);
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; }),
                  1);
        auto row = std::find_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; });
        ASSERT_NE(row, rows->end());
        EXPECT_EQ(row->type, want.type);
        EXPECT_EQ(row->v.value_or(false), want.visible);
        if (want.type == 3) {
            EXPECT_EQ(row->text.value_or("<none>"), "") << "labels start empty";
        }
        auto node = root->findByName(want.name);
        ASSERT_TRUE(node);
        const bool kindOk = want.type == 1   ? bool(std::dynamic_pointer_cast<host::ImageView>(node))
                            : want.type == 2 ? bool(std::dynamic_pointer_cast<host::Button>(node))
                                             : bool(std::dynamic_pointer_cast<host::Text>(node));
        EXPECT_TRUE(kindOk);
    }
}

} // namespace panel_fate_sword_test
