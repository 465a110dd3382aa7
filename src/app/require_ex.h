// Screen and tip modules by dotted name. `require` gives the cached instance of a module;
// `require_ex` makes a fresh one every time, so a screen starts with fresh module state at each
// opening (an older instance lives on for whoever still holds it).
#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>

namespace modules {

using Factory = std::function<std::any()>;

// Makes a module loadable under `name` (replaces an earlier definition).
void define(std::string_view name, Factory factory);
bool isDefined(std::string_view name);
bool isLoaded(std::string_view name);
// Drops the cached instance of a module.
void unload(std::string_view name);
// Cached load: the module's factory runs only on the first call.
std::any require(std::string_view name);
// Forgets every definition and instance (tests).
void clear();

} // namespace modules

// Forced reload: logs the name (and a reload line when it was loaded), drops the cached copy and
// runs the module's factory again. An unknown module, or one whose factory fails, gives an empty
// value and stays unloaded, so the next call tries again.
std::any require_ex(std::string_view name);

// Typed form: the module value as T, or an empty T when absent or of another type.
template <class T> T require_ex_as(std::string_view name) {
    std::any v = require_ex(name);
    if (auto* p = std::any_cast<T>(&v))
        return *p;
    return T{};
}
