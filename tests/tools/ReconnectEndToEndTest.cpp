// A game server that dies mid-session, on real sockets against the local test server: the game
// scene dims and retries, the wait scene takes over once a retry connects, and the client is back
// on the map.
#include "LoginFlow.h"

#include "app/zuvek/myapp.h"
#include "host/Director.h"

#include <gtest/gtest.h>

namespace reconnect_end_to_end_test {

class ReconnectEndToEnd : public LoginFlow {};

bool overlayShown() {
    auto scene = host::Director::getInstance().getRunningScene();
    auto layer = scene ? scene->getChildByName("waitLayer") : nullptr;
    return layer && layer->isVisible();
}

TEST_F(ReconnectEndToEnd, AKilledGameServerLeadsThroughTheWaitSceneBackToTheMap) {
    ASSERT_TRUE(loginToMap());
    ASSERT_TRUE(MAIN_IS_IN_GAME);
    ASSERT_EQ(server.sessionCount(), 1u);
    // The wait scene's 8 s must not run out before the server's answers arrive.
    run->setMaxSpeedup(16);
    const std::string mapId = *NetClient.mNetMap.mMapID;

    server.killGame();
    ASSERT_TRUE(runUntil([] { return !NetClient._connected; })) << "the socket sees the server go";
    ASSERT_TRUE(runUntil(overlayShown)) << "the game scene dims and starts its tries";
    EXPECT_FALSE(MAIN_IS_IN_GAME);
    EXPECT_EQ(runningName(), "SceneGame");
    // The first try finds nothing listening; the server is back before the second, 5 s later.
    run->runUntil([] { return false; }, 60); // one second
    EXPECT_EQ(runningName(), "SceneGame");
    EXPECT_EQ(server.sessionCount(), 0u);
    ASSERT_TRUE(server.reviveGame());

    ASSERT_TRUE(runUntilScene("waiting")) << "a retry connected";
    ASSERT_TRUE(runUntilScene("SceneGame")) << "authenticated again, entered, and the first map came";
    EXPECT_TRUE(NetClient._connected);
    ASSERT_TRUE(NetClient.mNetMap.mMapID.has_value());
    EXPECT_EQ(*NetClient.mNetMap.mMapID, mapId);
    EXPECT_EQ(server.sessionCount(), 1u);
    EXPECT_FALSE(overlayShown());
    // It stays in: no late time-out of the wait scene or of the tries sends it to login.
    EXPECT_FALSE(run->runUntilScene("login", 60 * 12));
    EXPECT_EQ(runningName(), "SceneGame");
}

} // namespace reconnect_end_to_end_test
