// A better weapon arriving in the bag on the local test server: the push box offers it and puts it
// on five seconds later; over a worn +7 weapon the inheritance dialog opens instead and its
// confirm asks the server to carry the level over.
#include "LoginFlow.h"

#include "app/ui/UIQuickSuccession.h"
#include "app/ui/UIUsageTip.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <mutex>

namespace better_item_end_to_end_test {

// Two fixtures run the same login and differ only in the level of the worn sword, which decides
// whether the push box or the inheritance dialog handles the new one. The scenario's pushes put
// both swords into the client, and the tests then step frames until a view appears or the server
// logs a request. What the client sent is read back from the captured console lines, so the logger
// has to be in place before the client starts.
constexpr int kOldSword = 70001, kNewSword = 70002, kBagPos = 5;

testserver::Scenario withSwords(int wornLevel) {
    testserver::Scenario s = testserver::Scenario::defaults();
    for (auto [id, name] : {std::pair{kOldSword, "木剑"}, std::pair{kNewSword, "铁剑"}}) {
        testserver::ItemConfigEntry e;
        e.id = id;
        e.name = name;
        e.type = Const::ITEM_TYPE_EQUIP;
        e.subType = Const::EQUIP_TYPE_WEAPON;
        e.canPush = 1;
        s.itemConfigs.push_back(e);
    }
    // The entry request that the game scene sends once its main screen is built brings both pieces.
    auto& answer = s.pushPaths["player.onClientData"];
    // The worn piece is pushed before the bag piece, and only it carries the level. The two config
    // entries differ in nothing but id and name.
    answer.push_back(testserver::Push{.item = testserver::OwnItem{Const::ITEM_WEAPON_POSITION, kOldSword, wornLevel}});
    answer.push_back(testserver::Push{.item = testserver::OwnItem{kBagPos, kNewSword, 0}});
    return s;
}

class BetterItemFlow : public LoginFlow {
protected:
    // TEST_F needs a fixture without constructor arguments, so the two structs below pass the
    // level: 0 for the box, 7 for the dialog.
    explicit BetterItemFlow(int wornLevel) : LoginFlow(withSwords(wornLevel)) {}
    void SetUp() override {
        LoginFlow::SetUp();
        // The callback holds this, so the server must stop before the log and its mutex are
        // destroyed; LoginFlow::TearDown sees to that.
        server.setLogger([this](const std::string& l) {
            std::lock_guard lock(mutex);
            serverLog.push_back(l);
        });
    }
    // The first line of the game server's console that begins with the prefix, or "".
    std::string loggedLine(const std::string& prefix) {
        std::lock_guard lock(mutex);
        // rfind from position 0 matches only at the start of the line, and substr(6) drops "game:
        // ", so "game: bag use 5 70002 1" comes back as "bag use 5 70002 1".
        for (const auto& l : serverLog)
            if (l.rfind("game: " + prefix, 0) == 0)
                return l.substr(6);
        return "";
    }
    bool logged(const std::string& prefix) { return !loggedLine(prefix).empty(); }
    // Each step waits for its scene before acting on it, and the first scene not reached ends the
    // walk with false.
    bool enterWithCharacter() {
        startClient();
        if (!runUntilScene("login") || !typeLogin("t1", "123456") || !runUntilScene("selectserver"))
            return false;
        runningAs<selectserver>()->pushLoginButton();
        if (!runUntilScene("SceneNewCreateRole"))
            return false;
        runningAs<SceneNewCreateRole>()->onEnterGame();
        return runUntilScene("SceneGame");
    }
    static void tapCentre(const host::NodePtr& w) {
        host::Size s = w->getContentSize();
        host::Vec2 at = w->convertToWorldSpace({s.width / 2, s.height / 2});
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, at);
        t.touchEnded(1, at);
    }
    std::mutex mutex;
    std::vector<std::string> serverLog;
};

struct BetterItemOverPlainWeapon : BetterItemFlow {
    BetterItemOverPlainWeapon() : BetterItemFlow(0) {}
};
struct BetterItemOverEnhancedWeapon : BetterItemFlow {
    BetterItemOverEnhancedWeapon() : BetterItemFlow(7) {}
};

TEST_F(BetterItemOverPlainWeapon, TheBoxOffersTheSwordAndPutsItOnFiveSecondsLater) {
    ASSERT_TRUE(enterWithCharacter());
    auto box = [] {
        auto v = UIUsageTip::view();
        auto b = v ? v->findByName("box_better_item") : nullptr;
        return b && b->isVisible();
    };
    ASSERT_TRUE(runUntil(box)) << "the better sword is offered";
    EXPECT_EQ(UIUsageTip::carried().itemPos, kBagPos);
    const unsigned long long offered = run->frames();
    // At 60 frames a second five seconds are 300 frames, so 270 checks that nothing was sent early
    // and 360 below leaves room for the request to reach the log.
    ASSERT_TRUE(runUntil([&] { return run->frames() >= offered + 270; }));
    EXPECT_FALSE(logged("bag use")) << "not before its five seconds";
    ASSERT_TRUE(runUntil([&] { return logged("bag use"); }));
    // 5 is the bag position and 70002 the new sword's id.
    EXPECT_EQ(loggedLine("bag use"), "bag use 5 70002 1");
    EXPECT_LE(run->frames(), offered + 360);
    EXPECT_FALSE(UIQuickSuccession::view()->isVisible());
}

TEST_F(BetterItemOverEnhancedWeapon, TheInheritanceDialogOpensAndConfirmAsksTheServer) {
    ASSERT_TRUE(enterWithCharacter());
    auto dialog = [] { return UIQuickSuccession::view() && UIQuickSuccession::view()->isVisible(); };
    ASSERT_TRUE(runUntil(dialog)) << "the box's use five seconds later opens the dialog";
    EXPECT_FALSE(logged("bag use")) << "the use is held back";
    EXPECT_EQ(UIQuickSuccession::pending().mLevel, 7);
    NetClient.mCharacter.mVCoin = 1000; // the test server sends no money
    tapCentre(UIQuickSuccession::view()->findByName("btnConfirm"));
    // The scenario scripts no answer for this path, so the server's log line about that, with the
    // payload behind it, is the proof of what confirm sent.
    const std::string request = "no scripted push for path gui.PanelDuanZao.handlePanelData";
    ASSERT_TRUE(runUntil([&] { return logged(request); }));
    EXPECT_EQ(loggedLine(request), request + R"( {"actionid":"startJiCheng","params":{"oldPos":-2,)"
                                             R"("oldTypeid":70001,"newPos":5,"newTypeid":70002}})");
    EXPECT_FALSE(logged("bag use"));
}

} // namespace better_item_end_to_end_test
