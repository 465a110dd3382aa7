// Switching between the pre-game scenes by short name ("login", "notice", "selectserver",
// "waiting", ...). Each scene module registers how it is constructed under its short name.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Scene.h"

namespace zuvekscenes {

// Builds a scene from the constructor arguments given to zuvekEnterScene.
using Factory = std::function<host::ScenePtr(const std::vector<std::any>& args)>;
// Makes a scene module reachable by its short name (replaces an earlier registration).
void define(std::string_view name, Factory factory);
bool isDefined(std::string_view name);
// Forgets every registration (tests).
void clear();

} // namespace zuvekscenes

// Constructs the scene module `sceneName` with `args` and makes it the running scene in place of
// the current one; returns it. An unknown name is reported as an error, the running scene stays
// and nothing is returned. The host has no scene transitions, so none is taken.
host::ScenePtr zuvekEnterScene(std::string_view sceneName, const std::vector<std::any>& args = {});
