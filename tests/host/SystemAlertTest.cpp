/*
 * Shows alerts through the headless form of the shared alert object, which logs each one and
 * answers it either at once with a configured button or later through scripted presses. The
 * fixture resets that object around each test and collects the log lines that the tests search.
 */
#include "host/SystemAlert.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace system_alert_test {

using host::SystemAlert;

class SystemAlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        alert.reset();
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        host::setLogSink(oldSink);
        alert.reset();
    }
    SystemAlert& alert = SystemAlert::getInstance();
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

TEST_F(SystemAlertTest, HeadlessLogsAndAnswersWithTheConfiguredButton) {
    std::vector<int> pressed;
    alert.show("提示", "名称中包含非法字符", {"确定"}, [&](int i) { pressed.push_back(i); });
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "alert: 提示 | 名称中包含非法字符 [确定]");
    alert.headless()->autoAnswer = 2;
    alert.show("", "quit?", {"ok", "cancel"}, [&](int i) { pressed.push_back(i); });
    alert.show("", "no listener", {"ok", "cancel"}, nullptr);
    EXPECT_EQ(pressed, (std::vector<int>{1, 2}));
    ASSERT_EQ(alert.headless()->shown.size(), 3u);
    EXPECT_EQ(alert.headless()->shown[1].buttons, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(SystemAlertTest, ScriptedPressesGuardAndBadIndexes) {
    auto* h = alert.headless();
    // Zero leaves alerts open. Each press then answers the oldest one: 2 goes to "a", 1 to "b", 3
    // to "c" and 1 to "d".
    h->autoAnswer = 0;
    auto node = host::Node::create();
    auto gone = host::Node::create();
    std::vector<std::string> got;
    alert.show("a", "guarded alive", {"x", "y"}, node, [&](int i) { got.push_back("alive" + std::to_string(i)); });
    alert.show("b", "guarded gone", {"x"}, gone, [&](int) { got.push_back("gone"); });
    alert.show("c", "out of range", {"x", "y"}, [&](int) { got.push_back("range"); });
    alert.show("d", "throws", {"x"}, [&](int) -> void { throw std::runtime_error("listener bug"); });
    EXPECT_EQ(h->openCount(), 4u);
    // The local still holds the node, so it is the release, not the end of the object, that
    // silences the listener.
    gone->removeFromParent(); // released before the press
    EXPECT_TRUE(h->press(2));
    EXPECT_TRUE(h->press(1));
    EXPECT_TRUE(h->press(3));
    EXPECT_TRUE(h->press(1));
    // The ignored answer and the throwing listener closed their alerts too, so nothing is left to
    // press.
    EXPECT_FALSE(h->press(1));
    EXPECT_EQ(got, std::vector<std::string>{"alive2"});
    bool rangeLogged = false, bugLogged = false;
    for (const auto& l : logs) {
        rangeLogged |= l.find("ignored answer with button 3") != std::string::npos;
        bugLogged |= l.find("listener bug") != std::string::npos;
    }
    EXPECT_TRUE(rangeLogged);
    EXPECT_TRUE(bugLogged);
}

} // namespace system_alert_test
