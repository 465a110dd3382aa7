// The ancient artifacts through the real panel manager: the opening request, the card list built
// in code from the hidden card model, each card's pictures, costs, level and button by level,
// the red dots by flag, "init" rebuilding every card, "fresh" redrawing one, the clone cap, and
// the layout.
#include "app/panels/looks/PanelAncientArtifacts.h"

#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_ancient_artifacts_test {

using nlohmann::json;
using utiltest::tapThrough;

// Serves both as the key the panel is opened with and as the holder name for widget lookups. The
// push type is the same text, written out again in reply().
constexpr const char* kArtKey = "PanelAncientArtifacts";
// sent() filters by this path, so the opening request and the button taps are both read back
// through it.
constexpr const char* kArtPath = "gui.PanelAncientArtifacts.handlePanelData";

// Builds one pushed record. The second cost takes the next type id and a different amount:
// artifact(0, 10, 20001, 30001) needs 2 of 20001 and 5 of 20002, and its single item is 30001.
// Level and top are json, not int, so that a test can also push a level as text.
json artifact(json level, json top, int32_t cost = 10001, int32_t third = 10009) {
    return {{"needItems", {{cost, 2}, {cost + 1, 5}}},
            {"item", {third, 1}},
            {"level", std::move(level)},
            {"max_level", std::move(top)}};
}

class AncientScreen : public screentest::ScreenFixture {
protected:
    // Two frames run before the check. ASSERT returns from this helper only, so the test body goes
    // on after a failed opening.
    void openArt() {
        open(kArtKey);
        frames(2);
        ASSERT_TRUE(screen());
    }
    PanelAncientArtifacts* screen() { return module<PanelAncientArtifacts>(kArtKey); }
    std::vector<json> sent() { return scriptsTo(kArtPath); }
    // Runs one frame after the push, so the expectations that follow see the cards as the reply
    // left them.
    void reply(const json& body) {
        push("PanelAncientArtifacts", body);
        frames(1);
    }
    // The flags go by position: entry 0 of red_data belongs to card 1. Without the argument the
    // list is empty and no dot is lit.
    void init(const json& data, const json& red = json::array()) {
        reply({{"cmd", "init"}, {"data", data}, {"red_data", red}});
    }
    std::shared_ptr<host::ListView> cards() { return widget<host::ListView>(kArtKey, "ancientartifacts_list"); }
    // Counts from 1, like the "type" in requests and replies. The test for n < 1 matters for 0: it
    // would pass the size comparison, and n - 1 would then wrap to a huge index.
    host::WidgetPtr card(int n) {
        auto list = cards();
        if (!list || n < 1 || static_cast<size_t>(n) > list->getItems().size())
            return nullptr;
        return list->getItems()[static_cast<size_t>(n - 1)];
    }
    // Searches inside one card, because all cards are clones of one model and carry the same
    // widget names. Gives null for a missing card, a missing name or a widget of another kind.
    template <class T = host::Widget> std::shared_ptr<T> part(int n, const std::string& name) {
        auto c = card(n);
        return c ? std::dynamic_pointer_cast<T>(c->findByName(name)) : nullptr;
    }
    std::string level(int n) {
        auto t = part<host::Text>(n, "ancientartifacts_level_label");
        return t ? t->getString() : "<none>";
    }
    // nullopt stands for an empty slot, but also for a missing card or widget. A test that expects
    // nullopt therefore reads a filled slot of the same card first.
    std::optional<int32_t> slotType(int n, const std::string& name) {
        auto slot = part(n, name);
        auto st = slot ? UIItem::slotState(slot->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // False covers both a hidden widget and one that is not there.
    bool shown(int n, const std::string& name) {
        auto w = part(n, name);
        return w && w->isVisible();
    }
    // What a tap on card n's button sends.
    std::vector<json> tapButton(int n) {
        // Brought into view first: the list shows three cards and a half.
        if (auto list = cards())
            list->jumpToItem(static_cast<size_t>(n - 1), {0, 0}, {0, 0});
        // The list gets a frame to move before the tap. Requests are forgotten only after that, so
        // the result holds nothing but what the tap itself sent.
        frames(1);
        forgetRequests();
        tapThrough(part(n, "ancientartifacts_btn"));
        frames(1);
        return sent();
    }
};

TEST_F(AncientScreen, OpeningAsksForTheListAndPutsTheCardListOnThePanel) {
    openArt();
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "init"}})});
    // The cards are cloned from this widget. It must stay hidden, or the bare model would stand on
    // the panel beside them.
    auto model = widget(kArtKey, "ancientartifacts_render");
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->isVisible());
    auto list = cards();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getParent(), widget(kArtKey, "ancientartifacts_panel").get());
    EXPECT_EQ(list->getDirection(), host::ScrollView::Direction::Horizontal);
    EXPECT_EQ(list->getPosition(), (host::Vec2{90, 85}));
    EXPECT_EQ(list->getAnchorPoint(), (host::Vec2{0, 0}));
    EXPECT_EQ(list->getContentSize(), (host::Size{960, 650}));
    // With cards 272 wide, three cards and their margins take 3 * 277 = 831 of the 960, which
    // leaves 129 of the fourth card in view. Cards further on can be tapped only after scrolling.
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 5);
    EXPECT_TRUE(list->isBounceEnabled());
    // Opening only asks; cards come with the first "init".
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(AncientScreen, EachCardShowsItsLevelWordAndButtonByLevel) {
    // Names the one word picture a card shows: Activate is the jh picture, Upgrade sj and Top mj.
    // The other two must be hidden.
    enum Word { Activate, Upgrade, Top };
    // Levels 0 and 1 both read "LV:1", so only the word tells a card that is not activated from
    // one at level 1. The text "4" has to count as the number 4.
    const struct {
        json level, top;
        const char* label;
        Word word;
    } cases[] = {
        {0, 10, "LV:1", Activate},
        {3, 10, "LV:3", Upgrade},
        {10, 10, "LV:10", Top},
        {1, 10, "LV:1", Upgrade},
        // Above the top the label keeps the pushed level; the word and the button are the top's.
        {12, 10, "LV:12", Top},
        // Below 0 counts as not activated.
        {-2, 10, "LV:1", Activate},
        {"4", 10, "LV:4", Upgrade},
    };
    // All cases travel in one "init", so the case at index i is drawn as card i + 1.
    json data = json::array();
    for (const auto& c : cases)
        data.push_back(artifact(c.level, c.top));
    openArt();
    init(data);
    // Has to stop the test on a wrong count, because the loop dereferences card(n) without a
    // check.
    ASSERT_EQ(cards()->getItems().size(), std::size(cases));
    for (int n = 1; n <= static_cast<int>(std::size(cases)); ++n) {
        const auto& c = cases[n - 1];
        SCOPED_TRACE(c.level.dump());
        // The model is hidden, so each clone has to be made visible on its own.
        EXPECT_TRUE(card(n)->isVisible());
        EXPECT_EQ(level(n), c.label);
        auto label = part<host::Text>(n, "ancientartifacts_level_label");
        EXPECT_TRUE(label->getOutline().enabled);
        EXPECT_EQ(label->getOutline().size, 1);
        EXPECT_EQ(shown(n, "ancientartifacts_font_jh"), c.word == Activate);
        EXPECT_EQ(shown(n, "ancientartifacts_font_sj"), c.word == Upgrade);
        EXPECT_EQ(shown(n, "ancientartifacts_font_mj"), c.word == Top);
        // Only the top level disables the button; a card not yet activated sends the same
        // "upgrade" request as one that is.
        EXPECT_EQ(part(n, "ancientartifacts_btn")->isEnabled(), c.word != Top);
        if (c.word == Top)
            EXPECT_TRUE(tapButton(n).empty()) << "the top level answers no tap";
        else
            EXPECT_EQ(tapButton(n), std::vector<json>{json({{"actionid", "upgrade"}, {"type", n}})});
    }
}

TEST_F(AncientScreen, CardsCarryTheirPicturesAndItems) {
    openArt();
    // The third record is deliberately short: one cost instead of two, and a text where the item
    // pair belongs.
    init({artifact(0, 10, 20001, 30001),
          artifact(2, 10, 20011, 30002),
          {{"needItems", {{20021, 1}}}, {"item", "x"}, {"level", 1}, {"max_level", 5}}});
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto icon = part<host::ImageView>(n, "ancientartifact_icon");
        auto name = part<host::ImageView>(n, "ancientartifact_name");
        ASSERT_TRUE(icon && name);
        // The pictures go by the card's position, as the records carry no number of their own:
        // card 2 gets ancientartifact_icon2 and ancientartifact_name2.
        EXPECT_EQ(icon->getTextureName(), "ancientartifact_icon" + std::to_string(n));
        EXPECT_EQ(name->getTextureName(), "ancientartifact_name" + std::to_string(n));
    }
    // The first two slots come from "needItems" in order, the third from "item".
    EXPECT_EQ(slotType(1, "ancientartifacts_item1"), 20001);
    EXPECT_EQ(slotType(1, "ancientartifacts_item2"), 20002);
    EXPECT_EQ(slotType(1, "ancientartifacts_item3"), 30001);
    EXPECT_EQ(slotType(2, "ancientartifacts_item1"), 20011);
    EXPECT_EQ(slotType(2, "ancientartifacts_item3"), 30002);
    // The amount is read from the second cost, whose 5 differs from the first cost's 2, so swapped
    // slots would show.
    auto count = std::dynamic_pointer_cast<host::Text>(
        part(2, "ancientartifacts_item2")->getChildByName(UIItem::kSlotName)->findByName("lbl_num"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getString(), "5");
    // A cost of one item leaves the second slot empty, a malformed item the third.
    EXPECT_EQ(slotType(3, "ancientartifacts_item1"), 20021);
    EXPECT_EQ(slotType(3, "ancientartifacts_item2"), std::nullopt);
    EXPECT_EQ(slotType(3, "ancientartifacts_item3"), std::nullopt);
}

TEST_F(AncientScreen, RedDotsFollowTheirFlags) {
    openArt();
    // Five cards but four flags, so the last card has no entry at all.
    init({artifact(0, 10), artifact(1, 10), artifact(1, 10), artifact(1, 10), artifact(1, 10)},
         {false, true, 0, nullptr});
    // 0 lights the dot just as true does; false, null and the missing fifth entry leave it dark.
    const bool want[] = {false, true, true, false, false};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(shown(n, "roint_red"), want[n - 1]) << n;
}

TEST_F(AncientScreen, FreshRedrawsOnlyItsCardAndKeepsItsButton) {
    openArt();
    init({artifact(0, 10, 20001), artifact(3, 10, 20011), artifact(5, 10, 20021)}, {false, false, true});
    auto second = card(2);
    // The flags are the opposite of those "init" sent, for all three cards. If "fresh" redrew
    // every dot, card 1 would light up and card 3 would go dark.
    reply({{"cmd", "fresh"}, {"type", 2}, {"data", artifact(10, 10, 20031, 30031)}, {"red_data", {true, true, false}}});
    EXPECT_EQ(card(2), second) << "redrawn in place";
    EXPECT_EQ(level(2), "LV:10");
    EXPECT_TRUE(shown(2, "ancientartifacts_font_mj"));
    EXPECT_FALSE(part(2, "ancientartifacts_btn")->isEnabled());
    EXPECT_EQ(slotType(2, "ancientartifacts_item1"), 20031);
    EXPECT_EQ(slotType(2, "ancientartifacts_item3"), 30031);
    EXPECT_TRUE(shown(2, "roint_red"));
    // The others stay as "init" drew them, their dots too.
    EXPECT_EQ(level(1), "LV:1");
    EXPECT_EQ(level(3), "LV:5");
    EXPECT_EQ(slotType(1, "ancientartifacts_item1"), 20001);
    EXPECT_FALSE(shown(1, "roint_red"));
    EXPECT_TRUE(shown(3, "roint_red"));

    // Takes the card back down from the top level: the button disabled by level 10 has to work
    // again, and an empty flag list puts the dot out.
    reply({{"cmd", "fresh"}, {"type", 2}, {"data", artifact(4, 10)}, {"red_data", json::array()}});
    EXPECT_EQ(level(2), "LV:4");
    EXPECT_FALSE(shown(2, "roint_red"));
    // Exactly one request is expected, so redrawing the card twice must not leave it answering a
    // tap twice.
    EXPECT_EQ(tapButton(2), std::vector<json>{json({{"actionid", "upgrade"}, {"type", 2}})});

    // A number the last "init" did not list, or a reply without a record, changes nothing.
    for (const json& type : {json(4), json(0), json(-1), json("x"), json(2.5)})
        reply({{"cmd", "fresh"}, {"type", type}, {"data", artifact(9, 10)}, {"red_data", {true, true, true, true}}});
    // The number is valid here and only the record is bad. The flag is true, so a dot set before
    // the record is checked would show on card 1.
    reply({{"cmd", "fresh"}, {"type", 1}, {"data", "x"}, {"red_data", {true}}});
    EXPECT_EQ(cards()->getItems().size(), 3u);
    EXPECT_EQ(level(1), "LV:1");
    EXPECT_EQ(level(2), "LV:4");
    EXPECT_FALSE(shown(1, "roint_red"));
}

TEST_F(AncientScreen, InitRebuildsEveryCardAndFollowsTheCloneCap) {
    openArt();
    init({artifact(1, 10), artifact(2, 10), artifact(3, 10)});
    // The array is written out because a brace list around a single json value can be taken as a
    // copy of that value rather than as a list of one.
    init(json::array({artifact(7, 10)}));
    ASSERT_EQ(cards()->getItems().size(), 1u);
    EXPECT_EQ(level(1), "LV:7");
    // Asks the panel's own lookup as well as the list, since a card kept there would still be
    // reached by the "fresh" that follows.
    EXPECT_EQ(screen()->card(2), nullptr) << "card 2 is forgotten";
    reply({{"cmd", "fresh"}, {"type", 2}, {"data", artifact(9, 10)}});
    EXPECT_EQ(cards()->getItems().size(), 1u);

    init(json::array());
    EXPECT_TRUE(cards()->getItems().empty());
    reply({{"cmd", "init"}, {"data", "x"}});
    EXPECT_TRUE(cards()->getItems().empty());

    // One record more than the cap. Cards 200 and 201 below pin the cap at 200, whatever the
    // constant says.
    json many = json::array();
    for (int i = 0; i < 201; ++i)
        many.push_back(artifact(1, 10));
    init(many);
    EXPECT_EQ(cards()->getItems().size(), ScriptPanel::kCloneCap);
    EXPECT_TRUE(screen()->card(200));
    EXPECT_FALSE(screen()->card(201));
}

TEST_F(AncientScreen, PushesOfAnotherTypeOrCmdChangeNothing) {
    openArt();
    init(json::array({artifact(3, 10)}));
    // Carries a command this panel knows and an empty list, so a panel that ignored the type would
    // drop its card.
    push("PanelConstellation", json{{"cmd", "init"}, {"data", json::array()}}.dump());
    push("PanelAncientArtifacts", json{{"cmd", "upgrade"}, {"data", json::array()}}.dump());
    frames(1);
    ASSERT_EQ(cards()->getItems().size(), 1u);
    EXPECT_EQ(level(1), "LV:3");
}

// --- the layout

struct AncientLayout : utiltest::UtilWidgetFixture {};

TEST_F(AncientLayout, TheLayoutHoldsThePanelTheCardModelAndTheDragStrips) {
    const struct {
        const char* name;
        // The number in the layout row. The check on the loaded widget below ties 1 to an image, 2
        // to a button and 3 to a text, and takes 0 as any widget.
        int type;
        bool visible;
        // Left empty where the text is not checked.
        std::optional<std::string> text;
    } table[] = {
        {"ancientartifacts_panel", 0, true, {}},
        {"ancientartifacts_topic", 1, true, {}},
        {"panel_close", 2, true, {}},
        {"ancientartifacts_render", 0, false, {}},
        {"ancientartifact_icon", 1, true, {}},
        {"ancientartifact_name", 1, true, {}},
        {"ancientartifacts_level_bg", 1, true, {}},
        {"ancientartifacts_level_label", 3, true, "LV:1"},
        {"ancientartifacts_item1", 1, true, {}},
        {"ancientartifacts_item2", 1, true, {}},
        {"ancientartifacts_item3", 1, true, {}},
        {"ancientartifacts_btn", 2, true, {}},
        {"ancientartifacts_font_jh", 1, true, {}},
        {"ancientartifacts_font_sj", 1, false, {}},
        {"ancientartifacts_font_mj", 1, false, {}},
        {"roint_red", 1, false, {}},
    };
    const std::string path = "uilayout/PanelAncientArtifacts.uif";
    // The same file is read twice: as flat rows, for types, flags and texts, and as a loaded tree,
    // for the widget classes that come out of it.
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelAncientArtifacts") << "the root is the last row with parent 0";
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    for (const auto& want : table) {
        SCOPED_TRACE(want.name);
        auto row = std::find_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; });
        ASSERT_NE(row, rows->end());
        // Names must be unique, because both find_if and findByName hand back a single match and a
        // second one would go unnoticed.
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; }),
                  1);
        EXPECT_EQ(row->type, want.type);
        // A row without the flag counts as hidden.
        EXPECT_EQ(row->v.value_or(false), want.visible);
        if (want.text) {
            EXPECT_EQ(row->text.value_or(""), *want.text);
        }
        auto node = root->findByName(want.name);
        ASSERT_TRUE(node);
        const bool kindOk = want.type == 1   ? bool(std::dynamic_pointer_cast<host::ImageView>(node))
                            : want.type == 2 ? bool(std::dynamic_pointer_cast<host::Button>(node))
                            : want.type == 3 ? bool(std::dynamic_pointer_cast<host::Text>(node))
                                             : bool(std::dynamic_pointer_cast<host::Widget>(node));
        EXPECT_TRUE(kindOk);
    }
    auto model = root->findByName("ancientartifacts_render");
    // The width fits the list's 960 with three cards and part of a fourth in view.
    EXPECT_EQ(model->getContentSize(), (host::Size{272, 679}));
    auto label = std::dynamic_pointer_cast<host::Text>(root->findByName("ancientartifacts_level_label"));
    EXPECT_FLOAT_EQ(label->getFontSize(), 26);
    // Two drag strips right under the root, along the top and the bottom edge.
    int strips = 0;
    for (const UILayoutNode& r : *rows)
        if (r.type == 14 && r.parent == 1)
            ++strips;
    EXPECT_EQ(strips, 2);
}

} // namespace panel_ancient_artifacts_test
