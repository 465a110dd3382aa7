/*
 * Keeps a background flag and a table of callbacks by name, and calls them when the flag flips.
 * The flag is set before the calls, so a listener that asks sees the new state.
 */
#include "host/AppState.h"

#include "host/Guard.h"
#include "host/TouchDispatcher.h"

#include <vector>

namespace host {

AppState& AppState::getInstance() {
    static AppState s;
    return s;
}

void AppState::setListener(const std::string& name, Listener listener) {
    if (listener)
        m_listeners[name] = std::move(listener);
    else
        m_listeners.erase(name);
}

void AppState::enterBackground() {
    if (m_background)
        return;
    m_background = true;
    TouchDispatcher::shared().cancelAllTouches();
    raise(AppChange::DidEnterBackground);
}

void AppState::enterForeground() {
    if (!m_background)
        return;
    m_background = false;
    raise(AppChange::WillEnterForeground);
}

void AppState::raise(AppChange change) {
    // A listener may add or remove listeners: walk a copy of the names.
    std::vector<std::string> names;
    for (const auto& [name, l] : m_listeners)
        names.push_back(name);
    for (const auto& name : names) {
        // Looked up again, since an earlier listener may have removed this one. A name added
        // during the walk is not called for this change.
        auto it = m_listeners.find(name);
        if (it == m_listeners.end())
            continue;
        // A copy, so a listener that removes or replaces itself does not destroy the function it
        // is running in.
        Listener l = it->second;
        guarded("app state listener", [&] { l(change); });
    }
}

void AppState::reset() {
    m_listeners.clear();
    m_background = false;
}

} // namespace host
