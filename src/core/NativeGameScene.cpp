/*
 * Turns the host scene's enter, frame and exit callbacks into engine events carrying the scene or
 * the frame time.
 */
#include "core/NativeGameScene.h"

#include "core/ScriptEvents.h"

namespace core {

std::shared_ptr<NativeGameScene> NativeGameScene::create() {
    return std::make_shared<NativeGameScene>();
}

NativeGameScene::NativeGameScene() {
    setName("SceneGame");
}

void NativeGameScene::onEnter() {
    host::Scene::onEnter();
    // A strong pointer captured here would keep the scene alive as long as the callback is held;
    // with the weak one, a frame after its end raises nothing.
    std::weak_ptr<host::Node> weak = shared_from_this();
    scheduleUpdate([weak](float dt) {
        if (auto self = weak.lock())
            ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_SCENE_GAME_UPDATE, {static_cast<double>(dt)});
    });
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_SCENE_GAME_ENTER, {host::NodePtr(shared_from_this())});
}

void NativeGameScene::onExit() {
    unscheduleUpdate();
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_SCENE_GAME_EXIT, {host::NodePtr(shared_from_this())});
    host::Scene::onExit();
}

} // namespace core
