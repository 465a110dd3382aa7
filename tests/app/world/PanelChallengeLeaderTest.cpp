// The boss challenge list: the opening request, the categories built from the first answer only,
// the boss rows with their count-downs and the time keeper behind them, the detail side (drops,
// texts, figure, tick), the enter step with its daily limit, hiding with its one-second lock,
// showing again from the hidden panel, the hidden set kept in the device's settings, and pushes
// that change nothing.
#include "app/panels/world/PanelChallengeLeader.h"

#include "app/UserConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace panel_challenge_leader_test {

using nlohmann::json;
using utiltest::tapThrough;

// One name for the key that open, close, isOpen and the widget lookups below all take.
constexpr const char* kChallKey = PanelChallengeLeader::kKey;

// Drives the real screen from both ends. The constructor opens it, answer() plays the server's
// reply, taps go through the widgets, and results are read back as a player or the server would
// see them: drawn labels and marks, requests recorded by sent(), and stored settings read by
// flag(). List rows count from 1 throughout, so a JSON array or vector beside them is indexed with
// p - 1.
class ChallengeLeaderScreen : public screentest::ScreenFixture {
protected:
    // The opening request is already recorded when a test body starts, so a test that compares
    // later requests calls forgetRequests() first.
    ChallengeLeaderScreen() { open(kChallKey); }

    // A boss up now, with no cost and no limit, unless extra says otherwise.
    static json boss(const json& id, const std::string& name, const json& extra = json::object()) {
        // The texts are built from the name, so a label shows which boss it was drawn from: 甲
        // gives 甲的宝物 and 甲之地. A "sace" of 100 draws the figure at its own size.
        json b{{"id", id},
               {"parameter1", name},
               {"time", 0},
               {"itemdro", json::array({10001})},
               {"item", name + "的宝物"},
               {"mapname", name + "之地"},
               {"xiaohao", 0},
               {"num", 0},
               {"chishutongji", 0},
               {"pos_x", 0},
               {"pos_y", 0},
               {"sace", 100},
               {"saceid", 20001}};
        // Extra fields replace the defaults key by key. A null is stored as null and does not
        // remove the field, which the cases with null costs, limits and offsets count on.
        for (const auto& [k, v] : extra.items())
            b[k] = v;
        return b;
    }
    static json threeBosses() { return json::array({boss(1, "甲"), boss(2, "乙"), boss(3, "丙")}); }
    static json names() { return json::array({"世界首领", "个人首领", "跨服首领"}); }
    // Passing std::nullopt leaves "dataname" out of the body altogether, which is a different
    // answer from one with an empty array of names.
    void answer(const json& bosses, const std::optional<json>& categories = names()) {
        json body{{"cmd", "reqData"}, {"data", bosses}};
        if (categories)
            body["dataname"] = *categories;
        push(PanelChallengeLeader::kModule, body);
        frames(1); // rows are drawn on the frame after
    }

    PanelChallengeLeader* screen() { return module<PanelChallengeLeader>(kChallKey); }
    std::shared_ptr<UITableView> list(const std::string& name) { return widget<UITableView>(kChallKey, name); }
    host::WidgetPtr row(const std::string& listName, int64_t p) {
        auto view = list(listName);
        return view ? view->getModelByIndex(p) : nullptr;
    }
    std::shared_ptr<host::Text> cellLabel(const std::string& listName, int64_t p, const std::string& name) {
        auto r = row(listName, p);
        return r ? std::dynamic_pointer_cast<host::Text>(r->findByName(name)) : nullptr;
    }
    std::string cellText(const std::string& listName, int64_t p, const std::string& name) {
        auto t = cellLabel(listName, p, name);
        return t ? t->getString() : "<none>";
    }
    // False means either a hidden mark or no such row, so an expectation of false says little
    // unless the row is known to exist.
    bool cellMark(const std::string& listName, int64_t p, const std::string& name) {
        auto r = row(listName, p);
        auto m = r ? r->findByName(name) : nullptr;
        return m && m->isVisible();
    }
    // The names of the boss list's rows as drawn.
    std::vector<std::string> bossRows() {
        std::vector<std::string> out;
        // A missing list gives the same empty result as a list without rows.
        auto view = list("touxiang_list");
        for (int64_t p = 1; view && p <= view->getTotalLength(); ++p)
            out.push_back(cellText("touxiang_list", p, "name"));
        return out;
    }
    // The chosen boss list row, 0 for none and -1 for several.
    int64_t markedBoss() {
        int64_t marked = 0;
        auto view = list("touxiang_list");
        // The first mark found stores its row, a second turns the result into -1, and a third
        // leaves it there because -1 is not 0 either.
        for (int64_t p = 1; view && p <= view->getTotalLength(); ++p)
            if (cellMark("touxiang_list", p, "xuanzhong"))
                marked = marked == 0 ? p : -1;
        return marked;
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kChallKey, name);
        return t ? t->getString() : "<none>";
    }
    bool ticked() {
        // The search starts at the box because rows of the hidden panel carry a "dagou" of their
        // own.
        auto box = widget(kChallKey, "dagou_box");
        auto tick = box ? box->findByName("dagou") : nullptr;
        return tick && tick->isVisible();
    }
    // Reads the type id from the slot inside cell i, counted from 1. A missing cell, a cell
    // without slot state and an empty slot all give nullopt.
    std::optional<int32_t> drop(int i) {
        auto cell = widget(kChallKey, "item_box" + std::to_string(i));
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // Null when the holder has no child of the figure's name, which is how the tests see that a
    // figure was taken away.
    std::shared_ptr<host::Sprite> figure() {
        auto holder = widget(kChallKey, "boss_eff");
        return holder
                   ? std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName(PanelChallengeLeader::kFigureName))
                   : nullptr;
    }
    std::vector<json> sent() { return scriptsTo(PanelChallengeLeader::kPath); }
    // Acts on the boss chosen in the boss list. The setting and the tick change at once but the
    // list only after a second, so tests that look at the rows wait 1.1 seconds first.
    void hide() { tapThrough(widget(kChallKey, "dagou_box")); }
    // The button is a toggle: the same tap closes a panel that is showing. The frame afterwards
    // lets the rows be drawn.
    void openHiddenPanel() {
        tapThrough(widget(kChallKey, "Button_yc"));
        frames(1);
    }
    // Three values matter: null for a boss whose setting was not written, 1 for a hidden one, and
    // 0 for one that was shown again.
    static json flag(const std::string& key) { return UserConfig::getConf(key); }
};

TEST_F(ChallengeLeaderScreen, OpeningAsksForTheFirstCategoryAndTheFirstAnswerDrawsIt) {
    // Comparing the whole vector also rules out a second request on opening.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "init"}})});
    answer(threeBosses());
    auto categories = list("panel_list");
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->getTotalLength(), 3);
    for (int64_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(cellText("panel_list", p, "name"), names()[p - 1].get<std::string>()) << p;
        EXPECT_EQ(cellMark("panel_list", p, "xuanzhong"), p == 1) << p;
    }
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(markedBoss(), 1);
    EXPECT_EQ(label("boss_name"), "甲");
    EXPECT_EQ(label("info3"), "甲的宝物");
    EXPECT_EQ(label("info5"), "甲之地");
}

TEST_F(ChallengeLeaderScreen, ACategoryTapAsksForItAndTheCategoryListIsBuiltOnlyOnce) {
    answer(threeBosses());
    // Row 3 is chosen first so that the return to row 1 can be seen; with row 1 already chosen the
    // later check would pass by itself.
    tapThrough(row("touxiang_list", 3));
    ASSERT_EQ(screen()->listShop1Index(), 3);
    forgetRequests();
    tapThrough(row("panel_list", 1));
    EXPECT_TRUE(sent().empty()) << "the chosen category again";
    tapThrough(row("panel_list", 2));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "upData"}, {"index", 2}})});
    // Checked before any answer arrives, so it is the category tap that resets the choice and not
    // the drawing of new bosses.
    EXPECT_EQ(screen()->listShop1Index(), 1) << "the boss choice returns to the first";
    EXPECT_FALSE(cellMark("panel_list", 1, "xuanzhong"));
    EXPECT_TRUE(cellMark("panel_list", 2, "xuanzhong"));

    // The answer for category 2 carries other names: the list keeps its rows and its mark.
    answer(json::array({boss(7, "丁"), boss(8, "戊")}), json::array({"一", "二", "三", "四", "五"}));
    EXPECT_EQ(list("panel_list")->getTotalLength(), 3);
    EXPECT_TRUE(cellMark("panel_list", 2, "xuanzhong"));
    EXPECT_FALSE(cellMark("panel_list", 1, "xuanzhong"));
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"丁", "戊"}));
    EXPECT_EQ(markedBoss(), 1);
    EXPECT_EQ(label("boss_name"), "丁");
}

TEST_F(ChallengeLeaderScreen, ARowCountsDownToItsRespawnAndAnUpBossShowsRefreshedAtOnce) {
    const host::Color4B red = game::getColor4(0xFF0000), green = game::getColor4(0x29FF00);
    // "time" is the seconds left. Zero, a negative number and text that is no number all mean the
    // boss is up, while the text "90" counts as 90. For 90061, taking off one day of 86400 leaves
    // 3661 seconds, shown as 01:01:01.
    const struct {
        json time;
        std::string clockAtOnce, countAtOnce;
        double after;
        std::string clockAfter, countAfter;
    } cases[] = {
        {65, "00:01:05", "0/1", 1, "00:01:04", "0/1"},
        {65, "00:01:05", "0/1", 65, "已刷新", "1/1"},
        {0, "已刷新", "1/1", 0, "已刷新", "1/1"},
        {-30, "已刷新", "1/1", 0, "已刷新", "1/1"},
        {"abc", "已刷新", "1/1", 0, "已刷新", "1/1"},
        {"90", "00:01:30", "0/1", 30, "00:01:00", "0/1"},
        // A day and a bit: the hours are shown within the day.
        {90061, "01:01:01", "0/1", 0, "01:01:01", "0/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.dump() + " after " + std::to_string(c.after));
        // The constructor or the case before left the screen open, so each case closes it first
        // and starts with a new one.
        close(kChallKey);
        open(kChallKey);
        answer(json::array({boss(1, "甲", {{"time", c.time}})}));
        // The same label object is read before and after the wait, so the count-down has to write
        // into the row already drawn. If the row were rebuilt, this pointer would go on showing
        // the old text.
        auto clock = cellLabel("touxiang_list", 1, "time_num");
        ASSERT_TRUE(clock);
        EXPECT_EQ(clock->getString(), c.clockAtOnce);
        EXPECT_EQ(cellText("touxiang_list", 1, "sliang"), c.countAtOnce);
        EXPECT_EQ(clock->getTextColor(), c.countAtOnce == "1/1" ? green : red);
        seconds(c.after);
        EXPECT_EQ(clock->getString(), c.clockAfter);
        EXPECT_EQ(cellText("touxiang_list", 1, "sliang"), c.countAfter);
        EXPECT_EQ(clock->getTextColor(), c.countAfter == "1/1" ? green : red);
    }
}

TEST_F(ChallengeLeaderScreen, TheDetailSideShowsCostAndEntriesAndEnterKeepsToTheDailyLimit) {
    // "num" is the daily limit and "chishutongji" the entries used, shown as used/limit. Entering
    // needs used below the limit: 2/3 enters, while 3/3 and 4/3 are refused. A limit of 0, -1 or
    // null is no limit, so 9 used entries with -1 still enter. A cost of 0.5 shows as none.
    const struct {
        json xiaohao, num, used;
        std::string cost, entries;
        bool enters;
    } cases[] = {
        {0, 0, 0, "无", "无限制", true},     {500, 3, 3, "500金币", "3/3", false},
        {500, 3, 2, "500金币", "2/3", true}, {"500", 3, 4, "500金币", "4/3", false},
        {0.5, -1, 9, "无", "无限制", true},  {nullptr, nullptr, nullptr, "无", "无限制", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xiaohao.dump() + " " + c.num.dump() + " " + c.used.dump());
        // A successful enter closes the screen, so the case after it needs a new one; after a
        // refusal the open screen simply takes the next answer.
        if (!isOpen(kChallKey))
            open(kChallKey);
        // A text id that differs from the row number shows that the enter request carries the
        // boss's id as the server sent it, not its place in the list.
        answer(json::array({boss("b9", "甲", {{"xiaohao", c.xiaohao}, {"num", c.num}, {"chishutongji", c.used}})}));
        EXPECT_EQ(label("info7"), c.cost);
        EXPECT_EQ(label("info9"), c.entries);
        forgetRequests();
        events.clear();
        tapThrough(widget(kChallKey, "Button_into"));
        if (c.enters) {
            EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "iniomap"}, {"index", "b9"}})});
            EXPECT_FALSE(isOpen(kChallKey));
            EXPECT_TRUE(alertTexts().empty());
        } else {
            EXPECT_TRUE(sent().empty());
            EXPECT_TRUE(isOpen(kChallKey));
            EXPECT_EQ(alertTexts(), std::vector<std::string>{"今日次数已用完"});
        }
    }
}

TEST_F(ChallengeLeaderScreen, EnterWithoutAShownBossDoesNothing) {
    // Before any answer, and after an answer whose bosses are all hidden.
    forgetRequests();
    tapThrough(widget(kChallKey, "Button_into"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(isOpen(kChallKey));
    // Written after the screen was opened and still obeyed, so the hidden set is not fixed at
    // opening.
    UserConfig::setConf("chall_1", 1);
    answer(json::array({boss(1, "甲")}));
    EXPECT_TRUE(bossRows().empty());
    tapThrough(widget(kChallKey, "Button_into"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(isOpen(kChallKey));
}

TEST_F(ChallengeLeaderScreen, TheChosenBossDrawsItsDropsFigureAndTexts) {
    // Boss 1 has six drops for four cells, so 15 and 16 are not drawn. Boss 2 has a first drop
    // that is no number: its cell stays empty and 22 keeps the second cell instead of moving up.
    answer(json::array(
        {boss(1, "甲",
              {{"itemdro", {11, 12, 13, 14, 15, 16}}, {"pos_x", 20}, {"pos_y", -10}, {"sace", 150}, {"saceid", 30007}}),
         boss(2, "乙", {{"itemdro", {"x", 22}}, {"saceid", "无"}, {"sace", "大"}})}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(drop(i), 10 + i) << i;
    auto first = figure();
    ASSERT_TRUE(first);
    // The holder's point (100, 50) plus the offset (20, -10) gives (120, 40), and a "sace" of 150
    // is read as hundredths, giving 1.5.
    EXPECT_EQ(first->getPosition(), host::Vec2(120, 40));
    EXPECT_FLOAT_EQ(first->getScale(), 1.5f);

    tapThrough(row("touxiang_list", 2));
    EXPECT_EQ(markedBoss(), 2);
    EXPECT_EQ(label("boss_name"), "乙");
    EXPECT_EQ(drop(1), std::nullopt);
    EXPECT_EQ(drop(2), 22);
    EXPECT_EQ(drop(3), std::nullopt);
    EXPECT_EQ(drop(4), std::nullopt);
    EXPECT_FALSE(figure()) << "the last figure goes, and a boss without a figure id gets none";
    // Counting children as well catches a leftover that no longer carries the figure's name.
    EXPECT_EQ(widget(kChallKey, "boss_eff")->getChildrenCount(), 0u);

    tapThrough(row("touxiang_list", 1));
    ASSERT_TRUE(figure());
    EXPECT_EQ(widget(kChallKey, "boss_eff")->getChildrenCount(), 1u) << "one figure at a time";
    // The chosen row again draws nothing anew.
    auto drawn = figure();
    tapThrough(row("touxiang_list", 1));
    EXPECT_EQ(figure(), drawn);
}

TEST_F(ChallengeLeaderScreen, FigureOffsetsAndScalesFromTheServerAreHeldInBounds) {
    // Ordinary values are placed as sent, from the holder's point (100, 50); a scale that reads as
    // no number leaves the figure at its size, and one below 0 gives it none.
    const struct {
        json x, y, sace;
        host::Vec2 at;
        float scale;
    } exact[] = {
        {5, 5, nullptr, {105, 55}, 1},
        {"abc", nullptr, -50, {100, 50}, 0},
        {300, -200, 250, {400, -150}, 2.5f},
        {"-40", "12.5", "80", {60, 62.5f}, 0.8f},
    };
    for (const auto& c : exact) {
        SCOPED_TRACE(c.x.dump() + " " + c.y.dump() + " " + c.sace.dump());
        answer(json::array({boss(1, "甲", {{"pos_x", c.x}, {"pos_y", c.y}, {"sace", c.sace}})}));
        auto f = figure();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getPosition(), c.at);
        EXPECT_FLOAT_EQ(f->getScale(), c.scale);
    }
    // Absurd values: the figure still lands at a finite place on the side it was pushed to, well
    // within the range where float positions keep whole units, and no bigger than a hundred times
    // its size.
    constexpr float kFar = 10'000, kBiggest = 100;
    // 1e300 is too large for a float and would turn infinite if it were only converted. 1e20 stays
    // finite as a float, so the finite check alone would let it through and the kFar limit is what
    // catches it.
    const struct {
        json x, y, sace;
        bool right, up;
    } absurd[] = {
        {1e300, -1e300, 1e300, true, false},
        {-1e20, 1e20, 1e20, false, true},
        {"1e300", "-1e300", "1e300", true, false},
    };
    for (const auto& c : absurd) {
        SCOPED_TRACE(c.x.dump() + " " + c.y.dump() + " " + c.sace.dump());
        answer(json::array({boss(1, "甲", {{"pos_x", c.x}, {"pos_y", c.y}, {"sace", c.sace}})}));
        auto f = figure();
        ASSERT_TRUE(f);
        const host::Vec2 at = f->getPosition();
        const float dx = at.x - 100, dy = at.y - 50;
        // This comes before the bounds because a NaN fails every ordering comparison, and the
        // messages that followed would hide the real cause.
        ASSERT_TRUE(std::isfinite(dx) && std::isfinite(dy) && std::isfinite(f->getScale()));
        EXPECT_EQ(dx > 0, c.right);
        EXPECT_EQ(dy > 0, c.up);
        EXPECT_LE(std::fabs(dx), kFar);
        EXPECT_LE(std::fabs(dy), kFar);
        // A huge scale has to stay large: falling back to the figure's own size would fail here.
        EXPECT_GT(f->getScale(), 1);
        EXPECT_LE(f->getScale(), kBiggest);
    }
}

TEST_F(ChallengeLeaderScreen, HidingTheSecondBossLocksForASecondThenSplitsTheList) {
    answer(threeBosses());
    tapThrough(row("touxiang_list", 2));
    ASSERT_FALSE(ticked());
    hide();
    EXPECT_TRUE(ticked()) << "at once";
    // The setting is stored with the tap itself, while the list waits for the second to pass.
    EXPECT_EQ(flag("chall_2"), 1);
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "乙", "丙"})) << "still listed during the second";

    // Within the second: another boss is chosen and its hide tap does nothing.
    tapThrough(row("touxiang_list", 3));
    // The tick belongs to the chosen boss, so choosing 丙 clears it although 乙 has just been
    // hidden.
    EXPECT_FALSE(ticked());
    // Half a second lies inside the lock; with the 0.6 further down, 1.1 seconds pass since the
    // first hide, which is just beyond it.
    seconds(0.5);
    hide();
    EXPECT_FALSE(ticked());
    // Null and not 0: the refused tap wrote nothing at all.
    EXPECT_TRUE(flag("chall_3").is_null());

    seconds(0.6);
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "丙"}));
    // Row 3 was chosen during the lock, but splitting the list puts the choice back on the first
    // boss still shown.
    EXPECT_EQ(screen()->listShop1Index(), 1);
    EXPECT_EQ(markedBoss(), 1);
    EXPECT_EQ(label("boss_name"), "甲");
    EXPECT_FALSE(ticked());

    // The lock is over: the next hide works.
    tapThrough(row("touxiang_list", 2));
    hide();
    seconds(1.1);
    EXPECT_EQ(bossRows(), std::vector<std::string>{"甲"});
    EXPECT_EQ(flag("chall_3"), 1);
}

TEST_F(ChallengeLeaderScreen, HidingTheOnlyBossEmptiesTheDetailSideAndAnEmptyListLeavesHidingWorking) {
    answer(json::array({boss(5, "甲", {{"itemdro", {31, 32}}, {"xiaohao", 500}, {"num", 3}})}));
    ASSERT_TRUE(figure());
    hide();
    seconds(1.1);
    EXPECT_TRUE(bossRows().empty());
    for (const char* name : {"info3", "info5", "info7", "info9", "boss_name"})
        EXPECT_EQ(label(name), "") << name;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(drop(i), std::nullopt) << i;
    EXPECT_FALSE(figure());
    EXPECT_FALSE(ticked());

    // A hide tap on the empty list does nothing and takes no lock.
    hide();
    EXPECT_FALSE(ticked());
    answer(json::array({boss(6, "乙"), boss(7, "丙")}));
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"乙", "丙"}));
    // No time has passed since the tap on the empty list. Had that tap taken the one-second lock,
    // this one would be ignored and the tick below would be missing.
    hide();
    EXPECT_TRUE(ticked());
    EXPECT_EQ(flag("chall_6"), 1);
    seconds(1.1);
    EXPECT_EQ(bossRows(), std::vector<std::string>{"丙"});
}

TEST_F(ChallengeLeaderScreen, ShowingAgainPutsTheBossBackInOrderAndTheHiddenPanelKeepsItsRows) {
    // Two bosses from the middle are hidden, so the order can be checked when one returns: adding
    // 丙 at the end would give 甲, 丁, 丙.
    UserConfig::setConf("chall_2", 1);
    UserConfig::setConf("chall_3", 1);
    answer(json::array({boss(1, "甲"), boss(2, "乙"), boss(3, "丙"), boss(4, "丁")}));
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "丁"}));
    // Moves the choice off the first row, so that its return to 甲 after the list changes is
    // visible.
    tapThrough(row("touxiang_list", 2));
    ASSERT_EQ(label("boss_name"), "丁");

    auto panel = widget(kChallKey, "yingcang_panel");
    EXPECT_FALSE(panel->isVisible());
    openHiddenPanel();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(list("panel_listsl")->getTotalLength(), 2);
    EXPECT_EQ(cellText("panel_listsl", 1, "name"), "乙");
    EXPECT_EQ(cellText("panel_listsl", 2, "name"), "丙");
    EXPECT_TRUE(cellMark("panel_listsl", 1, "dagou"));
    EXPECT_TRUE(cellMark("panel_listsl", 2, "dagou"));

    // Showing a boss from this panel does not wait for the one-second lock: the boss list has
    // changed by the next frame. The setting becomes 0 and is not removed.
    tapThrough(row("panel_listsl", 2)->findByName("gouxuan"));
    EXPECT_EQ(flag("chall_3"), 0);
    EXPECT_FALSE(cellMark("panel_listsl", 2, "dagou"));
    frames(1);
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "丙", "丁"})) << "in the server's order";
    EXPECT_EQ(markedBoss(), 1);
    EXPECT_EQ(label("boss_name"), "甲");
    EXPECT_EQ(list("panel_listsl")->getTotalLength(), 2) << "the panel keeps the rows it was opened with";

    // Hidden again from the same row.
    tapThrough(row("panel_listsl", 2)->findByName("gouxuan"));
    EXPECT_EQ(flag("chall_3"), 1);
    EXPECT_TRUE(cellMark("panel_listsl", 2, "dagou"));
    frames(1);
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "丁"}));

    // The close button hides the panel; the toggle takes the hidden bosses anew.
    tapThrough(widget(kChallKey, "close"));
    EXPECT_FALSE(panel->isVisible());
    hide(); // the first shown boss, 甲
    seconds(1.1);
    openHiddenPanel();
    EXPECT_TRUE(panel->isVisible());
    // 甲 was hidden after the panel had been closed, so the count rises from 2 to 3 only because
    // opening collects the hidden bosses again.
    EXPECT_EQ(list("panel_listsl")->getTotalLength(), 3);
    openHiddenPanel();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ChallengeLeaderScreen, TheHiddenSetOutlivesTheScreenAndANewRunOfTheStore) {
    answer(threeBosses());
    tapThrough(row("touxiang_list", 3));
    hide();
    seconds(1.1);
    close(kChallKey);
    // The settings are opened and loaded again between the two screens, so the hidden boss has to
    // come from what was stored and not from values still in memory.
    reopenSettings();
    UserConfig::loadConfig();
    open(kChallKey);
    answer(threeBosses());
    EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "乙"}));
    // The key names the boss alone, so every character on the device finds it.
    EXPECT_EQ(flag("chall_3"), 1);
    openHiddenPanel();
    EXPECT_EQ(cellText("panel_listsl", 1, "name"), "丙");
}

TEST_F(ChallengeLeaderScreen, OnlyIdsThatMakeASafeKeyCanBeHidden) {
    // A whole number gives the same key however it is written: 7 and 7.0 both give chall_7, and
    // -0.0 gives chall_0. Text may hold up to 32 word characters, so 33 of them, an empty text,
    // "a-b" and 首领 give no key. Fractions, numbers as large as 1e300, booleans, objects and null
    // give none either.
    const struct {
        json id;
        std::optional<std::string> key;
    } cases[] = {
        {7, "chall_7"},
        {7.0, "chall_7"},
        {"boss_7", "chall_boss_7"},
        {std::string(32, 'a'), "chall_" + std::string(32, 'a')},
        {std::string(33, 'a'), std::nullopt},
        {"", std::nullopt},
        {"a-b", std::nullopt},
        {"../x", std::nullopt},
        {"首领", std::nullopt},
        {-3, "chall_-3"},
        {-3.0, "chall_-3"},
        {-0.0, "chall_0"},
        // A text is a word, and "-" is no word character.
        {"-3", std::nullopt},
        {1.5, std::nullopt},
        {-1.5, std::nullopt},
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {true, std::nullopt},
        {json::object(), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.dump());
        EXPECT_EQ(PanelChallengeLeader::settingKey(c.id), c.key);
        answer(json::array({boss(c.id, "甲"), boss(99, "乙")}));
        // The whole store is compared afterwards, so a write under any key would show, not just
        // one under an expected name.
        const json before = UserConfig::Data();
        hide();
        seconds(1.1);
        if (c.key) {
            EXPECT_EQ(flag(*c.key), 1);
            EXPECT_EQ(bossRows(), std::vector<std::string>{"乙"});
            // Cleared because several ids share a key. Otherwise the case with 7.0 would start
            // with its boss already hidden by the case with 7, and the tap would hide 乙 instead.
            UserConfig::setConf(*c.key, nullptr);
        } else {
            EXPECT_EQ(UserConfig::Data(), before) << "no key written";
            EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "乙"}));
            EXPECT_FALSE(ticked());
        }
    }
}

TEST_F(ChallengeLeaderScreen, TheKeeperStillCountsAfterTwoHoursAndLeavesHiddenBossesAlone) {
    UserConfig::setConf("chall_3", 1);
    answer(json::array({boss(1, "甲", {{"time", 9000}}), boss(2, "乙"), boss(3, "丙", {{"time", 9000}})}));
    // Two hours are played as 7200 steps of one second, which a keeper that stops after a set
    // number of ticks would not survive. 9000 - 7200 leaves 1800, shown as 00:30:00.
    for (int s = 0; s < 7200; ++s)
        host::Director::getInstance().step(1);
    // dataconf() holds the hidden bosses too, in the server's order, so 丙 is still at index 2.
    const auto& all = screen()->dataconf();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].time, 1800);
    EXPECT_EQ(all[2].time, 9000) << "hidden bosses are not counted";
    EXPECT_EQ(cellText("touxiang_list", 1, "time_num"), "00:30:00");

    // A row drawn again starts from what is left.
    tapThrough(row("touxiang_list", 2));
    // Hiding 乙 makes the list draw 甲 again. The 1.1 seconds of waiting add one tick, so the new
    // row has to read 00:29:59 and not start over from the 9000 the server sent.
    hide();
    seconds(1.1);
    EXPECT_EQ(bossRows(), std::vector<std::string>{"甲"});
    EXPECT_EQ(cellText("touxiang_list", 1, "time_num"), "00:29:59");
}

TEST_F(ChallengeLeaderScreen, TheScreensOwnControlsPlayNoSound) {
    screentest::PlayedSounds sounds;
    // Boss 1 has used its single entry, so the enter button is refused and the screen stays open
    // for the taps that follow.
    answer(json::array({boss(1, "甲", {{"num", 1}, {"chishutongji", 1}}), boss(2, "乙")}));
    for (const char* name : {"Button_yc", "close", "Button_into", "dagou_box"})
        tapThrough(widget(kChallKey, name));
    // 甲 has just been hidden by the tick box, but no second has passed, so both rows are still
    // listed and row 2 is 乙.
    tapThrough(row("touxiang_list", 2));
    tapThrough(row("panel_list", 2));
    EXPECT_TRUE(sounds.files().empty());
    // Comes last because it closes the screen; its sound is the one the test expects, which also
    // shows that the recorder was listening all along.
    tapThrough(widget(kChallKey, "panel_close"));
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclose.mp3"});
    EXPECT_FALSE(isOpen(kChallKey));
}

TEST_F(ChallengeLeaderScreen, AnAnswerWithoutABossListIsACategoryWithoutBosses) {
    // The four ways to have no list: "data" left out, an object, a text and null.
    const char* bodies[] = {R"({"cmd":"reqData"})", R"({"cmd":"reqData","data":{"id":1}})",
                            R"({"cmd":"reqData","data":"甲","dataname":["一"]})", R"({"cmd":"reqData","data":null})"};
    for (const char* b : bodies) {
        SCOPED_TRACE(b);
        // A full answer comes first in each case, so there are rows, texts, drops and a figure for
        // the bad answer to clear.
        answer(json::array({boss(1, "甲", {{"itemdro", {31, 32}}, {"xiaohao", 500}}), boss(2, "乙")}));
        tapThrough(row("touxiang_list", 2));
        ASSERT_EQ(label("boss_name"), "乙");
        // Pushed as raw text because answer() puts a "data" field into each body it builds.
        push(PanelChallengeLeader::kModule, b);
        frames(1);
        EXPECT_TRUE(screen()->dataconf().empty());
        EXPECT_TRUE(bossRows().empty());
        for (const char* name : {"info3", "info5", "info7", "info9", "boss_name"})
            EXPECT_EQ(label(name), "") << name;
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(drop(i), std::nullopt) << i;
        EXPECT_FALSE(figure());
        EXPECT_FALSE(ticked());
        EXPECT_EQ(list("panel_list")->getTotalLength(), 3) << "the categories stay as first built";
        forgetRequests();
        events.clear();
        // With no boss chosen, neither tap sends a request, shows the daily-limit alert or closes
        // the screen.
        tapThrough(widget(kChallKey, "Button_into"));
        hide();
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(alertTexts().empty());
        EXPECT_TRUE(isOpen(kChallKey));
    }
}

TEST_F(ChallengeLeaderScreen, TheCategoryListIsBuiltFromTheFirstAnswerWhateverItHolds) {
    const struct {
        const char* what;
        std::optional<json> first; // the first answer's names; nothing: none sent
        std::vector<std::string> rows;
    } cases[] = {
        {"no names", std::nullopt, {}},
        {"an empty list", json::array(), {}},
        {"names of another kind", json("世界首领"), {}},
        {"two names", json::array({"世界首领", "个人首领"}), {"世界首领", "个人首领"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is built once per opening, so each case needs a new screen to have a first
        // answer of its own.
        close(kChallKey);
        open(kChallKey);
        // The first answer may hold no boss either; it still builds the list.
        answer(json::array(), c.first);
        auto categories = list("panel_list");
        ASSERT_TRUE(categories);
        ASSERT_EQ(categories->getTotalLength(), static_cast<int64_t>(c.rows.size()));
        for (std::size_t p = 1; p <= c.rows.size(); ++p)
            EXPECT_EQ(cellText("panel_list", static_cast<int64_t>(p), "name"), c.rows[p - 1]) << p;
        // A later answer with more names builds nothing.
        answer(threeBosses(), names());
        // An empty list counts as built too: after a first answer without usable names the count
        // stays 0, even though three good names arrive here.
        EXPECT_EQ(list("panel_list")->getTotalLength(), static_cast<int64_t>(c.rows.size()));
        EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "乙", "丙"}));
    }
}

TEST_F(ChallengeLeaderScreen, PushesThatAreNotAnAnswerChangeNothing) {
    answer(threeBosses());
    // Drawing an answer puts the choice back on the first row, so 乙 still standing in the detail
    // side shows that the pushes below were not taken as answers.
    tapThrough(row("touxiang_list", 2));
    // In turn: text that does not parse, another command, no command at all, and valid JSON that
    // is not an object.
    const char* bodies[] = {"not json", R"({"cmd":"other","data":[]})", R"({"data":[]})", R"([1,2])"};
    for (const char* b : bodies) {
        SCOPED_TRACE(b);
        push(PanelChallengeLeader::kModule, b);
        frames(1);
        EXPECT_EQ(bossRows(), (std::vector<std::string>{"甲", "乙", "丙"}));
        EXPECT_EQ(label("boss_name"), "乙");
    }
    // The body is a proper empty answer, but it is addressed to another module, so the three rows
    // must stay.
    push("PanelBoss", json{{"cmd", "reqData"}, {"data", json::array()}});
    frames(1);
    EXPECT_EQ(bossRows().size(), 3u);
    // Entries that are no records are skipped; names of another kind are blank.
    answer(json::array({7, boss(4, "丁"), "x"}), json::array({1, json::object()}));
    EXPECT_EQ(bossRows(), std::vector<std::string>{"丁"});
    EXPECT_EQ(list("panel_list")->getTotalLength(), 3) << "built once";
}

} // namespace panel_challenge_leader_test
