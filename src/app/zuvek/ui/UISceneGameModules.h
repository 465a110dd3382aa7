// The modules of the main-screen parts and layers that the game scene builds, found by their
// global's name ("UILeftTop", "LayerGuide", ...). Each module's own issue defines its entry; a name
// without one is skipped by the build chain like a layout without root, and calls into it do
// nothing.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scenemodules {

struct Module {
    // A main-screen part: lays out and fills its loaded root (once per entry).
    std::function<void(const host::WidgetPtr& root)> init_ui;
    // A layer: makes and returns its node (nothing: no layer).
    std::function<host::NodePtr()> init;
    // A scene companion: starts on the game scene.
    std::function<void(const host::NodePtr& scene)> initScene;
    // Named operations the scene calls with an event record ("update", "playerAmj",
    // "updateTimeLimitLabel", "updateGuidePosition", "showProgressBar", "hideProgressBar",
    // "setPrivatePlayerName" with `name`, "exit").
    std::map<std::string, std::function<void(const NotifyEvent&)>, std::less<>> ops;
};

// Makes a module reachable by its global's name (replaces an earlier definition).
void define(std::string_view name, Module module);
// The module of that name, or nothing.
const Module* find(std::string_view name);
// Runs a named operation; a missing module or operation does nothing. False when nothing ran.
bool call(std::string_view name, std::string_view op, const NotifyEvent& event = NotifyEvent{});
// Forgets every definition (tests).
void clear();

// Every global name the game scene looks up, in build order.
std::span<const std::string_view> sceneNames();
// The names of sceneNames() that no module has defined.
std::vector<std::string> undefinedNames();

} // namespace scenemodules
