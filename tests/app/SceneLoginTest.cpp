// The login scene end to end on the virtual clock: its entry (module reload, key handler, SDK
// callbacks, music), the screen from its layout, the account box, the announcement file, and the
// hand-over through the notice scene.
#include "BridgeTestUtil.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlayAudio.h"
#include "app/SharedDefs.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/scenes/require.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/EditBox.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/HttpPeer.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace scene_login_test {

// Fixture for the real login scene. It puts the process-wide state (hooks, events, scene registry,
// module state, key handler) back to a known start before and after each test, because an entry
// changes much of it.
class Login : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Copied before any hook is replaced. The hooks set below capture this fixture and would
        // point to a destroyed object if they stayed installed after the test.
        savedHooks = game::hooks;
        core::resetAll();
        GameEvent::reset();
        core::bindHost();
        SceneLogin::resetModule();
        zuvekinit::reset();
        forgetLoadedOnce();
        zuvekscenes::clear();
        loginkeys::uninstall();
        // Writes to the same list as the reload callback, so the test of the reload order can see
        // where this hook ran between the module names.
        game::hooks.mainRoleInitVar = [this] { steps.push_back("initVar ran"); };
        // The hook reads the virtual clock, so the time between two key presses is set by
        // stepSeconds and not by how fast the test runs.
        game::hooks.clockMs = [] { return host::Clock::millis(); };
        SceneLogin::loadModule();
        // Supplies edit boxes with the size, picture and hint that the scene asks for; the tests
        // then type into them through accountBox and passwordBox.
        SceneLogin::links.newEditBox = [](const std::string& picture, float w, float h, const std::string& hint) {
            auto box = host::EditBox::create({w, h}, picture);
            box->setPlaceHolder(hint);
            return box;
        };
    }
    void TearDown() override {
        loginkeys::uninstall();
        zuvekscenes::clear();
        SceneLogin::resetModule();
        SceneLogin::links = {};
        // The module's first load took the start-up visible area into the layout constants.
        shareddefs::reset();
        // Loading the full window from the origin undoes the change, so a later test does not lay
        // out its screen by this test's visible area.
        Const::load({0, 0, Const::WIN_WIDTH, Const::WIN_HEIGHT});
        host::Director::getInstance().reset();
        NetClient.reload();
        GameEvent::reset();
        core::resetAll();
        // Restored only after the resets above, which leaves no hook that captures this fixture.
        game::hooks = savedHooks;
        BridgeTest::TearDown();
    }
    // Enters a new login scene and lets its atlas chain finish, so the screen is built.
    std::shared_ptr<SceneLogin> enter() {
        auto scene = SceneLogin::create();
        host::Director::getInstance().replaceScene(scene);
        host::Director::getInstance().stepFrames(5);
        return scene;
    }
    // Gives an empty string when no scene runs, so a comparison with a name fails cleanly instead
    // of reading a null pointer.
    static std::string running() {
        auto s = host::Director::getInstance().getRunningScene();
        return s ? s->getName() : std::string();
    }
    // Call this after the last enter() of a test: an entry resets the network client, and its
    // earlier listeners go with it.
    void listenKeys() {
        NetClient.proxy().addEventListener(std::string(Notify::EVENT_KEYBOARD_PASSED), [this](const NotifyEvent& e) {
            keys.push_back(e.fields.value("key", std::string()));
        });
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a scene can read it.
    void writeAnnc1(const std::string& text) {
        std::ofstream(host::FileUtils::getInstance().getWritablePath() + "annc1.json") << text;
    }

    game::Hooks savedHooks;
    std::vector<std::string> steps;
    std::vector<std::string> keys;
};

TEST_F(Login, TwoBackPressesUnder1500MsGiveOneEventAfterTwoEntriesToo) {
    auto& keysIn = host::TouchDispatcher::shared();
    enter();
    // Taken after the first entry, so the count already includes the key handler; the second entry
    // must leave it the same.
    const size_t listeners = keysIn.listenerCount();
    enter();
    EXPECT_EQ(keysIn.listenerCount(), listeners) << "the second entry installs no second key handler";
    listenKeys(); // on the network client the second entry made
    keysIn.keyReleased(host::KeyCode::Back);
    // One second lies inside the 1500 ms window, so the two presses together give a single "back".
    stepSeconds(1);
    keysIn.keyReleased(host::KeyCode::Back);
    EXPECT_EQ(keys, std::vector<std::string>{"back"});
    // Moves past the window, so the next press starts a new pair instead of joining the one just
    // completed.
    stepSeconds(2);
    keysIn.keyReleased(host::KeyCode::Back);
    stepSeconds(1.6);
    keysIn.keyReleased(host::KeyCode::Back);
    EXPECT_EQ(keys.size(), 1u) << "1.6 s apart: nothing";
    // The menu key needs no second press; one release gives its event at once.
    keysIn.keyReleased(host::KeyCode::Menu);
    EXPECT_EQ(keys.back(), "menu");

    // The handler outlives the scene: it still fires in whatever scene runs next.
    host::Director::getInstance().replaceScene(host::Scene::create());
    keysIn.keyReleased(host::KeyCode::Back);
    stepSeconds(0.5);
    keysIn.keyReleased(host::KeyCode::Back);
    // Two in total: one from the pair at the start of the test and exactly one from the presses
    // after the scene change.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "back"), 2);
}

TEST_F(Login, EveryEntryResetsTheModulesInListOrderWithTheMainRoleLast) {
    // State that the reload must drop.
    int heard = 0;
    // A listener on the client as it is before the reload; the counter must stay at zero when the
    // same event is sent afterwards.
    NetClient.proxy().addEventListener("EVENT_X", [&](const NotifyEvent&) { ++heard; });
    NetClient._netChars.push_back(NetChar{});
    NetClient.kuaFuState = true;
    NetClient.mGroupMembers.push_back(GroupMember{});
    NetClient.ping_delay_times = 2;
    game::serverIP = "10.0.0.1";
    game::zoneId = "7";
    ItemCfg cfg;
    cfg.Id = 5;
    cfg.Name = "剑";
    ItemConfig.LoadConfig(cfg);
    // Set as the counter-example: the values above must be dropped by the reload, and this one
    // must survive it.
    zuvekKuaFu.localTicket = "t-home";

    // The callback receives each module's name as its turn comes and appends it to the list that
    // the initVar hook also writes to.
    runReloadList([this](std::string_view name) { steps.emplace_back(name); });

    std::vector<std::string> expected;
    // The expected order is taken from the list itself. Entries without a reset function are
    // skipped, since they report no step.
    for (const ReloadEntry& e : reloadList())
        if (e.reset)
            expected.emplace_back(e.module);
    // The name is reported before the hook runs, so these two entries close the list in this
    // order.
    expected.push_back("MainRole.initVar");
    expected.push_back("initVar ran");
    EXPECT_EQ(steps, expected);
    // The id table comes before the network client, the registries at the end.
    auto at = [&](std::string_view m) { return std::find(steps.begin(), steps.end(), m) - steps.begin(); };
    EXPECT_LT(at("src/app/NetProtocol"), at("src/app/zuvek/NetClient"));
    // The last two steps belong to the main role, so size minus 3 is the last module of the list:
    // with 10 steps it would be index 7.
    EXPECT_EQ(at("src/app/config/init"), static_cast<long>(steps.size()) - 3);

    NetClient.dispatchEvent(NotifyEvent("EVENT_X"));
    EXPECT_EQ(heard, 0) << "listeners of the earlier client are gone";
    EXPECT_TRUE(NetClient._netChars.empty());
    EXPECT_FALSE(NetClient.kuaFuState);
    EXPECT_TRUE(NetClient.mGroupMembers.empty());
    EXPECT_EQ(NetClient.ping_delay_times, 0);
    EXPECT_EQ(game::serverIP, "");
    EXPECT_EQ(game::zoneId, "");
    // The item with id 5 was loaded before the reload, so a null result shows that the item table
    // was emptied.
    EXPECT_EQ(ItemConfig.GetConfig(5), nullptr);
    EXPECT_EQ(zuvekKuaFu.localTicket, "t-home") << "the integration globals are not reset by a relogin";

    // The list has every module once, in 69 places.
    std::set<std::string_view> names;
    for (const ReloadEntry& e : reloadList())
        names.insert(e.module);
    EXPECT_EQ(names.size(), 69u);
    // A single reload takes the dotted form of the name, while the list holds it with slashes. The
    // result tells whether a module was reset: false for one without a reset and for an unknown
    // name.
    EXPECT_TRUE(reload("src.app.zuvek.NetClient"));
    EXPECT_FALSE(reload("src.app.MainRole")) << "not built yet";
    EXPECT_FALSE(reload("src.app.nothing"));
}

TEST_F(Login, MusicFollowsTheVolumeSetting) {
    // One pair of settings with the switches and the music expected after an entry. The settings
    // are JSON values so that null can stand for one that was never stored.
    struct Case {
        nlohmann::json music, effect;
        double switchMusic, switchEffect;
        std::string playing;
    };
    // A missing or positive volume switches sound on, and zero or a negative one switches it off.
    // Only the music setting decides what plays: in the second row an effect volume of 40 still
    // leaves silence.
    const Case cases[] = {
        {nullptr, nullptr, 1, 1, "sound/login.mp3"},
        {0, 40, 0, 1, ""},
        {60, 0, 1, 0, "sound/login.mp3"},
        {-1, -1, 0, 0, ""},
    };
    // The cases share one running client, so the second also checks that music started by the
    // first is stopped.
    for (const Case& c : cases) {
        UserConfig::setConf("establishBackgroundZoom", c.music);
        UserConfig::setConf("establishGameZoom", c.effect);
        // The settings are read on entry, so they have to be stored before this call.
        enter();
        EXPECT_EQ(G_SwitchMusic, c.switchMusic) << c.music.dump();
        EXPECT_EQ(G_SwitchEffect, c.switchEffect) << c.effect.dump();
        EXPECT_EQ(PlayAudio::musicName, c.playing) << c.music.dump();
    }
}

TEST_F(Login, AReasonForTheReturnIsShownOnceAsThePrompt) {
    // The text is handed over before the scene exists; the next entry takes it and uses it up, as
    // the second scene below shows.
    SceneLogin::promptOnEntry("服务器连接已断开");
    auto scene = enter();
    ASSERT_TRUE(scene->root());
    auto prompt = std::dynamic_pointer_cast<host::Text>(scene->root()->findByName("Text_Prompt"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->getString(), "服务器连接已断开");
    // One virtual second is enough for the prompt to float up and hide itself.
    stepSeconds(1);
    EXPECT_FALSE(prompt->isVisible());
    // The next login scene has nothing to say.
    auto again = enter();
    ASSERT_TRUE(again->root());
    auto quiet = std::dynamic_pointer_cast<host::Text>(again->root()->findByName("Text_Prompt"));
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(quiet->isVisible());
}

TEST_F(Login, DesktopLoginEntersTheNoticeSceneAndStoresTheAccountNotThePassword) {
    auto scene = enter();
    ASSERT_TRUE(scene->root());
    ASSERT_TRUE(scene->accountBox());
    ASSERT_TRUE(scene->passwordBox());
    // Nothing has been stored in this test yet, so there is no account to prefill.
    EXPECT_EQ(scene->accountBox()->getText(), "");

    // An empty password: the prompt, nothing stored, the scene stays.
    scene->accountBox()->setText("t1");
    scene->onLoginButton();
    auto prompt = std::dynamic_pointer_cast<host::Text>(scene->root()->findByName("Text_Prompt"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->getString(), "账户名和密码不能为空");
    // A null setting means that the key was not written at all, so the check for empty fields
    // comes before the account is stored.
    EXPECT_TRUE(UserConfig::getConf("LastAccount").is_null());
    stepSeconds(1);
    EXPECT_FALSE(prompt->isVisible()) << "the prompt floats up and goes";
    EXPECT_EQ(running(), "login");

    scene->passwordBox()->setText("secret-pw");
    scene->onLoginButton();
    EXPECT_EQ(game::gameKey, "t1");
    EXPECT_EQ(UserConfig::getConf("LastAccount"), "t1");
    host::Director::getInstance().stepFrames(3);
    // The notice scene proceeds at once to the server selection.
    EXPECT_EQ(running(), "selectserver");
    // The whole settings are searched as text, so the password would be found under whatever key
    // it had been saved.
    const std::string settings = UserConfig::Data().dump();
    EXPECT_EQ(settings.find("secret-pw"), std::string::npos);

    // The next login scene prefills the account and leaves the password empty.
    auto again = enter();
    EXPECT_EQ(again->accountBox()->getText(), "t1");
    EXPECT_EQ(again->passwordBox()->getText(), "");
}

TEST_F(Login, TheAnnouncementFileReplacesTheEntriesSkippingABadOne) {
    // An entry from before, needed to tell "left alone" from "replaced" in the two halves of the
    // test.
    game::annc = nlohmann::json::array({{{"title", "旧"}, {"content", "旧的"}}});
    enter();
    EXPECT_EQ(game::annc.size(), 1u) << "without annc1.json the entries stay";

    // Entries are separated by ### and the title from its content by |||. The middle one has no
    // |||, so three pieces give two entries.
    writeAnnc1("第一|||一的内容###坏的条目###第三|||三的内容");
    auto scene = enter();
    ASSERT_EQ(game::annc.size(), 2u);
    EXPECT_EQ(game::annc[0]["title"], "第一");
    EXPECT_EQ(game::annc[1]["title"], "第三");
    EXPECT_EQ(game::annc[1]["content"], "三的内容");
    auto box = scene->root()->findByName("box_notice");
    ASSERT_TRUE(box);
    // The box is filled while still hidden, so its text is ready before the player opens it.
    EXPECT_FALSE(box->isVisible());
    auto rich = box->findByName("annc_text");
    EXPECT_TRUE(rich) << "the first title is selected and its text shown";
}

TEST_F(Login, AnSdkLoginInAnotherSceneStillEntersTheNoticeScene) {
    enter();
    // A plain scene takes over first, which shows that the callback does not depend on the login
    // scene still running.
    host::Director::getInstance().replaceScene(host::Scene::create());
    // The first field selects the callback. The account is the next field alone, acc9, while the
    // login key is everything after the first bar, acc9|more.
    PlatformTool::injectHostMessage("onLogin|acc9|more");
    EXPECT_EQ(game::gameKey, "acc9");
    EXPECT_EQ(game::loginKey, "acc9|more");
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(running(), "selectserver") << "through the notice scene";
}

TEST_F(Login, ChangeOfAccountEntersANewLoginScene) {
    // The pointer keeps the first scene alive, so the new one cannot get the same address and the
    // comparison below is meaningful.
    auto first = enter();
    PlatformTool::injectHostMessage("onChangeAccount");
    host::Director::getInstance().stepFrames(5);
    auto now = host::Director::getInstance().getRunningScene();
    EXPECT_EQ(running(), "login");
    EXPECT_NE(now, first);
}

TEST_F(Login, RegistrationOnTheTestChannelToastsKnownCodesOnly) {
    testsupport::HttpPeer centre;
    // Captured by reference in the route, so assigning a new body changes what the next request is
    // answered with.
    std::string answer;
    centre.route("GET", "/playerRegister", [&](const testsupport::HttpPeer::Request&) {
        return testsupport::HttpPeer::Response{200, answer};
    });
    installBridge(PlatformKind::Android);
    // Sent before the scene is entered, because the channel decides whether the account box is
    // built. The 888 comes back as dist in the request, and the last field is the address that the
    // registration is sent to.
    platform_listener("onInit|test|888|sku|android|v|dev-1|phone|" + centre.url("/"));
    auto scene = enter();
    ASSERT_TRUE(scene->accountBox()) << "the test channel shows the account box on a phone";
    // The space here and the & and = in the password would break the query string if they were not
    // encoded.
    scene->accountBox()->setText("新 人");
    scene->passwordBox()->setText("p&w=1");

    struct Case {
        std::string body;
        std::vector<std::string> toasts;
    };
    // Code 99 shows the server's own message, 0 and 10 have fixed texts, and a code given as a
    // string counts as a number. An unknown code, broken JSON or a list gives no toast.
    const Case cases[] = {
        {R"({"code":99,"message":"名额已满"})", {"名额已满"}},
        {R"({"code":0})", {"账户注册成功"}},
        {R"({"code":"10"})", {"账户已经注册"}},
        {R"({"code":5})", {}},
        {R"(not json)", {}},
        {R"([1,2])", {}},
    };
    for (const Case& c : cases) {
        answer = c.body;
        hostLog.toasts.clear();
        const size_t before = centre.requestCount();
        scene->onRegisterButton();
        // The reply comes over HTTP, so the toasts may be compared only once no request is
        // pending.
        ASSERT_TRUE(pollHttpUntil([&] { return host::Http::getInstance().pendingCount() == 0; })) << c.body;
        // Exactly one request per press; a repeated or missing one fails here before the toasts
        // are looked at.
        ASSERT_EQ(centre.requestCount(), before + 1);
        EXPECT_EQ(hostLog.toasts, c.toasts) << c.body;
    }
    const auto req = centre.requests().back();
    // The space becomes +, the & becomes %26 and the = becomes %3D, so the password stays one
    // field of the query.
    EXPECT_EQ(req.query, "account=%E6%96%B0+%E4%BA%BA&password=p%26w%3D1&dist=888");
    EXPECT_EQ(UserConfig::getConf("LastAccount"), "新 人");
    EXPECT_EQ(UserConfig::Data().dump().find("p&w=1"), std::string::npos);

    // Code 11 is the account prompt of the scene.
    answer = R"({"code":11})";
    scene->onRegisterButton();
    ASSERT_TRUE(pollHttpUntil([&] { return host::Http::getInstance().pendingCount() == 0; }));
    auto prompt = std::dynamic_pointer_cast<host::Text>(scene->root()->findByName("Text_Prompt"));
    EXPECT_TRUE(prompt->isVisible());

    // On a phone outside test mode the login goes to the host's test login.
    hostLog.calls.clear();
    scene->onLoginButton();
    ASSERT_EQ(hostLog.calls.size(), 1u);
    // The scene hands the login to the host and stays where it is; only the host's callback would
    // move it on.
    EXPECT_EQ(hostLog.calls[0]["func"], "testlogin");
    EXPECT_EQ(running(), "login");
}

TEST_F(Login, AnSdkLogoutLeavesTheGameForAFreshLoginScene) {
    auto first = enter();
    int heard = 0;
    NetClient.proxy().addEventListener("EVENT_X", [&](const NotifyEvent&) { ++heard; });
    // The state of a running game, which the logout has to clear before the next scene is entered.
    MAIN_IS_IN_GAME = true;
    game::chrName = "s1.老兵";
    game::serverIP = "127.0.0.1";
    PlatformTool::injectHostMessage("onLogout");
    // Checked without stepping a frame: the callback clears these values itself and does not leave
    // it to the new scene.
    EXPECT_FALSE(MAIN_IS_IN_GAME);
    EXPECT_EQ(game::chrName, "");
    EXPECT_EQ(game::serverIP, "");
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(running(), "login");
    EXPECT_NE(host::Director::getInstance().getRunningScene(), first);
    // The new login scene has reset the network client, so the listener added above no longer
    // hears the event.
    NetClient.dispatchEvent(NotifyEvent("EVENT_X"));
    EXPECT_EQ(heard, 0);

    // An invalid session goes through the reconnect wait scene, which finds the socket closed and
    // returns to a new login scene.
    auto before = host::Director::getInstance().getRunningScene();
    // The wait scene leaves through this hook, so it must lead to a real login scene for the last
    // checks to hold.
    game::hooks.showLoginScene = [] { host::Director::getInstance().replaceScene(SceneLogin::create()); };
    PlatformTool::injectHostMessage("onSessionInvalid");
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(running(), "waiting");
    stepSeconds(0.5);
    EXPECT_EQ(running(), "login");
    EXPECT_NE(host::Director::getInstance().getRunningScene(), before);
}

} // namespace scene_login_test
