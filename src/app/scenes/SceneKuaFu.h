// The cross-server switch scene: shown when the server moves the session to the cross-server (and,
// in its return form, when the cross-server sends the player home). It closes the current session,
// connects 1 s after it is on screen, enters the game once the new server has sent the first map,
// and offers a retry when the switch has not led back into the game.
#pragma once
#include <memory>

#include "app/NotifyEvent.h"
#include "host/Scene.h"
#include "host/Widget.h"

class SceneKuaFu : public host::Scene {
public:
    static std::shared_ptr<SceneKuaFu> create();
    // Closes the session with the current server at once.
    SceneKuaFu();
    void onEnter() override;
    void onEnterTransitionFinish();
    void onExit() override;
    // The retry dialog, unless the game runs.
    void wait();
    // One step of the bar (every 1/40 s once the atlas is there).
    void barStep();
    // Enters the game once connected with a map (every 0.1 s while the scene runs).
    void check();
    void onAuth(const NotifyEvent& event);

    // Seconds before the retry dialog, and between two dialogs.
    double maxWaitingTime = 5;

    int percent() const { return _percent; }
    // The switch form (towards the cross-server) rather than the return form.
    bool switchForm() const { return m_switchForm; }
    std::shared_ptr<host::Widget> root() const { return _loadUI; }

private:
    void showLayout();
    void startBar();

    std::shared_ptr<host::Widget> _loadUI;
    int _percent = 0;
    bool m_switchForm = false;
    host::NodePtr m_watch; // runs the game-entry check; the bar's stop leaves it running
};
