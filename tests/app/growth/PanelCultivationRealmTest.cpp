// The cultivation realm through the real panel manager: the data request at opening and one
// advance request per press, the cost slots, the realm names, the attribute briefs (key order, at
// most four, values that are no numbers, zero or negative skipped, numeric texts counted), and
// replies that lack a part or carry it in another shape.
#include "app/panels/growth/PanelCultivationRealm.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_cultivation_realm_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kRealmKey = "PanelCultivationRealm";
// Handed to scriptsTo to pick out the requests made for this panel; the tests compare the whole
// returned list, so an extra or missing request fails as well as a wrong one.
constexpr const char* kRealmPath = "gui.PanelCultivationRealm.handlePanelData";

// Holds what a slot draws, not what the reply said: no typeId stands for a slot without an item,
// and count is the label's text, so an unwritten count is "" and not a number.
struct RealmSlot {
    std::optional<int32_t> typeId;
    std::string count;
    bool operator==(const RealmSlot&) const = default;
};
// Lets GoogleTest print a readable slot when a comparison fails; it is found by argument lookup,
// so it has to stay in the namespace of RealmSlot.
std::ostream& operator<<(std::ostream& os, const RealmSlot& s) {
    return os << "{" << (s.typeId ? std::to_string(*s.typeId) : "none") << " " << s.count << "}";
}

class RealmScreen : public screentest::ScreenFixture {
protected:
    // ItemConfig outlives a single test, so it is emptied before the four items go in and again in
    // the destructor; otherwise items would leak between tests. Ids used in needItems below come
    // from this list.
    RealmScreen() {
        ItemConfig.reset();
        for (int32_t id : {10001, 10002, 10003, 10004}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "料" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    ~RealmScreen() override { ItemConfig.reset(); }

    // ASSERT_TRUE leaves by a plain return, so this helper must return void; a failure there ends
    // the helper, not the calling test.
    void openRealm() {
        open(kRealmKey);
        frames(1);
        ASSERT_TRUE(isOpen(kRealmKey));
    }
    void reply(const json& body) {
        push(kRealmKey, body);
        frames(1);
    }
    // Takes its argument by value, so stamping cmd leaves the caller's json untouched. The
    // argument must be an object or null, since a string key on an array throws.
    static json fresh(json fields) {
        fields["cmd"] = "fresh";
        return fields;
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kRealmKey, name);
        return t ? t->getString() : "<none>";
    }
    // The texts of the briefs that show, in order; a hidden brief reads as "-".
    std::vector<std::string> briefs() {
        std::vector<std::string> out;
        for (int n = 1; n <= 4; ++n) {
            auto t = widget<host::Text>(kRealmKey, "cultivation_realm_attr_brief" + std::to_string(n));
            out.push_back(!t ? "<none>" : t->isVisible() ? t->getString() : "-");
        }
        return out;
    }
    // What the item slot under a cost frame shows; nothing without a slot.
    std::optional<RealmSlot> slot(int n) {
        auto p = widget(kRealmKey, "cultivation_realm_need_item" + std::to_string(n));
        auto s = p ? std::dynamic_pointer_cast<host::Widget>(p->getChildByName(UIItem::kSlotName)) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        if (!st)
            return std::nullopt;
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return RealmSlot{st->typeId, num ? num->getString() : "<no count>"};
    }
    // Counts the frame's direct children, so a slot added on top of an old one shows up as 2,
    // which slot() alone could not reveal.
    size_t children(int n) {
        auto p = widget(kRealmKey, "cultivation_realm_need_item" + std::to_string(n));
        return p ? p->getChildren().size() : 0;
    }
};

TEST_F(RealmScreen, OpeningAsksForTheDataAndEachPressAsksToAdvance) {
    openRealm();
    EXPECT_EQ(scriptsTo(kRealmPath), (std::vector<json>{{{"actionid", "init"}}}));
    // Drops the init request, so the counts below cover the two presses alone.
    forgetRequests();
    tapThrough(widget(kRealmKey, "cultivation_realm_btn"));
    tapThrough(widget(kRealmKey, "cultivation_realm_btn"));
    EXPECT_EQ(scriptsTo(kRealmPath), (std::vector<json>{{{"actionid", "upgrade"}}, {{"actionid", "upgrade"}}}))
        << "no lock while a request is under way";
    // Counts requests without the path filter: two in all means a press sends nothing else.
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(RealmScreen, AFreshReplyDrawsTheCostsAndBothRealmNames) {
    openRealm();
    // The braces build two shapes: pairs that start with a number become an array of [id, count]
    // arrays, while pairs that start with a string, as in attrInfo, become an object. The count
    // "3" is sent as text on purpose and must draw like a number.
    reply(fresh({{"needItems", {{10001, 2}, {10002, "3"}, {10003, 5}}},
                 {"curName", "圣人"},
                 {"nextName", "天道圣人"},
                 {"attrInfo", {{"HpMax", 100}}}}));
    EXPECT_EQ(slot(1), (RealmSlot{10001, "2"}));
    EXPECT_EQ(slot(2), (RealmSlot{10002, "3"}));
    EXPECT_EQ(slot(3), (RealmSlot{10003, "5"}));
    EXPECT_EQ(label("cultivation_realm_cur_level"), "当前仙境:圣人");
    EXPECT_EQ(label("cultivation_realm_next_level"), "下阶仙境:天道圣人");

    // The next reply replaces each slot rather than adding one; a cost shorter than the slots
    // leaves the rest empty.
    reply(fresh({{"needItems", {{10004, 1}}}, {"curName", "天道圣人"}, {"nextName", "混元圣人"}}));
    EXPECT_EQ(slot(1), (RealmSlot{10004, ""})) << "a count of 1 is not written";
    EXPECT_EQ(children(1), 1u);
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        // Either form of empty passes: no slot at all, or a slot without an item.
        EXPECT_TRUE(!slot(n) || !slot(n)->typeId);
        EXPECT_LE(children(n), 1u);
    }
    EXPECT_EQ(label("cultivation_realm_cur_level"), "当前仙境:天道圣人");
}

TEST_F(RealmScreen, AnEmptiedCostSlotTakesTouchesNoMoreThanTheLayoutsFrame) {
    openRealm();
    auto frame = [this](int n) { return widget(kRealmKey, "cultivation_realm_need_item" + std::to_string(n)); };
    ASSERT_TRUE(frame(2));
    ASSERT_FALSE(frame(2)->isTouchEnabled()) << "the layout's frame takes no touches";
    reply(fresh({{"needItems", {{10001, 2}, {10002, 3}}}}));
    ASSERT_TRUE(frame(2)->isTouchEnabled()) << "a cost opens its tips";
    // One cost instead of two: frame 2 must lose both its touch flag and its listener, while frame
    // 1 gets a new item and stays touchable.
    reply(fresh({{"needItems", {{10004, 1}}}}));
    EXPECT_FALSE(frame(2)->isTouchEnabled());
    EXPECT_FALSE(frame(2)->hasTouchEventListener());
    EXPECT_TRUE(frame(1)->isTouchEnabled()) << "the cost still there";
}

TEST_F(RealmScreen, BriefsTakeTheFirstFourShowableAttributesInKeyOrder) {
    // Keys sort by character, so the six-attribute case runs AC, Hit, HpMax, Luck, MC,
    // ParalyticPro and the last two fall off. ParalyticPro 500 reads as 5%, a hundredth of its
    // value; AC or DC without an upper bound reads as "5-0" or "30-0".
    const struct {
        const char* what;
        json attrInfo;
        std::vector<std::string> shown;
    } cases[] = {
        {"paralysis with a zero and a value that is no number",
         {{"ParalyticPro", 500}, {"HpMax", 0}, {"Hit", "很多"}},
         {"麻痹概率:5%", "-", "-", "-"}},
        {"six positive: the first four keys",
         {{"ParalyticPro", 500}, {"Luck", 2}, {"Hit", 3}, {"HpMax", 100}, {"AC", 5}, {"MC", 7}},
         {"防御:5-0", "命中:3", "生命值:100", "幸运:2"}},
        {"a numeric text counts", {{"HpMax", "1200"}}, {"生命值:1200", "-", "-", "-"}},
        {"an attack lower bound alone", {{"DC", 30}}, {"攻击:30-0", "-", "-", "-"}},
        {"negative values and keys without a label are skipped",
         {{"AC", -5}, {"NoSuchAttr", 9}, {"HpMax", 80}, {"Hit", nullptr}, {"Luck", json::array({1})}},
         {"生命值:80", "-", "-", "-"}},
        {"nothing to show", json::object(), {"-", "-", "-", "-"}},
    };
    openRealm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases go to one open panel, so each also checks that briefs left from the case
        // before are hidden. An empty attrInfo object clears all four, unlike a missing one, which
        // keeps them.
        reply(fresh({{"attrInfo", c.attrInfo}}));
        EXPECT_EQ(briefs(), c.shown);
    }
}

TEST_F(RealmScreen, OneReplyShowsTheSameBriefsWhateverOrderItsMembersArriveIn) {
    openRealm();
    // The two texts hold the same five members in exactly reversed order; MC comes last by key and
    // is the one left out.
    reply(json::parse(R"({"cmd":"fresh","attrInfo":{"MC":7,"Luck":2,"HpMax":100,"Hit":3,"AC":5}})"));
    const std::vector<std::string> first = briefs();
    reply(json::parse(R"({"cmd":"fresh","attrInfo":{"AC":5,"Hit":3,"HpMax":100,"Luck":2,"MC":7}})"));
    EXPECT_EQ(briefs(), first);
    // Pins the actual texts, since two equally wrong results would still match each other.
    EXPECT_EQ(first, (std::vector<std::string>{"防御:5-0", "命中:3", "生命值:100", "幸运:2"}));
}

TEST_F(RealmScreen, PartsTheReplyLacksOrCarriesInAnotherShapeStayAsTheyWere) {
    openRealm();
    reply(fresh({{"needItems", {{10001, 2}, {10002, 3}, {10003, 5}}},
                 {"curName", "圣人"},
                 {"nextName", "天道圣人"},
                 {"attrInfo", {{"HpMax", 100}, {"Hit", 3}}}}));
    const std::vector<std::string> kept = briefs();
    ASSERT_EQ(kept, (std::vector<std::string>{"命中:3", "生命值:100", "-", "-"}));

    // Explicit json::array calls keep the lists as arrays; plain braces around {"HpMax", 1} would
    // make an object, a valid attrInfo. An empty name counts as lacking, and the last entry sends
    // nothing but cmd.
    const json shapes[] = {
        {{"needItems", "10001"},
         {"curName", json::array({"圣"})},
         {"attrInfo", json::array({json::array({"HpMax", 1})})}},
        {{"needItems", {{"a", 1}}}, {"nextName", nullptr}, {"attrInfo", "HpMax"}},
        {{"curName", ""}, {"nextName", json::object()}},
        json::object(),
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.dump());
        reply(fresh(s));
        EXPECT_EQ(slot(1), (RealmSlot{10001, "2"}));
        EXPECT_EQ(slot(3), (RealmSlot{10003, "5"}));
        EXPECT_EQ(label("cultivation_realm_cur_level"), "当前仙境:圣人");
        EXPECT_EQ(label("cultivation_realm_next_level"), "下阶仙境:天道圣人");
        EXPECT_EQ(briefs(), kept);
    }
    // A number is a name too, shown as its text.
    reply(fresh({{"curName", 5}}));
    EXPECT_EQ(label("cultivation_realm_cur_level"), "当前仙境:5");

    // Another cmd or another push type draws nothing; a reply with fewer attributes hides the rest.
    reply({{"cmd", "update"}, {"attrInfo", {{"Luck", 1}}}});
    // Pushed directly because reply() always addresses kRealmKey.
    push("PanelCorssRobbery", json{{"cmd", "fresh"}, {"attrInfo", {{"Luck", 1}}}});
    frames(1);
    EXPECT_EQ(briefs(), kept);
    // The same Luck value now draws, so it was the cmd and the push type that held it back above,
    // not the attribute.
    reply(fresh({{"attrInfo", {{"Luck", 1}}}}));
    EXPECT_EQ(briefs(), (std::vector<std::string>{"幸运:1", "-", "-", "-"}));
}

} // namespace panel_cultivation_realm_test
