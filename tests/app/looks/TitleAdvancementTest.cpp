// The title advancement screens through the real panel manager: the appearance activation screen
// (kind tabs, cards, the large view and its buttons, the one cost slot, "updatefresh" for the kind
// on show), the title screen (list rows, detail, buttons, cost slots), the martial-arts screen that
// only asks, and their layouts.
#include "app/panels/looks/PanelActivate.h"
#include "app/panels/looks/PanelGongfu.h"
#include "app/panels/looks/PanelTitle.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace title_advancement_test {

using nlohmann::json;
using utiltest::tapThrough;

// Parses text because a braced list of pairs with a text first, such as {{"DC", 10}, {"DCMax",
// 20}}, becomes an object in nlohmann::json. The attribute lists have to stay arrays of arrays.
// Malformed text throws.
json titleJson(const char* text) {
    return json::parse(text);
}

constexpr const char* kActivate = "PanelActivate";
constexpr const char* kTitle = "PanelTitle";
constexpr const char* kGongfu = "PanelGongfu";

// What an item slot shows. The count is the label's text and not a number, since a count of 1
// leaves the label empty.
struct TitleSlot {
    std::optional<int32_t> typeId;
    std::string count;
    bool operator==(const TitleSlot&) const = default;
};
// Lets googletest print a readable slot when a comparison fails; without it the bytes of the
// struct would be printed.
std::ostream& operator<<(std::ostream& os, const TitleSlot& s) {
    return os << "{" << (s.typeId ? std::to_string(*s.typeId) : "none") << " " << s.count << "}";
}

// An effect as a holder carries it: its id (-1: no effect child, -2: a child playing no animation
// of the effect group), where it stands, and how many children carry the name.
struct Effect {
    int id = -1;
    float x = 0, y = 0;
    int copies = 0;
    bool operator==(const Effect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Effect& e) {
    return os << "{" << e.id << " @" << e.x << "," << e.y << " x" << e.copies << "}";
}

// Serves three screens, so the general helpers take the screen's key. Those for one screen have
// the key built in and stand further down, grouped by screen.
class TitleAdvancement : public screentest::ScreenFixture {
protected:
    TitleAdvancement() {
        // The effects the replies name, so that a wrong id or group plays nothing.
        for (int id : {0, 71104, 71202, 71204})
            device.atlas(AVATAR_RES::EFFECT, id, "e" + std::to_string(id) + "_");
        // ItemConfig is shared by the whole process. It is emptied here and again in the
        // destructor, so these four items neither mix with another test's nor stay behind for the
        // next one.
        ItemConfig.reset();
        for (int32_t id : {10001, 10002, 10003, 10004}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "料" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    ~TitleAdvancement() override { ItemConfig.reset(); }

    void openKey(const char* key) {
        open(key);
        frames(1);
        ASSERT_TRUE(isOpen(key));
    }
    // A single frame after the push is enough for these screens to redraw, and every check after a
    // reply counts on it.
    void reply(const char* key, const json& body) {
        push(key, body);
        frames(1);
    }
    std::string label(const char* key, const std::string& name) {
        auto t = widget<host::Text>(key, name);
        return t ? t->getString() : "<none>";
    }
    // The named widgets that show, of those asked about.
    std::vector<std::string> shown(const char* key, const std::vector<std::string>& names) {
        // The result follows the order of the names asked for, so expected lists must be written
        // in that order. A hidden widget is left out, while a missing one adds a "<no ...>" entry
        // and fails the comparison.
        std::vector<std::string> out;
        for (const auto& n : names) {
            auto w = widget(key, n);
            if (!w)
                out.push_back("<no " + n + ">");
            else if (w->isVisible())
                out.push_back(n);
        }
        return out;
    }
    // Looks for the slot by its fixed child name, takes the item id from the state stored with it
    // and the count from its "lbl_num" label. No slot, or a slot without state, gives an empty
    // result.
    std::optional<TitleSlot> slotIn(const host::NodePtr& parent) {
        auto s = parent ? std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(UIItem::kSlotName)) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        if (!st)
            return std::nullopt;
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return TitleSlot{st->typeId, num ? num->getString() : "<no count>"};
    }
    static Effect effectOn(const host::NodePtr& holder) {
        Effect e;
        if (!holder)
            return e;
        // Counts before looking one up, because a lookup by name returns one child at most. An old
        // effect left beside the new one shows as two copies.
        for (const auto& c : holder->getChildren())
            e.copies += c->getName() == "spriteEffect";
        auto s = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName("spriteEffect"));
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        if (s) {
            // The group is compared along with the id, so the same number played from another
            // animation group gives -2 and not a match.
            e.id = a && *a && (*a)->group == AVATAR_RES::EFFECT ? (*a)->id : -2;
            e.x = s->getPosition().x;
            e.y = s->getPosition().y;
        }
        return e;
    }
    // The rows an attribute block shows: text of a shown row, "-" for a hidden one.
    std::vector<std::string> rows(const char* key, const std::string& prefix) {
        std::vector<std::string> out;
        // Four rows, and no more: "attinfo5" shares the prefix but is the heading of the
        // activation condition, and is checked together with the buttons.
        for (int n = 1; n <= 4; ++n) {
            auto t = widget<host::Text>(key, prefix + std::to_string(n));
            out.push_back(!t ? "<none>" : t->isVisible() ? t->getString() : "-");
        }
        return out;
    }

    screentest::DeviceFiles device;

    // --- the activation screen
    PanelActivate* activate() { return module<PanelActivate>(kActivate); }
    // Cards count from 1, like the index the screen sends to the server. Null means no list, or no
    // card built at that place.
    host::WidgetPtr card(int64_t t) {
        auto list = widget<UITableView>(kActivate, "bossList");
        return list ? list->getModelByIndex(t) : nullptr;
    }
    // A missing card gives false just as a hidden part does, so a test that expects false should
    // first know that the card exists.
    bool cardShows(int64_t t, const char* name) {
        auto c = card(t);
        auto n = c ? c->findByName(name) : nullptr;
        return n && n->isVisible();
    }
    void tapCard(int64_t t) {
        auto c = card(t);
        ASSERT_TRUE(c) << "card " << t;
        tapThrough(c);
        frames(1);
    }
    void tap(const char* key, const std::string& name) {
        auto w = widget(key, name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
        frames(1);
    }
    // These six names show which state the large view is in. "jihuo", "attinfo5" and "bagimg_cell"
    // go together for an entry not activated; "activate_yjh" goes with "apparel" or, for the worn
    // entry, with "drop".
    std::vector<std::string> activateButtons() {
        return shown(kActivate, {"jihuo", "attinfo5", "bagimg_cell", "activate_yjh", "apparel", "drop"});
    }
    std::vector<json> activateSent() { return scriptsTo("gui.PanelActivate.onPanelData"); }

    // Name and activation flag are set last and so win over the same keys in extra. Without extra,
    // the entry has no effect, place, cost or attributes.
    static json entry(const char* name, int jihuo, json extra = json::object()) {
        extra["name"] = name;
        extra["jihuo"] = jihuo;
        return extra;
    }
    // Three entries: two activated, one not; the character wears entry 2 of kind 1.
    static json threeEntries() {
        // "Appaarel" has one number per kind, the worn card counted from 1, so {2, 0, 0, 0} means
        // card 2 of kind 1. In an entry, positionxX and positionxY place the effect on the card,
        // while positionX and positionY place it in the large view: 100, 60 against 230, 150 for
        // the first one.
        return {{"cmd", "fresh"},
                {"Appaarel", {2, 0, 0, 0}},
                {"Data",
                 {entry("霓裳", 1,
                        {{"resources1", 71104},
                         {"positionxX", 100},
                         {"positionxY", 60},
                         {"positionX", 230},
                         {"positionY", 150},
                         {"buffattinfo", titleJson(R"([["DC",10],["DCMax",20],["HpMax",500]])")}}),
                  entry("羽衣", 1, {{"resources1", 71202}}), entry("青衫", 0, {{"cost", titleJson("[[10002,1]]")}})}}};
    }

    // --- the title screen
    PanelTitle* title() { return module<PanelTitle>(kTitle); }
    host::WidgetPtr titleRow(int64_t t) {
        auto list = widget<UITableView>(kTitle, "title_namelist");
        return list ? list->getModelByIndex(t) : nullptr;
    }
    // The four widgets that change with the state of the title: the activate button alone, or the
    // activated mark with either the wear or the take-off button.
    std::vector<std::string> titleButtons() {
        return shown(kTitle, {"Button_activate", "title_activate", "Button_apparel", "Button_pull"});
    }
    std::vector<json> titleSent() { return scriptsTo("gui.PanelTitle.onPanelData"); }
    // Activate is a double so that tests can send fractions and negative values. A null data
    // leaves the "Data" key out altogether, which is a different case from sending a value of the
    // wrong kind.
    static json titleReply(const char* cmd, double activate, int current, json data) {
        json r{{"cmd", cmd},
               {"titlenamelist", {"初出茅庐", "名动一方", "威震八方"}},
               {"activate", activate},
               {"current", current}};
        if (!data.is_null())
            r["Data"] = std::move(data);
        return r;
    }
};

// ---- activation screen

TEST_F(TitleAdvancement, ActivateOpensOnKindOneAndTheLargeViewFollowsTheButtonTable) {
    openKey(kActivate);
    EXPECT_EQ(activateSent(), (std::vector<json>{{{"actionid", "fresh"}}}));
    EXPECT_TRUE(widget<host::Button>(kActivate, "Button1")->isHighlighted());
    for (const char* tab : {"Button2", "Button3", "Button4"})
        EXPECT_FALSE(widget<host::Button>(kActivate, tab)->isHighlighted()) << tab;
    EXPECT_EQ(shown(kActivate, {"activate_title", "activate_ls", "activate_zf", "activate_zj"}),
              std::vector<std::string>{"activate_title"});
    // Before any reply the layout's own visibility stands, which happens to equal the state of an
    // entry that isn't activated.
    EXPECT_EQ(activateButtons(), (std::vector<std::string>{"jihuo", "attinfo5", "bagimg_cell"})) << "as laid out";

    reply(kActivate, threeEntries());
    ASSERT_TRUE(card(3));
    // Card 1 is selected: activated, but the character wears entry 2 of this kind.
    EXPECT_TRUE(cardShows(1, "activate_xz"));
    EXPECT_FALSE(cardShows(2, "activate_xz"));
    EXPECT_EQ((std::vector<bool>{cardShows(1, "activate_yjjh"), cardShows(2, "activate_yjjh"),
                                 cardShows(3, "activate_yjjh")}),
              (std::vector<bool>{true, true, false}));
    // Card 1 is activated but card 2 is worn, so the button offers to wear it.
    EXPECT_EQ(activateButtons(), (std::vector<std::string>{"activate_yjh", "apparel"}));

    struct Step {
        int64_t card;
        std::vector<std::string> buttons;
    };
    // The steps go back and forth between the three states, so that each one also has to hide what
    // the state before it showed.
    const Step walk[] = {
        {2, {"activate_yjh", "drop"}},             // the worn one
        {3, {"jihuo", "attinfo5", "bagimg_cell"}}, // activated, then not activated
        {1, {"activate_yjh", "apparel"}},          // activated, not worn
        {3, {"jihuo", "attinfo5", "bagimg_cell"}},
    };
    for (const auto& s : walk) {
        SCOPED_TRACE(s.card);
        tapCard(s.card);
        EXPECT_EQ(activate()->index(), s.card);
        EXPECT_EQ(activateButtons(), s.buttons);
        // Checks all three cards after each tap, since the frame must leave the old card as well
        // as reach the new one.
        for (int64_t t = 1; t <= 3; ++t)
            EXPECT_EQ(cardShows(t, "activate_xz"), t == s.card) << "frame on card " << t;
    }
    EXPECT_TRUE(activateSent().size() == 1) << "a card tap asks nothing";

    // Each action sends the kind and the card at once, shown or not taken into account.
    forgetRequests();
    // The walk ended on card 3, so this tap must send index 3. The later taps follow a change of
    // card and send 2 and then 1, and the second "apparel" is sent again although no reply came
    // between.
    tap(kActivate, "jihuo");
    tapCard(2);
    tap(kActivate, "drop");
    tapCard(1);
    tap(kActivate, "apparel");
    tap(kActivate, "apparel");
    EXPECT_EQ(activateSent(), (std::vector<json>{{{"actionid", "jihuo"}, {"key", 1}, {"index", 3}},
                                                 {{"actionid", "drop"}, {"key", 1}, {"index", 2}},
                                                 {{"actionid", "apparel"}, {"key", 1}, {"index", 1}},
                                                 {{"actionid", "apparel"}, {"key", 1}, {"index", 1}}}));
}

TEST_F(TitleAdvancement, ActivateCardsAndLargeViewCarryTheirEffectsNamesAndAttributes) {
    openKey(kActivate);
    reply(kActivate, threeEntries());
    ASSERT_TRUE(card(2));
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(card(1)->findByName("name"))->getString(), "霓裳");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(card(2)->findByName("name"))->getString(), "羽衣");
    auto effects = card(1)->findByName("effects");
    ASSERT_TRUE(effects);
    // The holder on the card is scaled to 0.4, but the effect's place inside it is the reply's own
    // 100, 60. The scaling is left to the holder.
    EXPECT_FLOAT_EQ(effects->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(effects->getScaleY(), 0.4f);
    EXPECT_EQ(effectOn(effects), (Effect{71104, 100, 60, 1}));
    EXPECT_EQ(effectOn(widget(kActivate, "activate_zy")), (Effect{71104, 230, 150, 1}));
    // "DC" and "DCMax" join into one line, 10 and 20 giving "攻击:10-20", while "HpMax" stands
    // alone. Rows without a line are hidden, not left blank.
    EXPECT_EQ(rows(kActivate, "attinfo"), (std::vector<std::string>{"攻击:10-20", "生命值:500", "-", "-"}));

    // Another card replaces the large effect; one without an effect id or a place plays effect 0 at
    // the holder's origin.
    tapCard(2);
    EXPECT_EQ(effectOn(card(2)->findByName("effects")), (Effect{71202, 0, 0, 1}));
    EXPECT_EQ(effectOn(widget(kActivate, "activate_zy")), (Effect{71202, 0, 0, 1}));
    EXPECT_EQ(rows(kActivate, "attinfo"), (std::vector<std::string>{"-", "-", "-", "-"}));
    tapCard(3);
    // Entry 3 names no effect, so id 0 is played. The fixture registers an atlas for 0; otherwise
    // this would read as -2.
    EXPECT_EQ(effectOn(widget(kActivate, "activate_zy")), (Effect{0, 0, 0, 1}));

    // Six lines: the first four show.
    json six = threeEntries();
    // Ten attributes make six lines: four pairs of lowest and highest value, then health and mana.
    // The last two have no row and drop out.
    six["Data"][0]["buffattinfo"] = titleJson(R"([["DC",1],["DCMax",2],["MC",3],["MCMax",4],["SC",5],["SCMax",6],)"
                                              R"(["AC",7],["ACMax",8],["HpMax",9],["MpMax",10]])");
    // Selects card 1 before the reply, because a reply redraws the large view for the card
    // selected at that time.
    tapCard(1);
    reply(kActivate, six);
    EXPECT_EQ(rows(kActivate, "attinfo"), (std::vector<std::string>{"攻击:1-2", "法术:3-4", "道术:5-6", "防御:7-8"}));
    EXPECT_EQ(effectOn(widget(kActivate, "activate_zy")), (Effect{71104, 230, 150, 1})) << "replaced, not added";
}

TEST_F(TitleAdvancement, ActivateCostSlotEndsWithTheLastEntryAndOtherShapesLeaveIt) {
    openKey(kActivate);
    json r = threeEntries();
    // All three entries are written into the one slot in turn, so the last one remains.
    r["Data"][2]["cost"] = titleJson("[[10001,2],[10002,3],[10003,5]]");
    reply(kActivate, r);
    tapCard(3);
    EXPECT_EQ(slotIn(widget(kActivate, "bagimg_cell")), (TitleSlot{10003, "5"})) << "three entries: the third stays";

    struct Case {
        const char* what;
        json cost;
        TitleSlot want;
    };
    // The order matters, as each case starts from the slot the one before it left. The first three
    // expect 10003 to remain. In the fourth, a text, a list without a count and an id that is no
    // number are passed over, and the good entry 10004 is shown.
    const Case cases[] = {
        {"no list", "10001", {10003, "5"}},
        {"a record", titleJson(R"({"a":1})"), {10003, "5"}},
        {"absent", nullptr, {10003, "5"}},
        {"bad entries skipped", titleJson(R"([[10004,4],"x",[7],["y",2]])"), {10004, "4"}},
        {"one entry", titleJson("[[10002,9]]"), {10002, "9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null in the table stands for a reply without the "cost" key, not for a null that is
        // sent.
        if (c.cost.is_null())
            r["Data"][2].erase("cost");
        else
            r["Data"][2]["cost"] = c.cost;
        // Card 3 stays selected through all these replies, so each one draws the slot again from
        // the changed entry.
        reply(kActivate, r);
        EXPECT_EQ(slotIn(widget(kActivate, "bagimg_cell")), c.want);
    }
}

TEST_F(TitleAdvancement, AKindTabResetsToCardOneAndSendsUpdateWhileTheCardsStay) {
    openKey(kActivate);
    reply(kActivate, threeEntries());
    // Moves off card 1 first, so that the return to index 1 after the tab tap can be seen.
    tapCard(3);
    forgetRequests();

    tap(kActivate, "Button3");
    EXPECT_EQ(activate()->key(), 3);
    EXPECT_EQ(activate()->index(), 1);
    EXPECT_EQ(activateSent(), (std::vector<json>{{{"actionid", "update"}, {"key", 3}}}));
    EXPECT_EQ(shown(kActivate, {"activate_title", "activate_ls", "activate_zf", "activate_zj"}),
              std::vector<std::string>{"activate_zf"});
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(widget<host::Button>(kActivate, "Button" + std::to_string(k))->isHighlighted(), k == 3) << k;
    // Nothing redrawn until the server answers.
    EXPECT_TRUE(cardShows(3, "activate_xz"));
    EXPECT_EQ(activateButtons(), (std::vector<std::string>{"jihuo", "attinfo5", "bagimg_cell"}));
    ASSERT_TRUE(card(3));

    // The tab already on show asks again. The "jihuo" tap after it sends kind 3 with card 1,
    // although the large view still shows card 3 of the old kind: requests follow the selection,
    // not the picture.
    tap(kActivate, "Button3");
    tap(kActivate, "jihuo");
    EXPECT_EQ(activateSent(), (std::vector<json>{{{"actionid", "update"}, {"key", 3}},
                                                 {{"actionid", "update"}, {"key", 3}},
                                                 {{"actionid", "jihuo"}, {"key", 3}, {"index", 1}}}));

    // The kind's cards: card 1 selected; Appaarel is read at the kind on show.
    json kind3 = threeEntries();
    // The third number belongs to kind 3 and names card 1, so the selected card is the worn one
    // and offers "drop". Read at kind 1, it would be 0 and give "apparel".
    kind3["Appaarel"] = titleJson("[0,0,1,0]");
    reply(kActivate, kind3);
    EXPECT_TRUE(cardShows(1, "activate_xz"));
    EXPECT_FALSE(cardShows(3, "activate_xz"));
    EXPECT_EQ(activateButtons(), (std::vector<std::string>{"activate_yjh", "drop"}));

    // Neither the tab nor the card outlives a close: the screen opens on kind 1 and card 1 again.
    close(kActivate);
    openKey(kActivate);
    EXPECT_EQ(activate()->key(), 1);
    EXPECT_EQ(activate()->index(), 1);
    EXPECT_TRUE(widget<host::Button>(kActivate, "Button1")->isHighlighted());
}

TEST_F(TitleAdvancement, ActivateUpdatefreshReplacesTheRecordsOfTheKindOnShowOnly) {
    openKey(kActivate);
    reply(kActivate, threeEntries());
    tapCard(3);
    ASSERT_EQ(activateButtons(), (std::vector<std::string>{"jihuo", "attinfo5", "bagimg_cell"}));

    // The same three entries with the third now activated. With card 3 selected, the buttons
    // change as soon as this list is taken.
    const json now = {entry("霓裳", 1), entry("羽衣", 1),
                      entry("青衫", 1, {{"buffattinfo", titleJson(R"([["HpMax",7]])")}})};
    // Each reply fails in one way: the kind is wrong, absent or no number, the data is a record or
    // absent, or the cmd is unknown. The stored entries and the buttons must both stay as they
    // were.
    const json ignored[] = {
        {{"cmd", "updatefresh"}, {"key", 2}, {"Data", now}},   // another kind
        {{"cmd", "updatefresh"}, {"Data", now}},               // no kind
        {{"cmd", "updatefresh"}, {"key", "x"}, {"Data", now}}, // no number
        {{"cmd", "updatefresh"}, {"key", 1}, {"Data", titleJson(R"({"a":1})")}},
        {{"cmd", "updatefresh"}, {"key", 1}},
        {{"cmd", "other"}, {"key", 1}, {"Data", now}},
    };
    for (const auto& r : ignored) {
        SCOPED_TRACE(r.dump());
        reply(kActivate, r);
        EXPECT_EQ(activateButtons(), (std::vector<std::string>{"jihuo", "attinfo5", "bagimg_cell"}));
        EXPECT_EQ(activate()->data().size(), 3u);
        // Place 2 of the stored list is card 3, as the list counts from 0 and the cards from 1.
        EXPECT_EQ(activate()->data()[2]["jihuo"], 0);
    }
    push("PanelTitle", json{{"cmd", "updatefresh"}, {"key", 1}, {"Data", now}}.dump());
    frames(1);
    EXPECT_EQ(activate()->data()[2]["jihuo"], 0) << "another screen's type";

    // This cmd carries no "Appaarel", so the worn card is still the 2 from the first reply and
    // card 3 gets "apparel". The odd "DataNext" doesn't keep the reply from being taken.
    reply(kActivate, {{"cmd", "updatefresh"}, {"key", 1}, {"Data", now}, {"DataNext", titleJson(R"({"x":1})")}});
    EXPECT_EQ(activateButtons(), (std::vector<std::string>{"activate_yjh", "apparel"}));
    EXPECT_EQ(rows(kActivate, "attinfo"), (std::vector<std::string>{"生命值:7", "-", "-", "-"}));
    EXPECT_EQ(activate()->index(), 3);
    // The one request is the "fresh" sent on opening, which was never cleared in this test.
    EXPECT_EQ(activateSent().size(), 1u) << "a reply asks nothing";
}

TEST_F(TitleAdvancement, ActivateEmptyOrShortFreshLeavesTheLargeView) {
    openKey(kActivate);
    reply(kActivate, threeEntries());
    tapCard(3);
    const std::vector<std::string> before = activateButtons();

    // An empty list takes the cards away, but the selected card 3 then has no entry, so the large
    // view isn't drawn again.
    reply(kActivate, {{"cmd", "fresh"}, {"Data", json::array()}, {"Appaarel", {3, 0, 0, 0}}});
    EXPECT_FALSE(card(1)) << "no cards";
    EXPECT_EQ(activateButtons(), before);

    // Two entries with card 3 still selected: the list is rebuilt, while the large view has
    // nothing at that index and keeps its old state.
    reply(kActivate, {{"cmd", "fresh"}, {"Data", {entry("霓裳", 1), entry("羽衣", 1)}}});
    EXPECT_TRUE(card(2));
    EXPECT_EQ(activate()->index(), 3) << "no reply changes the card";
    EXPECT_EQ(activateButtons(), before) << "index past the end";
    // Data that is a text, a number or a record acts like an empty list. The first of them has to
    // clear the two cards built just before.
    for (const json& bad : {json("x"), json(5), json{{"a", 1}}}) {
        reply(kActivate, {{"cmd", "fresh"}, {"Data", bad}, {"Appaarel", bad}});
        EXPECT_FALSE(card(1)) << bad.dump();
        EXPECT_EQ(activateButtons(), before);
    }
}

// ---- title screen

TEST_F(TitleAdvancement, TitleRowsAskForTheirDetailAndTheButtonsFollowTheTable) {
    openKey(kTitle);
    EXPECT_EQ(titleSent(), (std::vector<json>{{{"actionid", "fresh"}}}));
    // Health stands before defence here on purpose of the order check further down, and the place
    // is a list inside a list, whose first pair gives x and y.
    const json detail = titleJson(R"({"resources":71202,"resourcespos":[[300,110]],"cost":[[10001,3],[10002,1]],)"
                                  R"("buffattinfo":[["HpMax",200],["AC",3],["ACMax",6]]})");
    reply(kTitle, titleReply("fresh", 1, 1, detail));
    ASSERT_TRUE(titleRow(3));
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(titleRow(2)->findByName("butoon_name"))->getString(), "名动一方");
    EXPECT_EQ(effectOn(widget(kTitle, "title_infotil")), (Effect{71202, 300, 110, 1}));
    // The lines come in the screen's fixed order and not in the reply's: defence shows first
    // although "HpMax" was sent first.
    EXPECT_EQ(rows(kTitle, "title_att"), (std::vector<std::string>{"防御:3-6", "生命值:200", "-", "-"}));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok1")), (TitleSlot{10001, "3"}));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok2")), (TitleSlot{10002, ""})) << "a count of 1 is not written";

    struct Case {
        double activate;
        int current;
        int64_t row; // the row tapped before the reply
        std::vector<std::string> buttons;
    };
    // Any activate above 0 counts as activated, so 0.5 does and -1 doesn't. Once activated, the
    // selected row decides: "Button_pull" if it equals current, otherwise "Button_apparel". In the
    // fifth case current matches row 2, but without activation only "Button_activate" shows.
    const Case cases[] = {
        {1, 1, 1, {"title_activate", "Button_pull"}},
        {0, 1, 1, {"Button_activate"}},
        {1, 1, 2, {"title_activate", "Button_apparel"}},
        {0.5, 2, 2, {"title_activate", "Button_pull"}},
        {-1, 2, 2, {"Button_activate"}},
        {1, 0, 3, {"title_activate", "Button_apparel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.activate << " " << c.current << " " << c.row);
        forgetRequests();
        auto row = titleRow(c.row);
        ASSERT_TRUE(row);
        tapThrough(row);
        frames(1);
        // A tap sends the row's number and no more. The buttons change with the reply, which is
        // why each case pushes one before it checks them.
        EXPECT_EQ(titleSent(), (std::vector<json>{{{"actionid", "updatefresh"}, {"key", c.row}}}));
        reply(kTitle, titleReply("updatefresh", c.activate, c.current, detail));
        EXPECT_EQ(title()->key(), c.row);
        EXPECT_EQ(titleButtons(), c.buttons);
    }
    EXPECT_EQ(rows(kTitle, "title_att")[0], "防御:3-6");

    // The same row again asks again; each button, as it shows, sends the selected row.
    forgetRequests();
    // Row 3 is already selected from the last case, and tapping it must still send a request.
    tapThrough(titleRow(3));
    frames(1);
    // Each reply brings up the button that is tapped next. With row 3 selected, activate 0 shows
    // "Button_activate", current 1 shows "Button_apparel" and current 3 shows "Button_pull".
    reply(kTitle, titleReply("updatefresh", 0, 1, detail));
    tap(kTitle, "Button_activate");
    reply(kTitle, titleReply("updatefresh", 1, 1, detail));
    tap(kTitle, "Button_apparel");
    reply(kTitle, titleReply("updatefresh", 1, 3, detail));
    tap(kTitle, "Button_pull");
    tap(kTitle, "Button_pull");
    EXPECT_EQ(titleSent(), (std::vector<json>{{{"actionid", "updatefresh"}, {"key", 3}},
                                              {{"actionid", "Button_activate"}, {"key", 3}},
                                              {{"actionid", "Button_apparel"}, {"key", 3}},
                                              {{"actionid", "Button_pull"}, {"key", 3}},
                                              {{"actionid", "Button_pull"}, {"key", 3}}}));
}

TEST_F(TitleAdvancement, TitleDetailKeepsWhatAReplyLacks) {
    openKey(kTitle);
    // Fills everything the detail has, four attribute lines and three slots, so that whatever a
    // later reply clears or keeps can be told apart.
    json detail = titleJson(R"({"resources":71202,"resourcespos":[[300,110]],"cost":[[10001,3],[10002,1],[10003,4]],)"
                            R"("buffattinfo":[["DC",1],["DCMax",2],["MC",3],["MCMax",4],["SC",5],["SCMax",6],["AC",7],)"
                            R"(["ACMax",8]]})");
    reply(kTitle, titleReply("fresh", 1, 1, detail));
    EXPECT_EQ(rows(kTitle, "title_att"), (std::vector<std::string>{"攻击:1-2", "法术:3-4", "道术:5-6", "防御:7-8"}));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok3")), (TitleSlot{10003, "4"}));

    // Without Data the detail stays, though a fresh rebuilds the list.
    json noData = titleReply("fresh", 0, 0, nullptr);
    noData["titlenamelist"] = titleJson(R"(["孤星"])");
    reply(kTitle, noData);
    EXPECT_TRUE(titleRow(1));
    EXPECT_FALSE(titleRow(2));
    EXPECT_EQ(titleButtons(), (std::vector<std::string>{"title_activate", "Button_pull"}));
    // A "Data" that isn't a record is treated like a missing one, so neither buttons nor effect
    // move.
    reply(kTitle, titleReply("updatefresh", 0, 0, "not a record"));
    EXPECT_EQ(titleButtons(), (std::vector<std::string>{"title_activate", "Button_pull"}));
    EXPECT_EQ(effectOn(widget(kTitle, "title_infotil")), (Effect{71202, 300, 110, 1}));

    // A cost that is no list leaves the slots; a shorter list empties the slots past its end.
    detail["cost"] = "10001";
    reply(kTitle, titleReply("updatefresh", 1, 1, detail));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok3")), (TitleSlot{10003, "4"}));
    detail.erase("cost");
    reply(kTitle, titleReply("updatefresh", 1, 1, detail));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok3")), (TitleSlot{10003, "4"}));
    // The opposite of the two replies before: a list with one entry is valid, so slot 1 changes
    // and slots 2 and 3 are emptied. A broken "resourcespos" doesn't hold the new effect back,
    // which then stands at 0, 0.
    detail["cost"] = titleJson("[[10004,2]]");
    detail["resources"] = 71204;
    detail["resourcespos"] = "x";
    detail["buffattinfo"] = titleJson(R"([["HpMax",5],["MpMax",6]])");
    reply(kTitle, titleReply("updatefresh", 1, 1, detail));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok1")), (TitleSlot{10004, "2"}));
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok2")), std::nullopt);
    EXPECT_EQ(slotIn(widget(kTitle, "vip_iteambok3")), std::nullopt);
    EXPECT_EQ(rows(kTitle, "title_att"), (std::vector<std::string>{"生命值:5", "魔法值:6", "-", "-"}));
    EXPECT_EQ(effectOn(widget(kTitle, "title_infotil")), (Effect{71204, 0, 0, 1}));
}

TEST_F(TitleAdvancement, TitleRowsScrolledIntoViewAfterAnUpdatefreshKeepTheirNames) {
    openKey(kTitle);
    json names = json::array();
    // Enough rows to run past the visible part of the list. The view builds a row when it comes
    // into sight, so row 30 doesn't exist at first.
    for (int i = 1; i <= 30; ++i)
        names.push_back("称号" + std::to_string(i));
    json r = titleReply("fresh", 1, 1, titleJson(R"({"resources":71202})"));
    r["titlenamelist"] = names;
    reply(kTitle, r);
    ASSERT_FALSE(titleRow(30)) << "the far rows are not built yet";

    // Neither names that are no list nor fewer names touch a list that is not rebuilt.
    for (const json& other : {json("x"), json::array({"孤星"})}) {
        SCOPED_TRACE(other.dump());
        // An "updatefresh" changes the detail alone. If its names were stored, a row built later
        // would look for entry 30 in a list of one, or in a text.
        json u = titleReply("updatefresh", 1, 1, titleJson(R"({"resources":71202})"));
        u["titlenamelist"] = other;
        reply(kTitle, u);
    }
    auto view = widget<UITableView>(kTitle, "title_namelist");
    ASSERT_TRUE(view);
    // Scrolls to the far end, and the frames after it let the view build the rows that have come
    // into sight.
    view->setContentOffset(view->getTableView()->maxContainerOffset());
    frames(2);
    auto row = titleRow(30);
    ASSERT_TRUE(row);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(row->findByName("butoon_name"))->getString(), "称号30");
    forgetRequests();
    tapThrough(row);
    frames(1);
    EXPECT_EQ(titleSent(), (std::vector<json>{{{"actionid", "updatefresh"}, {"key", 30}}}));
}

// ---- martial-arts screen

TEST_F(TitleAdvancement, GongfuSendsFreshAndNothingMore) {
    openKey(kGongfu);
    // The text as laid out, kept to show that the two replies below write nothing.
    const auto before = label(kGongfu, "gongfu_brief");
    reply(kGongfu, titleJson(R"({"cmd":"fresh","Data":[{"name":"功法"}]})"));
    reply(kGongfu, titleJson(R"({"cmd":"updatefresh","Data":{"x":1}})"));
    EXPECT_TRUE(module<PanelGongfu>(kGongfu)->data().is_null()) << "no reply is heard";
    EXPECT_EQ(label(kGongfu, "gongfu_brief"), before);
    EXPECT_EQ(scriptsTo("gui.PanelGongfu.onPanelData"), (std::vector<json>{{{"actionid", "fresh"}}}));
    // Checked after the replies and then cleared, so the empty list below speaks for the button
    // alone.
    forgetRequests();
    tap(kGongfu, "Button_study");
    EXPECT_TRUE(scripts().empty()) << "its button sends nothing";
}

// ---- layouts

struct TitleLayoutRow {
    // One expected node, found by its name; the position in the list doesn't matter. A row whose
    // visibility is given has to fill the text field too, with {} if the text isn't to be checked.
    std::string name;
    int type;
    // Empty means the text isn't compared. The value "" is compared, and a layout row without any
    // text passes for it.
    std::optional<std::string> text;
    bool visible = true;
};

struct TitleLayoutFile {
    std::string path;
    std::vector<TitleLayoutRow> rows;
};

// Names the nodes the tests above and the screens' widgets depend on, not every node of a layout,
// so further nodes in a file don't fail the check.
std::vector<TitleLayoutFile> titleLayouts() {
    std::vector<TitleLayoutFile> files;
    {
        TitleLayoutFile f{"uilayout/PanelActivate.uif", {}};
        f.rows = {
            {"Button1", 2, "时装"},
            {"Button2", 2, "灵兽"},
            {"Button3", 2, "阵法"},
            {"Button4", 2, "足迹"},
            {"activate_title", 1, {}},
            {"activate_ls", 1, {}, false},
            {"activate_zf", 1, {}, false},
            {"activate_zj", 1, {}, false},
            {"activate_zy", 0, {}},
            {"jihuo", 2, "激活"},
            {"drop", 2, "脱下", false},
            {"apparel", 2, "穿戴", false},
            {"attinfo1", 3, ""},
            {"attinfo2", 3, ""},
            {"attinfo3", 3, ""},
            {"attinfo4", 3, ""},
            {"attinfo5", 3, "激活条件:"},
            {"bagimg_cell", 1, {}},
            {"activate_yjh", 1, {}, false},
            {"bossList", 9, {}},
            {"render", 0, {}},
            {"activate_wjh", 1, {}},
            {"effects", 0, {}},
            {"name", 3, ""},
            {"activate_xz", 1, {}, false},
            {"activate_yjjh", 1, {}, false},
            {"panel_close", 2, {}},
        };
        files.push_back(f);
    }
    {
        TitleLayoutFile f{"uilayout/PanelTitle.uif", {}};
        f.rows = {
            {"title_namelist", 9, {}},
            {"render", 0, {}},
            {"butoon_name", 3, ""},
            {"title_infotil", 0, {}},
            {"vip_iteambok1", 1, {}},
            {"vip_iteambok2", 1, {}},
            {"vip_iteambok3", 1, {}},
            {"Button_activate", 2, "激活"},
            {"Button_apparel", 2, "穿戴", false},
            {"Button_pull", 2, "脱下", false},
            {"title_activate", 1, {}, false},
            {"title_att1", 3, ""},
            {"title_att2", 3, ""},
            {"title_att3", 3, ""},
            {"title_att4", 3, ""},
            {"panel_close", 2, {}},
        };
        files.push_back(f);
    }
    // Two nodes are enough here, and both are visible by the default.
    files.push_back({"uilayout/PanelGongfu.uif", {{"gongfu_title", 3, "功法"}, {"Button_study", 2, "修炼"}}});
    return files;
}

TEST_F(TitleAdvancement, EachLayoutLoadsWithItsRootLastAndItsNamedNodes) {
    for (const auto& f : titleLayouts()) {
        SCOPED_TRACE(f.path);
        // The file is checked twice: first as raw rows, which show type, text and order, then as
        // the loaded tree, which shows what a screen can find by name.
        auto rows = UILayoutLoader::readRows(f.path);
        ASSERT_TRUE(rows);
        ASSERT_FALSE(rows->empty());
        size_t roots = screentest::topRowCount(*rows);
        EXPECT_EQ(roots, 1u);
        EXPECT_EQ(rows->back().parent, 0) << "the root row stands last";
        EXPECT_EQ(rows->back().n, "Canvas");
        for (const auto& want : f.rows) {
            SCOPED_TRACE(want.name);
            const UILayoutNode* row = nullptr;
            // Takes the first row of that name, so a second one with the same name isn't looked
            // at.
            for (const auto& r : *rows)
                if (r.n == want.name) {
                    row = &r;
                    break;
                }
            ASSERT_TRUE(row);
            EXPECT_EQ(row->type, want.type);
            if (want.text) {
                EXPECT_EQ(row->text.value_or(""), *want.text);
            }
            // A row that doesn't state its visibility counts as hidden here, so a node expected to
            // show must say so in the file.
            EXPECT_EQ(row->v.value_or(false), want.visible);
        }
        auto root = UILayoutLoader::load(f.path);
        ASSERT_TRUE(root);
        for (const auto& want : f.rows)
            // The cell model's parts live in the list's clones, not in the tree.
            if (!std::set<std::string>{"render", "activate_wjh", "effects", "name", "activate_xz", "activate_yjjh",
                                       "butoon_name"}
                     .count(want.name)) {
                auto n = root->findByName(want.name);
                ASSERT_TRUE(n) << want.name;
                EXPECT_EQ(n->isVisible(), want.visible) << want.name;
            }
    }
    // The three action buttons and the four headings stand at one place; two cards a row.
    auto rows = UILayoutLoader::readRows("uilayout/PanelActivate.uif");
    ASSERT_TRUE(rows);
    // Holds pointers into rows, which must stay unchanged while the map is used. The names looked
    // up below were found in this layout by the loop above, so the map has an entry for them.
    std::map<std::string, const UILayoutNode*> by;
    for (const auto& r : *rows)
        by[r.n.value_or("")] = &r;
    // The buttons replace one another by visibility alone, so a different place would make them
    // jump when the state changes. The headings of the four kinds work the same way.
    for (const char* b : {"drop", "apparel"}) {
        EXPECT_EQ(by[b]->x, by["jihuo"]->x) << b;
        EXPECT_EQ(by[b]->y, by["jihuo"]->y) << b;
    }
    for (const char* h : {"activate_ls", "activate_zf", "activate_zj"}) {
        EXPECT_EQ(by[h]->x, by["activate_title"]->x) << h;
        EXPECT_EQ(by[h]->y, by["activate_title"]->y) << h;
    }
    // Searching backwards from place 0 can match only at the start, so this asks whether the text
    // begins with "2|", the two cards in a row.
    EXPECT_EQ(by["bossList"]->ud.value_or("").rfind("2|", 0), 0u) << by["bossList"]->ud.value_or("");
    EXPECT_EQ(by["bossList"]->d.value_or(0), 1) << "vertical";
}

} // namespace title_advancement_test
