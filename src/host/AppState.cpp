#include "host/AppState.h"

#include "host/Guard.h"
#include "host/TouchDispatcher.h"

#include <vector>

namespace host {

AppState& AppState::getInstance() {
    static AppState s;
    return s;
}

int AppState::addListener(Listener listener) {
    if (!listener)
        return 0;
    int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void AppState::removeListener(int id) {
    m_listeners.erase(id);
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
    // A listener may add or remove listeners: walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, l] : m_listeners)
        ids.push_back(id);
    for (int id : ids) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        Listener l = it->second;
        guarded("app state listener", [&] { l(change); });
    }
}

void AppState::reset() {
    m_listeners.clear();
    m_background = false;
}

} // namespace host
