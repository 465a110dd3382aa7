/*
 * Builds clipping nodes and copies them whole: the stencil is cloned separately from the children
 * because it is not one of them.
 */
#include "host/ClippingNode.h"

namespace host {

ClippingNodePtr ClippingNode::create(const NodePtr& stencil) {
    auto c = std::make_shared<ClippingNode>();
    c->m_stencil = stencil;
    return c;
}

NodePtr ClippingNode::cloneNode() const {
    // Without its own stencil tree the copy would share the original's; a null stencil stays null.
    auto c = create(m_stencil ? cloneTree(*m_stencil) : nullptr);
    c->m_inverted = m_inverted;
    c->m_alphaThreshold = m_alphaThreshold;
    copyNodePropertiesTo(*c);
    cloneChildrenTo(*this, *c);
    return c;
}

} // namespace host
