/*
 * Holds the player on a loading screen after a character is picked, until the server has supplied
 * a map or the attempt fails. A check every tenth of a second moves the bar and decides between
 * the game scene and a return to login, while network answers request entry or arm a retry. The
 * retry state lives in the module, outside the scene: a one-shot timer raises a flag and a
 * repeating clock acts on it. load() has to run for that clock to exist.
 */
#include "app/zuvek/scenes/waiting.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/init.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/SceneParts.h"
#include "config.h"
#include "core/CacheManager.h"
#include "core/GameScene.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/ImageView.h"

#include <algorithm>

namespace waitingmodule {

namespace {
State g_state;

host::Scheduler& scheduler() {
    return host::Director::getInstance().getScheduler();
}

using sceneparts::stopTimer;
} // namespace

State& state() {
    return g_state;
}

// Looks at the flag every 3 seconds and reconnects when it is 1. Stopping the old timer first
// keeps repeated calls from leaving two clocks running. After an answer 103 the one-shot takes 3
// seconds and the next tick up to 3 more, so the retry comes roughly 3 to 6 seconds later.
void delayConnect() {
    stopTimer(g_state.timer);
    g_state.timer = scheduler().schedule(
        [](float) {
            if (g_state.delayConnectNeed == 1) {
                game::ConnetedMore();
                g_state.delayConnectNeed = 0;
            }
        },
        3.0, host::Scheduler::kForever, -1, "reconnect retry clock");
}

void load() {
    g_state.delayConnectNeed = 0;
    stopTimer(g_state.timerreconnect);
    delayConnect();
}

void unload() {
    // Both timers are stopped before the state is replaced, because the reset discards the ids
    // needed to stop them.
    stopTimer(g_state.timer);
    stopTimer(g_state.timerreconnect);
    g_state = State{};
}

} // namespace waitingmodule

namespace {

// Marks the repeating check so that stopChecks() can end it without touching other actions of the
// scene.
constexpr int kCheckTag = 0x3a17;

} // namespace

std::shared_ptr<waiting> waiting::create() {
    return std::make_shared<waiting>();
}

waiting::waiting() {
    setName("waiting");
}

void waiting::onEnter() {
    host::Scene::onEnter();
    MAIN_IS_IN_GAME = false;
    _loadUI = UILayoutLoader::load("uilayout/SceneLoading.uif");
    if (!host::Node::isNull(_loadUI)) {
        sceneparts::fitToScreen(_loadUI);
        addChild(_loadUI);
        sceneparts::placeLoadingLayout(_loadUI, "needload/SceneSelectServer_bj1112.png");
    } else {
        _loadUI = nullptr;
    }
    std::weak_ptr<waiting> weak = std::static_pointer_cast<waiting>(shared_from_this());
    asyncload_frames(
        "animation/loading@0", ".png",
        [weak](const std::string&) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            // Progress and the waiting time start from zero before the first check reads them.
            // Checks begin only once the frames are loaded, so loading time does not count towards
            // the map timeout.
            sceneparts::addBarLight(s->_loadUI);
            s->_percent = 0;
            waitingmodule::state().outtimenomapid = 0;
            s->startChecks();
        },
        shared_from_this());
    // The host has no scene transitions: the scene is on screen once entered.
    onEnterTransitionFinish();
}

void waiting::onEnterTransitionFinish() {
    NetClient.init();
    if (game::hooks.mainRoleInitVar)
        game::hooks.mainRoleInitVar();
    // These listeners are registered without waiting for the loading frames, so an answer can be
    // handled before the first check.
    std::weak_ptr<waiting> weak = std::static_pointer_cast<waiting>(shared_from_this());
    NetClient.proxy(shared_from_this())
        .addEventListener(std::string(Notify::EVENT_AUTHENTICATE),
                          [weak](const NotifyEvent& e) {
                              if (auto s = weak.lock(); !host::Node::isNull(s))
                                  s->onAuth(e);
                          })
        .addEventListener(std::string(Notify::EVENT_RES_ENTER_GAME), [weak](const NotifyEvent& e) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->onResEnterGame(e);
        });
}

void waiting::startChecks() {
    std::weak_ptr<waiting> weak = std::static_pointer_cast<waiting>(shared_from_this());
    auto checks = host::RepeatForever::create(
        host::Sequence::create({host::DelayTime::create(0.1), host::CallFunc::create([weak] {
                                    if (auto s = weak.lock(); !host::Node::isNull(s))
                                        s->check();
                                })}));
    checks->setTag(kCheckTag);
    runAction(checks);
    m_checking = true;
}

void waiting::stopChecks() {
    stopActionByTag(kCheckTag);
    m_checking = false;
}

void waiting::onExit() {
    stopAllActions();
    m_checking = false;
    // Our mend: a retry armed for this wait does not outlive it.
    auto& st = waitingmodule::state();
    // The repeating clock from delayConnect() is left running here; unload() is what stops it.
    sceneparts::stopTimer(st.timerreconnect);
    core::CacheManager::getInstance().removeUnusedTextures();
    host::Scene::onExit();
}

void waiting::check() {
    // Counts checks, not loaded data: it gains 1 per tenth of a second and stays at 100.
    if (_percent < 100)
        ++_percent;
    auto light = sceneparts::child(_loadUI, "bar_light");
    if (light && !light->isVisible())
        light->setVisible(true);
    auto& st = waitingmodule::state();
    // Adding 0.5 puts the limit halfway between two checks, out of reach of the small error that
    // repeated additions of 0.1 build up.
    st.outtimenomapid += 0.1;
    // Compared in tenths so that 81 additions of 0.1 are the 81st check, whatever the rounding.
    if (st.outtimenomapid * 10 > waitingmodule::kNoMapSeconds * 10 + 0.5 && !NetClient.mNetMap.mMapID) {
        stopChecks();
        game::ExitToRelogin();
        st.outtimenomapid = 0;
        return;
    }
    // The scene changes only when the connection is up and a map id is known. A lost connection
    // ends the wait below even if a map id has arrived. Each exit stops the checks first, so its
    // action is not repeated a tenth of a second later.
    if (NetClient._connected && NetClient.mNetMap.mMapID) {
        stopChecks();
        host::Director::getInstance().replaceScene(core::GameScene::create());
        return;
    }
    if (!NetClient._connected) {
        PlatformTool::showMsg(std::string("服务器连接已断开"));
        stopChecks();
        game::ExitToRelogin();
        return;
    }
    // The inner maximum keeps a visible stub at the start: at 1 the width is 10 + 10 = 20, at 30
    // it is 89 + 10 = 99 and at 100 about 307. The light moves at the same rate, from 40 to about
    // 337.
    const float width = static_cast<float>(std::max(_percent * 890.0 / 300.0, 10.0) + 10);
    if (auto mask = sceneparts::child(_loadUI, "mask"))
        mask->setContentSize({width, 83});
    if (light)
        light->setPosition(static_cast<float>(40 + 8.9 * _percent / 3), 25);
}

void waiting::onAuth(const NotifyEvent& event) {
    // Any other result, or none, is ignored here, and the wait goes on until check() ends it.
    if (event.fields.value("result", nlohmann::json()) == 100)
        NetClient.EnterGame(game::chrName, game::seedName);
}

void waiting::onResEnterGame(const NotifyEvent& event) {
    auto& st = waitingmodule::state();
    auto& sched = host::Director::getInstance().getScheduler();
    const nlohmann::json result = event.fields.value("result", nlohmann::json());
    if (result == 100) {
        // Acceptance does not change the scene; check() does that once the map id is there.
        st.delayConnectNeed = 0;
        // Our mend: the accepted entry needs no retry armed by an earlier answer 103.
        sceneparts::stopTimer(st.timerreconnect);
        return;
    }
    if (result == 103) {
        st.delayConnectNeed = 0;
        // A further 103 restarts the 3 seconds instead of adding a second timer. The callback
        // touches module state alone, so it needs no pointer to the scene.
        sceneparts::stopTimer(st.timerreconnect);
        st.timerreconnect = sched.scheduleOnce(
            [] {
                waitingmodule::state().delayConnectNeed = 1;
                waitingmodule::state().timerreconnect = 0;
            },
            3.0, "reconnect one-shot");
        return;
    }
    // This answer neither arms a retry nor ends the wait. Other codes, and an answer without a
    // result, fall through to the relogin below.
    if (result == 104)
        return;
    stopChecks();
    game::ExitToRelogin();
}
