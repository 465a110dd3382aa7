/*
 * Checks that named listeners hear about a background or foreground change only when the state
 * really changes, and that one bad listener does not silence the rest. The application state and
 * the touch dispatcher are shared singletons, so the fixture clears them around each test. Widget
 * events and listener calls go into one log, which makes their relative order checkable.
 */
#include "host/AppState.h"
#include "host/TouchDispatcher.h"

#include <gmock/gmock.h>

namespace app_state_test {

using namespace host;
using ::testing::ElementsAre;

struct AppStateTest : ::testing::Test {
    void SetUp() override { AppState::getInstance().reset(); }
    void TearDown() override {
        AppState::getInstance().reset();
        TouchDispatcher::shared().cancelAllTouches();
        // The provider a test installs captures its local root by reference, and that root is gone
        // once the test body returns.
        TouchDispatcher::shared().setRootProvider({});
    }
};

TEST_F(AppStateTest, ReportsOnlyChangesAndCancelsHeldTouchesBeforeListenersHear) {
    NodePtr root = Node::create();
    auto w = Widget::create();
    w->setAnchorPoint({0, 0});
    w->setContentSize({50, 50});
    w->setTouchEnabled(true);
    std::vector<std::string> log;
    w->addTouchEventListener([&](Widget&, TouchEventType t) { log.push_back(touchEventName(t)); });
    root->addChild(w);
    auto& disp = TouchDispatcher::shared();
    disp.setRootProvider([&] { return root.get(); });
    // With its anchor at the corner, the 50 by 50 widget covers this point, so touch 1 is held
    // when the background change arrives.
    disp.touchBegan(1, {10, 10});

    auto& app = AppState::getInstance();
    app.setListener("log", [&](AppChange c) {
        log.push_back(c == AppChange::DidEnterBackground ? "background" : "foreground");
        log.push_back("touches " + std::to_string(disp.activeTouchCount()));
    });
    app.enterForeground(); // already in front
    app.enterBackground();
    app.enterBackground();
    EXPECT_TRUE(app.isInBackground());
    app.enterForeground();
    EXPECT_FALSE(app.isInBackground());
    EXPECT_THAT(log, ElementsAre("began", "canceled", "background", "touches 0", "foreground", "touches 0"));
}

TEST_F(AppStateTest, AThrowingListenerDoesNotStopTheOthersAndNamesReplaceOrRemove) {
    auto& app = AppState::getInstance();
    int heard = 0, replaced = 0, removed = 0;
    app.setListener("a", [](AppChange) { throw std::runtime_error("boom"); });
    app.setListener("b", [&](AppChange) { ++replaced; });
    app.setListener("b", [&](AppChange) { ++heard; });
    app.setListener("c", [&](AppChange) { ++removed; });
    // An empty function removes the name, while a second function under the same name, as for "b",
    // replaces the first.
    app.setListener("c", {});
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(removed, 0);
}

} // namespace app_state_test
