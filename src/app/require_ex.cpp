/*
 * Keeps two maps by module name, the factories and the instances they made. Both ways of loading
 * end in load, which runs the factory and caches its result; require looks in the cache first,
 * while require_ex empties the entry first.
 */
#include "app/require_ex.h"

#include <exception>
#include <map>

#include "host/Log.h"

namespace {

struct Registry {
    std::map<std::string, modules::Factory, std::less<>> factories;
    std::map<std::string, std::any, std::less<>> loaded;
};

// Built on first use, so define can be called from static initialisers in other source files.
Registry& registry() {
    static Registry r;
    return r;
}

std::any load(std::string_view name) {
    auto& r = registry();
    auto f = r.factories.find(name);
    if (f == r.factories.end()) {
        host::log("module not found: " + std::string(name));
        return {};
    }
    std::any value;
    try {
        value = f->second();
    } catch (const std::exception& e) {
        host::log("module " + std::string(name) + " failed to load: " + e.what());
        return {};
    } catch (...) {
        host::log("module " + std::string(name) + " failed to load");
        return {};
    }
    // Reached only when the factory returned, so a failed load caches nothing. The cache holds a
    // copy of the value; caller and cache share state only if it is a pointer type.
    r.loaded.insert_or_assign(std::string(name), value);
    return value;
}

} // namespace

namespace modules {

// An instance already cached stays, and require goes on returning it until unload or require_ex.
void define(std::string_view name, Factory factory) {
    registry().factories.insert_or_assign(std::string(name), std::move(factory));
}

bool isDefined(std::string_view name) {
    return registry().factories.count(name) > 0;
}

bool isLoaded(std::string_view name) {
    return registry().loaded.count(name) > 0;
}

void unload(std::string_view name) {
    auto& l = registry().loaded;
    if (auto it = l.find(name); it != l.end())
        l.erase(it);
}

std::any require(std::string_view name) {
    auto& l = registry().loaded;
    if (auto it = l.find(name); it != l.end())
        return it->second;
    return load(name);
}

void clear() {
    registry().factories.clear();
    registry().loaded.clear();
}

} // namespace modules

std::any require_ex(std::string_view name) {
    host::log("require_ex = " + std::string(name));
    if (modules::isLoaded(name))
        host::log("require_ex module[" + std::string(name) + "] reload");
    modules::unload(name);
    return load(name);
}
