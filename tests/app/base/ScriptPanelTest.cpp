// The server-script screen base, on a small test screen opened by the real panel manager: which
// pushes reach which handler, pushes held until the view exists, the readers of decoded pushes,
// and the requests as the loopback server receives them.
#include "app/panels/base/ScriptPanel.h"
#include "app/tips/TipsWelcome.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace script_panel_test {

// What the test screen saw, shared by every instance.
struct ScriptPanelSeen {
    // The probe also adds "close" and the every-type screen adds "every:<n>". Both screens write
    // to this one list, so a test can see the order of events across them.
    std::vector<std::string> order; // "open", then "a:<n>", "list:<size>" as handled
    std::vector<nlohmann::json> bodies;
};
// The handlers and the open hook write through this pointer without a check, so a probe may only
// run while a ScriptPanelScreen fixture is alive to point it at its own record.
ScriptPanelSeen* g_scriptPanelSeen = nullptr;

// The probe has both ways of taking a push: "ScriptProbe" bodies are sorted by their cmd, while a
// "ScriptList" body goes whole to one handler. The using-declarations in the public section let a
// test call those base members straight on the screen.
class ScriptPanelProbe : public ScriptPanel {
public:
    // The three parts are the screen's name, the script path its requests go to, and the push
    // types it takes.
    ScriptPanelProbe() : ScriptPanel({"ScriptProbe", "gui.ScriptProbe.onPanelData", {"ScriptProbe", "ScriptList"}}) {
        on("a", [](const nlohmann::json& body) {
            // text() turns a number into text, so n may be 1 or "held ScriptProbe" and the entry
            // is built the same way.
            g_scriptPanelSeen->order.push_back("a:" + text(body, "n"));
            // A copy is kept because the tests look at the body after the dispatch has ended.
            g_scriptPanelSeen->bodies.push_back(body);
        });
        on("close", [](const nlohmann::json&) {
            // Noted before the event goes out, since that event closes the very screen whose
            // handler is running.
            g_scriptPanelSeen->order.push_back("close");
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "test_script"}}));
        });
        onBody("ScriptList", [](const nlohmann::json& body) {
            // A body that is no list counts as 0, so an object sent to this type shows up as
            // "list:0" and still proves that the handler ran.
            g_scriptPanelSeen->order.push_back("list:" + std::to_string(body.is_array() ? body.size() : 0));
        });
    }
    // The label named "lbl" is there for the setText test, which writes to it by name.
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({300, 200});
        auto label = host::Text::create("", "", 20);
        label->setName("lbl");
        root->addChild(label);
        return root;
    }
    using ScriptPanel::cloneCount;
    using ScriptPanel::send;
    using ScriptPanel::sendAs;
    using ScriptPanel::sendBare;
    using ScriptPanel::sendTo;
    using ScriptPanel::setText;

protected:
    // Marks the moment of opening, so a test can tell that held pushes are handled after it and
    // not before.
    void onScreenOpen(const NotifyEvent&) override { g_scriptPanelSeen->order.push_back("open"); }
};

// A screen that takes pushes of every type and tells its handled pushes apart from the probe's.
class ScriptPanelEveryProbe : public ScriptPanel {
public:
    // The "every:" prefix keeps this screen's entries apart from the probe's "a:" when both are
    // open. It has no open hook, so its opening leaves no entry.
    ScriptPanelEveryProbe() : ScriptPanel({"ScriptEvery", "gui.ScriptEvery.onPanelData", {"*"}}) {
        on("a", [](const nlohmann::json& body) { g_scriptPanelSeen->order.push_back("every:" + text(body, "n")); });
    }
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({300, 200});
        return root;
    }
};

// Starts from the full panel table and adds two rows to it. The same row variable serves for both,
// so the second keeps the size, the flags and res from the first and changes only the name and the
// maker.
PanelRegistry scriptPanelRegistry() {
    PanelRegistry reg = panel_all();
    PanelRow r;
    r.name = "ScriptProbe";
    r.w = 300;
    r.h = 200;
    r.noBoader = r.noBg = r.noMask = true;
    r.res = true;
    r.make = makePanel<ScriptPanelProbe>;
    reg["test_script"] = r;
    r.name = "ScriptEvery";
    r.make = makePanel<ScriptPanelEveryProbe>;
    reg["test_every"] = r;
    return reg;
}

class ScriptPanelScreen : public screentest::ScreenFixture {
protected:
    // The body runs once seen is built, so the pointer is good before a test opens its first
    // screen. The destructor clears it so that it does not outlive the record.
    ScriptPanelScreen() : ScreenFixture(scriptPanelRegistry()) { g_scriptPanelSeen = &seen; }
    ~ScriptPanelScreen() override { g_scriptPanelSeen = nullptr; }
    ScriptPanelProbe* probe() { return module<ScriptPanelProbe>("test_script"); }
    ScriptPanelSeen seen;
};

TEST_F(ScriptPanelScreen, PushesReachTheHandlerOfTheirCmdOnlyWhenTheyAreTheScreensAndDecode) {
    open("test_script");
    ASSERT_TRUE(probe());
    // Opening has already added "open"; without this the record would not start empty.
    seen.order.clear();
    // An empty handled list means that the push must leave no trace at all. In the last case the
    // body has a cmd of "a", yet the result is "list:0" and not "a:7": the type picks the
    // whole-body handler before any cmd is looked at.
    const struct {
        const char* what;
        std::string type, body;
        bool zipped;
        std::vector<std::string> handled;
    } cases[] = {
        {"its cmd", "ScriptProbe", R"({"cmd":"a","n":1})", false, {"a:1"}},
        {"zipped", "ScriptProbe", R"({"cmd":"a","n":2})", true, {"a:2"}},
        {"another type", "Other", R"({"cmd":"a","n":3})", false, {}},
        {"no JSON", "ScriptProbe", R"({"cmd":"a","n":)", false, {}},
        {"nested past the budget", "ScriptProbe", std::string(600, '[') + std::string(600, ']'), false, {}},
        {"unknown cmd", "ScriptProbe", R"({"cmd":"b","n":4})", false, {}},
        {"cmd not text", "ScriptProbe", R"({"cmd":1,"n":5})", false, {}},
        {"no cmd", "ScriptProbe", R"({"n":6})", false, {}},
        {"a list to an object screen", "ScriptProbe", R"([{"cmd":"a"}])", false, {}},
        {"a whole-body type", "ScriptList", R"([1,2,3])", false, {"list:3"}},
        {"whole-body takes objects too", "ScriptList", R"({"cmd":"a","n":7})", false, {"list:0"}},
    };
    // The screen stays open through all the cases, so this also shows that a refused push does not
    // stop the later ones from being handled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.order.clear();
        if (c.zipped)
            pushZipped(c.type, c.body);
        else
            push(c.type, c.body);
        EXPECT_EQ(seen.order, c.handled);
    }
}

TEST_F(ScriptPanelScreen, PushesBeforeTheViewWaitInOrderUntilTheOpeningAndTheSeventeenthIsDropped) {
    // The last argument leaves the screen open without its view until completeAtlas is called,
    // which is the state in which pushes are held.
    open("test_script", nlohmann::json::object(), false);
    ASSERT_TRUE(probe());
    push("ScriptProbe", "{\"cmd\":"); // no JSON: takes no place
    // Sixteen places are held and the newest push is the one lost, so 1 to 16 survive and 17 goes.
    // Had the broken push above taken a place, "a:16" would be missing as well.
    for (int n = 1; n <= 17; ++n)
        push("ScriptProbe", nlohmann::json{{"cmd", "a"}, {"n", n}});
    push("Other", nlohmann::json{{"cmd", "a"}, {"n", 99}}); // not held: not the screen's
    EXPECT_TRUE(seen.order.empty());
    logs.clear();
    // This finishes the opening: the open hook runs first, then the held pushes in the order they
    // came.
    completeAtlas("test_script");
    std::vector<std::string> expected{"open"};
    for (int n = 1; n <= 16; ++n)
        expected.push_back("a:" + std::to_string(n));
    EXPECT_EQ(seen.order, expected);
    // With the view in place a push is handled at once, so it is the last entry straight after the
    // call.
    push("ScriptProbe", nlohmann::json{{"cmd", "a"}, {"n", 18}});
    EXPECT_EQ(seen.order.back(), "a:18");
    // A new opening starts with nothing held.
    close("test_script");
    seen.order.clear();
    open("test_script");
    EXPECT_EQ(seen.order, std::vector<std::string>{"open"});
}

TEST_F(ScriptPanelScreen, AStarTakesEveryTypeOnceOpenAndHoldsNothingWhileAnOrdinaryListStaysExact) {
    // Before the opening: the every-type screen holds nothing, the probe does not hold a type named "*".
    open("test_every", nlohmann::json::object(), false);
    open("test_script", nlohmann::json::object(), false);
    ASSERT_TRUE(isOpen("test_every") && isOpen("test_script"));
    // The type is written into n, so an entry shows which of the four pushes was held.
    for (const char* type : {"ScriptEvery", "PanelWing", "*", "ScriptProbe"})
        push(type, nlohmann::json{{"cmd", "a"}, {"n", std::string("held ") + type}});
    // The every-type screen is finished first and adds nothing, as it held no push and does not
    // note its opening. The single "open" expected below is the probe's.
    completeAtlas("test_every");
    completeAtlas("test_script");
    EXPECT_EQ(seen.order, (std::vector<std::string>{"open", "a:held ScriptProbe"}));

    // "ScriptList" gives one entry per screen: the every-type screen goes by the cmd "a", while
    // the probe takes the body whole and, as it is an object, notes "list:0".
    const struct {
        const char* type;
        std::vector<std::string> handled; // sorted
    } cases[] = {
        {"ScriptEvery", {"every:1"}},
        {"PanelWing", {"every:1"}},
        {"*", {"every:1"}},
        {"", {"every:1"}},
        {"ScriptProbe", {"a:1", "every:1"}},
        {"ScriptList", {"every:1", "list:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        seen.order.clear();
        push(c.type, R"({"cmd":"a","n":1})");
        // Sorted because the test does not fix which of the two screens is served first.
        std::sort(seen.order.begin(), seen.order.end());
        EXPECT_EQ(seen.order, c.handled);
    }
}

TEST_F(ScriptPanelScreen, HeldPushesTogetherStayUnderTheByteCap) {
    open("test_script", nlohmann::json::object(), false);
    // Pushes as long as a screen decodes: eight fill the held bytes, the ninth is dropped.
    const std::string big(Const::CAP::screenPushBytes - 100, 'x');
    // Written out compactly, each push is 81 bytes under the limit for one push: the text is 100
    // short, the digit adds 1 and the JSON around it 18.
    for (int n = 1; n <= 9; ++n)
        push("ScriptProbe", nlohmann::json{{"cmd", "a"}, {"n", std::to_string(n) + big}});
    push("ScriptProbe", nlohmann::json{{"cmd", "a"}, {"n", 10}}); // small enough for what is left
    completeAtlas("test_script");
    // Ten entries are "open", the eight long pushes and the short one sent last. Dropping the
    // ninth does not end the holding: a later push that fits still gets in.
    ASSERT_EQ(seen.order.size(), 10u);
    // Just the first three characters are compared, as each of these entries is about a megabyte
    // long.
    EXPECT_EQ(seen.order[1].substr(0, 3), "a:1");
    EXPECT_EQ(seen.order[8].substr(0, 3), "a:8");
    EXPECT_EQ(seen.order[9], "a:10");
}

TEST_F(ScriptPanelScreen, AHeldPushThatClosesTheScreenEndsTheReplay) {
    open("test_script", nlohmann::json::object(), false);
    ASSERT_TRUE(probe());
    // Both pushes are held. The replay handles this one first and the screen closes in the middle
    // of it, so the second must not reach a handler of a closed screen.
    push("ScriptProbe", nlohmann::json{{"cmd", "close"}});
    push("ScriptProbe", nlohmann::json{{"cmd", "a"}, {"n", 2}});
    completeAtlas("test_script");
    EXPECT_FALSE(isOpen("test_script"));
    EXPECT_EQ(seen.order, (std::vector<std::string>{"open", "close"}));
}

TEST_F(ScriptPanelScreen, ReadersTakeTheRightKindOnlyAndCheckListBounds) {
    const nlohmann::json body = nlohmann::json::parse(R"({
        "i": 12, "f": 2.5, "s": "7", "t": "txt", "b": true, "no": false, "z": 0, "e": "", "n": null,
        "o": {"k": 1}, "l": [10, 20, 30]})");
    EXPECT_EQ(ScriptPanel::integer(body, "i"), 12);
    // The fraction is cut off, not rounded: 2.5 gives 2.
    EXPECT_EQ(ScriptPanel::integer(body, "f"), 2);
    EXPECT_EQ(ScriptPanel::integer(body, "s"), 7);
    EXPECT_EQ(ScriptPanel::integer(body, "t"), std::nullopt);
    EXPECT_EQ(ScriptPanel::integer(body, "o"), std::nullopt);
    EXPECT_EQ(ScriptPanel::number(body, "f"), 2.5);
    EXPECT_EQ(ScriptPanel::number(body, "l"), std::nullopt);
    EXPECT_EQ(ScriptPanel::text(body, "t"), "txt");
    EXPECT_EQ(ScriptPanel::text(body, "i"), "12");
    EXPECT_EQ(ScriptPanel::text(body, "o"), "");
    // A list has no named fields, so reading one by name gives the same empty text as a missing
    // field.
    EXPECT_EQ(ScriptPanel::text(nlohmann::json::array(), "t"), "");
    // Being present is not the same as being true: 0 and "" count as set, while null and false
    // count the same as a field that is not there.
    const struct {
        const char* key;
        bool set;
    } flags[] = {{"absent", false}, {"n", false}, {"no", false}, {"z", true}, {"e", true}, {"b", true}, {"o", true}};
    for (const auto& f : flags)
        EXPECT_EQ(ScriptPanel::flagPresent(body, f.key), f.set) << f.key;
    // The value is the text "b" itself, not an object with a field "b", so matching the key by
    // content is not enough.
    EXPECT_FALSE(ScriptPanel::flagPresent(nlohmann::json("b"), "b"));
    EXPECT_TRUE(ScriptPanel::object(body, "o"));
    EXPECT_FALSE(ScriptPanel::object(body, "l"));
    ASSERT_TRUE(ScriptPanel::list(body, "l"));
    EXPECT_FALSE(ScriptPanel::list(body, "o"));
    // The reference points into body, which must outlive it.
    const nlohmann::json& l = *ScriptPanel::list(body, "l");
    // Entries are numbered from 1, so for three entries 1 to 3 are valid and 0 and 4 are not. The
    // largest int64 checks that the index is compared without wrapping round to a valid one.
    const struct {
        int64_t index;
        std::optional<int> value;
    } entries[] = {{0, std::nullopt},        {1, 10}, {3, 30}, {4, std::nullopt}, {-1, std::nullopt},
                   {INT64_MAX, std::nullopt}};
    for (const auto& e : entries) {
        const nlohmann::json* v = ScriptPanel::at(l, e.index);
        EXPECT_EQ(v ? std::optional<int>(v->get<int>()) : std::nullopt, e.value) << e.index;
    }
    EXPECT_FALSE(ScriptPanel::at(body, 1));
}

TEST_F(ScriptPanelScreen, RequestsPutTheActionKeyFirstAndKeepTheFieldOrder) {
    open("test_script");
    auto* p = probe();
    ASSERT_TRUE(p);
    // Clears anything sent while the screen opened, so the expected list can start with the first
    // send below.
    forgetRequests();
    // An ordered object keeps "z" before "a" as added here. A plain nlohmann::json object sorts
    // its keys, and the order under test would be lost before the request was made.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["z"] = 1;
    fields["a"] = "x";
    p->send("fresh", fields);
    // send() names its action "actionid"; sendAs() puts the same action under a key the caller
    // picks.
    for (const char* key : {"type", "cmd", "btn"})
        p->sendAs(key, "go", fields);
    p->sendAs("cmd", "go", {{"cmd", "ignored"}, {"k", 2}}); // the action wins over a field of its name
    p->sendTo("gui.Other.handlePanelData", "fresh");
    p->sendBare("refresh");
    p->sendBare("12");
    // Called on the class and not on the probe: it has a path of its own, so it does not go to the
    // path of the screen that is open.
    ScriptPanel::reportGuideStep(7);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& r : requests()) {
        ASSERT_TRUE(r.isScript());
        // The payload is compared as raw text, because the order of the keys would no longer show
        // after parsing.
        got.emplace_back(r.path, r.payload);
    }
    using P = std::pair<std::string, std::string>;
    const std::string path = "gui.ScriptProbe.onPanelData";
    EXPECT_EQ(got, (std::vector<P>{
                       P{path, R"({"actionid":"fresh","z":1,"a":"x"})"},
                       P{path, R"({"type":"go","z":1,"a":"x"})"},
                       P{path, R"({"cmd":"go","z":1,"a":"x"})"},
                       P{path, R"({"btn":"go","z":1,"a":"x"})"},
                       P{path, R"({"cmd":"go","k":2})"},
                       P{"gui.Other.handlePanelData", R"({"actionid":"fresh"})"},
                       P{path, "refresh"},
                       P{path, "12"},
                       P{TipsWelcome::kGuidePath, R"({"actionid":"check","index":7})"},
                   }));
    // A bare word stays text when read back, even one that reads as a number.
    auto all = scripts();
    // Entries 6 and 7 are the two bare sends, after five requests from send and sendAs (0 to 4)
    // and one from sendTo (5).
    EXPECT_EQ(all.at(6).second, nlohmann::json("refresh"));
    EXPECT_EQ(all.at(7).second, nlohmann::json("12"));
}

TEST_F(ScriptPanelScreen, ClonedListsKeepTwoHundredEntriesAndTableRowsAreFilledByNumber) {
    open("test_script");
    auto* p = probe();
    ASSERT_TRUE(p);
    logs.clear();
    // Exactly 200 is not a cut, so it must not be logged. The two calls with 10,000 are both cut,
    // but under the same list name they share one line.
    EXPECT_EQ(p->cloneCount(200, "rows"), 200u);
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(p->cloneCount(10'000, "rows"), 200u);
    EXPECT_EQ(p->cloneCount(10'000, "rows"), 200u);
    EXPECT_EQ(logs.size(), 1u) << "one line a minute per list";
    p->setText("lbl", "shown");
    // A name the view does not have is passed over quietly.
    p->setText("missing", "nothing happens");
    EXPECT_EQ(text(holder("test_script"), "lbl"), "shown");

    UITableViewParams params;
    params.listlen = 3;
    auto table = UITableView::create(params);
    auto cell = host::Widget::create();
    cell->setContentSize({100, 40});
    auto label = host::Text::create("", "", 20);
    label->setName("row");
    cell->addChild(label);
    table->setModel(cell);
    // The view is 120 high and a cell 40, which leaves room for three rows at a time.
    table->setViewSize(100, 120);
    holder("test_script")->addChild(table);
    std::vector<int64_t> filled;
    // The fill function is given row numbers that start at 1, the same numbering getModelByIndex
    // is asked with below.
    ScriptPanel::reloadList(*table, 5, [&](host::Widget& c, int64_t row) {
        filled.push_back(row);
        if (auto t = HudPart::find<host::Text>(c.shared_from_this(), "row"))
            t->setString(std::to_string(row));
    });
    // The table is given two frames to fill its cells before the result is read.
    frames(2);
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled.front(), 1);
    EXPECT_EQ(text(table->getModelByIndex(2), "row"), "2");
    filled.clear();
    ScriptPanel::reloadList(*table, -4, [&](host::Widget&, int64_t row) { filled.push_back(row); });
    frames(2);
    EXPECT_TRUE(filled.empty()) << "a negative count shows nothing";
    logs.clear();
    // 2^40 cut down to 32 bits would be 0, so a count narrowed before it is capped would give an
    // empty list instead of kRowCap rows.
    ScriptPanel::reloadList(*table, int64_t(1) << 40, [](host::Widget&, int64_t) {});
    EXPECT_EQ(table->getListLen(), int64_t(ScriptPanel::kRowCap));
    EXPECT_EQ(logs.size(), 1u);
}

// Handlers see a push within the screen's caps: texts cut before a character, lists without their
// tail, at any depth; entries with over-long keys left out.
TEST_F(ScriptPanelScreen, PushedTextsAndListsReachHandlersWithinTheirCaps) {
    // Each limit is tried from both sides: "n", "list" and the long key are over it, while "fit"
    // and "rows" are exactly at it and must come through whole.
    open("test_script");
    ASSERT_TRUE(probe());
    // Long texts and lists, the whole push within a screen's byte budget.
    std::string wide = "a";
    while (wide.size() < (200u << 10))
        wide += "中";
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 40'000; ++i)
        list.push_back(i);
    // One byte over the cap for texts, which holds for keys too. Such an entry is left out
    // altogether; its key is not shortened.
    const std::string longKey(ScriptPanel::kTextCap + 1, 'k');
    // The two long texts and two long lists come to about 867,000 bytes, under the byte budget.
    // The lists hold 80,000 numbers, more than the 50,000 values a push may have, but the push
    // still arrives because entries cut from a list are not counted.
    nlohmann::json body = {{"cmd", "a"},
                           {"n", wide},
                           {"list", list},
                           {"deep", {{"more", {list, {{"t", wide}}}}}},
                           {longKey, 1},
                           {"fit", std::string(ScriptPanel::kTextCap, 'f')},
                           {"rows", std::vector<int>(ScriptPanel::kRowCap, 7)}};
    seen.bodies.clear();
    logs.clear();
    push("ScriptProbe", body.dump());
    ASSERT_EQ(seen.bodies.size(), 1u);
    const nlohmann::json& got = seen.bodies[0];
    // The text is one single-byte letter followed by three-byte characters, so a cut may only fall
    // at 1 plus a multiple of 3. With a cap of 9 that would be 1 + 8 / 3 * 3 = 7 bytes: the letter
    // and two whole characters.
    const size_t keptWide = 1 + (ScriptPanel::kTextCap - 1) / 3 * 3;
    EXPECT_EQ(got["n"].get<std::string>(), wide.substr(0, keptWide));
    ASSERT_EQ(got["list"].size(), ScriptPanel::kRowCap);
    // Each entry equals its own position from 0, so the last one kept shows both how many there
    // are and that they come from the front.
    EXPECT_EQ(got["list"].back(), ScriptPanel::kRowCap - 1) << "the head is kept, in order";
    EXPECT_EQ(got["deep"]["more"][0].size(), ScriptPanel::kRowCap);
    EXPECT_EQ(got["deep"]["more"][1]["t"].get<std::string>().size(), keptWide);
    EXPECT_FALSE(got.contains(longKey));
    EXPECT_EQ(got["fit"].get<std::string>().size(), ScriptPanel::kTextCap) << "at the cap: whole";
    EXPECT_EQ(got["rows"].size(), ScriptPanel::kRowCap);
    // Five things were cut here (two texts, two lists and one entry with a long key), so lines are
    // counted per kind and not per cut.
    EXPECT_EQ(logs.size(), 2u) << "one line for the texts, one for the entries";
}

// Every byte of a push is read to cut it, and every value kept is made: past a screen's budget of
// either the push is refused whole, with a line.
TEST_F(ScriptPanelScreen, APushOverTheScreensByteOrValueBudgetIsRefusedWithOneLine) {
    open("test_script");
    ASSERT_TRUE(probe());
    // Builds kRowCap equal rows of the given width. At 60 fields that is 60,000 values but less
    // than half the byte budget, so the value budget alone decides; at 40 fields it is 40,000 and
    // passes.
    const auto rows = [](size_t fields) {
        nlohmann::json row = nlohmann::json::object();
        for (size_t f = 0; f < fields; ++f)
            row["f" + std::to_string(f)] = 1;
        return nlohmann::json{{"cmd", "a"}, {"rows", std::vector<nlohmann::json>(ScriptPanel::kRowCap, row)}}.dump();
    };
    // The text alone is as long as the whole byte budget, and the 18 bytes of JSON around it take
    // the push over.
    std::string big = R"({"cmd":"a","n":")";
    big.append(Const::CAP::screenPushBytes, 'x').append(R"("})");
    const struct {
        const char* what;
        std::string body;
        bool reaches;
        const char* line; // a part of the one log line, or "" for none
    } cases[] = {
        {"a text longer than the byte budget", big, false, "pushes over 1048576 bytes"},
        {"1,000 rows of 60 fields", rows(60), false, "pushes over 50000 values"},
        {"1,000 rows of 40 fields", rows(40), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.bodies.clear();
        logs.clear();
        push("ScriptProbe", c.body);
        EXPECT_EQ(seen.bodies.size(), c.reaches ? 1u : 0u);
        // Looks at the first character, which is the closing zero when no line is expected.
        if (*c.line) {
            // Has to stop the test on failure, since the next check reads logs[0].
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_NE(logs[0].find(c.line), std::string::npos) << logs[0];
        } else {
            EXPECT_TRUE(logs.empty());
        }
    }
}

// The push readers every screen reads through, over every kind of field a hostile server can send.
struct ReaderRow {
    const char* name;
    std::optional<nlohmann::json> value; // nothing: the field is absent
    // Cuts a fraction towards zero (-6.5 gives -6) and is absent, not clamped, when the value does
    // not fit in an int64.
    std::optional<int64_t> integer;
    // Stricter than integer: a fraction makes it absent, and so does a value a double cannot hold
    // exactly, such as 2^53 + 1.
    std::optional<int64_t> whole;
    // May lose precision where integer does not: 2^53 + 1 comes back as 2^53.
    std::optional<double> number;
    // Empty for true, false, null, lists and objects, so an empty result does not prove that the
    // field is missing.
    std::string text;
    // True for a JSON true or a readable number other than 0. Text counts by its number, so "0"
    // and "abc" are both false.
    bool flag;
    // Takes the JSON value true and nothing that merely counts as true, such as 1 or "6".
    bool flagTrue;
    bool flagPresent;
    // These two default to false so that just the rows for lists and objects have to name them.
    bool list = false;
    bool object = false;
};

using PushJson = nlohmann::json;
using std::nullopt;

// The values follow the field order of ReaderRow. Numbers in text may have a leading blank, one
// sign or a 0x prefix, but the whole text must be a number: "6abc", "+-6", "nan" and "inf" give
// none. NaN and infinity as JSON numbers are refused too, though the field still counts as
// present.
const ReaderRow kReaderRows[] = {
    {"absent", nullopt, nullopt, nullopt, nullopt, "", false, false, false},
    {"null", PushJson(nullptr), nullopt, nullopt, nullopt, "", false, false, false},
    {"true", PushJson(true), nullopt, nullopt, nullopt, "", true, true, true},
    {"false", PushJson(false), nullopt, nullopt, nullopt, "", false, false, false},
    {"0", PushJson(0), 0, 0, 0.0, "0", false, false, true},
    {"1", PushJson(1), 1, 1, 1.0, "1", true, false, true},
    {"-1", PushJson(-1), -1, -1, -1.0, "-1", true, false, true},
    {"6.5", PushJson(6.5), 6, nullopt, 6.5, "6.5", true, false, true},
    {"-6.5", PushJson(-6.5), -6, nullopt, -6.5, "-6.5", true, false, true},
    {"text 6", PushJson("6"), 6, 6, 6.0, "6", true, false, true},
    {"text 0", PushJson("0"), 0, 0, 0.0, "0", false, false, true},
    {"text -6", PushJson("-6"), -6, -6, -6.0, "-6", true, false, true},
    {"text +6", PushJson("+6"), 6, 6, 6.0, "+6", true, false, true},
    {"text +-6", PushJson("+-6"), nullopt, nullopt, nullopt, "+-6", false, false, true},
    {"text 6.5", PushJson("6.5"), 6, nullopt, 6.5, "6.5", true, false, true},
    {"text blank 6", PushJson(" 6"), 6, 6, 6.0, " 6", true, false, true},
    {"text 0x10", PushJson("0x10"), 16, 16, 16.0, "0x10", true, false, true},
    {"text 6abc", PushJson("6abc"), nullopt, nullopt, nullopt, "6abc", false, false, true},
    {"text abc", PushJson("abc"), nullopt, nullopt, nullopt, "abc", false, false, true},
    {"empty text", PushJson(""), nullopt, nullopt, nullopt, "", false, false, true},
    // 2^53 + 1: exact as an integer, beyond what whole keeps unrounded.
    {"2^53+1", PushJson(9007199254740993LL), 9007199254740993LL, nullopt, 9007199254740992.0, "9007199254740993", true,
     false, true},
    {"text 2^53+1", PushJson("9007199254740993"), 9007199254740993LL, nullopt, 9007199254740992.0, "9007199254740993",
     true, false, true},
    {"above int64", PushJson(18446744073709551615ULL), nullopt, nullopt, 18446744073709551615.0, "18446744073709551615",
     true, false, true},
    {"1e300", PushJson(1e300), nullopt, nullopt, 1e300, "1e+300", true, false, true},
    {"text 1e300", PushJson("1e300"), nullopt, nullopt, 1e300, "1e300", true, false, true},
    {"NaN", PushJson(std::nan("")), nullopt, nullopt, nullopt, "", false, false, true},
    {"infinity", PushJson(HUGE_VAL), nullopt, nullopt, nullopt, "", false, false, true},
    {"text nan", PushJson("nan"), nullopt, nullopt, nullopt, "nan", false, false, true},
    {"text inf", PushJson("inf"), nullopt, nullopt, nullopt, "inf", false, false, true},
    {"array", PushJson::array({1, 2}), nullopt, nullopt, nullopt, "", false, false, true, true},
    {"empty array", PushJson::array(), nullopt, nullopt, nullopt, "", false, false, true, true},
    {"object", PushJson{{"a", 1}}, nullopt, nullopt, nullopt, "", false, false, true, false, true},
};

TEST(ScriptPanelReaders, EveryReaderOverEveryKindOfField) {
    for (const auto& row : kReaderRows) {
        SCOPED_TRACE(row.name);
        PushJson obj = PushJson::object();
        // For the "absent" row the object stays empty, which is a different case from a field
        // holding null.
        if (row.value)
            obj["v"] = *row.value;
        EXPECT_EQ(ScriptPanel::integer(obj, "v"), row.integer);
        EXPECT_EQ(ScriptPanel::whole(obj, "v"), row.whole);
        EXPECT_EQ(ScriptPanel::number(obj, "v"), row.number);
        EXPECT_EQ(ScriptPanel::text(obj, "v"), row.text);
        EXPECT_EQ(ScriptPanel::flag(obj, "v"), row.flag);
        EXPECT_EQ(ScriptPanel::flagTrue(obj, "v"), row.flagTrue);
        EXPECT_EQ(ScriptPanel::flagPresent(obj, "v"), row.flagPresent);
        // list and object return a pointer, null when the kind is wrong, so it is turned into a
        // yes or no for the table.
        EXPECT_EQ(ScriptPanel::list(obj, "v") != nullptr, row.list);
        EXPECT_EQ(ScriptPanel::object(obj, "v") != nullptr, row.object);
        // A value read on its own (a list entry) reads as the same field does.
        if (row.value) {
            const PushJson& v = *row.value;
            EXPECT_EQ(ScriptPanel::integer(v), row.integer);
            EXPECT_EQ(ScriptPanel::whole(v), row.whole);
            EXPECT_EQ(ScriptPanel::number(v), row.number);
            EXPECT_EQ(ScriptPanel::text(v), row.text);
            EXPECT_EQ(ScriptPanel::flag(v), row.flag);
            EXPECT_EQ(ScriptPanel::flagTrue(v), row.flagTrue);
            EXPECT_EQ(ScriptPanel::flagPresent(v), row.flagPresent);
        }
    }
}

// The readers for a range or a kind a Part names.
TEST(ScriptPanelReaders, RangeAndKindReaders) {
    // The 2^31 rows sit on the edge of int32: 2147483648 is one too many and is absent, while
    // -2147483648 is the smallest value that fits. The last two columns go by kind, so "6" is text
    // but not a number there, and 6 the reverse.
    const struct {
        const char* name;
        PushJson value;
        std::optional<int32_t> int32;
        std::optional<std::string> textOf, textOnly;
        std::optional<double> numberOnly;
    } rows[] = {
        {"6", PushJson(6), 6, "6", nullopt, 6.0},
        {"text 6", PushJson("6"), 6, "6", "6", nullopt},
        {"6.5", PushJson(6.5), 6, "6.5", nullopt, 6.5},
        {"empty text", PushJson(""), nullopt, "", "", nullopt},
        {"2^31", PushJson(2147483648LL), nullopt, "2147483648", nullopt, 2147483648.0},
        {"-2^31", PushJson(-2147483648LL), INT32_MIN, "-2147483648", nullopt, -2147483648.0},
        {"NaN", PushJson(std::nan("")), nullopt, nullopt, nullopt, nullopt},
        {"true", PushJson(true), nullopt, nullopt, nullopt, nullopt},
        {"null", PushJson(nullptr), nullopt, nullopt, nullopt, nullopt},
        {"array", PushJson::array({6}), nullopt, nullopt, nullopt, nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A list of one pair whose first part is text becomes an object with the field "v".
        const PushJson obj{{"v", row.value}};
        EXPECT_EQ(ScriptPanel::int32(obj, "v"), row.int32);
        EXPECT_EQ(ScriptPanel::textOf(obj, "v"), row.textOf);
        EXPECT_EQ(ScriptPanel::textOnly(obj, "v"), row.textOnly);
        EXPECT_EQ(ScriptPanel::numberOnly(obj, "v"), row.numberOnly);
        EXPECT_EQ(ScriptPanel::int32(row.value), row.int32);
        EXPECT_EQ(ScriptPanel::textOf(row.value), row.textOf);
    }
    // textOf tells a missing field from an empty text, which gives "" in the table above; text()
    // gives "" for both.
    EXPECT_EQ(ScriptPanel::textOf(PushJson::object(), "v"), nullopt) << "absent";
}

TEST(ScriptPanelReaders, AFieldOfSomethingThatIsNoObjectIsAbsent) {
    // The text "v" equals the key, and the list has an entry that does own a field "v". Neither
    // may count: the readers do not match a bare text and do not search inside entries.
    for (const PushJson& holder :
         {PushJson(nullptr), PushJson(5), PushJson("v"), PushJson::array({PushJson{{"v", 1}}})}) {
        SCOPED_TRACE(holder.dump());
        EXPECT_EQ(ScriptPanel::integer(holder, "v"), nullopt);
        EXPECT_EQ(ScriptPanel::whole(holder, "v"), nullopt);
        EXPECT_EQ(ScriptPanel::number(holder, "v"), nullopt);
        EXPECT_EQ(ScriptPanel::text(holder, "v"), "");
        EXPECT_FALSE(ScriptPanel::flag(holder, "v"));
        EXPECT_FALSE(ScriptPanel::flagTrue(holder, "v"));
        EXPECT_FALSE(ScriptPanel::flagPresent(holder, "v"));
        EXPECT_EQ(ScriptPanel::list(holder, "v"), nullptr);
        EXPECT_EQ(ScriptPanel::object(holder, "v"), nullptr);
    }
}

} // namespace script_panel_test
