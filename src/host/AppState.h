// Whether the application is in front: a front end reports the window losing and regaining the
// focus here, and modules that care (the core's engine events) listen.
//
// Going to the background first cancels every touch in progress, so no press stays held while
// the window cannot see the release. Only changes are reported: a second background report
// without a foreground one between them does nothing.
#pragma once
#include <functional>
#include <map>

namespace host {

enum class AppChange { DidEnterBackground, WillEnterForeground };

class AppState {
public:
    using Listener = std::function<void(AppChange)>;
    static AppState& getInstance();

    // Listeners run guarded, in order of registration; the id removes them (0 is never valid).
    int addListener(Listener listener);
    void removeListener(int id);

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }

    // In front again, no listeners (tests).
    void reset();

private:
    AppState() = default;
    void raise(AppChange change);
    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
    bool m_background = false;
};

} // namespace host
