/*
 * Moves an inner container behind a clipped view, by drags, flicks or timed scrolls. Touches reach
 * handlePress(), handleMove() and handleRelease() either directly or from a child through
 * interceptTouchEvent(), and one touch is followed at a time. Drags go through moveInner();
 * flicks, spring-backs and the scrollTo calls go through startAutoScroll() and stepAnimation().
 * The container's y runs from a minimum of 0 or less, where its top shows, up to 0, where its
 * bottom shows.
 */
#include "host/ScrollView.h"

#include "host/Director.h"
#include "host/Guard.h"

#include <algorithm>
#include <cmath>

namespace host {

ScrollViewPtr ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : m_inner(Layout::create()) {
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Called on Node directly: the override below ignores m_inner and sends other children into
    // it.
    Node::addChild(m_inner, 1);
}

void ScrollView::addChild(const NodePtr& child, int localZOrder) {
    if (child == m_inner)
        return;
    m_inner->addChild(child, localZOrder);
}

void ScrollView::removeAllChildren(bool cleanup) {
    m_inner->removeAllChildren(cleanup);
}

void ScrollView::setContentSize(Size s) {
    Layout::setContentSize(s);
    // Reapplying the container's size makes it grow to at least the new view and brings its
    // position back into range.
    if (m_inner)
        setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
    if (isReleased())
        return;
    Size view = getContentSize();
    Size old = m_inner->getContentSize();
    Vec2 oldPos = m_inner->getPosition();
    Size ns{std::max(s.width, view.width), std::max(s.height, view.height)};
    // The new size must be set first, as clampPosition() below reads it. Example: with a view of
    // 100, a container of 300 at y -200 has its top at 100; resized to 500 it moves to 100 - 500 =
    // -400.
    m_inner->setContentSize(ns);
    // Keep the top edge where it was (a fresh container starts at the top).
    float top = old.height > 0 ? oldPos.y + old.height : view.height;
    setInnerPositionChecked(clampPosition({oldPos.x, top - ns.height}));
}

// Takes the position unclamped and tells the listener even when nothing changed, unlike
// setInnerPositionChecked().
void ScrollView::setInnerContainerPosition(Vec2 p) {
    if (isReleased())
        return;
    m_inner->setPosition(p);
    onInnerMoved();
    fireEvent(ScrollViewEventType::ContainerMoved);
}

void ScrollView::setInnerPositionChecked(Vec2 p) {
    if (m_inner->getPosition() == p)
        return;
    m_inner->setPosition(p);
    onInnerMoved();
    fireEvent(ScrollViewEventType::ContainerMoved);
}

// A view of 100 and content of 300 give -200; content no larger than the view gives 0. So lo never
// exceeds hi in clampPosition().
Vec2 ScrollView::minPosition() const {
    Size view = getContentSize(), in = m_inner->getContentSize();
    return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    Vec2 lo = minPosition(), hi = maxPosition();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void ScrollView::fireEvent(ScrollViewEventType type) {
    if (!m_event || isReleased())
        return;
    // A copy, because the listener may replace or clear m_event while it runs.
    auto cb = m_event;
    guarded("scroll view listener", [&] { cb(*this, type); });
}

void ScrollView::moveInner(Vec2 delta) {
    if (m_direction == Direction::Vertical)
        delta.x = 0;
    if (m_direction == Direction::Horizontal)
        delta.y = 0;
    if (m_direction == Direction::None)
        return;
    Vec2 p = m_inner->getPosition() + delta;
    Vec2 c = clampPosition(p);
    if (!allowsOvershoot())
        p = c;
    if (p == m_inner->getPosition())
        return;
    setInnerPositionChecked(p);
    fireEvent(ScrollViewEventType::Scrolling);
    Vec2 lo = minPosition();
    // Edge events need movement towards that edge. From y -10 a delta of 30 ends at 0, or at 20
    // with overshoot; both report the bottom.
    if (delta.y > 0 && p.y >= 0)
        fireEvent(ScrollViewEventType::ScrollToBottom);
    if (delta.y < 0 && p.y <= lo.y)
        fireEvent(ScrollViewEventType::ScrollToTop);
    if (delta.x < 0 && p.x <= lo.x)
        fireEvent(ScrollViewEventType::ScrollToRight);
    if (delta.x > 0 && p.x >= 0)
        fireEvent(ScrollViewEventType::ScrollToLeft);
}

// Does not clamp target. Starting anew replaces a running scroll and its done callback, and a jump
// (time <= 0) calls done at once without firing AutoscrollEnded.
void ScrollView::startAutoScroll(Vec2 target, float time, bool attenuated, std::function<void()> done) {
    if (isReleased())
        return;
    if (time <= 0) {
        m_autoScrolling = false;
        setInnerPositionChecked(target);
        if (done)
            done();
        return;
    }
    m_autoScrolling = true;
    m_autoFrom = m_inner->getPosition();
    m_autoTo = target;
    m_autoTime = time;
    m_autoElapsed = 0;
    m_autoAttenuated = attenuated;
    m_autoDone = std::move(done);
    startAnimating();
}

void ScrollView::stopAutoScroll() {
    m_autoScrolling = false;
    m_autoDone = nullptr;
}

bool ScrollView::stepAnimation(float dt) {
    if (!m_autoScrolling)
        return false;
    m_autoElapsed += dt;
    float k = std::min(1.0f, m_autoElapsed / m_autoTime);
    float e = m_autoAttenuated ? 1 - (1 - k) * (1 - k) * (1 - k) : k; // ease out
    setInnerPositionChecked(m_autoFrom + (m_autoTo - m_autoFrom) * e);
    if (k < 1)
        return true;
    // The state is cleared and done moved out before the callbacks below, so that a listener or
    // done can start a new scroll without it being wiped here.
    m_autoScrolling = false;
    auto done = std::move(m_autoDone);
    m_autoDone = nullptr;
    fireEvent(ScrollViewEventType::AutoscrollEnded);
    if (done)
        done();
    return m_autoScrolling; // the completion may have started another
}

void ScrollView::scrollToTop(float time, bool att) {
    startAutoScroll({m_inner->getPositionX(), minPosition().y}, time, att);
}
void ScrollView::scrollToBottom(float time, bool att) {
    startAutoScroll({m_inner->getPositionX(), 0}, time, att);
}
void ScrollView::scrollToLeft(float time, bool att) {
    startAutoScroll({0, m_inner->getPositionY()}, time, att);
}
void ScrollView::scrollToRight(float time, bool att) {
    startAutoScroll({minPosition().x, m_inner->getPositionY()}, time, att);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool att) {
    float lo = minPosition().y;
    // A lo of -200 at 25 percent gives -200 + 50 = -150, as 0 percent is the top.
    startAutoScroll({m_inner->getPositionX(), lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100}, time, att);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool att) {
    float lo = minPosition().x;
    startAutoScroll({lo * std::clamp(percent, 0.0f, 100.0f) / 100, m_inner->getPositionY()}, time, att);
}
void ScrollView::jumpToTop() {
    scrollToTop(0);
}
void ScrollView::jumpToBottom() {
    scrollToBottom(0);
}
void ScrollView::jumpToLeft() {
    scrollToLeft(0);
}
void ScrollView::jumpToRight() {
    scrollToRight(0);
}
void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0);
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0);
}

float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    // A lo of 0 means nothing to scroll and would divide by zero. An overshoot reads outside
    // 0..100: lo -200 with y 20 gives 110.
    return lo == 0 ? 0 : 100 * (lo - m_inner->getPositionY()) / lo;
}
float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    return lo == 0 ? 0 : 100 * m_inner->getPositionX() / lo;
}

void ScrollView::handlePress(const Touch& t) {
    if (m_trackedTouch >= 0 && m_trackedTouch != t.id)
        return;
    m_trackedTouch = t.id;
    m_lastPoint = t.location;
    m_dragging = false;
    m_samples.clear();
    // Touching moving content halts it; the pending done is dropped uncalled.
    stopAutoScroll();
}

void ScrollView::handleMove(const Touch& t) {
    if (t.id != m_trackedTouch)
        return;
    Vec2 delta = t.location - m_lastPoint; // a move seen twice (own and from a child) moves once
    m_lastPoint = t.location;
    if (delta == Vec2{})
        return;
    m_dragging = true;
    double now = Director::getInstance().getScheduler().now();
    std::erase_if(m_samples, [now](const DragSample& s) { return s.time < now - kFlickWindow; });
    m_samples.push_back({now, delta});
    moveInner(delta);
}

// Two steps of 24 at 0.08 s and 0.04 s before the release give 48 / 0.08 = 600 points per second.
// A finger that rested longer than the window leaves no sample to count, hence no speed.
Vec2 ScrollView::releaseVelocity() const {
    double now = Director::getInstance().getScheduler().now();
    Vec2 sum;
    double first = now;
    for (const auto& s : m_samples) {
        if (s.time < now - kFlickWindow)
            continue;
        sum = sum + s.delta;
        first = std::min(first, s.time);
    }
    // Steps that all came in the frame of the release give no measure of time.
    double span = now - first;
    if (span <= 0)
        return {};
    return sum * static_cast<float>(1 / span);
}

void ScrollView::handleRelease(const Touch& t) {
    if (t.id != m_trackedTouch)
        return;
    m_trackedTouch = -1;
    m_dragging = false;
    Vec2 p = m_inner->getPosition(), c = clampPosition(p);
    if (p == c) {
        Vec2 v = m_inertia ? releaseVelocity() : Vec2{};
        m_samples.clear();
        // Blocked axes are zeroed before the speed test, so a sideways swipe over a vertical view
        // starts nothing.
        if (m_direction == Direction::Vertical || m_direction == Direction::None)
            v.x = 0;
        if (m_direction == Direction::Horizontal || m_direction == Direction::None)
            v.y = 0;
        if (std::sqrt(v.x * v.x + v.y * v.y) < kFlickMinSpeed)
            return;
        // The ease-out starts at 3 * distance / time, so this distance carries on at the finger's
        // speed: 600 * 0.8 / 3 = 160, and 3 * 160 / 0.8 = 600. Clamping shortens it near an end.
        Vec2 target = clampPosition(p + inertiaDistance(v));
        if (!(target == p))
            startAutoScroll(target, kInertiaTime, true);
        return;
    }
    m_samples.clear();
    // Spring back from an overshoot.
    if (p.y > c.y)
        fireEvent(ScrollViewEventType::BounceBottom);
    if (p.y < c.y)
        fireEvent(ScrollViewEventType::BounceTop);
    if (p.x > c.x)
        fireEvent(ScrollViewEventType::BounceLeft);
    if (p.x < c.x)
        fireEvent(ScrollViewEventType::BounceRight);
    startAutoScroll(c, 0.3f, true);
}

bool ScrollView::onTouchBegan(const Touch& t) {
    if (!Layout::onTouchBegan(t))
        return false;
    handlePress(t);
    return true;
}
void ScrollView::onTouchMoved(const Touch& t) {
    Layout::onTouchMoved(t);
    handleMove(t);
}
void ScrollView::onTouchEnded(const Touch& t) {
    Layout::onTouchEnded(t);
    handleRelease(t);
}
// A cancelled touch ends like a lifted one, so it can still flick or spring back.
void ScrollView::onTouchCancelled(const Touch& t) {
    Layout::onTouchCancelled(t);
    handleRelease(t);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    if (!isTouchEnabled()) {
        Layout::interceptTouchEvent(type, sender, t);
        return;
    }
    switch (type) {
    case TouchEventType::Began:
        handlePress(t);
        break;
    case TouchEventType::Moved: {
        // Measured from the touch's start, not the last move: (6, 8) is exactly 10 and keeps the
        // press, anything longer cancels it. The content follows from the first move either way.
        Vec2 d = t.location - t.startLocation;
        if (std::sqrt(d.x * d.x + d.y * d.y) > kChildFocusCancelOffset)
            sender.cancelPress();
        handleMove(t);
        break;
    }
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        handleRelease(t);
        break;
    }
}

void ScrollView::onRelease() {
    Layout::onRelease();
    m_event = nullptr;
    m_autoDone = nullptr;
}

// model must be a ScrollView. The container's size and position are set on it directly, without
// clamping, so the copied listener is not called for them. Drag and auto-scroll state is not
// copied.
void ScrollView::copySpecialProperties(const Widget& model) {
    Layout::copySpecialProperties(model);
    auto& m = static_cast<const ScrollView&>(model);
    m_direction = m.m_direction;
    m_bounce = m.m_bounce;
    m_scrollBar = m.m_scrollBar;
    m_inertia = m.m_inertia;
    m_event = m.m_event;
    m_inner->setContentSize(m.m_inner->getContentSize());
    m_inner->setPosition(m.m_inner->getPosition());
    cloneChildrenTo(*m.m_inner, *m_inner);
}

} // namespace host
