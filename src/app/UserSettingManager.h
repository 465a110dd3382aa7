// The settings' last values as setConf gave them, read by the main role and the patrol screen.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The last value given to each setting, unconverted, and callbacks by key.
namespace UserSettingManager {

using Callback = std::function<void(const nlohmann::json& value)>;
// Stores the value (null: absent) under the name, then runs the name's callback, if any.
void procPlayerSetting(const std::string& name, const nlohmann::json& value);
// The value under the name; nothing when absent.
const nlohmann::json* get(std::string_view name);
// Truth of a value as the readers take it: present and not false.
bool isOn(std::string_view name);
void setCallback(const std::string& name, Callback cb);
// Values emptied; the one registered callback ("AutoZhuRi", which does nothing) back in place.
void reset();

} // namespace UserSettingManager
