// The server selection: zone tabs of one hundred, newest first; the last server's position; the
// announcement file; and the scene itself over its layout (panels, choice, Enter flow).
#include "SceneFixture.h"
#include "app/GameEvent.h"
#include "app/init.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/selectserver.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/SystemAlert.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"

#include <fstream>
#include <string>
#include <vector>

namespace scene_select_server_test {

using nlohmann::json;

// One zone tab reduced to what the tests compare: its label and the list positions at its two
// ends.
struct Tab {
    std::string label;
    size_t first, last; // positions of the top and the bottom row
};

// Builds all tabs for a list of n servers. Tabs and rows both count from 1, and the bottom row is
// found by asking for the row whose number is the tab's row count.
std::vector<Tab> tabsOf(size_t n) {
    std::vector<Tab> out;
    const size_t tabs = serverzones::tabCount(n);
    for (size_t t = 1; t <= tabs; ++t) {
        const size_t rows = serverzones::rowCount(n, t);
        out.push_back(
            {serverzones::tabLabel(tabs, t), serverzones::rowPosition(n, t, 1), serverzones::rowPosition(n, t, rows)});
    }
    return out;
}

TEST(ServerZones, TabsHoldOneHundredNewestFirstWithTheirNames) {
    EXPECT_TRUE(tabsOf(0).empty());
    auto hundred = tabsOf(100);
    ASSERT_EQ(hundred.size(), 1u);
    EXPECT_EQ(hundred[0].label, "战盟战区");
    EXPECT_EQ(hundred[0].first, 100u);
    EXPECT_EQ(hundred[0].last, 1u);

    // One server over a full hundred opens a new tab at the top, holding only number 101; the
    // older tab keeps 100 down to 1.
    auto t101 = tabsOf(101);
    ASSERT_EQ(t101.size(), 2u);
    EXPECT_EQ(t101[0].label, "屠龙战区");
    EXPECT_EQ(serverzones::rowCount(101, 1), 1u);
    EXPECT_EQ(t101[0].first, 101u);
    EXPECT_EQ(t101[0].last, 101u);
    EXPECT_EQ(t101[1].label, "战盟战区");
    EXPECT_EQ(t101[1].first, 100u);
    EXPECT_EQ(t101[1].last, 1u);

    // Only the newest tab may be partly filled: 250 gives 50 rows (250 to 201), then two tabs of
    // one hundred.
    auto t250 = tabsOf(250);
    ASSERT_EQ(t250.size(), 3u);
    EXPECT_EQ(t250[0].label, "裁决战区");
    EXPECT_EQ(t250[0].first, 250u);
    EXPECT_EQ(t250[0].last, 201u);
    EXPECT_EQ(t250[1].label, "屠龙战区");
    EXPECT_EQ(t250[1].first, 200u);
    EXPECT_EQ(t250[1].last, 101u);
    EXPECT_EQ(t250[2].first, 100u);

    // 1501 servers make 15 full tabs and one with a single row. The top tab is therefore 1501
    // alone, and the oldest still ends at position 1.
    auto t1501 = tabsOf(1501);
    ASSERT_EQ(t1501.size(), 16u);
    EXPECT_EQ(t1501[0].label, "屠龙1战区");
    EXPECT_EQ(t1501[0].first, 1501u);
    EXPECT_EQ(t1501[0].last, 1501u);
    EXPECT_EQ(t1501[1].label, "屠龙2战区");
    EXPECT_EQ(t1501[2].label, "屠龙10战区");
    EXPECT_EQ(t1501[10].label, "屠龙2战区") << "the eleventh tab shares the second's label";
    EXPECT_EQ(t1501[15].label, "战盟战区");
    EXPECT_EQ(t1501[15].last, 1u);
    // Out of range asks give nothing.
    EXPECT_EQ(serverzones::rowCount(250, 4), 0u);
    // The first tab of 250 has 50 rows, so row 51 does not exist. Zero can mean "none" because
    // positions start at 1.
    EXPECT_EQ(serverzones::rowPosition(250, 1, 51), 0u);
}

TEST(ServerZones, TheLastServerIsTheFirstEntryWithTheStoredIdAsANumber) {
    // The id 7 appears twice, as a string in second place and as a number in fourth. The search
    // compares numbers and stops at the first match, so it gives 2.
    const json list = json::array({{{"serverId", 5}}, {{"serverId", "7"}}, {{"serverId", 9}}, {{"serverId", 7}}});
    EXPECT_EQ(serverzones::lastServerPosition(list, 7), 2u);
    EXPECT_EQ(serverzones::lastServerPosition(list, "9"), 3u);
    EXPECT_EQ(serverzones::lastServerPosition(list, 8), std::nullopt);
    // Null is what the setting holds before any server has been stored, and it must match no
    // entry.
    EXPECT_EQ(serverzones::lastServerPosition(list, nullptr), std::nullopt);
    EXPECT_EQ(serverzones::lastServerPosition(json::array(), 7), std::nullopt);
}

TEST(ServerZones, TheAnnouncementFileKeepsNumberedLinesInOrder) {
    // Keys that are numbers become lines in the order of their numbers, although "2" is written
    // before "1"; a key such as "x" is dropped.
    auto s = readAnncFile(R"([{"title":"A","2":"second","1":"first","x":"skip"},{"title":"B","1":"y"}])");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 2u);
    EXPECT_EQ((*s)[0].title, "A");
    EXPECT_EQ((*s)[0].lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ((*s)[1].lines, std::vector<std::string>{"y"});
    // Broken JSON and valid JSON that is not a list both give no value, so the caller can tell
    // them from an empty list.
    EXPECT_FALSE(readAnncFile("{broken"));
    EXPECT_FALSE(readAnncFile(R"({"title":"not a list"})"));
}

// Fixture for the scene with a server list written to disk and alerts collected in memory, so a
// test can read what the player would be told.
class SelectServer : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        host::SystemAlert::getInstance().reset();
        buildSwitches.IS_TEST_MOD = true;
    }
    void TearDown() override { SceneTest::TearDown(); }
    // Server i stands at position i, so ids, names and positions agree. Server 2 gets an empty
    // socket, which marks it as not open; the default socket has no port, so a login to the others
    // stops with an error.
    void writeServers(size_t n, const std::string& socket = "nocolon") {
        json list = json::array();
        for (size_t i = 1; i <= n; ++i)
            list.push_back({{"serverId", i},
                            {"id", i},
                            {"name", "S" + std::to_string(i)},
                            {"status", 1},
                            {"socket", i == 2 ? std::string() : socket},
                            {"openDateTime", "2030-01-01"},
                            {"loginCallback", "http://127.0.0.1:1/v"}});
        std::ofstream(host::FileUtils::getInstance().getWritablePath() + "serverList.json") << list.dump();
    }
    std::shared_ptr<selectserver> enter() {
        auto s = selectserver::create();
        host::Director::getInstance().replaceScene(s);
        host::Director::getInstance().stepFrames(2);
        return s;
    }
    // Alerts raised without a display are kept in order, so back() is the newest one.
    std::vector<host::AlertRequest>& alerts() { return host::SystemAlert::getInstance().headless()->shown; }
    // Presses and releases at the middle of the widget in world coordinates, so the event takes
    // the way of a real touch through the dispatcher instead of calling a handler directly.
    static void click(const std::shared_ptr<host::Widget>& w) {
        ASSERT_TRUE(w);
        const host::Size size = w->getContentSize();
        const host::Vec2 at = w->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, at);
        t.touchEnded(1, at);
    }
};

TEST_F(SelectServer, OpensOnTheAnnouncementsNamesTheLastServerAndGoesThroughThePanels) {
    // 250 servers give three tabs, and the stored id 7 belongs to the oldest of them.
    writeServers(250);
    UserConfig::setConf("LastServerId", 7);
    auto s = enter();
    ASSERT_TRUE(s->root());
    EXPECT_EQ(s->shownPanel(), 3);
    ASSERT_EQ(s->announcements().size(), 1u);
    EXPECT_EQ(s->announcements()[0].title, "【官方公告】") << "no annc.json: the built-in section";
    // The choice is a position in the list, not an id; here both are 7.
    EXPECT_EQ(s->choice(), 7u);
    EXPECT_EQ(s->chosenName(), "S7");
    EXPECT_EQ(s->tabs(), 3u);
    EXPECT_TRUE(game::ManagerLogin) << "the scene's manager is the session's";

    click(std::dynamic_pointer_cast<host::Widget>(s->panel(3)->findByName("close")));
    EXPECT_EQ(s->shownPanel(), 1);
    click(std::dynamic_pointer_cast<host::Widget>(s->panel(1)->findByName("main_Button1")));
    EXPECT_EQ(s->shownPanel(), 2);
    s->selectTab(3);
    // The first row of the third tab is position 100, and choosing it leads back from the list to
    // the main panel.
    s->choose(serverzones::rowPosition(250, 3, 1));
    EXPECT_EQ(s->shownPanel(), 1);
    EXPECT_EQ(s->chosenName(), "S100");

    // Without the agreement tick the Enter button only asks for it.
    auto tick = std::dynamic_pointer_cast<host::Widget>(s->panel(1)->findByName("xuanzhong"));
    ASSERT_TRUE(tick);
    // This click takes the tick away; the next one presses Enter, which then stops at the request
    // to agree.
    click(std::dynamic_pointer_cast<host::Widget>(s->panel(1)->findByName("main_Button4")));
    EXPECT_FALSE(tick->isVisible());
    click(std::dynamic_pointer_cast<host::Widget>(s->panel(1)->findByName("main_Button3")));
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().message, "请勾选阅读条例!");
}

TEST_F(SelectServer, EnterOnAServerThatIsNotOpenShowsItsOpeningTimeAndACorruptListNamesNothing) {
    writeServers(3);
    auto s = enter();
    // Server 2 is the one written with an empty socket.
    s->choose(2);
    s->pushLoginButton();
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().title, "尚未开启");
    EXPECT_EQ(alerts().back().message, "开区时间：2030-01-01,是否立即刷新列表?");
    // The last server is stored only once a login is really tried, so null shows that the entry
    // stopped before that.
    EXPECT_TRUE(UserConfig::getConf("LastServerId").is_null()) << "the manager was not called";

    // A socket without a port: the manager's error shows as the alert, the progress as the text.
    s->choose(1);
    s->pushLoginButton();
    EXPECT_EQ(alerts().back().message, "无法连接服务器");
    auto info = std::dynamic_pointer_cast<host::Text>(s->root()->findByName("tishiinfodata"));
    ASSERT_TRUE(info);
    // The alert does not clear the progress text, so both can be checked after the same press.
    EXPECT_EQ(info->getString(), "连接服务器...");

    // Overwrites the list before a new scene reads it. A file that does not parse must count as an
    // empty list.
    std::ofstream(host::FileUtils::getInstance().getWritablePath() + "serverList.json") << "[{broken";
    auto empty = enter();
    EXPECT_TRUE(empty->servers().empty());
    EXPECT_EQ(empty->tabs(), 0u);
    EXPECT_EQ(empty->chosenName(), "");
    // With no server chosen, Enter must do nothing at all, so the number of alerts is compared and
    // not the last text, which is still the earlier error.
    const size_t before = alerts().size();
    empty->pushLoginButton();
    EXPECT_EQ(alerts().size(), before);
}

} // namespace scene_select_server_test
