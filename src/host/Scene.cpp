/*
 * Builds a root node sized once, at construction, to the Director's design size of that moment.
 */
#include "host/Scene.h"

#include "host/Director.h"

namespace host {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getDesignSize());
}

} // namespace host
