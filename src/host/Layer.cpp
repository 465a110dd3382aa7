/*
 * Builds plain and coloured layers on top of Node, with one process-wide default size shared by
 * their constructors.
 */
#include "host/Layer.h"

namespace host {

namespace {
Size& defaultLayerSize() {
    static Size s{1920, 1080};
    return s;
}
} // namespace

void Layer::setDefaultSize(Size s) {
    defaultLayerSize() = s;
}
Size Layer::defaultSize() {
    return defaultLayerSize();
}

LayerPtr Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The size is copied at construction, so a later setDefaultSize() affects new layers and not
    // existing ones.
    setContentSize(defaultLayerSize());
}

NodePtr Layer::cloneNode() const {
    auto l = create();
    copyNodePropertiesTo(*l);
    cloneChildrenTo(*this, *l);
    return l;
}

LayerColorPtr LayerColor::create(Color4B c) {
    auto l = std::make_shared<LayerColor>();
    l->setColor({c.r, c.g, c.b});
    l->setOpacity(c.a);
    return l;
}

LayerColorPtr LayerColor::create(Color4B c, float width, float height) {
    auto l = create(c);
    l->setContentSize({width, height});
    return l;
}

Color4B LayerColor::getColor4B() const {
    Color3B c = getColor();
    return {c.r, c.g, c.b, getOpacity()};
}

// Overridden to build a LayerColor, since the inherited version would return a plain Layer.
NodePtr LayerColor::cloneNode() const {
    auto l = std::make_shared<LayerColor>();
    copyNodePropertiesTo(*l);
    cloneChildrenTo(*this, *l);
    return l;
}

} // namespace host
