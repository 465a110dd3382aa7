// Fixture of the pre-game scene tests: the bridge fixture's virtual clock, settings and folder,
// plus fresh native caches, engine callbacks, network client and session, and the session
// table's hooks saved and given back.
#pragma once
#include "BridgeTestUtil.h"
#include "app/GameEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/Director.h"

class SceneTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        savedHooks = game::hooks;
        core::resetAll();
        GameEvent::reset();
        core::bindHost();
        GameEvent::load();
        NetClient.reload();
        game::resetSession();
    }
    void TearDown() override {
        host::Director::getInstance().reset();
        NetClient.disconnect();
        NetClient.reload();
        game::resetSession();
        game::hooks = savedHooks;
        GameEvent::reset();
        core::resetAll();
        BridgeTest::TearDown();
    }
    static std::string running() {
        auto s = host::Director::getInstance().getRunningScene();
        return s ? s->getName() : std::string();
    }

    game::Hooks savedHooks;
};
