// Shows its children only where the stencil node draws (or, inverted, where it does not).
#pragma once
#include "host/Widget.h"

namespace host {

class ClippingNode;
using ClippingNodePtr = std::shared_ptr<ClippingNode>;

class ClippingNode : public Node, public Cloneable {
public:
    static ClippingNodePtr create(const NodePtr& stencil = nullptr);
    const char* typeName() const override { return "ClippingNode"; }
    // The stencil is held by the clipping node, not a child of it.
    void setStencil(const NodePtr& stencil) { m_stencil = stencil; }
    const NodePtr& getStencil() const { return m_stencil; }
    void setInverted(bool on) { m_inverted = on; }
    bool isInverted() const { return m_inverted; }
    // Stencil pixels with alpha above the threshold clip; 1 uses the stencil's whole shape.
    void setAlphaThreshold(float t) { m_alphaThreshold = t; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    NodePtr cloneNode() const override;

protected:
    void onRelease() override { m_stencil = nullptr; }

private:
    NodePtr m_stencil;
    bool m_inverted = false;
    float m_alphaThreshold = 1;
};

} // namespace host
