// The native game scene: the host scene the world is drawn in. It owns no client logic: it raises
// the engine events whose bound client functions build the game screen on entry, tear it down on
// exit and run the per-frame work while it is the running scene.
#pragma once
#include <memory>

#include "host/Scene.h"

namespace core {

class NativeGameScene : public host::Scene {
public:
    static std::shared_ptr<NativeGameScene> create();
    NativeGameScene();
    void onEnter() override;
    void onExit() override;
};

} // namespace core
