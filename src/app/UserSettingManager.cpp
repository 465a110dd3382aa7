/*
 * Keeps the last value of each setting in one process-wide table and runs the callback registered
 * for a name when that setting is given. procPlayerSetting writes first and calls back second, so
 * a callback that reads the table already sees the new value.
 */
#include "app/UserSettingManager.h"

#include <map>

namespace UserSettingManager {
namespace {

struct State {
    std::map<std::string, nlohmann::json, std::less<>> values;
    std::map<std::string, Callback, std::less<>> callbacks;
};

State& st() {
    static State s = [] {
        State fresh;
        fresh.callbacks["AutoZhuRi"] = [](const nlohmann::json&) {};
        return fresh;
    }();
    return s;
}

} // namespace

void procPlayerSetting(const std::string& name, const nlohmann::json& value) {
    auto& s = st();
    if (value.is_null())
        s.values.erase(name);
    else
        s.values[name] = value;
    auto it = s.callbacks.find(name);
    if (it != s.callbacks.end() && it->second)
        it->second(value);
}

// The pointer leads into the map and ends with the entry's removal or reset().
const nlohmann::json* get(std::string_view name) {
    auto& s = st();
    auto it = s.values.find(name);
    return it == s.values.end() ? nullptr : &it->second;
}

bool isOn(std::string_view name) {
    // Only false switches off: a stored 0 or an empty text counts as on.
    const nlohmann::json* v = get(name);
    return v && !v->is_null() && !(v->is_boolean() && !v->get<bool>());
}

void setCallback(const std::string& name, Callback cb) {
    st().callbacks[name] = std::move(cb);
}

void reset() {
    auto& s = st();
    s.values.clear();
    s.callbacks.clear();
    s.callbacks["AutoZhuRi"] = [](const nlohmann::json&) {};
}

} // namespace UserSettingManager
