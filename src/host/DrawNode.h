// Vector drawing recorded as primitives (lines, segments, polygons, dots) for the renderer.
#pragma once
#include "host/Widget.h"

#include <vector>

namespace host {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color4F&) const = default;
};

class DrawNode;
using DrawNodePtr = std::shared_ptr<DrawNode>;

class DrawNode : public Node, public Cloneable {
public:
    struct Primitive {
        enum class Kind { Line, Segment, Polygon, Dot } kind;
        std::vector<Vec2> points;
        float width = 1; // line width, segment radius, dot radius or polygon border width
        Color4F fill;    // line, segment and dot colour; polygon fill
        Color4F border;  // polygon border
        bool operator==(const Primitive&) const = default;
    };
    static DrawNodePtr create() { return std::make_shared<DrawNode>(); }
    const char* typeName() const override { return "DrawNode"; }

    void drawLine(Vec2 from, Vec2 to, Color4F color, float lineWidth = 1);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawPolygon(const std::vector<Vec2>& verts, Color4F fill, float borderWidth, Color4F border);
    void drawRect(Vec2 origin, Vec2 dest, Color4F color); // outline
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4F color);
    void drawDot(Vec2 pos, float radius, Color4F color);
    void clear() { m_prims.clear(); }
    const std::vector<Primitive>& getPrimitives() const { return m_prims; }
    NodePtr cloneNode() const override;

private:
    std::vector<Primitive> m_prims;
};

} // namespace host
