// The fragment resolve screen through the real panel manager: the list request at opening, one row
// per entry with its two lines and a resolve button that sends the row's number, answers that
// replace the list, answers without a list or of another kind, and the layout's named widgets.
#include "app/panels/forging/DebrisResolve.h"

#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace debris_resolve_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kDebrisKey = "debrisResolve";
constexpr const char* kDebrisPath = "gui.debrisResolve.onPanelData";
constexpr const char* kDebrisType = "debrisResolve";

class Debris : public screentest::ScreenFixture {
protected:
    Debris() {
        open(kDebrisKey);
        frames(1);
    }
    static json entries(int count, const std::string& tag) {
        json out = json::array();
        for (int i = 1; i <= count; ++i)
            out.push_back({{"info1", tag + "碎片" + std::to_string(i)}, {"info2", tag + "可分解" + std::to_string(i)}});
        return out;
    }
    void answer(const json& body) {
        push(kDebrisType, body);
        frames(1);
    }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kDebrisKey, "datalist"); }
    host::WidgetPtr cell(int64_t row) { return list() ? list()->getModelByIndex(row) : nullptr; }
    std::string line(int64_t row, const char* name) {
        auto c = cell(row);
        auto t = c ? std::dynamic_pointer_cast<host::Text>(c->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    void press(int64_t row) {
        auto c = cell(row);
        ASSERT_TRUE(c) << row;
        tapThrough(c->findByName("Button"));
    }
    static json resolve(int index) { return {{"actionid", "Resolve"}, {"index", index}}; }
};

TEST_F(Debris, OpeningAsksForTheListAndEachButtonSendsItsRow) {
    EXPECT_EQ(scriptsTo(kDebrisPath), (std::vector<json>{{{"actionid", "reqData"}}}));
    answer({{"cmd", "reqData"}, {"data", entries(3, "")}});
    ASSERT_EQ(list()->getTotalLength(), 3);
    for (int64_t row = 1; row <= 3; ++row) {
        EXPECT_EQ(line(row, "info1"), "碎片" + std::to_string(row));
        EXPECT_EQ(line(row, "info2"), "可分解" + std::to_string(row));
    }
    forgetRequests();
    screentest::PlayedSounds sounds;
    press(2);
    EXPECT_EQ(scriptsTo(kDebrisPath), std::vector<json>{resolve(2)});
    EXPECT_TRUE(sounds.files().empty()) << "a plain touch listener";
    // A touch that does not end on the button sends nothing; the screen waits for the server.
    forgetRequests();
    auto button = cell(3)->findByName("Button");
    const host::Vec2 at = button->convertToWorldSpace({5, 5});
    host::TouchDispatcher::shared().touchBegan(1, at);
    host::TouchDispatcher::shared().touchCancelled(1, at);
    press(3);
    press(3);
    EXPECT_EQ(scriptsTo(kDebrisPath), (std::vector<json>{resolve(3), resolve(3)}));
    EXPECT_EQ(line(3, "info1"), "碎片3");
}

TEST_F(Debris, ASecondAnswerReplacesTheListAndNumbersFromOne) {
    answer({{"cmd", "reqData"}, {"data", entries(3, "旧")}});
    answer({{"cmd", "reqData"}, {"data", entries(2, "新")}});
    ASSERT_EQ(list()->getTotalLength(), 2);
    EXPECT_EQ(line(1, "info1"), "新碎片1");
    EXPECT_EQ(line(2, "info2"), "新可分解2");
    EXPECT_EQ(module<DebrisResolve>(kDebrisKey)->entries().size(), 2u);
    forgetRequests();
    press(1);
    press(2);
    EXPECT_EQ(scriptsTo(kDebrisPath), (std::vector<json>{resolve(1), resolve(2)}));
    // An empty list empties the rows.
    answer({{"cmd", "reqData"}, {"data", json::array()}});
    EXPECT_EQ(list()->getTotalLength(), 0);
}

// Each answer replaces the list whole: one whose data is missing or no list leaves no rows.
TEST_F(Debris, AnAnswerWithoutAListEmptiesTheRows) {
    struct Case {
        const char* what;
        json body;
    };
    const Case cases[] = {
        {"no data", {{"cmd", "reqData"}}},
        {"an object", {{"cmd", "reqData"}, {"data", json{{"info1", "x"}, {"info2", "y"}}}}},
        {"a text", {{"cmd", "reqData"}, {"data", "碎片"}}},
        {"null", {{"cmd", "reqData"}, {"data", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer({{"cmd", "reqData"}, {"data", entries(2, "")}});
        ASSERT_EQ(list()->getTotalLength(), 2);
        answer(c.body);
        EXPECT_EQ(list()->getTotalLength(), 0);
        EXPECT_FALSE(cell(1));
        EXPECT_TRUE(module<DebrisResolve>(kDebrisKey)->entries().empty());
    }
}

TEST_F(Debris, AnswersOfAnotherKindKeepTheRows) {
    answer({{"cmd", "reqData"}, {"data", entries(2, "")}});
    answer({{"cmd", "other"}, {"data", entries(5, "")}});
    push("PanelLucky", json{{"cmd", "reqData"}, {"data", entries(5, "")}});
    push(kDebrisType, std::string("[1,2"));
    frames(1);
    ASSERT_EQ(list()->getTotalLength(), 2);
    EXPECT_EQ(line(2, "info1"), "碎片2");
    // Entries of other shapes are rows without text; their buttons still send their numbers, and
    // numbers show as their text.
    answer({{"cmd", "reqData"}, {"data", json::array({5, json{{"info1", 12}, {"info2", json::array()}}})}});
    ASSERT_EQ(list()->getTotalLength(), 2);
    EXPECT_EQ(line(1, "info1"), "");
    EXPECT_EQ(line(2, "info1"), "12");
    EXPECT_EQ(line(2, "info2"), "");
    forgetRequests();
    press(1);
    EXPECT_EQ(scriptsTo(kDebrisPath), std::vector<json>{resolve(1)});
}

// The layout loads, its root is its last row with parent 0, and the list's row template holds the
// two lines and the button.
TEST(DebrisResolveLayout, HoldsTheNamedWidgets) {
    enum Kind { Panel = 0, Button = 2, Label = 3, List = 9 };
    const std::string path = "uilayout/debrisResolve.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "debrisResolve");
    auto byId = [&](int64_t id) -> const UILayoutNode* {
        for (const auto& r : *rows)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    struct Row {
        std::string name;
        int type;
        std::string parent;
    };
    for (const Row& w :
         {Row{"datalist", List, "debrisResolve"}, Row{"render", Panel, "datalist"}, Row{"info1", Label, "render"},
          Row{"info2", Label, "render"}, Row{"Button", Button, "render"}}) {
        SCOPED_TRACE(w.name);
        std::vector<const UILayoutNode*> found;
        for (const auto& r : *rows)
            if (r.n == w.name)
                found.push_back(&r);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->type, w.type);
        EXPECT_TRUE(found[0]->v.value_or(false));
        const UILayoutNode* parent = found[0]->parent ? byId(*found[0]->parent) : nullptr;
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->n, w.parent);
    }
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "debrisResolve");
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("datalist")));
}

} // namespace debris_resolve_test
