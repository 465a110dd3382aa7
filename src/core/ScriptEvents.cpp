/*
 * Routes events by id to function names, and names to registered functions. Both steps are
 * resolved when the event is raised, so bindings and functions can be registered in either order
 * and replaced separately. Direct calls by name and events meet in the same call path, which
 * shares one depth counter.
 */
#include "core/ScriptEvents.h"

#include "host/Guard.h"
#include "host/Log.h"

namespace core {

namespace {
// A client function that calls back into the core that calls it again has gone wrong.
constexpr int kMaxCallDepth = 64;
} // namespace

ScriptEvents& ScriptEvents::getInstance() {
    static ScriptEvents instance;
    return instance;
}

void ScriptEvents::registerFunction(const std::string& name, Function f) {
    if (name.empty())
        return;
    // An empty function is never stored, so a name found in the map can be called.
    if (!f) {
        unregisterFunction(name);
        return;
    }
    m_functions[name] = std::move(f);
    // Clears the mark so that the name is logged again if it goes missing later.
    m_reportedMissing.erase(name);
}

void ScriptEvents::unregisterFunction(const std::string& name) {
    m_functions.erase(name);
}

bool ScriptEvents::hasFunction(const std::string& name) const {
    return m_functions.count(name) != 0;
}

void ScriptEvents::registerEvent(int eventId, const std::string& functionName) {
    if (functionName.empty())
        m_events.erase(eventId);
    else
        m_events[eventId] = functionName;
}

void ScriptEvents::unregisterEvent(int eventId) {
    m_events.erase(eventId);
}

std::string ScriptEvents::getEventFunction(int eventId) const {
    auto it = m_events.find(eventId);
    return it == m_events.end() ? std::string() : it->second;
}

Value ScriptEvents::dispatchEvent(int eventId, const Args& args) {
    auto it = m_events.find(eventId);
    if (it == m_events.end())
        return {};
    std::string name = it->second; // the handler may rebind the id while it runs
    return call(name, args);
}

Value ScriptEvents::call(const std::string& name, const Args& args) {
    auto it = m_functions.find(name);
    if (it == m_functions.end()) {
        if (m_reportedMissing.insert(name).second)
            host::log("script function missing: " + name);
        return {};
    }
    // Counts calls still running: 64 may be nested, and the next one is refused. Unlike a missing
    // name, this is logged each time.
    if (m_depth >= kMaxCallDepth) {
        host::log("script call nested too deep: " + name);
        return {};
    }
    Function f = it->second; // keep it alive even if it unregisters itself
    Value result;
    ++m_depth;
    host::guarded("script function " + name, [&] { result = f(args); });
    // Reached after a throwing function too, because the guard keeps the exception; result then
    // still holds nothing.
    --m_depth;
    return result;
}

void ScriptEvents::reset() {
    // The depth is left alone, since a function that is still running may call reset and its call
    // lowers the counter afterwards.
    m_functions.clear();
    m_events.clear();
    m_reportedMissing.clear();
}

} // namespace core
