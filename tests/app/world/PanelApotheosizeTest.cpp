// The dice dungeon's entry screen and its packs: the opening requests, the rules as laid out, the
// token lines and the six reward slots of each answer, the enter button that asks and closes, the
// packs button, and the three pack cards bound anew by each answer (prices handed to the recharge
// pop-up, bought marks, old slots removed, short answers).
#include "app/panels/world/PanelApotheosize.h"
#include "app/panels/world/PanelApotheosizeExtend.h"

#include "app/ui/UIItem.h"
#include "host/Button.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace panel_apotheosize_test {

using nlohmann::json;
using utiltest::tapThrough;

// These are the panel keys that opening, closing and widget look-ups use. The pushes that answer a
// screen carry a type without the underscore ("PanelApotheosize"), so the key and the push type
// can't stand in for each other.
constexpr const char* kApotheosizeEntry = "Panel_Apotheosize";
constexpr const char* kApotheosizePacks = "Panel_ApotheosizeExtend";
// Script requests are filtered by these paths, so what one screen asks is counted apart from what
// the other asks, even while both are open.
constexpr const char* kApotheosizeEntryPath = "gui.PanelApotheosize.handlePanelData";
constexpr const char* kApotheosizePacksPath = "gui.PanelApotheosizeExtend.handlePanelData";

using ApotheosizeSlots = std::array<std::optional<int32_t>, 6>;

// Shared ground for the entry screen's tests: openEntry() comes first, then answer() pushes a
// reply, and label(), rewardSlots() and entryActions() read back what the screen shows and what it
// asked.
class ApotheosizeScreen : public screentest::ScreenFixture {
protected:
    // As the server opens it: by its "open" push.
    void openEntry() {
        push("open", json{{"name", kApotheosizeEntry}});
        completeAtlas(kApotheosizeEntry);
        frames(1);
    }
    // The body is taken by value, so writing "cmd" into it leaves the caller's table untouched. It
    // also overwrites any command a caller set, so a test of other commands has to call push()
    // itself.
    void answer(json body) {
        body["cmd"] = "reqData";
        push("PanelApotheosize", body);
        frames(1);
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kApotheosizeEntry, name);
        return t ? t->getString() : "<none>";
    }
    // A missing cell, a cell without a slot and a slot without a type id all come out as nothing.
    // Expecting nothing therefore doesn't prove that the cell exists; the cases with six filled
    // slots do that.
    static std::optional<int32_t> slotType(const host::NodePtr& cell) {
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    ApotheosizeSlots rewardSlots() {
        ApotheosizeSlots out;
        // The array counts from 0 and the widgets from 1: out[0] is read from "item_box1", out[5]
        // from "item_box6".
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = slotType(widget(kApotheosizeEntry, "item_box" + std::to_string(i + 1)));
        return out;
    }
    // Bodies are compared as dumped text, which fails on any extra field. The JSON library writes
    // object keys in sorted order, so "actionid" stands before "index" in the expected strings,
    // however the screen built them.
    std::vector<std::string> entryActions() {
        std::vector<std::string> out;
        for (const auto& body : scriptsTo(kApotheosizeEntryPath))
            out.push_back(body.dump());
        return out;
    }
};

TEST_F(ApotheosizeScreen, TheServersOpeningAsksOnceAndShowsTheRulesWithEmptyTokenLinesAndSlots) {
    openEntry();
    ASSERT_TRUE(isOpen(kApotheosizeEntry));
    // Comparing the whole vector proves two things at once: the path was asked exactly once, and
    // the body holds nothing besides the action.
    EXPECT_EQ(scriptsTo(kApotheosizeEntryPath), std::vector<json>{json({{"actionid", "update"}})});
    // One sentence can run over several labels: info1 and info2 read on as one, as do info4 to
    // info6. info11 and info12 are the token lines, which have no text before the first answer.
    const std::pair<const char*, const char*> rules[] = {{"info1", "1.个人副本，仅限新区开放合区"},
                                                         {"info2", "后关闭"},
                                                         {"info3", "2.每次消耗封神令牌*1可进入"},
                                                         {"info4", "3.每次通往下一层，需要消耗元宝"},
                                                         {"info5", "进入，通过摇骰子确认通往多少层"},
                                                         {"info6", "，最高可到88层"},
                                                         {"info7", "4.当个位数为8的层数，通关后可获"},
                                                         {"info8", "得大量奖励，88层必出高阶法宝或"},
                                                         {"info9", "特戒"},
                                                         {"info10", "每次消耗封神令牌*1可进入"},
                                                         {"info11", ""},
                                                         {"info12", ""}};
    for (const auto& [name, words] : rules) {
        EXPECT_EQ(label(name), words) << name;
        // The check covers info11 and info12 too: while their text is still empty, the labels
        // themselves must already be there to be seen.
        EXPECT_TRUE(seen(kApotheosizeEntry, name)) << name;
    }
    // A value-initialised array holds six empty optionals, so this expects every slot to be
    // without an item.
    EXPECT_EQ(rewardSlots(), ApotheosizeSlots{});
}

TEST_F(ApotheosizeScreen, EachAnswerRedrawsBothTokenLinesAndAllSixSlots) {
    const ApotheosizeSlots none{};
    // One answer and the picture it must leave. The slots are given by position, so a hole in the
    // middle is told apart from a list that closes up.
    struct Case {
        const char* what;
        json body;
        const char* tokens;
        const char* free;
        ApotheosizeSlots slots;
    };
    // A bad entry leaves a hole and the later ones keep their place: in {31, "x", null, "34",
    // 4294967296, 36} the text "34" counts as 34, 36 stays in the sixth slot, and 4294967296, one
    // more than 32 bits can hold, gives an empty slot and not a wrapped 0. The counts are shown as
    // sent: the text "7" reads 7, and an absent count leaves nothing before "/3".
    const Case cases[] = {
        {"no rewards, no tokens",
         {{"num", 0}, {"num_mf", 0}, {"data", {{"items", json::array()}}}},
         "当前拥有令牌:0",
         "每日可免费进入3次: (0/3)",
         none},
        {"eight rewards show the first six",
         {{"num", 5}, {"num_mf", 2}, {"data", {{"items", {11, 12, 13, 14, 15, 16, 17, 18}}}}},
         "当前拥有令牌:5",
         "每日可免费进入3次: (2/3)",
         {11, 12, 13, 14, 15, 16}},
        {"two rewards, all free entries used",
         {{"num", 1}, {"num_mf", 3}, {"data", {{"items", {21, 22}}}}},
         "当前拥有令牌:1",
         "每日可免费进入3次: (3/3)",
         {21, 22, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"entries that are no item id leave their slots empty",
         {{"num", "7"}, {"num_mf", 1}, {"data", {{"items", json({31, "x", nullptr, "34", 4294967296LL, 36})}}}},
         "当前拥有令牌:7",
         "每日可免费进入3次: (1/3)",
         {31, std::nullopt, std::nullopt, 34, std::nullopt, 36}},
        {"no data and no counts", json::object(), "当前拥有令牌:", "每日可免费进入3次: (/3)", none},
        {"items of another kind",
         {{"num", 2}, {"num_mf", 0}, {"data", {{"items", 41}}}},
         "当前拥有令牌:2",
         "每日可免费进入3次: (0/3)",
         none},
    };
    openEntry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case follows a full answer, so that what it leaves empty was drawn before.
        answer({{"num", 9}, {"num_mf", 9}, {"data", {{"items", {1, 2, 3, 4, 5, 6}}}}});
        // An assertion that stops the test: if the six slots hadn't been filled here, finding them
        // empty after the case's own answer would prove nothing about clearing.
        ASSERT_EQ(rewardSlots(), (ApotheosizeSlots{1, 2, 3, 4, 5, 6}));
        answer(c.body);
        EXPECT_EQ(label("info11"), c.tokens);
        EXPECT_EQ(label("info12"), c.free);
        EXPECT_EQ(rewardSlots(), c.slots);
    }
    // A reward is shown alone: a count of 1 shows no number.
    answer({{"num", 1}, {"num_mf", 0}, {"data", {{"items", {51}}}}});
    auto count = std::dynamic_pointer_cast<host::Text>(widget(kApotheosizeEntry, "item_box1")->findByName("lbl_num"));
    // The label has to exist before its text is judged, otherwise a slot without any count label
    // would look the same as a count that is left blank.
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getString(), "");
}

// Each push is wrong in one respect only, the type or the command, so a failure points at the
// check that let it through.
TEST_F(ApotheosizeScreen, PushesOfOtherTypesAndOtherCommandsChangeNothing) {
    openEntry();
    answer({{"num", 4}, {"num_mf", 1}, {"data", {{"items", {61, 62}}}}});
    // Every value differs from the answer drawn before (4 to 0, 1 to 3, two rewards to one), so
    // taking this body would show in both lines and in the slots.
    const json other = {{"cmd", "reqData"}, {"num", 0}, {"num_mf", 3}, {"data", {{"items", {71}}}}};
    json otherCmd = other;
    otherCmd["cmd"] = "update";
    json noCmd = other;
    noCmd.erase("cmd");
    // "PanelApotheosizeExtend" begins with this screen's own type, so comparing only the start of
    // the type would wrongly accept it. The last two have the right type, and one has no command
    // at all.
    const std::pair<const char*, json> pushes[] = {{"PanelApotheosizeExtend", other},
                                                   {"PanelPagodanew", other},
                                                   {"PanelApotheosize", otherCmd},
                                                   {"PanelApotheosize", noCmd}};
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(std::string(type) + " " + body.dump());
        // push() is called directly because answer() would write "reqData" over the very command
        // being tested.
        push(type, body);
        frames(1);
        EXPECT_EQ(label("info11"), "当前拥有令牌:4");
        EXPECT_EQ(label("info12"), "每日可免费进入3次: (1/3)");
        EXPECT_EQ(rewardSlots(), (ApotheosizeSlots{61, 62, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    }
}

// As a member, the sound recorder is built after the base fixture and destroyed before it, so it
// spans the whole test body, the opening included.
class ApotheosizeSoundScreen : public ApotheosizeScreen {
protected:
    screentest::PlayedSounds audio;
};

TEST_F(ApotheosizeSoundScreen, EnterAsksWithTheClickSoundAndClosesAtOnceWhateverTheCounts) {
    // The null body isn't sent: it marks the case where the button is pressed before any answer.
    // Neither used-up free entries nor a token count of 0 may hold the request back.
    const std::pair<const char*, json> counts[] = {
        {"all free entries used", {{"num", 2}, {"num_mf", 3}}},
        {"no tokens", {{"num", 0}, {"num_mf", 3}}},
        {"no answer yet", nullptr},
    };
    for (const auto& [what, body] : counts) {
        SCOPED_TRACE(what);
        // All cases run in one fixture, so requests and sounds from the pass before are dropped
        // here; otherwise the exact lists expected below would grow with each pass.
        forgetRequests();
        host::AudioEngine::getInstance().reset();
        openEntry();
        if (!body.is_null())
            answer(body);
        tapThrough(widget(kApotheosizeEntry, "Button1"));
        // No frame runs between the tap and this check, so the screen has to close within the
        // press itself and not on a later frame.
        EXPECT_FALSE(isOpen(kApotheosizeEntry));
        EXPECT_EQ(entryActions(),
                  (std::vector<std::string>{R"({"actionid":"update"})", R"({"actionid":"into","index":1})"}));
        EXPECT_EQ(audio.files(), std::vector<std::string>{"sound/click.mp3"});
        // A few more frames give a delayed or repeated request the chance to appear before the
        // count is taken again.
        frames(3);
        EXPECT_EQ(entryActions().size(), 2u) << "nothing more once closed";
    }
}

TEST_F(ApotheosizeSoundScreen, ThePacksButtonOpensThePacksOverTheEntryAndASecondPressClosesThem) {
    openEntry();
    tapThrough(widget(kApotheosizeEntry, "Button2"));
    completeAtlas(kApotheosizePacks);
    frames(1);
    EXPECT_TRUE(isOpen(kApotheosizeEntry));
    EXPECT_TRUE(isOpen(kApotheosizePacks));
    EXPECT_EQ(scriptsTo(kApotheosizePacksPath), std::vector<json>{json({{"actionid", "init"}})});
    // The press sends nothing on the entry screen's own path: its opening "update" is still the
    // only request, while the packs ask for their data themselves.
    EXPECT_EQ(entryActions(), std::vector<std::string>{R"({"actionid":"update"})"});
    EXPECT_EQ(audio.files(), std::vector<std::string>{"sound/click.mp3"});

    // The packs cover the entry screen's button: its second press is sent as the event it dispatches.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kApotheosizePacks}}));
    frames(1);
    // The same open event that brings a panel up takes it down when it is already open, and the
    // entry screen beneath it is left alone.
    EXPECT_FALSE(isOpen(kApotheosizePacks));
    EXPECT_TRUE(isOpen(kApotheosizeEntry));

    // Closing the entry screen leaves the packs open.
    tapThrough(widget(kApotheosizeEntry, "Button2"));
    // The packs were closed just above, so this press opens them a second time; they must be up
    // before the entry screen goes, or the last check would prove nothing.
    completeAtlas(kApotheosizePacks);
    close(kApotheosizeEntry);
    frames(1);
    EXPECT_FALSE(isOpen(kApotheosizeEntry));
    EXPECT_TRUE(isOpen(kApotheosizePacks));
}

// ---- the packs

struct ApotheosizeCardLook {
    // The defaults are the look of a card before any answer: no price, no bought mark, button
    // enabled. Expected values are written in this order, so {true, false, true} is a pack for
    // sale and {false, true, false} a bought one.
    bool price = false, bought = false, enabled = true;
    bool operator==(const ApotheosizeCardLook&) const = default;
};

// GoogleTest finds this function through the type's namespace and uses it in failure messages,
// which then name the three flags instead of printing raw bytes.
void PrintTo(const ApotheosizeCardLook& l, std::ostream* os) {
    *os << "{price " << l.price << ", bought " << l.bought << ", enabled " << l.enabled << "}";
}

class ApotheosizePacksScreen : public screentest::ScreenFixture {
protected:
    // Opening happens in the constructor, so the "init" request has already been sent when a test
    // body starts. That is why later request counts expect 1.
    ApotheosizePacksScreen() {
        open(kApotheosizePacks);
        frames(1);
    }
    void init(json body) {
        body["cmd"] = "init";
        push("PanelApotheosizeExtend", body);
        frames(1);
    }
    // Four parallel lists, read by position: the second pack has pay id 102, price 128, flag 1
    // (bought) and the items 21, 22 and 23. Each item is a [type id, count] pair; led by numbers,
    // the braces become arrays and not objects. Every call builds a new table, so a test may
    // change its copy.
    static json fullAnswer() {
        return {{"payid", {101, 102, 103}},
                {"prize", {68, 128, 328}},
                {"isBuyed", {0, 1, 0}},
                {"items", {{{11, 1}, {12, 2}, {13, 3}}, {{21, 1}, {22, 20}, {23, 1}}, {{31, 5}, {32, 1}, {33, 9}}}}};
    }
    host::WidgetPtr card(int i) { return widget(kApotheosizePacks, "apotheosize_bg" + std::to_string(i)); }
    // A missing part is recorded as a failure but doesn't stop the test: null is returned, so the
    // callers check the pointer before using it.
    template <class T = host::Widget> std::shared_ptr<T> part(int i, const std::string& name) {
        auto c = card(i);
        auto found = std::dynamic_pointer_cast<T>(c ? c->findByName(name) : nullptr);
        EXPECT_TRUE(found) << "card " << i << " " << name;
        return found;
    }
    ApotheosizeCardLook look(int i) {
        ApotheosizeCardLook l;
        auto price = part(i, "apotheosize_prize");
        auto bought = part(i, "apotheosize_ygm");
        auto button = part(i, "apotheosize_btn");
        l.price = price && price->isVisible();
        l.bought = bought && bought->isVisible();
        l.enabled = button && button->isEnabled();
        return l;
    }
    // The slots of card i's cells: (type id, count text) of each, nothing for an empty cell.
    std::vector<std::optional<std::pair<int32_t, std::string>>> contents(int i) {
        std::vector<std::optional<std::pair<int32_t, std::string>>> out;
        // Each of the three cells adds exactly one entry, filled or empty, so the result has
        // length 3 and a card without items equals Contents(3).
        for (int j = 1; j <= 3; ++j) {
            auto cell = part(i, "apotheosize_item" + std::to_string(j));
            auto slot = cell ? cell->getChildByName(UIItem::kSlotName) : nullptr;
            auto st = UIItem::slotState(slot);
            if (!st || !st->typeId) {
                out.emplace_back();
                continue;
            }
            auto count = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
            out.emplace_back(std::pair{*st->typeId, count ? count->getString() : "<no count>"});
        }
        return out;
    }
    // Every slot under card i, however many a cell holds.
    size_t slotsUnder(int i) {
        // contents() looks up one slot per cell by name and would miss a second one lying in the
        // same cell. Counting the children finds such a leftover.
        size_t n = 0;
        for (int j = 1; j <= 3; ++j)
            if (auto cell = part(i, "apotheosize_item" + std::to_string(j)))
                for (const auto& child : cell->getChildren())
                    n += child->getName() == UIItem::kSlotName;
        return n;
    }
    // What the buy button of card i opens: the recharge pop-up's (key, num), or nothing.
    std::optional<std::pair<json, json>> buy(int i) {
        // Earlier open events are dropped first, so what is found afterwards came from this tap
        // alone. A button bound twice shows up as a second event and fails in the loop.
        events.clear();
        tapThrough(part(i, "apotheosize_btn"));
        std::optional<std::pair<json, json>> out;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL)) {
            EXPECT_FALSE(out) << "a second open event";
            EXPECT_EQ(e.get<std::string>("str"), "extend_rechargePop");
            // A field the event lacks comes back as JSON null, which differs both from 0 and from
            // no event at all.
            out = std::pair{e.fields.value("key", json()), e.fields.value("num", json())};
        }
        return out;
    }
    using Contents = std::vector<std::optional<std::pair<int32_t, std::string>>>;
};

TEST_F(ApotheosizePacksScreen, OpeningAsksOnceAndTheCardsStayAsLaidOutAndUnboundUntilAnAnswer) {
    EXPECT_EQ(scriptsTo(kApotheosizePacksPath), std::vector<json>{json({{"actionid", "init"}})});
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(look(i), (ApotheosizeCardLook{false, false, true}));
        auto font = part<host::ImageView>(i, "apotheosize_font");
        auto prize = part<host::ImageView>(i, "apotheosize_prize");
        ASSERT_TRUE(font && prize);
        EXPECT_EQ(font->getTextureName(), "apotheosize_font" + std::to_string(i));
        // Prices use the pictures that follow the titles: card 1 has title 1 and price 4, card 3
        // has title 3 and price 6.
        EXPECT_EQ(prize->getTextureName(), "apotheosize_font" + std::to_string(i + 3));
        EXPECT_EQ(contents(i), Contents(3));
        // The button is enabled yet opens nothing, because no pack has been bound to it so far.
        EXPECT_EQ(buy(i), std::nullopt);
    }
    EXPECT_TRUE(isOpen(kApotheosizePacks));
}

TEST_F(ApotheosizePacksScreen, AnAnswerDrawsEachCardAndItsButtonHandsThePackToTheRechargePopUp) {
    init(fullAnswer());
    // Card 1 follows from the first entry of each list: flag 0 shows the price, and the tap hands
    // over key 101 and num 68. Card 2 has flag 1, so its tap opens nothing. Counts of 1 are blank;
    // 20 is written out.
    const struct {
        ApotheosizeCardLook look;
        Contents contents;
        std::optional<std::pair<json, json>> opens;
    } expected[] = {
        {{true, false, true}, {{{11, ""}}, {{12, "2"}}, {{13, "3"}}}, {{101, 68}}},
        {{false, true, false}, {{{21, ""}}, {{22, "20"}}, {{23, ""}}}, std::nullopt},
        {{true, false, true}, {{{31, "5"}}, {{32, ""}}, {{33, "9"}}}, {{103, 328}}},
    };
    // The recorder starts after the answer, so it hears only the three taps. Two clicks are
    // expected, since the bought card's disabled button makes no sound.
    screentest::PlayedSounds sounds;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i - 1];
        EXPECT_EQ(look(i), e.look);
        EXPECT_EQ(contents(i), e.contents);
        EXPECT_EQ(buy(i), e.opens);
    }
    EXPECT_EQ(sounds.files(), (std::vector<std::string>{"sound/click.mp3", "sound/click.mp3"}))
        << "each pack for sale clicks as it is bought";
    EXPECT_TRUE(isOpen(kApotheosizePacks)) << "a purchase does not close the packs";
    EXPECT_EQ(scriptsTo(kApotheosizePacksPath).size(), 1u) << "nor does it ask again";
}

TEST_F(ApotheosizePacksScreen, ABoughtPackIsForSaleAgainWhenALaterAnswerSaysSoWithItsNewPrice) {
    json first = fullAnswer();
    // Three kinds of flag other than the number 0, namely 2, 1 and a text, each have to count as
    // bought.
    first["isBuyed"] = {2, 1, "yes"};
    init(first);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(look(i), (ApotheosizeCardLook{false, true, false}));
        EXPECT_EQ(buy(i), std::nullopt);
    }
    json again = fullAnswer();
    again["isBuyed"] = {0, 0, 0};
    again["payid"] = {201, 202, 203};
    again["prize"] = {6, 30, 98};
    init(again);
    const std::pair<int, int> opens[] = {{201, 6}, {202, 30}, {203, 98}};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(look(i), (ApotheosizeCardLook{true, false, true}));
        // The pair has to be the new one, 201 with 6 on card 1 and not 101 with 68, and buy() also
        // fails if an older binding still fires next to it.
        EXPECT_EQ(buy(i), (std::pair<json, json>{opens[i - 1].first, opens[i - 1].second}));
    }
}

TEST_F(ApotheosizePacksScreen, ASecondAnswerLeavesNoOlderSlotBehind) {
    init(fullAnswer());
    ASSERT_EQ(slotsUnder(1), 3u);
    json second = fullAnswer();
    // The three cards shrink by different amounts: card 1 goes from three items to one, card 2
    // keeps three with new ids, and card 3 gets an empty list.
    second["items"] = {{{91, 4}}, {{92, 1}, {93, 2}, {94, 3}}, json::array()};
    init(second);
    EXPECT_EQ(contents(1), (Contents{{{91, "4"}}, std::nullopt, std::nullopt}));
    EXPECT_EQ(contents(2), (Contents{{{92, ""}}, {{93, "2"}}, {{94, "3"}}}));
    EXPECT_EQ(contents(3), Contents(3));
    // An emptied cell holds no slot at all here, rather than a slot without an item, so the counts
    // follow the lists: 1, 3 and 0.
    EXPECT_EQ(slotsUnder(1), 1u);
    EXPECT_EQ(slotsUnder(2), 3u);
    EXPECT_EQ(slotsUnder(3), 0u);
    // Drawn again and again, a cell holds one slot.
    for (int k = 0; k < 3; ++k)
        init(fullAnswer());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(slotsUnder(i), 3u) << i;
}

TEST_F(ApotheosizePacksScreen, ShortOrMalformedAnswersLeaveTheMissingCardsAsLaidOutAndUnbound) {
    struct Case {
        const char* what;
        json body;
        std::array<ApotheosizeCardLook, 3> looks;
        std::array<std::optional<std::pair<json, json>>, 3> opens;
        std::array<Contents, 3> contents;
    };
    // The laid-out look has neither price nor mark but an enabled button, so it can't be confused
    // with a pack for sale or a bought one.
    const ApotheosizeCardLook sale{true, false, true}, bought{false, true, false}, laidOut{false, false, true};
    const Contents empty(3);
    // A card is drawn as far as the lists reach, and bad values inside them fall back: pay id
    // "abc" and price {} still make a pack for sale that opens with (0, 0), while "12.5" is passed
    // on as 12.5. Of the flags {0, "0"}, only the number 0 means for sale; the text "0" and the
    // absent third flag count as bought.
    const Case cases[] = {
        {"two packs",
         {{"payid", {101, 102}}, {"prize", {68, 128}}, {"isBuyed", {0, 0}}, {"items", {{{11, 1}}, {{21, 2}}}}},
         {sale, sale, laidOut},
         {{{{101, 68}}, {{102, 128}}, std::nullopt}},
         {Contents{{{11, ""}}, std::nullopt, std::nullopt}, Contents{{{21, "2"}}, std::nullopt, std::nullopt}, empty}},
        {"pay ids and prices that are no numbers count as 0, numeric texts as their number",
         {{"payid", {"abc", nullptr, "103"}},
          {"prize", {json::object(), "12.5", true}},
          {"isBuyed", {0, 0, 0}},
          {"items", json::array()}},
         {sale, sale, sale},
         {{{{0, 0}}, {{0, 12.5}}, {{103, 0}}}},
         {empty, empty, empty}},
        {"a pack without its bought flag counts as bought",
         {{"payid", {101, 102, 103}}, {"prize", {1, 2, 3}}, {"isBuyed", {0, "0"}}},
         {sale, bought, bought},
         {{{{101, 1}}, std::nullopt, std::nullopt}},
         {empty, empty, empty}},
        {"entries without a usable type id leave their cells empty",
         {{"payid", {1}}, {"prize", {2}}, {"isBuyed", {0}}, {"items", {{{"x", 1}, 7, {13, "many"}}}}},
         {sale, laidOut, laidOut},
         {{{{1, 2}}, std::nullopt, std::nullopt}},
         {Contents{std::nullopt, std::nullopt, {{13, ""}}}, empty, empty}},
        {"no lists at all", {{"payid", 5}, {"items", "none"}}, {laidOut, laidOut, laidOut}, {}, {empty, empty, empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // After a full answer, so that what a short one leaves was bound and drawn before.
        json first = fullAnswer();
        // With every pack bought first, the buttons start disabled and the marks showing. A card
        // the short answer doesn't reach must therefore be actively put back to its laid-out look;
        // merely skipping it would fail.
        first["isBuyed"] = {1, 1, 1};
        init(first);
        init(c.body);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(look(i), c.looks[i - 1]);
            EXPECT_EQ(contents(i), c.contents[i - 1]);
            EXPECT_EQ(buy(i), c.opens[i - 1]);
        }
    }
}

TEST_F(ApotheosizePacksScreen, PushesOfOtherTypesAndOtherCommandsChangeNothing) {
    init(fullAnswer());
    json other = fullAnswer();
    // The flags are the reverse of those drawn and the item lists are empty, so taking this body
    // would alter the look of each card and leave card 3 without slots.
    other["isBuyed"] = {1, 0, 1};
    other["items"] = json::array();
    other["cmd"] = "init";
    // "reqData" is the command the entry screen answers to; under the packs' own type it must not
    // be taken for "init".
    json otherCmd = other;
    otherCmd["cmd"] = "reqData";
    const std::pair<const char*, json> pushes[] = {{"PanelApotheosize", other}, {"PanelApotheosizeExtend", otherCmd}};
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(type);
        push(type, body);
        frames(1);
        EXPECT_EQ(look(1), (ApotheosizeCardLook{true, false, true}));
        EXPECT_EQ(look(2), (ApotheosizeCardLook{false, true, false}));
        EXPECT_EQ(slotsUnder(3), 3u);
    }
}

} // namespace panel_apotheosize_test
