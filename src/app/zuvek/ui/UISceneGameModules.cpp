/*
 * Keeps one process-wide table of named modules and runs operations out of it. A module enters the
 * table through define(), and callers reach it through find() or call(), which treat an unknown
 * name as an ordinary case. The fixed name list is separate from the table, and undefinedNames()
 * compares the two, so its answer changes as modules are defined or cleared.
 */
#include "app/zuvek/ui/UISceneGameModules.h"

#include <array>

namespace scenemodules {

namespace {

std::map<std::string, Module, std::less<>>& table() {
    static std::map<std::string, Module, std::less<>> t;
    return t;
}

constexpr std::array<std::string_view, 22> kSceneNames{
    // parts
    "UILeftTop", "UIRightTop", "UIRightBottom", "UILeftCenter", "UILeftBottom", "UITopCenter", "UICenterBottom",
    "UIInfoPart", "UIWanfaTips",
    // layers
    "LayerGuide", "LayerRockerRunning", "LayerRocker", "LayerTips", "LayerTouch", "UITipsManager", "LayerVoice",
    // scene companions
    "UIUsageTip", "UIQuickSuccession", "UIFuncPreview", "UIRedDot",
    // refreshes of the frame loop
    "UIExtendModel",
    // the scene's own operations that other parts of it add (map touch, effects, pushes)
    "UISceneGame"};

} // namespace

void define(std::string_view name, Module module) {
    table().insert_or_assign(std::string(name), std::move(module));
}

// The pointer refers to the table's own entry: defining other names leaves it valid, redefining
// this name changes what it points to, and clear() leaves it dangling.
const Module* find(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

bool call(std::string_view name, std::string_view op, const NotifyEvent& event) {
    const Module* m = find(name);
    if (!m)
        return false;
    auto it = m->ops.find(op);
    // An operation may be registered with an empty function; invoking that would throw, so it
    // counts as missing.
    if (it == m->ops.end() || !it->second)
        return false;
    it->second(event);
    return true;
}

void clear() {
    table().clear();
}

std::span<const std::string_view> sceneNames() {
    return kSceneNames;
}

std::vector<std::string> undefinedNames() {
    std::vector<std::string> out;
    for (std::string_view n : kSceneNames)
        if (!find(n))
            out.emplace_back(n);
    return out;
}

} // namespace scenemodules
