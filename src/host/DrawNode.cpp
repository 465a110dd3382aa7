/*
 * Records drawing calls as primitives in call order. Rectangles go through drawPolygon as
 * four-corner polygons and so share its checks: a released node adds nothing, and neither does an
 * empty vertex list.
 */
#include "host/DrawNode.h"

namespace host {

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color, float lineWidth) {
    if (!isReleased())
        m_prims.push_back({Primitive::Kind::Line, {from, to}, lineWidth, color, color});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    if (!isReleased())
        m_prims.push_back({Primitive::Kind::Segment, {from, to}, radius, color, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& verts, Color4F fill, float borderWidth, Color4F border) {
    if (!isReleased() && !verts.empty())
        m_prims.push_back({Primitive::Kind::Polygon, verts, borderWidth, fill, border});
}

// The outline is a polygon with a transparent fill and a border of width 1. Corners (0,0) and
// (4,2) give (0,0), (4,0), (4,2), (0,2).
void DrawNode::drawRect(Vec2 o, Vec2 d, Color4F color) {
    drawPolygon({o, {d.x, o.y}, d, {o.x, d.y}}, {0, 0, 0, 0}, 1, color);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4F color) {
    drawPolygon({o, {d.x, o.y}, d, {o.x, d.y}}, color, 0, color);
}

void DrawNode::drawDot(Vec2 pos, float radius, Color4F color) {
    if (!isReleased())
        m_prims.push_back({Primitive::Kind::Dot, {pos}, radius, color, color});
}

NodePtr DrawNode::cloneNode() const {
    auto d = create();
    d->m_prims = m_prims;
    copyNodePropertiesTo(*d);
    cloneChildrenTo(*this, *d);
    return d;
}

} // namespace host
