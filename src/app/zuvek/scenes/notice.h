// The notice scene: a pass-through between the login and the server selection. It shows its
// background and goes on to the server-select scene once.
#pragma once
#include <memory>

#include "host/Scene.h"

class notice : public host::Scene {
public:
    static std::shared_ptr<notice> create();
    notice();
    void onEnter() override;
    void onExit() override;
    // Goes on to the server selection; acts only while the scene is ready, once.
    void proceed();
    bool ready() const { return m_ready; }

private:
    bool m_ready = false;
};
