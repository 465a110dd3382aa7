// The client from its start scene to the first map against the local test server, in-process, on
// real sockets and real HTTP: probe, login, server list, verification and authentication,
// character creation, the game entry and the character load. Frames run on the virtual clock; only
// the waits for loopback answers take real time, each bounded.
#include "LoginFlow.h"

#include <gtest/gtest.h>

namespace login_to_map_test {

class LoginToMap : public LoginFlow {};

TEST_F(LoginToMap, ANewAccountCreatesItsCharacterAndReachesTheFirstMap) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(runUntilScene("login"));
    ASSERT_TRUE(typeLogin("t2", "123456"));
    ASSERT_TRUE(runUntilScene("selectserver"));
    auto select = runningAs<selectserver>();
    ASSERT_TRUE(select);
    // The built-in test entry of the local server is the only one and the choice.
    ASSERT_EQ(select->servers().size(), 1u);
    EXPECT_EQ(select->chosenName(), "测试");
    select->pushLoginButton();
    ASSERT_TRUE(runUntilScene("SceneNewCreateRole")) << "verification and authentication on the local server";
    EXPECT_EQ(UserConfig::getConf("LastServerId"), 1);
    EXPECT_FALSE(game::gameTicket.empty());
    EXPECT_EQ(game::gameKey, "t2");

    auto role = runningAs<SceneNewCreateRole>();
    ASSERT_TRUE(role);
    EXPECT_TRUE(NetClient._netChars.empty());
    ASSERT_TRUE(role->widget("creation_panel"));
    EXPECT_TRUE(role->widget("creation_panel")->isVisible()) << "no character: the form is open";
    role->setPendingName("勇士");
    role->onSubmit();
    ASSERT_TRUE(runUntilScene("SceneLoading"));
    EXPECT_EQ(game::chrName, "s1.勇士");
    EXPECT_FALSE(game::seedName.empty());
    ASSERT_TRUE(runUntilScene("SceneGame")) << "the loading scene hands over once the first map is there";
    ASSERT_TRUE(NetClient.mNetMap.mMapID.has_value());
    EXPECT_TRUE(NetClient._connected);
    EXPECT_EQ(UserConfig::getConf("LastChrName"), "s1.勇士");
    // The new character is on the server's list for a later return to the character choice.
    ASSERT_TRUE(runUntil([] { return !NetClient._netChars.empty(); }));
    EXPECT_EQ(NetClient._netChars.front().mName, "s1.勇士");
}

TEST_F(LoginToMap, AnAccountWithACharacterEntersItAndAnUnknownAccountIsRefused) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(runUntilScene("login"));
    ASSERT_TRUE(typeLogin("nobody", "x"));
    ASSERT_TRUE(runUntilScene("selectserver"));
    std::vector<std::string> errors;
    auto select = runningAs<selectserver>();
    ASSERT_TRUE(select);
    select->pushLoginButton();
    // The verification of an account the login centre does not know fails with its own code.
    ASSERT_TRUE(runUntil([] { return !host::SystemAlert::getInstance().headless()->shown.empty(); }));
    EXPECT_EQ(host::SystemAlert::getInstance().headless()->shown.back().message, "登录验证失败");
    EXPECT_EQ(runningName(), "selectserver");

    // Back to login and in with the scenario's account that holds a character.
    game::ExitToRelogin();
    ASSERT_TRUE(runUntilScene("login"));
    ASSERT_TRUE(typeLogin("t1", "123456"));
    ASSERT_TRUE(runUntilScene("selectserver"));
    runningAs<selectserver>()->pushLoginButton();
    ASSERT_TRUE(runUntilScene("SceneNewCreateRole"));
    auto role = runningAs<SceneNewCreateRole>();
    ASSERT_EQ(NetClient._netChars.size(), 1u);
    EXPECT_FALSE(role->widget("creation_panel")->isVisible());
    role->onEnterGame();
    role->onEnterGame(); // the guard: one hand-over
    ASSERT_TRUE(runUntilScene("SceneLoading"));
    EXPECT_EQ(game::chrName, "s1.老兵");
    EXPECT_EQ(game::seedName, "seed-t1-1");
    ASSERT_TRUE(runUntilScene("SceneGame"));
    EXPECT_TRUE(NetClient.mNetMap.mMapID.has_value());
}

} // namespace login_to_map_test
