/*
 * Keeps a map from short scene names to factories and switches scenes through it. Modules register
 * with define(); zuvekEnterScene() looks the name up, runs the factory and reaches the director
 * only with a scene that was really built.
 */
#include "app/zuvek/base.h"

#include "host/Director.h"
#include "host/Guard.h"

#include <map>

namespace zuvekscenes {

namespace {
std::map<std::string, Factory, std::less<>>& registry() {
    // Built on first use, so registering from a static initialiser elsewhere does not depend on
    // initialisation order.
    static std::map<std::string, Factory, std::less<>> r;
    return r;
}
} // namespace

void define(std::string_view name, Factory factory) {
    registry()[std::string(name)] = std::move(factory);
}

bool isDefined(std::string_view name) {
    return registry().find(name) != registry().end();
}

void clear() {
    registry().clear();
}

} // namespace zuvekscenes

host::ScenePtr zuvekEnterScene(std::string_view sceneName, const std::vector<std::any>& args) {
    auto& r = zuvekscenes::registry();
    auto it = r.find(sceneName);
    // A registered but empty factory counts as unknown, because calling an empty std::function
    // throws.
    if (it == r.end() || !it->second) {
        host::reportCallbackError("zuvekEnterScene", "no scene module src/app/zuvek/scenes/" + std::string(sceneName));
        return nullptr;
    }
    host::ScenePtr scene = it->second(args);
    if (!scene) {
        host::reportCallbackError("zuvekEnterScene", "scene " + std::string(sceneName) + " was not built");
        return nullptr;
    }
    host::Director::getInstance().replaceScene(scene);
    return scene;
}
