// The native game scene: the scene in which the current map and its actors are drawn.
//
// It raises the scene engine events: 12 (scene) when it enters, 14 (time step) each frame after
// the core has moved the actors, and 13 (scene) when it exits. It shows the current map's node
// tree ("shake_db") and swaps it when the native client switches maps, keeps the own avatar in
// the middle of the screen and applies the zoom to the map.
#pragma once
#include "host/Director.h"
#include "host/Scene.h"

#include <memory>

namespace core {

class GameMap;

class GameScene : public host::Scene {
public:
    static std::shared_ptr<GameScene> create();
    const char* typeName() const override { return "GameScene"; }

    void onEnter() override;
    void onExit() override;

    // The map zoom; a factor that is not finite or not above 0 is ignored.
    void setZoom(double factor);
    double getZoom() const { return m_zoom; }

    // The map shown now (the native client's current one once a frame has passed), or nothing.
    std::shared_ptr<GameMap> getShownMap() const { return m_shown.lock(); }

    // Shows the current map (when it changed) and centres the camera on the own avatar.
    void refreshMap();

private:
    void frame(float dt);

    host::Director::HookId m_hook = 0;
    std::weak_ptr<GameMap> m_shown;
    double m_zoom = 1;
};

} // namespace core
