// Layers (origin at the position, screen-sized by default) and solid colour layers.
#pragma once
#include "host/Widget.h"

namespace host {

class Layer;
class LayerColor;
using LayerPtr = std::shared_ptr<Layer>;
using LayerColorPtr = std::shared_ptr<LayerColor>;

class Layer : public Node, public Cloneable {
public:
    static LayerPtr create();
    Layer();
    const char* typeName() const override { return "Layer"; }
    // The size new layers take: the visible screen, set by the display set-up.
    static void setDefaultSize(Size s);
    static Size defaultSize();
    NodePtr cloneNode() const override;
};

class LayerColor : public Layer {
public:
    static LayerColorPtr create(Color4B color = {0, 0, 0, 0});
    static LayerColorPtr create(Color4B color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    // Colour and alpha map to the node's colour and opacity.
    Color4B getColor4B() const;
    void changeWidth(float w) { setContentSize({w, getContentSize().height}); }
    void changeHeight(float h) { setContentSize({getContentSize().width, h}); }
    NodePtr cloneNode() const override;
};

} // namespace host
