// A run's end takes back the links its start installed, so nothing of one run's modules is called
// from the next test or run in the same process.
#include "LoginFlow.h"
#include "app/AppLinks.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace client_run_shutdown_test {

class ClientRunShutdown : public LoginFlow {};

TEST_F(ClientRunShutdown, TheLinksTheStartInstalledAreEmptyAfterShutdown) {
    // One slot of each link struct the start fills, the phone bridge's included.
    const char* const slots[] = {
        "game::hooks.bridgeLog",
        "game::hooks.netConnect",
        "SceneStart::links.openHotUpdateScene",
        "appinit::hooks.setAnimationInterval",
        "NetClient.links.runOnScene",
        "NetClient.links.getPlatformId",
        "NetClient.links.mainRole",
        "PlatformTool::links.pushScriptTable",
        "UserConfig::ghosts.mainAvatar",
        "GameEvent::links.playEffect",
        "MainRole.scene.hideUIPlayer",
        "LayerRocker::links.hitTestCall",
        "util::services().getPanel",
        "UISceneGame.mainRole.update",
        "HudTarget::links.getAimGhosts",
    };
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(runUntilScene("login"));
    const std::vector<std::string> during = emptyLinkSlots(StartupHooks{});
    for (const char* slot : slots)
        EXPECT_EQ(std::count(during.begin(), during.end(), slot), 0) << slot << " is not filled by the start";
    EXPECT_TRUE(scenemodules::find("UILeftTop"));

    testserver::ClientRun::shutdownClient();
    const std::vector<std::string> after = emptyLinkSlots(StartupHooks{});
    const std::set<std::string> afterSet(after.begin(), after.end());
    for (const char* slot : slots)
        EXPECT_TRUE(afterSet.count(slot)) << slot << " is still filled after shutdown";
    for (const auto& slot : during)
        EXPECT_TRUE(afterSet.count(slot)) << slot << " was filled by the shutdown";
    EXPECT_FALSE(scenemodules::find("UILeftTop"));
    // The network client keeps the links to the native client it installs itself.
    for (const char* own : {"NetClient.links.setNetMsgListen", "NetClient.links.initClient"})
        EXPECT_FALSE(afterSet.count(own)) << own;
}

} // namespace client_run_shutdown_test
