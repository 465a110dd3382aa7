// Whether the application is in front: a front end reports the window losing and regaining the
// focus here, and modules that care (the core's engine events) listen.
//
// Going to the background first cancels every touch in progress, so no press stays held while
// the window cannot see the release. Only changes are reported: a second background report
// without a foreground one between them does nothing.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace host {

enum class AppChange { DidEnterBackground, WillEnterForeground };

class AppState {
public:
    using Listener = std::function<void(AppChange)>;
    static AppState& getInstance();

    // Listeners by name run guarded, in name order; setting a name again replaces its listener,
    // an empty one removes it.
    void setListener(const std::string& name, Listener listener);

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }

    // In front again, no listeners (tests).
    void reset();

private:
    AppState() = default;
    void raise(AppChange change);
    std::map<std::string, Listener> m_listeners;
    bool m_background = false;
};

} // namespace host
