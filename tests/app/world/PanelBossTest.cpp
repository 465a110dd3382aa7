// The boss screen: the opening tab and its list request, the row chosen when a list arrives (the
// first with entries left, the opener's row, the row chosen before), choices by tap and their
// detail requests (none for a row drawn again while scrolling), the detail texts, drops, figure
// and enter conditions, the enter request, and pushes that change nothing.
#include "app/panels/world/PanelBoss.h"

#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/NativeCore.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_boss_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kBossKey = PanelBoss::kKey;

// Drives the screen through pushes: openBoss(), then bossList() and detail(), each settling before
// it returns. What was asked is read with sent() and asked(), what is drawn with row(), marked(),
// label(), drops() and condition().
class PanelBossScreen : public screentest::ScreenFixture {
protected:
    PanelBossScreen() {
        // The list's scrolls run as widget animations, which the client's frame advances.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        auto& files = host::FileUtils::getInstance();
        // The search paths belong to the whole process, so they are saved before the temporary
        // folder is added and can be put back for the tests that follow.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        // Both managers outlive a single test. Emptied here, they can't hand out a figure that
        // another test loaded under the same id.
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
    }
    // A destructor's body runs before its members are destroyed, so the search paths stop naming
    // the temporary folder while that folder still exists.
    ~PanelBossScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    // A body animation of two frames on disk.
    void figure(int64_t id) {
        // The path is joined without a separator, so art.path() has to end in one.
        const std::string base = art.path() + "anim/1/" + std::to_string(id);
        std::filesystem::create_directories(art.path() + "anim/1");
        // The atlas names two frames of 8 by 8 side by side, such as f5001_00 and f5001_01. Each
        // stream is a temporary that closes at the end of its statement, so both files are
        // complete when the function returns. The picture file is only a stub text, not a real
        // image.
        std::ofstream(base + ".atlas") << "frame f" << id << "_00 0 0 8 8\nframe f" << id << "_01 8 0 8 8\n";
        std::ofstream(base + ".png", std::ios::binary) << "png";
    }
    void openBoss(json extra = json::object(), const std::string& key = kBossKey) {
        open(key, std::move(extra));
        settle();
        // A failed assertion here leaves only this helper, not the test that called it; the test
        // runs on with the failure recorded.
        ASSERT_TRUE(isOpen(key));
    }
    // Rows are drawn on the frame after; figures and scrolls need frames of their own.
    void settle() {
        // The base class's settle() has to be named in full: an unqualified call would be this
        // function calling itself without end.
        ScreenFixture::settle();
        seconds(0.3);
    }
    // n bosses, index = position, with entries left for the positions in `left`.
    static json bosses(int n, const std::vector<int>& left = {}) {
        // Position 3 with an entry left gets useTimes 0 of 2, the others 2 of 2. As index equals
        // position, these rows can't show whether a row number or a boss index was sent; the test
        // of the enter request uses different numbers for that.
        json rows = json::array();
        for (int p = 1; p <= n; ++p) {
            const bool has = std::find(left.begin(), left.end(), p) != left.end();
            rows.push_back(
                {{"monName", "首领" + std::to_string(p)}, {"index", p}, {"useTimes", has ? 0 : 2}, {"allTimes", 2}});
        }
        return rows;
    }
    void bossList(const json& rows, const std::string& cmd = "updatePersonalBossName") {
        push(PanelBoss::kModule, json{{"cmd", cmd}, {"monTable", rows}});
        settle();
    }
    // Without needDesp the key is left out of the body altogether, which the screen must treat
    // differently from an empty list.
    void detail(const json& mon, std::optional<json> needDesp = std::nullopt,
                const std::string& cmd = "senderPersonalBossDesp") {
        json body{{"cmd", cmd}, {"monTable", mon}};
        if (needDesp)
            body["needDesp"] = *needDesp;
        push(PanelBoss::kModule, body);
        settle();
    }
    std::vector<json> sent(const std::string& action) { return scriptsTo(PanelBoss::kPath, action); }
    // The boss indexes whose details were asked, in order.
    std::vector<json> asked() {
        // A request without an index is kept as null instead of being dropped, so the length of
        // the result is still the number of detail requests.
        std::vector<json> out;
        for (auto& body : sent("reqGeRenBossOne"))
            out.push_back(body["params"].value("index", json()));
        return out;
    }
    std::shared_ptr<UITableView> list(const std::string& key = kBossKey) {
        return widget<UITableView>(key, PanelBoss::kListName);
    }
    // Null means that no cell is built for this row at the moment, so the tests also use row() to
    // ask whether a row is within the view.
    host::WidgetPtr row(int64_t p) {
        auto view = list();
        return view ? view->getModelByIndex(p) : nullptr;
    }
    host::WidgetPtr rowButton(int64_t p) {
        auto r = row(p);
        return r ? std::dynamic_pointer_cast<host::Widget>(r->findByName("btnBoss")) : nullptr;
    }
    // The built rows that carry the highlighted look.
    std::vector<int64_t> marked() {
        // Only rows with a cell can be reported. A chosen row scrolled out of view is absent from
        // the result, so a test that expects its mark has to scroll there first.
        std::vector<int64_t> out;
        auto view = list();
        for (int64_t p = 1; view && p <= view->getTotalLength(); ++p)
            if (auto b = rowButton(p); b && b->isHighlighted())
                out.push_back(p);
        return out;
    }
    std::string rowName(int64_t p) {
        auto r = row(p);
        auto label = r ? std::dynamic_pointer_cast<host::Text>(r->findByName("lbl_name")) : nullptr;
        return label ? label->getString() : "<no row>";
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kBossKey, name);
        return t ? t->getString() : "<none>";
    }
    std::optional<int32_t> drop(int i) {
        auto cell = widget(kBossKey, "icon" + std::to_string(i));
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    std::vector<std::optional<int32_t>> drops() {
        // The result has six entries whatever was sent, so emptied cells show up as holes and the
        // position of each drop is checked as well.
        std::vector<std::optional<int32_t>> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(drop(i));
        return out;
    }
    // The figure's animation id, 0 for a sprite playing none, -1 for no sprite.
    int64_t figureShown() {
        auto holder = widget(kBossKey, "imgBoss");
        auto sprite = holder ? holder->getChildByName("fireworks") : nullptr;
        if (!sprite)
            return -1;
        // Two things can be absent: the stored animation pointer itself, or the animation it
        // should point to. Both read as 0, a sprite that plays nothing.
        const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
        return anim && *anim ? (*anim)->id : 0;
    }
    // The search starts from the screen's root, and null is a proper result: it is how a test sees
    // that a condition label hasn't been made yet.
    std::shared_ptr<UIRichLabel> condition(const std::string& name) {
        auto root = holder(kBossKey);
        return root ? std::dynamic_pointer_cast<UIRichLabel>(root->findByName(name)) : nullptr;
    }
    // The plain text of a rich label's pieces.
    static std::string plain(const std::shared_ptr<UIRichLabel>& l) {
        std::string out;
        if (!l)
            return "<none>";
        for (const auto& e : l->getRichText()->getElements())
            out += e.text;
        return out;
    }
    // One frame after the move is enough to redraw the rows; the full settle() isn't needed at
    // each step of a longer scroll. The list is used without a null check, so the screen must be
    // open.
    void scrollTo(float y) {
        list()->setContentOffset({0, y});
        frames(1);
    }

    // The folder for the figure files lasts as long as the fixture, so each test starts with only
    // the figures it writes itself.
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

TEST_F(PanelBossScreen, OpeningChoosesTheOneTabAndAsksForThePersonalList) {
    openBoss();
    // The list request passes the tab's number in an array, [1], unlike the enter request, whose
    // params are an object.
    EXPECT_EQ(sent("btnGeRen"), std::vector<json>{json::parse(R"({"actionid":"btnGeRen","params":[1]})")});
    EXPECT_TRUE(widget(kBossKey, "btn_personal_boss")->isHighlighted());
    EXPECT_EQ(widget<host::Button>(kBossKey, "btn_personal_boss")->getTitleText(), "个人BOSS");
    EXPECT_TRUE(shown(kBossKey, "btnFuBen"));
    EXPECT_FALSE(shown(kBossKey, "btnlayer"));
    EXPECT_TRUE(asked().empty()) << "no list, no choice";
    EXPECT_EQ(list()->getTotalLength(), 0);

    // A tab the screen lacks leaves tab 1; the link key opens the same screen.
    const json params[] = {json{{"mParam", {{"tab", 3}}}}, json{{"mParam", {{"tab", "x"}}}},
                           json{{"mParam", {{"tab", "1"}}}}, json{{"tab", 3}}};
    // Each of the four openings must end on tab 1: there is no tab 3 and "x" is no number, the
    // text "1" names the tab that exists, and the last one puts its tab beside mParam instead of
    // inside it.
    for (const auto& p : params) {
        SCOPED_TRACE(p.dump());
        // Only the first pass finds this key open. From then on each pass ends by closing the link
        // screen, so two boss screens are never up together here.
        close(kBossKey);
        forgetRequests();
        openBoss(p, PanelBoss::kLinkKey);
        EXPECT_EQ(sent("btnGeRen").size(), 1u);
        EXPECT_EQ(module<PanelBoss>(PanelBoss::kLinkKey)->selectTab(), 1);
        EXPECT_TRUE(widget(PanelBoss::kLinkKey, "btn_personal_boss")->isHighlighted());
        close(PanelBoss::kLinkKey);
    }
}

TEST_F(PanelBossScreen, AListArrivingChoosesItsDefaultRowAndAsksForIt) {
    struct Case {
        const char* what;
        json rows;
        const char* cmd;
        int64_t row;
    };
    // These are rows 2 and 3, as the array counts from 0. Row 2 still has allTimes 2; if its
    // absent useTimes were read as 0, it would seem to have entries left and be chosen instead of
    // row 1.
    json missing = bosses(3);
    missing[1].erase("useTimes");
    missing[2].erase("allTimes");
    // Entries left matter only for the personal list: with {3, 5} left it takes row 3, while the
    // plain lists hold rows with entries left too and still take row 1.
    const std::vector<Case> cases = {
        {"none with entries left", bosses(5), "updatePersonalBossName", 1},
        {"fields missing count as none left", missing, "updatePersonalBossName", 1},
        {"the third the first with entries left", bosses(5, {3, 5}), "updatePersonalBossName", 3},
        // Rows 1 to 6 fill the view; the default below them is chosen all the same, unscrolled.
        {"below the first screenful", bosses(20, {16}), "updatePersonalBossName", 16},
        {"a plain list takes the first row", bosses(5, {3}), "updateWorldBoss", 1},
        {"a plain list of another kind", bosses(4, {2}), "updateCsBoss", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openBoss();
        forgetRequests();
        bossList(c.rows, c.cmd);
        // The exact list proves a single request. The default choice and the drawing of its row
        // must not each ask for the details.
        EXPECT_EQ(asked(), std::vector<json>{json(c.row)});
        EXPECT_EQ(module<PanelBoss>(kBossKey)->chosenRow(), c.row);
        EXPECT_FALSE(row(20)) << "a default choice scrolls nowhere";
        // The mark can be read only from a built cell. For row 16 that has to wait until the list
        // has been scrolled, while the request and chosenRow() already hold without it.
        if (c.row <= 6) {
            EXPECT_EQ(marked(), std::vector<int64_t>{c.row});
        }
        // Scrolled to, the default row shows the mark and asks nothing more.
        list()->autoMoveToIndex(c.row);
        settle();
        EXPECT_EQ(marked(), std::vector<int64_t>{c.row});
        EXPECT_EQ(row(c.row)->getName(), "item_boss" + std::to_string(c.row));
        EXPECT_EQ(asked().size(), 1u);
        close(kBossKey);
    }
}

TEST_F(PanelBossScreen, RowsShowTheNameBeforeTheFirstBracket) {
    // The cut is made at the first "[", so "双[括号]名[二]" gives "双" and a name that starts with a
    // bracket is empty. The number 123 is written as text; an object or null gives an empty name,
    // not "<no row>".
    const struct {
        json name;
        const char* shown;
    } cases[] = {{"赤焰魔王[个人]", "赤焰魔王"}, {"冰魄妖姬", "冰魄妖姬"},
                 {"双[括号]名[二]", "双"},       {"[前缀]", ""},
                 {"尾括号[", "尾括号"},          {123, "123"},
                 {json::object(), ""},           {nullptr, ""}};
    openBoss();
    json rows = json::array();
    for (const auto& c : cases)
        rows.push_back({{"monName", c.name}, {"index", rows.size() + 1}});
    bossList(rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto p = static_cast<int64_t>(i + 1);
        // There are more names than rows in view, so the later ones have no cell until the list is
        // moved to them. The rows are checked in rising order, so the scroll only goes down.
        if (!row(p)) {
            list()->autoMoveToIndex(p);
            settle();
        }
        EXPECT_EQ(rowName(p), cases[i].shown) << cases[i].name.dump();
    }
}

TEST_F(PanelBossScreen, ATapMovesTheMarkAndAsksOnceForTheNewBoss) {
    screentest::PlayedSounds sounds;
    openBoss();
    bossList(bosses(5, {2}));
    // The default choice has already asked for row 2. Dropping that request leaves only what the
    // taps cause.
    forgetRequests();
    EXPECT_EQ(marked(), std::vector<int64_t>{2});

    tapThrough(rowButton(4));
    EXPECT_EQ(marked(), std::vector<int64_t>{4}) << "the previous row back to normal";
    EXPECT_EQ(asked(), std::vector<json>{json(4)});
    EXPECT_EQ(sounds.files().back(), "sound/btnclick.mp3");

    // The chosen row again is no new choice, and keeps its mark past the touch's end.
    tapThrough(rowButton(4));
    // A button normally loses its highlight when the touch ends, so tapping the chosen row is the
    // case where the mark could be lost without any change of choice.
    EXPECT_EQ(marked(), std::vector<int64_t>{4});
    EXPECT_EQ(asked(), std::vector<json>{json(4)});

    tapThrough(rowButton(1));
    EXPECT_EQ(marked(), std::vector<int64_t>{1});
    EXPECT_EQ(asked(), (std::vector<json>{json(4), json(1)}));
}

TEST_F(PanelBossScreen, ScrollingTheChosenRowAwayAndBackAsksNothingMore) {
    openBoss();
    bossList(bosses(20, {2}));
    EXPECT_EQ(asked(), std::vector<json>{json(2)});
    // The lowest offset shows the top of the list and 0 its end, so raising y from here to 0 moves
    // the early rows out of view.
    const float top = list()->getTableView()->minContainerOffset().y;
    // Small steps make cells pass from row to row, as in a drag. The way back may stop up to a
    // step short of the top: with a top of -100 the offsets would be 0, -36 and -72. Row 2 must be
    // built again even so.
    for (float y = top; y <= 0; y += 36)
        scrollTo(y);
    EXPECT_FALSE(row(2)) << "scrolled away";
    EXPECT_TRUE(marked().empty()) << "the cells that showed row 2 now show others, unmarked";
    for (float y = 0; y >= top; y -= 36)
        scrollTo(y);
    ASSERT_TRUE(row(2));
    EXPECT_EQ(marked(), std::vector<int64_t>{2});
    EXPECT_EQ(asked(), std::vector<json>{json(2)}) << "drawn again, not chosen again";
}

TEST_F(PanelBossScreen, TheOpenersRowIsChosenAndScrolledToAndKeptByALaterList) {
    struct Case {
        // chosen and entered differ on purpose: the first is the row that carries the mark, or 0
        // when the list has no such row, and the second is the index the enter request still
        // sends.
        const char* what;
        json needIndex;
        int rows;
        int64_t chosen; // 0: no row
        int64_t inView; // a row the list shows after the scroll
        bool scrolled;
        json entered; // the index the enter request sends
    };
    // For 25 in a list of 20, no row is marked and no details are asked, yet the view goes to row
    // 20 and entering sends 25. For 12 in a list of 5 there is nothing to scroll. The text "5"
    // counts as 5, but "四" is no number, so row 3, the one with entries left, is taken without a
    // scroll.
    const std::vector<Case> cases = {
        {"the fourth row, not the default", 4, 8, 4, 4, true, 4},
        {"a row below the first screenful", 15, 20, 15, 15, true, 15},
        {"as a numeric text", "5", 8, 5, 5, true, 5},
        // A row the list lacks is still the opener's choice: no row takes it, none is asked for.
        {"past a short list", 12, 5, 0, 5, false, 12},
        {"past a long list: scrolled to its end", 25, 20, 0, 20, true, 25},
        {"0", 0, 8, 0, 1, false, 0},
        {"negative", -2, 8, 0, 1, false, -2},
        // No number: no opener's row, so the list's default.
        {"no number: the default", "四", 8, 3, 3, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openBoss(json{{"mParam", {{"needIndex", c.needIndex}}}});
        forgetRequests();
        bossList(bosses(c.rows, {3}));
        // A choice of 0 means that no row took the mark, so both the expected requests and the
        // expected marks are empty lists.
        const std::vector<json> once = c.chosen ? std::vector<json>{json(c.chosen)} : std::vector<json>{};
        const std::vector<int64_t> mark = c.chosen ? std::vector<int64_t>{c.chosen} : std::vector<int64_t>{};
        EXPECT_EQ(asked(), once);
        EXPECT_EQ(module<PanelBoss>(kBossKey)->chosenRow(), c.chosen);
        ASSERT_TRUE(row(c.inView)) << "in view";
        EXPECT_EQ(marked(), mark);
        // Row 1 loses its cell exactly when the list was moved, so its absence shows the scroll.
        // The default choice in the last case leaves it in place.
        EXPECT_EQ(static_cast<bool>(row(1)), !c.scrolled) << "the first row scrolled out of view";

        // A later list keeps the choice: the same row again, asked again, scrolled to again.
        scrollTo(list()->getTableView()->minContainerOffset().y);
        bossList(bosses(c.rows, {3}));
        std::vector<json> twice = once;
        // The same choice is asked for a second time. Where no row was chosen, once is empty and
        // nothing is added, so the second list must ask nothing either.
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(asked(), twice);
        EXPECT_EQ(marked(), mark);
        // The list was put back to its top before the second push, so finding this row again shows
        // that the later list scrolled by itself.
        ASSERT_TRUE(row(c.inView));

        forgetRequests();
        tapThrough(widget(kBossKey, "btnFuBen"));
        const auto enter = sent("reqEnterBossFuBen");
        ASSERT_EQ(enter.size(), 1u);
        EXPECT_EQ(enter[0]["params"], json({{"index", c.entered}}));
        close(kBossKey);
    }
}

TEST_F(PanelBossScreen, TheTabForgetsTheChoiceAndTheNextListTakesItsDefault) {
    // Three different rows keep the sources apart: the opener names 4, the tap takes 6 and the
    // list's default is 2. After the tab is pressed, only 2 may come back.
    openBoss(json{{"mParam", {{"needIndex", 4}}}});
    bossList(bosses(8, {2}));
    tapThrough(rowButton(6));
    forgetRequests();
    tapThrough(widget(kBossKey, "btn_personal_boss"));
    // Pressing the tab that is already chosen still asks for the list again.
    EXPECT_EQ(sent("btnGeRen").size(), 1u);
    EXPECT_TRUE(widget(kBossKey, "btn_personal_boss")->isHighlighted());
    EXPECT_TRUE(marked().empty());
    tapThrough(widget(kBossKey, "btnFuBen"));
    // Without a choice the params are an empty object: neither the opener's 4 nor the tapped 6 may
    // be left in them.
    EXPECT_EQ(sent("reqEnterBossFuBen").back()["params"], json::object()) << "no boss chosen";
    bossList(bosses(8, {2}));
    EXPECT_EQ(asked(), std::vector<json>{json(2)}) << "the opener's row was used once";
}

TEST_F(PanelBossScreen, EnterSendsTheChosenBossIndexAndNoneBeforeAnyChoice) {
    openBoss();
    forgetRequests();
    tapThrough(widget(kBossKey, "btnFuBen"));
    EXPECT_EQ(sent("reqEnterBossFuBen"),
              std::vector<json>{json::parse(R"({"actionid":"reqEnterBossFuBen","params":{}})")});
    EXPECT_TRUE(isOpen(kBossKey));

    // The boss's index is sent, whatever its row; a row without a usable index sends none.
    json rows = json::array({{{"monName", "甲"}, {"index", 7}},
                             {{"monName", "乙"}, {"index", "8"}},
                             {{"monName", "丙"}, {"index", "九"}},
                             {{"monName", "丁"}}});
    // None of these rows has entry counts, so none counts as having entries left and the default
    // is row 1.
    bossList(rows);
    // Row 1 holds boss 7 and row 2 the text "8", so entering sends 7 and 8, not 1 and 2. Rows 3
    // and 4 have no usable number. The return to row 1 shows that an index is picked up again
    // after a row that had none.
    const struct {
        int64_t tapped;
        json index;
    } cases[] = {{1, 7}, {2, 8}, {3, nullptr}, {4, nullptr}, {1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        // Row 1 is already chosen by the list, so it is tapped only when another row was chosen in
        // between.
        if (module<PanelBoss>(kBossKey)->chosenRow() != c.tapped)
            tapThrough(rowButton(c.tapped));
        forgetRequests();
        tapThrough(widget(kBossKey, "btnFuBen"));
        const auto enter = sent("reqEnterBossFuBen");
        ASSERT_EQ(enter.size(), 1u);
        // An absent index reads as null here, which is what the table holds for rows 3 and 4.
        EXPECT_EQ(enter[0]["params"].value("index", json()), c.index);
    }
}

TEST_F(PanelBossScreen, DetailsWriteNameLevelAndRespawnMinutes) {
    openBoss();
    // The case titles give the minutes sent; the expected text holds the minutes shown, which are
    // two more.
    struct Case {
        const char* what;
        json mon;
        const char* name;
        const char* level;
        std::optional<std::string> time; // nothing: hidden
    };
    // freshTime is in milliseconds and the label shows freshTime / 60000 + 2: 180000 gives 3 + 2 =
    // 5, 90000 gives 1.5 + 2 = 3.5, and 0 is a real value that shows 2. An absent or unreadable
    // time hides the line instead.
    const std::vector<Case> cases = {
        {"three minutes",
         {{"monName", "冰魄妖姬[个人]"}, {"monLev", 60}, {"freshTime", 180000}},
         "BOSS名称：冰魄妖姬[个人]",
         "BOSS等级：60级",
         "复活时间：5分钟"},
        {"one and a half minutes",
         {{"monName", "赤焰魔王"}, {"monLev", "75"}, {"freshTime", 90000}},
         "BOSS名称：赤焰魔王",
         "BOSS等级：75级",
         "复活时间：3.5分钟"},
        {"as a numeric text", {{"freshTime", "60000"}}, "BOSS名称：赤焰魔王", "BOSS等级：75级", "复活时间：3分钟"},
        {"absent: name and level stay, the time hides", json::object(), "BOSS名称：赤焰魔王", "BOSS等级：75级",
         std::nullopt},
        {"no number",
         {{"freshTime", "久"}, {"monName", json::array()}},
         "BOSS名称：赤焰魔王",
         "BOSS等级：75级",
         std::nullopt},
        {"0", {{"freshTime", 0}}, "BOSS名称：赤焰魔王", "BOSS等级：75级", "复活时间：2分钟"},
    };
    // The cases build on each other on one open screen. From the third on, no usable name or level
    // is sent, so the ones expected are those of the second; reordering the table would break
    // them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detail(c.mon);
        EXPECT_EQ(label("labBossName"), c.name);
        EXPECT_EQ(label("labBossLevel"), c.level);
        // The last case sends a time after two that hid the label, so it also shows that the line
        // comes back.
        EXPECT_EQ(shown(kBossKey, "labTime"), c.time.has_value());
        if (c.time) {
            EXPECT_EQ(label("labTime"), *c.time);
        }
    }
    // The world-boss details are drawn the same way.
    detail({{"monName", "世界首领"}, {"freshTime", 240000}}, std::nullopt, "senderWorldBossDesp");
    EXPECT_EQ(label("labBossName"), "BOSS名称：世界首领");
    EXPECT_EQ(label("labTime"), "复活时间：6分钟");
}

TEST_F(PanelBossScreen, DropsFillUpToSixCellsAndEmptyTheRest) {
    openBoss();
    using Cells = std::vector<std::optional<int32_t>>;
    // The steps run in order on one screen, and "absent keeps them" relies on the three drops of
    // the step before. A null in this table isn't sent: it stands for leaving the key out.
    const struct {
        const char* what;
        json drop;
        Cells cells;
    } steps[] = {
        {"six", {11, 12, 13, 14, 15, 16}, {11, 12, 13, 14, 15, 16}},
        {"then three", {21, "22", 23}, {21, 22, 23, std::nullopt, std::nullopt, std::nullopt}},
        {"absent keeps them", nullptr, {21, 22, 23, std::nullopt, std::nullopt, std::nullopt}},
        {"eight: two cut", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}},
        {"no numbers leave holes",
         {"x", 32, json::object()},
         {std::nullopt, 32, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"empty", json::array(), Cells(6)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        json mon{{"monName", "甲"}};
        if (!s.drop.is_null())
            mon["drop"] = s.drop;
        detail(mon);
        EXPECT_EQ(drops(), s.cells);
        // One of each: no cell shows a count figure.
        for (int i = 1; i <= 6; ++i) {
            auto slot = widget(kBossKey, "icon" + std::to_string(i))->getChildByName(UIItem::kSlotName);
            auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
            // The count label is required in all six cells, so a cell emptied by a shorter list
            // still holds a slot, just one without an item.
            ASSERT_TRUE(num) << i;
            EXPECT_EQ(num->getString(), "") << i;
        }
    }
    // A tap on a filled cell shows the item's tips.
    detail({{"drop", {41}}});
    events.clear();
    tapThrough(widget(kBossKey, "icon1"));
    // The tips are given a second to come, since they need not follow within the tap itself.
    seconds(1);
    EXPECT_FALSE(named(Notify::EVENT_HANDLE_TIPS).empty());
}

TEST_F(PanelBossScreen, TheFigurePlaysTheBodyAnimationAndKeepsItForNothingNew) {
    // Only these two figures have files. Any other id, such as 7777, stands for one the device
    // can't load.
    figure(5001);
    figure(5002);
    openBoss();
    EXPECT_EQ(figureShown(), -1);
    // The order matters: each "keeps it" step expects the figure that the steps before left, 5002.
    // The first step has none to keep, so even the sprite is absent.
    const struct {
        const char* what;
        json monImg; // null: absent
        int64_t shown;
    } steps[] = {
        {"empty before any: no sprite", "", -1}, {"the first", 5001, 5001},
        {"another, as a text", "5002", 5002},    {"the empty text keeps it", "", 5002},
        {"absent keeps it", nullptr, 5002},      {"one not on the device keeps it", 7777, 5002},
        {"no number keeps it", "魔", 5002},      {"back to the first", 5001, 5001},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        json mon{{"monName", "甲"}};
        if (!s.monImg.is_null())
            mon["monImg"] = s.monImg;
        detail(mon);
        EXPECT_EQ(figureShown(), s.shown);
    }
    auto sprite = widget(kBossKey, "imgBoss")->getChildByName("fireworks");
    const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
    // The stored pointer and the animation behind it are both checked before either is used; a
    // plain expectation would go on and dereference null.
    ASSERT_TRUE(anim && *anim);
    EXPECT_EQ((*anim)->group, AVATAR_RES::CLOTH);
    EXPECT_EQ((*anim)->loops, 0) << "looping forever";
    // The direction argument 4 is the frame delay in ticks of a thirtieth of a second.
    EXPECT_FLOAT_EQ((*anim)->delayPerUnit, 4 / 30.f);
}

TEST_F(PanelBossScreen, EnterConditionsShowTheFirstTwoLines) {
    openBoss();
    EXPECT_FALSE(condition("txtLev")) << "made at the first use";
    // A first detail without conditions makes both labels, empty, where they first stand.
    detail({{"monName", "甲"}});
    {
        // With no conditions sent, the labels still come into being, so a later detail only has to
        // change their text and the first one's height.
        auto lev = condition("txtLev"), mate = condition("txtMate");
        ASSERT_TRUE(lev && mate);
        for (const auto& l : {lev, mate}) {
            SCOPED_TRACE(l->getName());
            EXPECT_EQ(plain(l), "");
            EXPECT_FLOAT_EQ(l->getPositionX(), 300);
            EXPECT_EQ(l->getAnchorPoint(), (host::Vec2{0, 0.5f}));
            EXPECT_FLOAT_EQ(l->getRichText()->getCustomSize().width, 300) << "its lines wrap at 300";
            EXPECT_FLOAT_EQ(l->getRichText()->getVerticalSpace(), 2);
            ASSERT_TRUE(l->getParent());
            EXPECT_EQ(l->getParent()->getName(), "PanelBoss") << "on the root";
        }
        // 58 is where the first label starts. Once a list of conditions arrives it moves to 39 or
        // 53, so 58 shows that nothing has placed it yet.
        EXPECT_FLOAT_EQ(lev->getPositionY(), 58);
        EXPECT_FLOAT_EQ(mate->getPositionY(), 30);
    }
    struct Case {
        const char* what;
        std::optional<json> lines;
        const char* lev;
        float levY;
        const char* mate;
    };
    // A list of exactly one line puts the first label at 39, any other list at 53, even an empty
    // one. Without a list the text is cleared but the height stays: after the single line "乙" it
    // is still 39. Braces make a JSON array even of one text, so json{"乙"} is a list, whereas
    // json("一行") in parentheses is a plain text.
    const std::vector<Case> cases = {
        {"three lines", json{"<font color=#00ff00>等级60级</font>", "需要门票1张", "第三行"}, "等级60级", 53,
         "需要门票1张"},
        {"one line", json{"<font color=ff0000>转生2级</font>"}, "转生2级", 39, ""},
        {"two lines", json{"甲", 3}, "甲", 53, "3"},
        {"none", json::array(), "", 53, ""},
        {"one again", json{"乙"}, "乙", 39, ""},
        {"absent", std::nullopt, "", 39, ""},
        {"not a list", json("一行"), "", 39, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detail({{"monName", "甲"}}, c.lines);
        auto lev = condition("txtLev"), mate = condition("txtMate");
        ASSERT_TRUE(lev && mate);
        EXPECT_EQ(plain(lev), c.lev);
        EXPECT_EQ(plain(mate), c.mate);
        EXPECT_FLOAT_EQ(lev->getPositionY(), c.levY);
        EXPECT_FLOAT_EQ(lev->getPositionX(), 300);
        // Only the first label moves; the second keeps its place however many lines arrive.
        EXPECT_FLOAT_EQ(mate->getPositionY(), 30);
    }
    // A line longer than the label wraps inside its 300 units.
    std::string longLine;
    // Forty times two characters make 80 at size 19, several times what fits into 300 units, so
    // one row can't hold them.
    for (int i = 0; i < 40; ++i)
        longLine += "门票";
    detail({{"monName", "甲"}}, json{longLine});
    EXPECT_GT(condition("txtLev")->getRichText()->getLines().size(), 1u);
    EXPECT_LE(condition("txtLev")->getRichText()->getLaidOutSize().width, 300);
    // Unmarked text is white at size 19; a marked colour is the server's.
    detail({{"monName", "甲"}}, json{"<font color=#00ff00>绿</font>", "白"});
    const auto& green = condition("txtLev")->getRichText()->getElements();
    const auto& white = condition("txtMate")->getRichText()->getElements();
    ASSERT_FALSE(green.empty());
    ASSERT_FALSE(white.empty());
    // The mark #00ff00 turns into red 0, green 255, blue 0. The size isn't part of the mark, so
    // both texts share the same 19.
    EXPECT_EQ(green[0].color, (host::Color3B{0, 255, 0}));
    EXPECT_EQ(white[0].color, (host::Color3B{255, 255, 255}));
    EXPECT_FLOAT_EQ(white[0].fontSize, 19);
    EXPECT_FLOAT_EQ(green[0].fontSize, 19);
    // The world-boss details carry no conditions: the labels stay.
    detail({{"monName", "乙"}}, json{"别的"}, "updateCsBossDesp");
    // This push did carry a needDesp, so the old text proves that the list was ignored and not
    // just absent.
    EXPECT_EQ(plain(condition("txtLev")), "绿");
}

TEST_F(PanelBossScreen, PushesThatDoNotFitChangeNothing) {
    openBoss();
    bossList(bosses(5, {2}));
    // Name, drop and condition each get a value that can be told apart from what the pushes below
    // would write, so any part that is taken becomes visible.
    detail({{"monName", "甲"}, {"freshTime", 180000}, {"drop", {11}}}, json{"条件"});
    forgetRequests();
    // The bodies are raw text because two of them aren't valid JSON, one being cut off before its
    // last brace. The others each have one flaw: a type with an extra letter, an unknown or absent
    // command, or a monTable that is absent or of the wrong kind.
    const std::pair<std::string, std::string> pushes[] = {
        {"PanelBossX", R"({"cmd":"updatePersonalBossName","monTable":[{"monName":"乙","index":1}]})"},
        {PanelBoss::kModule, R"({"cmd":"fresh","monTable":[{"monName":"乙","index":1}]})"},
        {PanelBoss::kModule, R"({"monTable":[{"monName":"乙","index":1}]})"},
        {PanelBoss::kModule, R"({"cmd":"updatePersonalBossName","monTable":{"monName":"乙"}})"},
        {PanelBoss::kModule, R"({"cmd":"updatePersonalBossName"})"},
        {PanelBoss::kModule, R"({"cmd":"senderPersonalBossDesp","monTable":[1,2],"needDesp":["丙"]})"},
        {PanelBoss::kModule, R"({"cmd":"senderPersonalBossDesp","needDesp":["丙"]})"},
        {PanelBoss::kModule, R"({"cmd":"senderPersonalBossDesp","monTable":{"monName":"乙")"},
        {PanelBoss::kModule, "not json"},
    };
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(body);
        push(type, body);
        settle();
        EXPECT_EQ(rowName(1), "首领1");
        EXPECT_EQ(marked(), std::vector<int64_t>{2});
        EXPECT_EQ(label("labBossName"), "BOSS名称：甲");
        EXPECT_EQ(drop(1), 11);
        // Two of the pushes carry a proper needDesp beside an unusable monTable. The conditions
        // must stay too, so a detail is either taken whole or not at all.
        EXPECT_EQ(plain(condition("txtLev")), "条件");
    }
    // A list that was taken would have chosen a row and asked for its details, so the absence of
    // requests confirms that no push got that far.
    EXPECT_TRUE(scriptsTo(PanelBoss::kPath).empty());
}

} // namespace panel_boss_test
