// The root node of a screen: placed by its origin, as big as the design size.
#pragma once
#include "host/Node.h"

#include <memory>

namespace host {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
    const char* typeName() const override { return "Scene"; }
};
using ScenePtr = std::shared_ptr<Scene>;

} // namespace host
