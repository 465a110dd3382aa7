// The transformation looks through the real panel manager, under the key the function menu opens:
// the opening request, the list sorted by id with its first card selected, the selection frame,
// the large view by ownership state, the effects of cards and large view, the type buttons and
// their highlight, "select" with the shown look's id, the sounds, other replies and the layout.
#include "app/panels/looks/PanelImpersonative.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_impersonative_test {

using nlohmann::json;
using utiltest::tapThrough;

json impersonativeJson(const char* text) {
    return json::parse(text);
}

// The key and the type differ on this screen: it opens and is searched under the first, while
// replies are pushed to the second.
constexpr const char* kLooksKey = "extend_Impersonative";
constexpr const char* kLooksType = "PanelImpersonative";
constexpr const char* kLooksPath = "gui.PanelImpersonative.handlePanelData";

// An effect as a holder carries it under a name: its id and group (-1: no such child, -2: a child
// playing nothing), where it stands, and how many children carry the name.
struct LookEffect {
    // The defaults describe a holder without such a child, so comparing with LookEffect{} checks
    // that nothing is drawn.
    int id = -1;
    int group = -1;
    float x = 0, y = 0;
    int copies = 0;
    // Compares the positions exactly as well, without a tolerance; the places used in the tests
    // are whole numbers that a float holds exactly.
    bool operator==(const LookEffect&) const = default;
};
// Lets a failed comparison print readable values. It has to stay in the namespace of the type for
// the test library to find it.
std::ostream& operator<<(std::ostream& os, const LookEffect& e) {
    return os << "{" << e.id << "/" << e.group << " @" << e.x << "," << e.y << " x" << e.copies << "}";
}

struct LookSlot {
    // No value means a slot that holds no item. A slot that is absent altogether is reported one
    // level up, by neededItem() returning nothing.
    std::optional<int32_t> typeId;
    std::string count;
    bool operator==(const LookSlot&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LookSlot& s) {
    return os << "{" << (s.typeId ? std::to_string(*s.typeId) : "none") << " " << s.count << "}";
}

// largeShown() reports in this order, so expected lists have to follow it: "show3", "jihuo",
// "Button".
const std::vector<std::string> kLargeParts = {"show1", "show2",     "show3", "info1",
                                              "info2", "item_box1", "jihuo", "Button"};

// Works the screen through its widgets and reads cards, large view and effects back from the node
// tree. Card numbers start at 1 and follow the sorted list, not the order in the reply.
class ImpersonativeLooks : public screentest::ScreenFixture {
protected:
    ImpersonativeLooks() {
        // 71204 is registered in two groups, EFFECT here and ICLOTH below, so a test can tell
        // which group the screen took the same id from.
        for (int id : {71104, 71202, 71204})
            device.atlas(AVATAR_RES::EFFECT, id, "e" + std::to_string(id) + "_");
        device.atlas(AVATAR_RES::ICLOTH, 71204, "c71204_");
        // The item table outlives a single test, so it is emptied on both ends; the needed items
        // of the looks come from these three ids.
        ItemConfig.reset();
        for (int32_t id : {10001, 10002, 10003}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "符" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    ~ImpersonativeLooks() override { ItemConfig.reset(); }

    void openLooks() {
        open(kLooksKey);
        frames(1);
        ASSERT_TRUE(isOpen(kLooksKey));
    }
    void reply(const json& body) {
        push(kLooksType, body);
        settle(2);
    }
    void tap(const std::string& name) {
        auto w = widget(kLooksKey, name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
        settle(2);
    }
    // Null when the list widget is not found and also past the last card, which is how the tests
    // check the length of the list.
    host::WidgetPtr card(int64_t t) {
        auto list = widget<UITableView>(kLooksKey, "datalist");
        return list ? list->getModelByIndex(t) : nullptr;
    }
    void tapCard(int64_t t) {
        auto c = card(t);
        ASSERT_TRUE(c) << "card " << t;
        tapThrough(c);
        settle(2);
    }
    std::string cardName(int64_t t) {
        auto c = card(t);
        auto n = c ? std::dynamic_pointer_cast<host::Text>(c->findByName("name")) : nullptr;
        return n ? n->getString() : "<none>";
    }
    std::vector<bool> frames3() {
        std::vector<bool> out;
        // An absent frame and a hidden one both give false, as cards other than the selected one
        // may be in either state.
        for (int64_t t = 1; t <= 3; ++t) {
            auto c = card(t);
            auto f = c ? c->getChildByName("choseImage") : nullptr;
            out.push_back(f && f->isVisible());
        }
        return out;
    }
    // The card's owned mark: its picture when shown, "-" when hidden.
    std::string cardMark(int64_t t) {
        auto c = card(t);
        auto m = c ? std::dynamic_pointer_cast<host::ImageView>(c->findByName("jihuo")) : nullptr;
        if (!m)
            return "<none>";
        return m->isVisible() ? m->getTextureName() : "-";
    }
    std::vector<std::string> largeShown() {
        std::vector<std::string> out;
        // An absent part is put into the result under a name no test expects, so it fails the
        // comparison and does not pass as hidden.
        for (const auto& n : kLargeParts) {
            auto w = widget(kLooksKey, n);
            if (!w)
                out.push_back("<no " + n + ">");
            else if (w->isVisible())
                out.push_back(n);
        }
        return out;
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int n = 1; n <= 4; ++n) {
            auto t = widget<host::Text>(kLooksKey, "attt" + std::to_string(n));
            // The leftover text of a hidden row is not reported here; only its being hidden is
            // checked.
            out.push_back(!t ? "<none>" : t->isVisible() ? t->getString() : "-");
        }
        return out;
    }
    // Gives the numbers of the highlighted type buttons. More than one would show up as a longer
    // list.
    std::vector<int> highlighted() {
        std::vector<int> out;
        for (int k = 1; k <= 6; ++k)
            if (auto b = widget(kLooksKey, "Button" + std::to_string(k)); b && b->isHighlighted())
                out.push_back(k);
        return out;
    }
    std::optional<LookSlot> neededItem() {
        auto p = widget(kLooksKey, "item_box1");
        auto s = p ? p->getChildByName(UIItem::kSlotName) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        // Nothing is returned when there is no slot or no slot state, while an existing slot
        // without an item gives a LookSlot whose typeId is empty.
        if (!st)
            return std::nullopt;
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return LookSlot{st->typeId, num ? num->getString() : "<no count>"};
    }
    static LookEffect effectOn(const host::NodePtr& holder, const char* name) {
        LookEffect e;
        if (!holder)
            return e;
        // The copies are counted over the direct children, because the lookup by name that follows
        // yields one node and would hide a second effect stacked on it.
        for (const auto& c : holder->getChildren())
            e.copies += c->getName() == name;
        auto s = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName(name));
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        if (s) {
            // Both the stored value and the pointer inside it can be empty; either way the sprite
            // exists and plays nothing, which is -2.
            e.id = a && *a ? (*a)->id : -2;
            e.group = a && *a ? (*a)->group : -2;
            e.x = s->getPosition().x;
            e.y = s->getPosition().y;
        }
        return e;
    }
    // The large view and the cards name their effect child differently, "mspriteEffect" and
    // "spriteEffect".
    LookEffect largeEffect() { return effectOn(widget(kLooksKey, "effects"), "mspriteEffect"); }
    LookEffect cardEffect(int64_t t) {
        auto c = card(t);
        return effectOn(c ? c->findByName("efff") : nullptr, "spriteEffect");
    }
    std::vector<json> sent() { return scriptsTo(kLooksPath); }
    // Gives the single request as an object. With none or several it gives the list of them, so
    // the comparison fails and prints what was sent; a hidden button gives an empty list.
    json selectSent() {
        forgetRequests();
        tap("Button");
        auto all = sent();
        return all.size() == 1 ? all.front() : json(all);
    }

    // Three looks in the order of ids 30, 10, 20: owned, worn and not owned.
    static json threeLooks(int typ = 2) {
        // Sorted by id, the records take other places than in "data": card 1 is data[1] (id 10,
        // worn), card 2 is data[2] (id 20, not owned) and card 3 is data[0] (id 30, owned). Tests
        // that change a record depend on this. In "lingqu" 0 is owned, 1 not owned and 2 worn.
        return {{"cmd", "reqData"},
                {"typ", typ},
                {"data", impersonativeJson(
                             R"([{"id":30,"names":"赤焰","lingqu":0,"ngeffid":71104,"ngeffidx":100,"ngeffidy":60,)"
                             R"("ngeffscale":50,"dngeffidx":300,"dngeffidy":160,"dngeffscale":80,)"
                             R"("buffinfo":[["AC",3],["ACMax",6]]},)"
                             R"({"id":10,"names":"寒霜","lingqu":2,"ngeffid":0,"dngeffidx":230,"dngeffidy":150,)"
                             R"("dngeffscale":120,"item":[[10001,1]],)"
                             R"("buffinfo":[["DC",10],["DCMax",20],["HpMax",500]]},)"
                             R"({"id":20,"names":"雷鸣","lingqu":1,"ngefftype":11,"ngeffid":71204,"dngeffscale":0,)"
                             R"("item":[[10002,3],[10003,1]]}])")}};
    }

    // A member, so it exists before the constructor's body registers the atlases in it.
    screentest::DeviceFiles device;
};

TEST_F(ImpersonativeLooks, OpeningAsksForTypeOneAndSelectBeforeAnyLookNamesNone) {
    openLooks();
    EXPECT_EQ(sent(), (std::vector<json>{{{"actionid", "fresh"}, {"index", 1}}}));
    EXPECT_EQ(largeShown(), (std::vector<std::string>{"show3", "Button"})) << "as laid out";
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 0}}));
    // Zero stands for "no look" and is the id that the request above carried.
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->index(), 0);
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->reqTag(), 1) << "card 1 before any list";

    // A type button asks for its type and highlights nothing by itself.
    forgetRequests();
    // The number of the button is the index sent.
    tap("Button3");
    tap("Button6");
    EXPECT_EQ(sent(),
              (std::vector<json>{{{"actionid", "fresh"}, {"index", 3}}, {{"actionid", "fresh"}, {"index", 6}}}));
    EXPECT_EQ(highlighted(), std::vector<int>{});
}

TEST_F(ImpersonativeLooks, AListIsSortedByIdWithItsFirstCardSelectedAndItsTypeHighlighted) {
    openLooks();
    reply(threeLooks());
    // The records arrive as 30, 10, 20, so reading the names in this order proves the sorting.
    EXPECT_EQ((std::vector<std::string>{cardName(1), cardName(2), cardName(3)}),
              (std::vector<std::string>{"寒霜", "雷鸣", "赤焰"}));
    EXPECT_FALSE(card(4));
    EXPECT_EQ(frames3(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->reqTag(), 1);
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    // The id of the look goes out, 10, not the number of its card.
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 10}}));

    // The frame: one stretched picture per card, centred on it.
    auto frame = std::dynamic_pointer_cast<host::ImageView>(card(1)->getChildByName("choseImage"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getTextureName(), "PanelAwakening_gq");
    EXPECT_TRUE(frame->isScale9Enabled());
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 230);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 230);
    EXPECT_FLOAT_EQ(frame->getPosition().x, 115);
    EXPECT_FLOAT_EQ(frame->getPosition().y, 88);

    // A card tap moves the frame and the large view and asks nothing; "select" follows it.
    forgetRequests();
    tapCard(3);
    // The second tap on the same card is there to show that no second frame is added; the count of
    // copies below checks it.
    tapCard(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(frames3(), (std::vector<bool>{false, false, true}));
    size_t copies = 0;
    for (const auto& c : card(3)->getChildren())
        copies += c->getName() == "choseImage";
    EXPECT_EQ(copies, 1u);
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 30}}));
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->reqTag(), 3);
    tapCard(2);
    EXPECT_EQ(frames3(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(highlighted(), std::vector<int>{2}) << "a card keeps the type";
    EXPECT_FALSE(widget(kLooksKey, "Button")->isVisible()) << "a look not owned has no action";
    tapCard(1);
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 10}}));

    // The next list selects its first card again.
    tapCard(2);
    reply(threeLooks());
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->reqTag(), 1);
    EXPECT_EQ(frames3(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 10}}));
}

TEST_F(ImpersonativeLooks, TheLargeViewShowsTheNeededItemOrTheButtonByOwnership) {
    openLooks();
    reply(threeLooks());
    // Worn and owned have a picture each; the mark of a look that is not owned is hidden.
    EXPECT_EQ((std::vector<std::string>{cardMark(1), cardMark(2), cardMark(3)}),
              (std::vector<std::string>{"PanelImpersonative_bj4", "-", "PanelImpersonative_bj3"}));

    // Card 2 comes first and last, so the needed item has to return after two looks that hide it.
    // Card 1 is selected by the reply, but it is tapped here only after card 3.
    const struct {
        int64_t card;
        const char* what;
        std::vector<std::string> shown;
        std::optional<LookSlot> item;
    } cases[] = {
        {2, "not owned", {"info1", "item_box1"}, LookSlot{10002, "3"}},
        {3, "owned", {"show3", "jihuo", "Button"}, std::nullopt},
        {1, "worn", {"show2", "jihuo", "Button"}, std::nullopt},
        {2, "not owned again", {"info1", "item_box1"}, LookSlot{10002, "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tapCard(c.card);
        EXPECT_EQ(largeShown(), c.shown);
        // For owned and worn looks the box is hidden, and what is left inside it is not checked.
        if (c.item) {
            EXPECT_EQ(neededItem(), c.item);
        }
    }
    // The large view's mark is its own, not a card's.
    ASSERT_TRUE(widget(kLooksKey, "jihuo")->getParent());
    // Two widgets are called "jihuo", one here and one in the card model, so the parent shows
    // which of them the lookup by name reaches.
    EXPECT_EQ(widget(kLooksKey, "jihuo")->getParent()->getName(), "PanelImpersonative_bg");

    // The slot is emptied before the needed item is drawn: a look without one leaves it empty.
    json r = threeLooks();
    // This is the record with id 20, card 2, and its item id cannot be read as a number.
    r["data"][2]["item"] = impersonativeJson(R"([["x",2]])");
    reply(r);
    // The last case left 10002 in the slot, so an empty box now shows that the old item was taken
    // out.
    tapCard(2);
    EXPECT_EQ(largeShown(), (std::vector<std::string>{"info1", "item_box1"}));
    EXPECT_FALSE(neededItem());
    EXPECT_TRUE(widget(kLooksKey, "item_box1")->getChildren().empty());

    // An ownership state the screen does not know shows none of the parts.
    r["data"][1]["lingqu"] = 7;
    // The record with id 10 is card 1, which the reply selects itself, so no tap is needed.
    reply(r);
    EXPECT_EQ(largeShown(), std::vector<std::string>{});
}

TEST_F(ImpersonativeLooks, CardsAndTheLargeViewPlayTheirEffectsWhereTheLookPlacesThem) {
    openLooks();
    reply(threeLooks());
    // Cards: only an effect id above 0 draws, with the holder scaled by the look.
    EXPECT_EQ(cardEffect(1), LookEffect{}) << "effect id 0 draws nothing";
    // "ngefftype" 11 takes the effect from ICLOTH; card 3 gives no type and falls to EFFECT.
    EXPECT_EQ(cardEffect(2), (LookEffect{71204, AVATAR_RES::ICLOTH, 0, 0, 1}));
    EXPECT_EQ(cardEffect(3), (LookEffect{71104, AVATAR_RES::EFFECT, 100, 60, 1}));
    // The scale is given in percent, so 50 becomes 0.5.
    EXPECT_FLOAT_EQ(card(3)->findByName("efff")->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(card(2)->findByName("efff")->getScaleX(), 1.0f) << "no scale given";

    // The large view: its own place and scale; a scale not above 0 leaves the last one.
    auto holder = widget(kLooksKey, "effects");
    EXPECT_EQ(largeEffect().copies, 1);
    EXPECT_EQ(largeEffect().x, 230);
    EXPECT_EQ(largeEffect().y, 150);
    // From "dngeffscale" 120. The large view reads the fields with a leading "d", so its place and
    // scale are independent of the card's.
    EXPECT_FLOAT_EQ(holder->getScaleX(), 1.2f);
    EXPECT_EQ(largeEffect().id, -2) << "effect id 0 is nothing on the device";
    tapCard(3);
    // 300 and 160 come from the large view's fields; the card of the same look stands at 100 and
    // 60.
    EXPECT_EQ(largeEffect(), (LookEffect{71104, AVATAR_RES::EFFECT, 300, 160, 1}));
    EXPECT_FLOAT_EQ(holder->getScaleX(), 0.8f);
    tapCard(2);
    EXPECT_EQ(largeEffect(), (LookEffect{71204, AVATAR_RES::ICLOTH, 0, 0, 1})) << "replaced, not added";
    // Card 2 gives a scale of 0, which is passed over, so the 0.8 of card 3 remains.
    EXPECT_FLOAT_EQ(holder->getScaleX(), 0.8f);

    // A group that is not a number plays from the effects.
    json r = threeLooks();
    // A text where the group number belongs. The look is otherwise unchanged, so only the group of
    // 71204 may differ from the earlier check.
    r["data"][2]["ngefftype"] = "衣";
    reply(r);
    EXPECT_EQ(cardEffect(2), (LookEffect{71204, AVATAR_RES::EFFECT, 0, 0, 1}));
    tapCard(2);
    EXPECT_EQ(largeEffect(), (LookEffect{71204, AVATAR_RES::EFFECT, 0, 0, 1}));
}

TEST_F(ImpersonativeLooks, AttributeRowsShowUpToFourLinesAndHideTheRest) {
    openLooks();
    reply(threeLooks());
    // DC 10 and DCMax 20 share one line, HpMax has its own, and two rows are left over.
    EXPECT_EQ(rows(), (std::vector<std::string>{"攻击:10-20", "生命值:500", "-", "-"}));
    tapCard(2);
    EXPECT_EQ(rows(), (std::vector<std::string>{"-", "-", "-", "-"})) << "no list";
    json r = threeLooks();
    // Changes card 1, which is selected as soon as the list arrives. Nine values make five lines,
    // and the fifth, HpMax, has no row.
    r["data"][1]["buffinfo"] = impersonativeJson(R"([["DC",1],["DCMax",2],["MC",3],["MCMax",4],["SC",5],["SCMax",6],)"
                                                 R"(["AC",7],["ACMax",8],["HpMax",9]])");
    reply(r);
    EXPECT_EQ(rows(), (std::vector<std::string>{"攻击:1-2", "法术:3-4", "道术:5-6", "防御:7-8"}));
}

TEST_F(ImpersonativeLooks, TheHighlightMovesOnlyWithTheListsTypeAndOnlyTheActionButtonClicks) {
    // Begins recording before the panel opens, so the empty list checked later covers the opening
    // too.
    screentest::PlayedSounds sounds;
    openLooks();
    reply(threeLooks(2));
    tap("Button5");
    // The tap only sends a request; the highlight waits for "typ" in the reply, so a request
    // without an answer leaves the shown type marked.
    EXPECT_EQ(highlighted(), std::vector<int>{2}) << "until the reply names its type";
    reply(threeLooks(5));
    EXPECT_EQ(highlighted(), std::vector<int>{5});
    tap("Button5");
    EXPECT_EQ(highlighted(), std::vector<int>{5}) << "the release keeps the type's highlight";
    tapCard(3);
    EXPECT_TRUE(sounds.files().empty()) << "type buttons and cards play nothing";
    tap("Button");
    // The full list again: one click for the action button and nothing from what came before it.
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});

    // A list without a type keeps the type shown.
    json r = threeLooks();
    // The field is removed, not set to an empty value.
    r.erase("typ");
    reply(r);
    EXPECT_EQ(highlighted(), std::vector<int>{5});
}

// A press on a type button that does not end on it (dragged off, or taken by the system) asks
// nothing, and the highlight stays on the type shown, the pressed button's own included.
TEST_F(ImpersonativeLooks, APressLostOnATypeButtonAsksNothingAndKeepsTheHighlight) {
    openLooks();
    reply(threeLooks(2));
    // Button 2 belongs to the type shown and must keep its highlight after the press; button 4
    // does not and must not gain one. Each is tried with both ways of losing a touch.
    const struct {
        const char* button;
        bool dragOff; // else the system cancels the touch
    } cases[] = {{"Button2", true}, {"Button2", false}, {"Button4", true}, {"Button4", false}};
    auto& touches = host::TouchDispatcher::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.dragOff ? " dragged off" : " cancelled"));
        auto b = widget(kLooksKey, c.button);
        ASSERT_TRUE(b);
        const host::Size s = b->getContentSize();
        // Touches are given in world coordinates, so the middle of the button is converted first.
        const host::Vec2 at = b->convertToWorldSpace({s.width / 2, s.height / 2});
        const host::Vec2 away{-500, -500};
        forgetRequests();
        touches.touchBegan(1, at);
        if (c.dragOff) {
            // The move comes before the release, as with a real finger, so the button sees the
            // touch leave it. Both branches finish touch 1, which the next case begins anew.
            touches.touchMoved(1, away);
            touches.touchEnded(1, away);
        } else {
            touches.touchCancelled(1, at);
        }
        settle(2);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(highlighted(), std::vector<int>{2});
    }
}

TEST_F(ImpersonativeLooks, EmptyOtherAndMalformedRepliesAndTheNextOpening) {
    openLooks();
    reply(threeLooks());
    tapCard(3);

    // Another push type and another cmd change nothing.
    push("PanelIllustrated", threeLooks(4));
    json vip = threeLooks(4);
    // With this cmd the reply would, if it were drawn, empty the list and highlight type 4; the
    // two checks below would notice either.
    vip["cmd"] = "vipinfo";
    vip["data"] = json::array();
    reply(vip);
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 30}}));

    // An empty list shows no look, and "select" names none.
    reply({{"cmd", "reqData"}, {"typ", 4}, {"data", json::array()}});
    EXPECT_FALSE(card(1));
    // The card number returns to 1 even though there is no card to select.
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->reqTag(), 1) << "was card 3";
    EXPECT_EQ(largeShown(), std::vector<std::string>{});
    // Equal to the default, so the effect child is gone and not just stopped.
    EXPECT_EQ(largeEffect(), LookEffect{});
    EXPECT_EQ(rows(), (std::vector<std::string>{"-", "-", "-", "-"}));
    EXPECT_EQ(highlighted(), std::vector<int>{4});
    EXPECT_EQ(selectSent(), json::array()) << "no action button to tap";

    // Entries that are no records are dropped; ids read as numbers, looks without one go last;
    // places and scales stay within reach.
    reply(
        {{"cmd", "reqData"},
         {"typ", 1},
         {"data",
          impersonativeJson(
              R"([5, "x", {"id":"7","names":"七"}, {"names":"无号","lingqu":0}, null,)"
              R"({"id":3,"names":"三","lingqu":2,"ngeffid":71202,"ngeffidx":1e300,"ngeffscale":1e12,"dngeffscale":-5}])")}});
    // Of six entries three are records. The id "7" is read as the number 7 and sorts after 3, and
    // the record without an id follows.
    EXPECT_EQ((std::vector<std::string>{cardName(1), cardName(2), cardName(3)}),
              (std::vector<std::string>{"三", "七", "无号"}));
    EXPECT_FALSE(card(4));
    // The place 1e300 is held to 1e6, and the y that was not given is 0.
    EXPECT_EQ(cardEffect(1), (LookEffect{71202, AVATAR_RES::EFFECT, 1e6f, 0, 1}));
    // The scale 1e12 is held to a factor of 10.
    EXPECT_FLOAT_EQ(card(1)->findByName("efff")->getScaleX(), 10.f);
    // The 0.8 dates from the tap on card 3 at the start of this test; the empty list did not reset
    // it.
    EXPECT_FLOAT_EQ(widget(kLooksKey, "effects")->getScaleX(), 0.8f) << "a negative scale is not applied";
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 3}}));
    tapCard(3);
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 0}})) << "a look without an id";
    // "lingqu" 0 is owned, so the parts are shown although the look has no id.
    EXPECT_EQ(largeShown(), (std::vector<std::string>{"show3", "jihuo", "Button"}));
    // The type is no number and the list is a text; the next reply has neither field. Both leave a
    // list without cards.
    reply({{"cmd", "reqData"}, {"typ", "二"}, {"data", "many"}});
    reply({{"cmd", "reqData"}});
    EXPECT_TRUE(isOpen(kLooksKey));
    EXPECT_FALSE(card(1));

    // The next opening starts again from type 1 with no look and card 1.
    reply(threeLooks());
    // Leaves card 2 selected, so that card 1 after the next opening is a change.
    tapCard(2);
    close(kLooksKey);
    frames(1);
    // Drops the requests so far, so that the list below holds only what the second opening sends.
    forgetRequests();
    openLooks();
    EXPECT_EQ(sent(), (std::vector<json>{{{"actionid", "fresh"}, {"index", 1}}}));
    EXPECT_EQ(highlighted(), std::vector<int>{});
    EXPECT_EQ(module<PanelImpersonative>(kLooksKey)->reqTag(), 1);
    EXPECT_EQ(selectSent(), (json{{"actionid", "select"}, {"id", 0}}));
}

// ---- layout

struct LooksLayoutRow {
    std::string name;
    int type;
    // Without a value the text is left unchecked; an empty string requires a row without text.
    std::optional<std::string> text;
    bool visible = true;
};

TEST_F(ImpersonativeLooks, TheLayoutLoadsWithItsRootLastAndTheNamedWidgets) {
    // "jihuo" is not in this list because it occurs twice, and the loop below looks only at the
    // first row of a name.
    const std::vector<LooksLayoutRow> want = {
        {"Button1", 2, "神兵"},
        {"Button2", 2, "神甲"},
        {"Button3", 2, "翅膀"},
        {"Button4", 2, "足迹"},
        {"Button5", 2, "称号"},
        {"Button6", 2, "光环"},
        {"datalist", 9, {}},
        {"render", 0, {}},
        {"name", 3, ""},
        {"efff", 0, {}},
        {"effects", 0, {}},
        {"attt1", 3, ""},
        {"attt2", 3, ""},
        {"attt3", 3, ""},
        {"attt4", 3, ""},
        {"Button", 2, {}},
        {"show2", 1, {}, false},
        {"show3", 1, {}},
        {"info1", 3, "幻化所需:", false},
        {"item_box1", 1, {}, false},
        {"show1", 1, {}, false},
        {"info2", 3, "", false},
        {"panel_close", 2, {}},
    };
    auto rows = UILayoutLoader::readRows("uilayout/PanelImpersonative.uif");
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    size_t roots = screentest::topRowCount(*rows);
    EXPECT_EQ(roots, 1u);
    EXPECT_EQ(rows->back().parent, 0) << "the root row stands last";
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        const UILayoutNode* row = nullptr;
        for (const auto& r : *rows)
            if (r.n == w.name) {
                row = &r;
                break;
            }
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type, w.type);
        if (w.text) {
            EXPECT_EQ(row->text.value_or(""), *w.text);
        }
        EXPECT_EQ(row->v.value_or(false), w.visible);
    }
    // "jihuo" twice: the large view's (hidden) before the card model's (hidden), both pictures.
    std::vector<const UILayoutNode*> marks;
    // Gathered in row order, which is the order that decides which of the two comes first.
    for (const auto& r : *rows)
        if (r.n == "jihuo")
            marks.push_back(&r);
    ASSERT_EQ(marks.size(), 2u);
    for (const auto* m : marks) {
        EXPECT_EQ(m->type, 1);
        EXPECT_FALSE(m->v.value_or(false));
    }
    auto root = UILayoutLoader::load("uilayout/PanelImpersonative.uif");
    ASSERT_TRUE(root);
    for (const auto& w : want) {
        // These three are not looked up in the loaded tree; the tests above find "name" and "efff"
        // inside the cards of the list.
        if (w.name != "render" && w.name != "name" && w.name != "efff") {
            EXPECT_TRUE(root->findByName(w.name)) << w.name;
        }
    }
    // The action button, named without a number, not one of the type buttons 1 to 6.
    auto button = root->findByName("Button");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->getChildByName("show2"));
    EXPECT_TRUE(button->getChildByName("show3"));
}

} // namespace panel_impersonative_test
