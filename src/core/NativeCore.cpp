/*
 * Each function passes one life-cycle step, a frame, a map change or a full reset, to the core's
 * singletons in a fixed order.
 */
#include "core/NativeCore.h"

#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "core/ScriptEvents.h"
#include "core/SpriteFrameManager.h"

namespace core {

void update(float dt) {
    SpriteFrameManager::getInstance().update();
    CacheManager::getInstance().update();
    AnimationManager::getInstance().update();
    Downloader::getInstance().update();
    GhostManager::getInstance().update(dt);
}

void clearMapLeave() {
    for (const auto& [id, ghost] : GhostManager::getInstance().getGhosts())
        if (ghost)
            ghost->removeAllEffects();
    AnimationManager::getInstance().removeAllAnimations();
    CacheManager::getInstance().removeUnusedTextures();
}

// initClient runs first because it raises the leave event for every held ghost; ScriptEvents is
// reset last, so handlers still registered receive those events before the registrations go.
void resetAll() {
    NativeNetClient::getInstance().initClient();
    GhostManager::getInstance().clear();
    AnimationManager::getInstance().reset();
    SpriteFrameManager::getInstance().reset();
    CacheManager::getInstance().reset();
    Downloader::getInstance().reset();
    ScriptEvents::getInstance().reset();
}

} // namespace core
