// The collection book through the real panel manager: the opening request and the marks of
// category 1 and group 1, taps on the selected and on other categories and groups, the progress
// colours, the activate button with its red dot and mark, the entry panels, the attribute rows of
// the group and of the whole set, the set-bonus panel, replies of another kind and the layout.
#include "app/panels/looks/PanelIllustrated.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

// Named, so that its helpers never meet another test's of the same name in a unity batch.
namespace illustratedtest {
namespace {

using nlohmann::json;
using utiltest::tapThrough;

// The parser throws on malformed text, so a slip in a literal stops its test instead of standing
// in for an empty reply.
json J(const char* text) {
    return json::parse(text);
}

// Three names for one screen: the key opens, closes and finds widgets, the type addresses a pushed
// reply, and the path is what requests to the server script are filtered by.
constexpr const char* kBookKey = "Panel_Illustrated";
constexpr const char* kBookType = "PanelIllustrated";
constexpr const char* kBookPath = "gui.PanelIllustrated.handlePanelData";

// Drives the screen from outside, by widget names, taps and pushed replies, and reads the result
// back from the widgets. A usual test runs openBook(), reply(), forgetRequests(), then tap() and
// sent(); without the reply the category and group buttons have no action to test.
class IllustratedBook : public screentest::ScreenFixture {
protected:
    // ItemConfig is shared by the whole process, so it is emptied before the four items go in and
    // again in the destructor; otherwise items would pass from one test to the next. The replies
    // use ids 10001 to 10003.
    IllustratedBook() {
        ItemConfig.reset();
        for (int32_t id : {10001, 10002, 10003, 10004}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "藏品" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    ~IllustratedBook() override { ItemConfig.reset(); }

    // A fatal assertion returns from this helper only, not from the test that called it, and it
    // needs a function returning void. The same holds for tap().
    void openBook() {
        open(kBookKey);
        frames(1);
        ASSERT_TRUE(isOpen(kBookKey));
    }
    // The frame after the push is part of the helper, so that checks can follow a reply directly.
    void reply(const json& body) {
        push(kBookType, body);
        frames(1);
    }
    // The assertion stands before tapThrough() so that a widget that is not found is reported by
    // name and is not passed on as null.
    void tap(const std::string& name) {
        auto w = widget(kBookKey, name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
        frames(1);
    }
    // Holds the requests for this panel's path since the last forgetRequests(), already parsed.
    // Parsed objects do not keep the order of their fields, so a check of that order has to read
    // the raw payload from requests().
    std::vector<json> sent() { return scriptsTo(kBookPath); }
    PanelIllustrated* screen() { return module<PanelIllustrated>(kBookKey); }

    // Searches below one parent because part names repeat: "name" is found in the category
    // buttons, the group buttons and the entry panels alike. An unknown parent gives null.
    host::NodePtr child(const std::string& parent, const char* name) {
        auto p = widget(kBookKey, parent);
        return p ? p->findByName(name) : nullptr;
    }
    // A null node counts as not shown, so a false result does not tell a hidden widget from an
    // absent one; the layout test at the end checks that the names exist.
    bool shows(const host::NodePtr& n) { return n && n->isVisible(); }
    bool shows(const std::string& name) { return shows(widget(kBookKey, name)); }
    std::string childText(const std::string& parent, const char* name) {
        auto t = std::dynamic_pointer_cast<host::Text>(child(parent, name));
        return t ? t->getString() : "<none>";
    }
    // The categories whose cover is hidden, and the groups whose selection mark shows.
    std::vector<int> uncovered() {
        std::vector<int> out;
        // Numbers start at 1, as in the widget names. A cover that cannot be found reads as
        // hidden, so a lost category button would turn up in the result and fail the comparison.
        for (int c = 1; c <= 5; ++c)
            if (!shows(child("sup_button" + std::to_string(c), "ychang")))
                out.push_back(c);
        return out;
    }
    std::vector<int> groupMarks() {
        std::vector<int> out;
        // Here an absent mark is simply left out, the reverse of uncovered().
        for (int g = 1; g <= 10; ++g)
            if (shows("left_xz" + std::to_string(g)))
                out.push_back(g);
        return out;
    }
    // Attribute rows: the text of a shown row, "-" (and its text) for a hidden one.
    std::vector<std::string> rows(const char* prefix, int count) {
        std::vector<std::string> out;
        for (int n = 1; n <= count; ++n) {
            auto t = widget<host::Text>(kBookKey, prefix + std::to_string(n));
            // The leftover text of a hidden row is kept in the result on purpose of comparison: a
            // hidden row still holding "攻击:1-2" gives "-攻击:1-2", which differs from the "-" the
            // tests expect, so hiding without clearing is noticed.
            out.push_back(!t ? "<none>" : t->isVisible() ? t->getString() : "-" + t->getString());
        }
        return out;
    }
    // Empty when the box, the slot or its state is absent, and also when the slot exists but holds
    // no item. A check for "no item" therefore accepts each of these.
    std::optional<int32_t> slotItem(int entry) {
        auto box = child("panel_" + std::to_string(entry), "item_box");
        auto s = box ? box->getChildByName(UIItem::kSlotName) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // An empty string is a count label with nothing written in it; "<no count>" means that the
    // label itself was not reached.
    std::string slotCount(int entry) {
        auto box = child("panel_" + std::to_string(entry), "item_box");
        auto s = box ? box->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = s ? std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num")) : nullptr;
        return num ? num->getString() : "<no count>";
    }

    // Builds one group record by position: 0 name, 1 collected, 2 needed, 3 activated, 4
    // description, 5 attributes. Tests overwrite single places by these numbers, such as [0][5]
    // for the attributes of group 1, so the order must stay. The numbers are json so that a case
    // can pass a text or null.
    static json group(const char* name, json collected, json needed, json activated, const char* info = "",
                      json attrs = json::array()) {
        return json::array({name, collected, needed, activated, info, attrs});
    }
    // Three categories, four groups of the first, two entries of its first group.
    static json book(const char* cmd = "reqData") {
        // In "datajj" each category is a pair of red-dot flag and name, so only category 1 has its
        // dot. "datajjname" holds the groups, "data" the entries with "jh" as their collected
        // flag, and "attrtz" the attributes of the whole set. The screen draws the body under
        // "reqData" as well as under "update".
        return {
            {"cmd", cmd},
            {"datajj", J(R"([[1,"神兵"],[0,"神甲"],[0,"灵宝"]])")},
            {"datajjname", json::array({group("青龙套", 3, 5, 0, "集齐五件可激活", J(R"([["DC",10],["DCMax",20]])")),
                                        group("白虎套", 5, 5, 0), group("朱雀套", 4, 4, 1), group("玄武套", 0, 6, 0)})},
            {"data", J(R"([{"itemname":"青龙刃","jh":1,"itemid":10001},)"
                       R"({"itemname":"青龙甲","jh":0,"itemid":10002}])")},
            {"attrtz", J(R"([["HpMax",500]])")}};
    }
};

TEST_F(IllustratedBook, OpeningAsksOnceAndMarksCategoryOneAndGroupOne) {
    openBook();
    // Comparing the full list proves two things at once: the request goes out, and nothing else
    // goes with it.
    EXPECT_EQ(sent(), (std::vector<json>{{{"actionid", "openPanel"}}}));
    EXPECT_EQ(uncovered(), std::vector<int>{1});
    EXPECT_EQ(groupMarks(), std::vector<int>{1});
    EXPECT_TRUE(screen()->ispanel());

    // Before the first reply the category and group buttons do nothing; the activate button
    // already asks for category 1, group 1.
    forgetRequests();
    tap("sup_button2");
    tap("left_button3");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(uncovered(), std::vector<int>{1});
    tap("Buttonjihuo");
    tap("Buttonjihuo");
    EXPECT_EQ(sent(), (std::vector<json>{{{"actionid", "jihuo"}, {"index", 1}, {"key", 1}},
                                         {{"actionid", "jihuo"}, {"index", 1}, {"key", 1}}}))
        << "no lock while a request is under way";
}

TEST_F(IllustratedBook, OnlyATapOnAnotherCategoryOrGroupAsksAndACategoryStartsAtGroupOne) {
    openBook();
    // The first reply binds the category and group buttons it lists, here three and four of them;
    // the steps below depend on that.
    reply(book());
    forgetRequests();

    struct Step {
        const char* button;
        std::optional<json> request; // nothing: the tap sends nothing
        int category, groupSel;
    };
    // The rows are one walk, each starting where the one before ended, so they cannot be
    // reordered. From 1/3 a tap on category 3 gives 3/1, group 2 then asks with index 3 and key 2,
    // and category 1 brings the group back from 2 to 1.
    const Step steps[] = {
        {"sup_button1", std::nullopt, 1, 1},  // the selected category
        {"left_button1", std::nullopt, 1, 1}, // the selected group
        {"left_button3", json{{"actionid", "update"}, {"index", 1}, {"key", 3}}, 1, 3},
        {"left_button3", std::nullopt, 1, 3},
        {"sup_button3", json{{"actionid", "update"}, {"index", 3}, {"key", 1}}, 3, 1},
        {"sup_button4", std::nullopt, 3, 1}, // not listed by the reply: never bound
        {"left_button2", json{{"actionid", "update"}, {"index", 3}, {"key", 2}}, 3, 2},
        {"sup_button1", json{{"actionid", "update"}, {"index", 1}, {"key", 1}}, 1, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.category) + "/" + std::to_string(s.groupSel));
        // Cleared at every step, so that an empty result belongs to this tap and not to an earlier
        // one.
        forgetRequests();
        tap(s.button);
        const auto got = sent();
        if (s.request) {
            EXPECT_EQ(got, std::vector<json>{*s.request});
        } else {
            EXPECT_TRUE(got.empty()) << json(got).dump();
        }
        // The marks move at once, before any reply.
        EXPECT_EQ(screen()->index(), s.category);
        EXPECT_EQ(screen()->key(), s.groupSel);
        EXPECT_EQ(uncovered(), std::vector<int>{s.category});
        EXPECT_EQ(groupMarks(), std::vector<int>{s.groupSel});
    }

    // The request names its fields in this order; the activate button follows the selection.
    forgetRequests();
    // Starting from 1/1, the three taps give 2/1, then 2/4, and the activate button repeats 2/4.
    // The payloads are compared as text because parsed objects would hide a changed field order.
    tap("sup_button2");
    tap("left_button4");
    tap("Buttonjihuo");
    const auto all = requests();
    // Fatal, because the lines below index three requests.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].path, kBookPath);
    EXPECT_EQ(all[0].payload, R"({"actionid":"update","index":2,"key":1})");
    EXPECT_EQ(all[1].payload, R"({"actionid":"update","index":2,"key":4})");
    EXPECT_EQ(all[2].payload, R"({"actionid":"jihuo","index":2,"key":4})");

    // A button keeps one tap action, the latest: bound by both replies, button 1 asks once; button
    // 3, listed only by the earlier reply, keeps what that reply wrote and the action it bound.
    json two = book("update");
    // Two categories instead of three; the four groups stay as they were.
    two["datajj"] = J(R"([[0,"神兵"],[0,"神甲"]])");
    reply(two);
    EXPECT_EQ(childText("sup_button3", "name"), "灵宝");
    forgetRequests();
    // The selection stands at 2/4 here, so both buttons lie on another category and each tap has
    // to ask.
    tap("sup_button1");
    tap("sup_button3");
    EXPECT_EQ(sent(), (std::vector<json>{{{"actionid", "update"}, {"index", 1}, {"key", 1}},
                                         {{"actionid", "update"}, {"index", 3}, {"key", 1}}}));
    EXPECT_EQ(uncovered(), std::vector<int>{3});
}

TEST_F(IllustratedBook, ProgressColourActivateButtonDotAndMarkFollowTheSelectedGroup) {
    const host::Color4B red{247, 12, 12, 255}, green{3, 255, 34, 255};
    // The cases run on one open screen, so each has to undo what the one before drew: after
    // "activated" the button must come back and the mark must go. The colour turns green once
    // collected reaches needed, the dot also needs the group not to be activated, and the mark
    // stands for activated alone. "6" of "5" gives "(6/5)", green with a dot.
    const struct {
        const char* what;
        json collected, needed, activated;
        std::string num;
        host::Color4B colour;
        bool button, dot, mark;
    } cases[] = {
        {"three of five", 3, 5, 0, "(3/5)", red, true, false, false},
        {"five of five, not activated", 5, 5, 0, "(5/5)", green, true, true, false},
        {"activated", 5, 5, 1, "(5/5)", green, false, false, true},
        {"more than needed, numeric texts", "6", "5", "0", "(6/5)", green, true, true, false},
        {"collected missing counts as none", nullptr, 2, 0, "(0/2)", red, true, false, false},
    };
    openBook();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json r = book();
        // Only group 1, the selected one, changes between cases; groups 2 to 4 keep the values of
        // book() and are checked after the loop.
        r["datajjname"][0] = group("青龙套", c.collected, c.needed, c.activated, "集齐五件可激活");
        reply(r);
        EXPECT_EQ(childText("left_button1", "num"), c.num);
        auto num = std::dynamic_pointer_cast<host::Text>(child("left_button1", "num"));
        ASSERT_TRUE(num);
        EXPECT_EQ(num->getTextColor(), c.colour);
        EXPECT_EQ(shows("Buttonjihuo"), c.button);
        EXPECT_EQ(shows(child("Buttonjihuo", "red_button")), c.dot);
        EXPECT_EQ(shows("jihuobiaoqina"), c.mark);
        // The small mark on the group's own button follows the same flag as the large mark.
        EXPECT_EQ(shows("left_tp1"), c.mark);
    }
    // The other groups of the reply draw their own progress and marks.
    EXPECT_EQ(childText("left_button2", "num"), "(5/5)");
    EXPECT_EQ(childText("left_button3", "num"), "(4/4)");
    EXPECT_EQ(childText("left_button4", "num"), "(0/6)");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(child("left_button4", "num"))->getTextColor(), red);
    // Group 2 is complete with 5 of 5 but not activated, so it has no mark; group 3 is activated.
    EXPECT_EQ((std::vector<bool>{shows("left_tp2"), shows("left_tp3"), shows("left_tp4")}),
              (std::vector<bool>{false, true, false}));
    // The description comes from place 4 of the selected group's record.
    EXPECT_EQ(widget<host::Text>(kBookKey, "infonum")->getString(), "集齐五件可激活");

    // Selecting group 3 (activated) and the reply for it: the mark instead of the button.
    tap("left_button3");
    // The reply does not name a group. The screen picks the record by its own selection, so this
    // body draws group 3 here and group 2 below.
    reply(book("update"));
    EXPECT_FALSE(shows("Buttonjihuo"));
    EXPECT_TRUE(shows("jihuobiaoqina"));
    tap("left_button2");
    reply(book("update"));
    EXPECT_TRUE(shows("Buttonjihuo"));
    EXPECT_TRUE(shows(child("Buttonjihuo", "red_button")));
    EXPECT_FALSE(shows("jihuobiaoqina"));
}

TEST_F(IllustratedBook, RepliesWriteCategoriesGroupsAndEntriesAndShorterListsLeaveTheRest) {
    openBook();
    reply(book());
    EXPECT_EQ(childText("sup_button1", "name"), "神兵");
    EXPECT_EQ(childText("sup_button3", "name"), "灵宝");
    EXPECT_EQ((std::vector<bool>{shows("red_button1"), shows("red_button2"), shows("red_button3")}),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(childText("left_button1", "name"), "青龙套");
    EXPECT_EQ(childText("left_button4", "name"), "玄武套");
    EXPECT_EQ(childText("panel_1", "name"), "青龙刃");
    EXPECT_EQ(childText("panel_2", "name"), "青龙甲");
    EXPECT_TRUE(shows(child("panel_1", "shouji")));
    EXPECT_FALSE(shows(child("panel_2", "shouji")));
    EXPECT_EQ(slotItem(1), 10001);
    EXPECT_EQ(slotItem(2), 10002);
    // Empty rather than "<no count>": the label is there and has no text.
    EXPECT_EQ(slotCount(1), "") << "a count of 1 is not written";

    // A reply with fewer of each: the buttons and panels it does not list keep what they showed.
    reply({{"cmd", "update"},
           {"datajj", J(R"([[0,"神兵"],[1,"神甲"]])")},
           {"datajjname", json::array({group("麒麟套", 1, 3, 0)})},
           {"data", J(R"([{"itemname":"麒麟角","jh":"1","itemid":10003}])")},
           {"attrtz", json::array()}});
    // Category 3 is not in this reply, so its false is what the first reply left; the first two
    // have swapped.
    EXPECT_EQ((std::vector<bool>{shows("red_button1"), shows("red_button2"), shows("red_button3")}),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(childText("sup_button3", "name"), "灵宝");
    EXPECT_EQ(childText("left_button1", "name"), "麒麟套");
    EXPECT_EQ(childText("left_button2", "name"), "白虎套");
    EXPECT_EQ(childText("left_button2", "num"), "(5/5)");
    EXPECT_EQ(childText("panel_1", "name"), "麒麟角");
    // The collected flag came as the text "1" and counts like the number.
    EXPECT_TRUE(shows(child("panel_1", "shouji")));
    EXPECT_EQ(slotItem(1), 10003);
    EXPECT_EQ(childText("panel_2", "name"), "青龙甲");
    EXPECT_EQ(slotItem(2), 10002);

    // An entry without a readable item empties its slot; a name that is a number shows as one.
    reply({{"cmd", "update"}, {"data", J(R"([{"itemname":7,"jh":0,"itemid":"x"}])")}});
    EXPECT_EQ(childText("panel_1", "name"), "7");
    // This slot held 10003 a moment ago, so an empty result shows that it was cleared and not
    // merely left undrawn. The reply carries entries alone, without categories or groups.
    EXPECT_FALSE(slotItem(1));
    EXPECT_FALSE(shows(child("panel_1", "shouji")));
}

TEST_F(IllustratedBook, GroupRowsShowFourLinesAndSetRowsTenTheRestEmptiedAndHidden) {
    openBook();
    json r = book();
    // Ten values make six lines, since a value and its "Max" partner share one: DC 1 and DCMax 2
    // become "攻击:1-2". Four rows exist for a group, so the lines for HpMax and MpMax have no
    // place.
    r["datajjname"][0][5] = J(R"([["DC",1],["DCMax",2],["MC",3],["MCMax",4],["SC",5],["SCMax",6],)"
                              R"(["AC",7],["ACMax",8],["HpMax",9],["MpMax",10]])");
    // AC comes without ACMax, so its upper bound is written as 0, giving "防御:3-0". HpMax stands
    // alone as a single number.
    r["attrtz"] = J(R"([["DC",10],["DCMax",20],["AC",3],["HpMax",500]])");
    reply(r);
    EXPECT_EQ(rows("attinfo", 4), (std::vector<std::string>{"攻击:1-2", "法术:3-4", "道术:5-6", "防御:7-8"}));
    std::vector<std::string> set{"攻击:10-20", "防御:3-0", "生命值:500"};
    // Three lines are expected and the other seven rows must be hidden and without text.
    set.resize(10, "-");
    EXPECT_EQ(rows("info", 10), set);

    // Fewer lines: the rows past them lose their text as well as showing.
    r["datajjname"][0][5] = J(R"([["HpMax",50]])");
    // One line now follows three, which is what makes rows 2 and 3 a real test of clearing; the
    // same goes for the group's rows, down from four to one.
    r["attrtz"] = J(R"([["AC",1]])");
    reply(r);
    EXPECT_EQ(rows("attinfo", 4), (std::vector<std::string>{"生命值:50", "-", "-", "-"}));
    std::vector<std::string> one{"防御:1-0"};
    one.resize(10, "-");
    EXPECT_EQ(rows("info", 10), one);

    // No attribute list at all, or one in another shape, gives no line.
    r["datajjname"][0] = J(R"(["青龙套",3,5,0,"说明"])");
    r["attrtz"] = "HpMax";
    reply(r);
    EXPECT_EQ(rows("attinfo", 4), (std::vector<std::string>(4, "-")));
    EXPECT_EQ(rows("info", 10), (std::vector<std::string>(10, "-")));
}

TEST_F(IllustratedBook, TheSetBonusPanelOpensAndClosesWithoutAsking) {
    openBook();
    reply(book());
    forgetRequests();
    EXPECT_FALSE(shows("panel_taozhuan"));
    tap("Buttonatt");
    EXPECT_TRUE(seen(kBookKey, "panel_taozhuan"));
    EXPECT_TRUE(seen(kBookKey, "info1"));
    // ispanel() is the opposite of what is on show: true while the set-bonus panel is closed,
    // false while it is open.
    EXPECT_FALSE(screen()->ispanel());
    tap("Buttonatt");
    EXPECT_FALSE(shows("panel_taozhuan"));
    EXPECT_TRUE(screen()->ispanel());
    tap("Buttonatt");
    ASSERT_TRUE(shows("panel_taozhuan"));
    tap("panel_closetz");
    EXPECT_FALSE(shows("panel_taozhuan"));
    EXPECT_TRUE(screen()->ispanel());
    // The close button has to bring ispanel() back to true as well as hide the panel; a stale
    // value could turn this tap into a second closing.
    tap("Buttonatt");
    EXPECT_TRUE(shows("panel_taozhuan")) << "one tap opens it again after the close button";
    // Covers every tap since forgetRequests() above, the close button included.
    EXPECT_TRUE(sent().empty());

    // The next opening starts closed, at category 1 and group 1.
    tap("sup_button2");
    close(kBookKey);
    frames(1);
    openBook();
    EXPECT_FALSE(shows("panel_taozhuan"));
    EXPECT_EQ(uncovered(), std::vector<int>{1});
    EXPECT_EQ(groupMarks(), std::vector<int>{1});
    // One tap has to be enough, which shows that the new opening starts with its flag in the
    // closed state too.
    tap("Buttonatt");
    EXPECT_TRUE(shows("panel_taozhuan"));
}

TEST_F(IllustratedBook, OtherRepliesAndMalformedListsChangeNothingTheyDoNotCarry) {
    openBook();
    reply(book());
    push("PanelImpersonative", book());
    // The type is right but the cmd is not one the screen draws. Its category has another name and
    // no dot, so drawing it by mistake would fail both checks below.
    reply({{"cmd", "shouji"}, {"datajj", J(R"([[0,"别的"]])")}});
    frames(1);
    EXPECT_EQ(childText("sup_button1", "name"), "神兵");
    EXPECT_TRUE(shows("red_button1"));

    // A selected group the category does not have leaves the group's part as it was.
    tap("left_button4");
    // One group is listed while group 4 is selected. That record is activated, so taking it for
    // the selected group would hide the button and show the mark; instead the state drawn for
    // group 1 with 3 of 5 stays.
    reply({{"cmd", "update"}, {"datajjname", json::array({group("麒麟套", 5, 5, 1)})}});
    EXPECT_TRUE(shows("Buttonjihuo"));
    EXPECT_FALSE(shows("jihuobiaoqina"));
    EXPECT_EQ(widget<host::Text>(kBookKey, "infonum")->getString(), "集齐五件可激活");

    // Records of the wrong shape draw as empty ones; lists longer than the widgets stop at them.
    json big = json::array();
    // 5000 categories for five buttons. The fifth button takes the entry with i = 4, hence "类4".
    for (int i = 0; i < 5000; ++i)
        big.push_back(json::array({i % 2, "类" + std::to_string(i)}));
    reply({{"cmd", "update"},
           {"datajj", big},
           {"datajjname", J(R"(["青龙套", {"a":1}, [null,[],{},"x",7,[["HpMax","x"]]]])")},
           {"data", J(R"([5, {"itemname":[1],"jh":"many","itemid":1e30}])")}});
    EXPECT_EQ(childText("sup_button5", "name"), "类4");
    EXPECT_EQ(childText("left_button1", "name"), "");
    // A text and an object in place of a record read as no name and 0 of 0. In the third record
    // the name is null, and an empty list and an empty object stand for the two counts, with the
    // same result.
    EXPECT_EQ(childText("left_button1", "num"), "(0/0)");
    EXPECT_EQ(childText("left_button3", "num"), "(0/0)");
    EXPECT_EQ(childText("panel_1", "name"), "");
    EXPECT_EQ(childText("panel_2", "name"), "");
    // The id 1e30 does not fit an item id and counts as none.
    EXPECT_FALSE(slotItem(2));
    // Each list is replaced by a value of another kind, and the names drawn by the previous reply
    // stay.
    reply({{"cmd", "update"}, {"datajj", "x"}, {"datajjname", 5}, {"data", json::object()}, {"attrtz", nullptr}});
    EXPECT_EQ(childText("sup_button5", "name"), "类4");
    EXPECT_TRUE(isOpen(kBookKey));
}

// ---- layout

struct BookLayoutRow {
    std::string name;
    int type;
    // No value means that the text is not compared; an empty text means that the row must have
    // none.
    std::optional<std::string> text;
    bool visible = true;
};

// The layout is checked twice: as raw rows, for types, texts and start visibility, and as the
// loaded tree, for the names the screen and the helpers above look up.
TEST_F(IllustratedBook, TheLayoutLoadsWithItsRootLastAndTheNamedWidgets) {
    std::vector<BookLayoutRow> want = {
        {"Buttonjihuo", 2, "激活"}, {"red_button", 1, {}, false}, {"jihuobiaoqina", 1, {}, false},
        {"infonum", 3, ""},         {"Buttonatt", 2, "套装属性"}, {"panel_taozhuan", 0, {}, false},
        {"panel_closetz", 2, {}},   {"panel_close", 2, {}},
    };
    for (int c = 1; c <= 5; ++c) {
        want.push_back({"sup_button" + std::to_string(c), 2, {}});
        want.push_back({"red_button" + std::to_string(c), 1, {}, false});
    }
    for (int g = 1; g <= 10; ++g) {
        want.push_back({"left_button" + std::to_string(g), 2, {}});
        want.push_back({"left_xz" + std::to_string(g), 1, {}, false});
        want.push_back({"left_tp" + std::to_string(g), 1, {}, false});
        // The set's attribute rows share this loop only because there are ten of them, like the
        // groups.
        want.push_back({"info" + std::to_string(g), 3, ""});
    }
    for (int r = 1; r <= 4; ++r)
        want.push_back({"attinfo" + std::to_string(r), 3, ""});
    for (int e = 1; e <= 8; ++e)
        want.push_back({"panel_" + std::to_string(e), 0, {}});

    auto rows = UILayoutLoader::readRows("uilayout/PanelIllustrated.uif");
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    size_t roots = 0;
    // Adds 1 for every row with parent 0, so the sum is the number of top rows.
    for (const auto& r : *rows)
        roots += r.parent == 0;
    EXPECT_EQ(roots, 1u);
    EXPECT_EQ(rows->back().parent, 0) << "the root row stands last";
    auto root = UILayoutLoader::load("uilayout/PanelIllustrated.uif");
    ASSERT_TRUE(root);
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        // The rows are counted instead of stopping at the first match, since a second widget of
        // the same name would make a lookup by name ambiguous.
        size_t count = 0;
        const UILayoutNode* row = nullptr;
        for (const auto& r : *rows)
            if (r.n == w.name) {
                ++count;
                row = &r;
            }
        ASSERT_EQ(count, 1u) << "one node of the name";
        EXPECT_EQ(row->type, w.type);
        if (w.text) {
            EXPECT_EQ(row->text.value_or(""), *w.text);
        }
        // A row without a visibility value counts as hidden.
        EXPECT_EQ(row->v.value_or(false), w.visible);
        auto n = root->findByName(w.name);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->isVisible(), w.visible);
    }
    // The parts each button and panel carries of its own.
    const struct {
        std::string parent;
        std::vector<std::pair<const char*, int>> parts;
    } owners[] = {
        {"sup_button1", {{"name", 3}, {"ychang", 1}}}, {"sup_button5", {{"name", 3}, {"ychang", 1}}},
        {"left_button1", {{"name", 3}, {"num", 3}}},   {"left_button10", {{"name", 3}, {"num", 3}}},
        {"panel_1", {{"name", 3}, {"shouji", 1}}},     {"panel_8", {{"name", 3}, {"shouji", 1}}},
    };
    for (const auto& o : owners)
        for (const auto& [part, type] : o.parts) {
            SCOPED_TRACE(o.parent + "/" + part);
            auto p = root->findByName(o.parent);
            ASSERT_TRUE(p);
            auto n = p->findByName(part);
            ASSERT_TRUE(n);
            EXPECT_EQ(std::string(n->typeName()), type == 3 ? "Text" : "ImageView");
        }
    // slotItem() and slotCount() look for their slot in this box, and the red dot is read below
    // the activate button.
    ASSERT_TRUE(root->findByName("panel_1")->findByName("item_box"));
    ASSERT_TRUE(root->findByName("Buttonjihuo")->findByName("red_button"));
}

} // namespace
} // namespace illustratedtest
