#include "core/GameScene.h"

#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"

#include <algorithm>
#include <cmath>

namespace core {

std::shared_ptr<GameScene> GameScene::create() {
    auto scene = std::make_shared<GameScene>();
    scene->setName("SceneGame"); // the name the scene switch and the tests know it by
    return scene;
}

void GameScene::onEnter() {
    host::Scene::onEnter();
    refreshMap();
    // Registered after the core's own frame callback, so the actors have moved when it runs.
    std::weak_ptr<GameScene> weak = std::static_pointer_cast<GameScene>(shared_from_this());
    m_hook = host::Director::getInstance().addFrameCallback("game scene", [weak](float dt) {
        if (auto self = weak.lock(); self && !self->isReleased())
            self->frame(dt);
    });
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_SCENE_GAME_ENTER, {host::NodePtr(shared_from_this())});
}

void GameScene::onExit() {
    if (m_hook != 0)
        host::Director::getInstance().removeFrameCallback(m_hook);
    m_hook = 0;
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_SCENE_GAME_EXIT, {host::NodePtr(shared_from_this())});
    host::Scene::onExit();
}

void GameScene::frame(float dt) {
    refreshMap();
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_SCENE_GAME_UPDATE, {static_cast<double>(dt)});
}

void GameScene::setZoom(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return;
    m_zoom = factor;
    refreshMap();
}

void GameScene::refreshMap() {
    auto map = NativeNetClient::getInstance().getMap();
    auto shown = m_shown.lock();
    if (map != shown) {
        if (shown && shown->getRoot()->getParent() == this)
            shown->getRoot()->removeFromParent(false);
        m_shown = map;
        if (map) {
            map->getRoot()->removeFromParent(false);
            addChild(map->getRoot(), 0);
        }
    }
    if (!map)
        return;
    const host::NodePtr& root = map->getRoot();
    root->setScale(static_cast<float>(m_zoom));
    // Camera: the own avatar's feet (the middle of its tile) in the middle of the scene; the
    // sprite's origin is the tile's top-left corner.
    auto me = GhostManager::getInstance().getMainAvatar();
    if (!me || host::Node::isNull(me->getSprite()))
        return;
    const host::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    const host::Vec2 at = convertToNodeSpace(me->getSprite()->convertToWorldSpace({kFeetX, kFeetY}));
    root->setPosition(root->getPosition() + (centre - at));
    // The ground under the screen, with a piece to spare around it for the next steps.
    const host::Vec2 a = map->screenToMap(convertToWorldSpace({0, 0}));
    const host::Vec2 b = map->screenToMap(convertToWorldSpace({getContentSize().width, getContentSize().height}));
    const float margin = GameMap::kGroundPiece;
    map->showGround({std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::abs(b.x - a.x) + 2 * margin,
                     std::abs(b.y - a.y) + 2 * margin});
}

} // namespace core
