// A sprite revealed by a percentage: radially (a clock sweep) or as a bar.
#pragma once
#include "host/ActionTargets.h"
#include "host/Sprite.h"

namespace host {

class ProgressTimer;
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

class ProgressTimer : public Node, public PercentTarget, public Cloneable {
public:
    enum class Type { Radial, Bar };
    static ProgressTimerPtr create(const SpritePtr& sprite);
    ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }
    const char* typeName() const override { return "ProgressTimer"; }

    void setSprite(const SpritePtr& sprite);
    const SpritePtr& getSprite() const { return m_sprite; }
    void setType(Type t) { m_type = t; }
    Type getType() const { return m_type; }
    // Kept within 0..100; not-a-number counts as 0.
    void setPercentage(float percent) override;
    float getPercentage() const override { return m_percent; }
    void setReverseDirection(bool on) { m_reverse = on; }
    bool isReverseDirection() const { return m_reverse; }
    // Radial: the sweep's centre; bar: where the bar grows from (0..1 of the sprite).
    void setMidpoint(Vec2 p) { m_midpoint = p; }
    Vec2 getMidpoint() const { return m_midpoint; }
    // Bar: how much each axis grows (1, 0) horizontal, (0, 1) vertical.
    void setBarChangeRate(Vec2 r) { m_barChangeRate = r; }
    Vec2 getBarChangeRate() const { return m_barChangeRate; }
    NodePtr cloneNode() const override;

protected:
    void onRelease() override { m_sprite = nullptr; }

private:
    SpritePtr m_sprite;
    Type m_type = Type::Radial;
    float m_percent = 0;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
};

} // namespace host
