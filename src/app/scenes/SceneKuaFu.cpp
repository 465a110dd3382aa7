/*
 * Moves the player between servers behind a bar that runs on time alone, not on real progress.
 * onEnter asks for the atlas, whose callback builds the layout and starts the bar, while
 * onEnterTransitionFinish sets up the listener, the delayed connection and the entry check. The
 * bar and the retry timer run as actions of the scene and the entry check runs on m_watch, so they
 * can be stopped apart. MAIN_IS_IN_GAME is the shared flag that check and wait read before they
 * act.
 */
#include "app/scenes/SceneKuaFu.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/WidgetBuilders.h"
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
#include "host/Text.h"

namespace {

constexpr double kBarStepSeconds = 1.0 / 40;
constexpr double kCheckSeconds = 0.1;
constexpr double kConnectAfter = 1;
// Gives a width of 890 at step 100 and 898.9 at step 101, the last one drawn.
constexpr float kBarStepPixels = 8.9f;

// Holds the scene weakly, since a strong pointer would let an action own the node that runs it.
// The step is skipped once the scene is gone.
template <class Fn> host::ActionPtr callOn(const std::shared_ptr<SceneKuaFu>& scene, Fn fn) {
    std::weak_ptr<SceneKuaFu> weak = scene;
    return host::CallFunc::create([weak, fn] {
        if (auto s = weak.lock(); !host::Node::isNull(s))
            fn(*s);
    });
}

// The delay comes first in the sequence, so the first step runs one interval after the start.
std::shared_ptr<host::Action> every(double seconds, host::ActionPtr step) {
    return host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(seconds), std::move(step)}));
}

} // namespace

std::shared_ptr<SceneKuaFu> SceneKuaFu::create() {
    return std::make_shared<SceneKuaFu>();
}

SceneKuaFu::SceneKuaFu() {
    setName("SceneKuaFu");
    NetClient.disconnect();
    // Cleared before the scene is entered, because check and wait both return at once while it is
    // true.
    MAIN_IS_IN_GAME = false;
    maxWaitingTime = 5;
}

void SceneKuaFu::onEnter() {
    host::Scene::onEnter();
    // Kept as a copy: showLayout picks the picture and the hint from it in the atlas callback,
    // which may come after NetClient.init() has run.
    m_switchForm = NetClient.kuaFuState;
    auto self = std::static_pointer_cast<SceneKuaFu>(shared_from_this());
    std::weak_ptr<SceneKuaFu> weak = self;
    asyncload_frames(
        "uipic/SceneLoading", ".png",
        [weak](const std::string&) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            s->showLayout();
            s->startBar();
        },
        self);
    // The host has no scene transitions: the scene is on screen once entered.
    onEnterTransitionFinish();
}

void SceneKuaFu::showLayout() {
    _loadUI = UILayoutLoader::load("uilayout/SceneKuaFu.uif");
    if (host::Node::isNull(_loadUI)) {
        _loadUI = nullptr;
        return;
    }
    sceneparts::fitToScreen(_loadUI);
    addChild(_loadUI);
    const host::Rect& vis = VISIBLE_RECT;
    if (auto bg = sceneparts::child<host::ImageView>(_loadUI, "seceneBg")) {
        bg->loadTexture(m_switchForm ? "needload/img_loading_bottom_02.jpg" : "needload/img_loading_bottom_01.jpg");
        bg->setAnchorPoint({0.5f, 0.5f});
        const host::Size size = _loadUI->getContentSize();
        bg->setPosition(size.width / 2, size.height / 2);
        // A visible height of 720 gives a scale of 1.125; at 640 or less the scale is left alone.
        if (vis.size.height > 640)
            bg->setScale(vis.size.height / 640);
    }
    if (auto hint = sceneparts::child<host::Text>(_loadUI, "lbl_hint")) {
        hint->setString(m_switchForm ? "正在跨服，请稍等" : "正在返回，请稍等");
        hint->setAnchorPoint({0.5f, 0.5f});
        hint->setPosition(_loadUI->convertToNodeSpace(Const::bottom(0, 140)));
    }
    if (auto frame = sceneparts::child(_loadUI, "seceneBarBg")) {
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(_loadUI->convertToNodeSpace(Const::bottom(0, 100)));
    }
    if (auto bar = sceneparts::child(_loadUI, "bar")) {
        bar->setContentSize({40, 31});
        // Anchored at its left edge, so that the wider sizes set by barStep extend it to the
        // right.
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(120, 100);
    }
}

void SceneKuaFu::startBar() {
    _percent = 0;
    auto self = std::static_pointer_cast<SceneKuaFu>(shared_from_this());
    runAction(every(kBarStepSeconds, callOn(self, [](SceneKuaFu& s) { s.barStep(); })));
}

void SceneKuaFu::barStep() {
    ++_percent;
    if (_percent > 100) {
        // Step 101, about 2.5 s after the start, ends the repeating step and puts the retry timer
        // in its place. This also cancels whatever else runs on the scene, so the bar has to last
        // longer than kConnectAfter, or the first connection would be cancelled before it is made.
        stopAllActions();
        auto self = std::static_pointer_cast<SceneKuaFu>(shared_from_this());
        runAction(host::Sequence::create(
            {host::DelayTime::create(maxWaitingTime), callOn(self, [](SceneKuaFu& s) { s.wait(); })}));
    }
    // At step 50 the bar is 445 wide and the light stands at 515.
    const float x = static_cast<float>(_percent) * kBarStepPixels;
    if (auto bar = sceneparts::child(_loadUI, "bar"))
        bar->setContentSize({x, 31});
    if (auto light = sceneparts::child(_loadUI, "bar_light"))
        light->setPosition(70 + x, 100);
}

void SceneKuaFu::onEnterTransitionFinish() {
    NetClient.init();
    if (game::hooks.mainRoleInitVar)
        game::hooks.mainRoleInitVar();
    auto self = std::static_pointer_cast<SceneKuaFu>(shared_from_this());
    std::weak_ptr<SceneKuaFu> weak = self;
    // Registered before the connection is scheduled, so that its answer finds a listener.
    NetClient.proxy(self).addEventListener(std::string(Notify::EVENT_AUTHENTICATE), [weak](const NotifyEvent& e) {
        if (auto s = weak.lock(); !host::Node::isNull(s))
            s->onAuth(e);
    });
    runAction(host::Sequence::create(
        {host::DelayTime::create(kConnectAfter), host::CallFunc::create([] { game::connectByTransfer(); })}));
    // The bar's end stops every action of the scene; the entry check runs on a node of its own.
    m_watch = host::Node::create();
    addChild(m_watch);
    m_watch->runAction(every(kCheckSeconds, callOn(self, [](SceneKuaFu& s) { s.check(); })));
}

void SceneKuaFu::check() {
    if (MAIN_IS_IN_GAME || !NetClient._connected || !NetClient.mNetMap.mMapID)
        return;
    // Stopped before the scene is replaced, so that a further tick cannot replace it a second
    // time.
    if (!host::Node::isNull(m_watch))
        m_watch->stopAllActions();
    host::Director::getInstance().replaceScene(core::GameScene::create());
}

void SceneKuaFu::onAuth(const NotifyEvent& event) {
    // While a transfer record is held the network client asks for the entry itself.
    if (NetClient.kuaFuInfo || event.fields.value("result", nlohmann::json()) != 100)
        return;
    NetClient.EnterGame(game::chrName, game::seedName);
}

void SceneKuaFu::wait() {
    if (MAIN_IS_IN_GAME)
        return;
    auto self = std::static_pointer_cast<SceneKuaFu>(shared_from_this());
    std::weak_ptr<SceneKuaFu> weak = self;
    util::showAlert(
        "提示", "连接失败，是否需要重试？", {"确定", "重新登录"},
        [weak](int button) {
            auto s = weak.lock();
            // The game may have started while the dialog was open, so the flag is read again
            // before the button counts.
            if (host::Node::isNull(s) || MAIN_IS_IN_GAME)
                return;
            if (button == 1) {
                game::connectByTransfer();
                // The next dialog is timed from the press of the first button, not from the moment
                // this one appeared.
                s->runAction(host::Sequence::create(
                    {host::DelayTime::create(s->maxWaitingTime), callOn(s, [](SceneKuaFu& k) { k.wait(); })}));
            } else if (button == 2) {
                game::ExitToRelogin();
            }
        },
        self);
}

void SceneKuaFu::onExit() {
    // A pending connection or retry dialog must not fire once the scene has been left.
    stopAllActions();
    if (!host::Node::isNull(m_watch))
        m_watch->stopAllActions();
    core::CacheManager::getInstance().removeUnusedTextures();
    host::Scene::onExit();
}
