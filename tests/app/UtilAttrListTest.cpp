/*
 * Checks how attribute changes turn into display text and reach the player. The first tests call
 * the formatting functions directly with small tables of input and expected lines. The
 * AttrGainTest cases then drive the delayed path: handleAttrChange takes a map of changes and a
 * target, and the lines come out through the target's callback once director().step has moved time
 * far enough. The last test runs the same path through the bound application links, so it saves
 * the shared global hooks before binding and puts them back at the end.
 */
#include "app/AppLinks.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/ui/HudTargetLinks.h"
#include "app/util/AttrList.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/HostFixture.h"

#include <gtest/gtest.h>

namespace util_attr_list_test {

using nlohmann::json;
using Rows = std::vector<util::AttrRow>;

TEST(UtilAttrList, LabelTableHasEveryKeyOnce) {
    const auto& table = util::BUffinfoConf();
    EXPECT_EQ(table.size(), 77u);
    // Comparing addresses also catches duplicates: a lookup by key can return just one of two rows
    // with the same key, so the other row would fail.
    for (const auto& a : table)
        EXPECT_EQ(util::findAttrLabel(a.key), &a) << a.key;
    EXPECT_EQ(util::findAttrLabel("Unknown"), nullptr);
}

// A minimum and its Max key fold into one row, and a missing half reads as 0, so DCMax 300 alone
// gives "0-300". Percent keys hold hundredths of a percent: 150 becomes 1.5%. Large amounts are
// shortened in units of ten thousand, so 250000 becomes 25W while 5000 stays as it is.
// SlicingResist is a plain amount here, unlike in attrGainLines.
TEST(UtilAttrList, RowsRangesFirstThenPercentAndAmounts) {
    struct Case {
        json data;
        Rows rows;
    } cases[] = {
        {json::array({json::array({"DC", 100}), json::array({"DCMax", 250000}), json::array({"SmitePro", 150}),
                      json::array({"HpMax", 5000})}),
         {{"攻击:", "100-25W"}, {"生命值:", "5000"}, {"暴击几率:", "1.5%"}}},
        {json::array({json::array({"DCMax", 300})}), {{"攻击:", "0-300"}}},
        {json::array({json::array({"MovePer", 500})}), {{"移动速度:", "5%"}}},
        {json::array({json::array({"SlicingResist", 250})}), {{"切割抗性:", "250"}}},
        {json::array({json::array({"SmitePer", 125})}), {{"暴击伤害:", "1.25%"}}},
        // Slot order, whatever the input order; text values read as numbers; later entries win.
        {json::array({json::array({"ACMax", "20"}), json::array({"MC", 1}), json::array({"AC", 5}),
                      json::array({"HpMax", 1}), json::array({"HpMax", 150000})}),
         {{"法术:", "1-0"}, {"防御:", "5-20"}, {"生命值:", "15W"}}},
        // Unknown keys, entries without a key and odd entries are skipped.
        {json::array({json::array({"Nope", 1}), json::array(), 7, json::array({"Luck", 2})}), {{"幸运:", "2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::BUffAttclearup(c.data), c.rows) << c.data.dump();
    // A null value gives no result at all, which callers must tell apart from a list of rows.
    EXPECT_FALSE(util::BUffAttclearup(json()).has_value());
}

// This variant prints the minimum of a pair and drops the maximum: DC 100 with DCMax 200 gives
// "100", and SCMax without SC gives "0".
TEST(UtilAttrList, SecondTableShowsLowerValuesAndItsOwnLabels) {
    json data = json::array({json::array({"DC", 100}), json::array({"DCMax", 200}), json::array({"ReboundPer", 300}),
                             json::array({"DiamondRecycled", 50}), json::array({"SCMax", 9})});
    EXPECT_EQ(util::NewBUffAttclearup(data),
              Rows({{"攻击:", "100"}, {"道术:", "0"}, {"伤害反弹:", "3%"}, {"回收元宝加成:", "0.5%"}}));
}

// The function edits the map it is given. A pair that makes no line, such as MC without MCMax or a
// falling DCMax, is still removed, while a negative single value and an unknown key stay. Units
// differ from the row tables: MovePer 500 prints as 500 and SlicingResist 250 as 2.5%. Lines do
// not follow the map's alphabetical order, as SmitePro comes before Hit.
TEST(UtilAttrGainLines, RangesPercentsAmountsAndWhatIsRemoved) {
    using Diff = std::map<std::string, double>;
    struct Case {
        Diff diff;
        std::vector<std::string> lines;
        Diff left;
    } cases[] = {
        {{{"MC", 10}, {"MCMax", 20}}, {"+法术:10-20"}, {}},
        {{{"MC", 10}}, {}, {}},
        {{{"DC", 5}, {"DCMax", -3}}, {}, {}},
        {{{"SlicingResist", 250}}, {"+切割抗性:2.5%"}, {}},
        {{{"MovePer", 500}}, {"+移动速度:500"}, {}},
        {{{"HpMax", 150000}, {"Luck", -1}, {"Mystery", 5}}, {"+生命值:150000"}, {{"Luck", -1}, {"Mystery", 5}}},
        {{{"SmitePro", 125}, {"AC", 1}, {"ACMax", 2}, {"Hit", 3}}, {"+防御:1-2", "+暴击几率:1.25%", "+命中:3"}, {}},
    };
    for (auto& c : cases) {
        // A working copy, because the call erases entries from its argument.
        Diff diff = c.diff;
        EXPECT_EQ(util::attrGainLines(diff), c.lines);
        EXPECT_EQ(diff, c.left);
    }
}

struct AttrGainTest : HostFrameTest {
    host::NodePtr infoPart;
    std::vector<std::pair<std::string, bool>> announced;
    void SetUp() override {
        HostFrameTest::SetUp();
        infoPart = addNode();
    }
    // The callback runs later, during a director step, so it captures the fixture and not a local
    // of the test.
    util::AttrGainTarget target() {
        return {infoPart, [this](const std::string& line, bool first) { announced.emplace_back(line, first); }};
    }
};

// Nothing may appear at 0.1 s and both lines must be there at 0.25 s, which brackets the wait. The
// flag is true for the first line of a batch and false after it.
TEST_F(AttrGainTest, LinesAppearAfterTheWaitFirstOneMarked) {
    std::map<std::string, double> diff{{"HpMax", 100}, {"DC", 1}, {"DCMax", 2}};
    util::handleAttrChange(diff, target());
    director().step(0.1);
    EXPECT_TRUE(announced.empty());
    director().step(0.15);
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, bool>>{{"+攻击:1-2", true}, {"+生命值:100", false}}));
}

TEST_F(AttrGainTest, ANewerChangeWithinTheWaitReplacesTheLines) {
    std::map<std::string, double> first{{"HpMax", 100}}, second{{"Luck", 1}};
    util::handleAttrChange(first, target());
    director().step(0.1);
    util::handleAttrChange(second, target());
    // Thirty frames make half a second, enough for both waits to run out, so a surviving first
    // batch would show up here.
    for (int i = 0; i < 30; ++i)
        director().step(1.0 / 60);
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, bool>>{{"+幸运:1", true}}));
}

TEST_F(AttrGainTest, NothingWithoutTheNoticeBand) {
    std::map<std::string, double> diff{{"HpMax", 100}};
    util::handleAttrChange(diff, {nullptr, [this](const std::string& l, bool f) { announced.emplace_back(l, f); }});
    // The fixture still holds the pointer, so this covers a band that exists but is detached, next
    // to the null one above.
    infoPart->removeFromParent();
    util::handleAttrChange(diff, target());
    director().step(1);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(diff.size(), 1u); // untouched when nothing is shown
}

TEST_F(AttrGainTest, TheNetworkClientsRisesGoToTheMidQueueAndTheAlertLayer) {
    const auto savedLinks = NetClient.links;
    const auto savedMid = NetClient.msgMid;
    const host::WidgetPtr savedInfo = UISceneGame.InfoPart;
    // Binding the links rewires the app's hooks: put them all back so later tests see their own.
    const auto savedGame = game::hooks;
    const auto savedInit = appinit::hooks;
    const auto savedPlatform = PlatformTool::links;
    const auto savedGhosts = UserConfig::ghosts;
    const auto savedEvent = GameEvent::links;
    // Plain auto makes a copy, so changes made later through services() do not reach the saved
    // value.
    const auto savedServices = util::services();
    const auto savedTarget = HudTarget::links;
    bindAppLinks();
    std::vector<bool> firsts;
    NetEventProxy proxy(NetClient);
    proxy.addEventListener(std::string(Notify::EVENT_MAIN_ATTR_PLUS),
                           [&](const NotifyEvent& e) { firsts.push_back(e.get<bool>("firstInQueue", false)); });
    // The queue starts with 25 old entries so that adding two lines has to push some out to meet
    // the cap checked below.
    NetClient.msgMid = std::deque<std::string>(25, "old");
    std::map<std::string, double> diff{{"HpMax", 100}, {"Luck", 1}};
    UISceneGame.InfoPart = nullptr;
    NetClient.links.handleAttrChange(diff);
    director().step(1);
    EXPECT_TRUE(firsts.empty()) << "no info part: nothing";
    auto info = host::Widget::create();
    addNode()->addChild(info);
    UISceneGame.InfoPart = info;
    // The same map works again because the call without an info part left its entries in place.
    NetClient.links.handleAttrChange(diff);
    director().step(0.25);
    EXPECT_EQ(firsts, (std::vector<bool>{true, false}));
    ASSERT_EQ(NetClient.msgMid->size(), Const::CAP::alertStackEntries);
    EXPECT_EQ(NetClient.msgMid->back(), "+幸运:1");
    // The listener refers to the local vector, so it is removed before that vector goes away.
    proxy.removeAllEventListeners();
    UISceneGame.InfoPart = savedInfo;
    NetClient.msgMid = savedMid;
    NetClient.links = savedLinks;
    game::hooks = savedGame;
    appinit::hooks = savedInit;
    PlatformTool::links = savedPlatform;
    UserConfig::ghosts = savedGhosts;
    GameEvent::links = savedEvent;
    util::services() = savedServices;
    HudTarget::links = savedTarget;
}

} // namespace util_attr_list_test
