// A scroll view: a clipped view over a larger inner container moved by drags or in code.
// Children added to the view go into the inner container.
#pragma once
#include "host/Layout.h"

#include <vector>

namespace host {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

enum class ScrollViewEventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    BounceTop,
    BounceBottom,
    BounceLeft,
    BounceRight,
    ContainerMoved,
    AutoscrollEnded
};

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    // Drag distance after which a touch that began on a child scrolls the view instead of pressing the child.
    static constexpr float kChildFocusCancelOffset = 10;
    static ScrollViewPtr create();
    ScrollView();
    const char* typeName() const override { return "ScrollView"; }

    using Node::addChild;
    void addChild(const NodePtr& child, int localZOrder) override;
    void removeAllChildren(bool cleanup = true) override;

    const LayoutPtr& getInnerContainer() const { return m_inner; }
    // The inner container is never smaller than the view; its top-left corner stays where it was.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const { return m_inner->getContentSize(); }
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const { return m_inner->getPosition(); }
    void setContentSize(Size s) override;

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceEnabled(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }
    void setScrollBarEnabled(bool on) { m_scrollBar = on; }
    bool isScrollBarEnabled() const { return m_scrollBar; }
    // Inertia: a drag released while moving (a flick) carries the content on, slowing to a stop
    // within the scroll range. The speed is that of the last kFlickWindow seconds of frame time.
    void setInertiaScrollEnabled(bool on) { m_inertia = on; }
    bool isInertiaScrollEnabled() const { return m_inertia; }
    static constexpr float kFlickWindow = 0.1f;
    // Slower releases (points per second) stop where they are.
    static constexpr float kFlickMinSpeed = 100;
    static constexpr float kInertiaTime = 0.8f;
    // The distance a flick of that velocity carries the content (before clamping to the range).
    static Vec2 inertiaDistance(Vec2 velocity) { return velocity * (kInertiaTime / 3); }

    // Animated moves (time in seconds; 0 jumps). Percentages run from the top (vertical) or the left.
    void scrollToTop(float time, bool attenuated = true);
    void scrollToBottom(float time, bool attenuated = true);
    void scrollToLeft(float time, bool attenuated = true);
    void scrollToRight(float time, bool attenuated = true);
    void scrollToPercentVertical(float percent, float time, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isScrolling() const { return m_dragging; }
    bool isAutoScrolling() const { return m_autoScrolling; }
    void stopAutoScroll();

    using EventCallback = std::function<void(ScrollView& sender, ScrollViewEventType type)>;
    void addEventListener(EventCallback cb) { m_event = std::move(cb); }

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) override;

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    bool isOwnPart(const Node& child) const override { return &child == m_inner.get(); }
    bool stepAnimation(float dt) override;
    void onRelease() override;

    // Lowest and highest inner positions (lower-left corner of the inner container).
    Vec2 minPosition() const;
    Vec2 maxPosition() const { return {0, 0}; }
    Vec2 clampPosition(Vec2 p) const;
    // Moves the inner container by a drag delta along the allowed axes.
    virtual void moveInner(Vec2 delta);
    void setInnerPositionChecked(Vec2 p);
    void startAutoScroll(Vec2 target, float time, bool attenuated, std::function<void()> done = {});
    virtual void handlePress(const Touch& t);
    virtual void handleMove(const Touch& t);
    virtual void handleRelease(const Touch& t);
    void fireEvent(ScrollViewEventType type);
    // The overshoot past the ends allowed while dragging (bounce on, or a page view).
    virtual bool allowsOvershoot() const { return m_bounce; }
    // Called after every move of the inner container, before the listener hears of it.
    virtual void onInnerMoved() {}

    LayoutPtr m_inner;
    Direction m_direction = Direction::Vertical;

private:
    bool m_bounce = false, m_scrollBar = true, m_inertia = true;
    bool m_dragging = false;
    int m_trackedTouch = -1;
    // Recent drag steps (frame time, delta) for the release velocity.
    struct DragSample {
        double time;
        Vec2 delta;
    };
    std::vector<DragSample> m_samples;
    Vec2 releaseVelocity() const;
    Vec2 m_lastPoint;
    bool m_autoScrolling = false;
    Vec2 m_autoFrom, m_autoTo;
    float m_autoTime = 0, m_autoElapsed = 0;
    bool m_autoAttenuated = true;
    std::function<void()> m_autoDone;
    EventCallback m_event;
};

} // namespace host
