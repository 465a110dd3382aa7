/*
 * Implements the base widget: touch handling, press state, sizing, animation steps and cloning.
 * onTouchBegan claims one touch id, and the later handlers ignore other ids until an end or cancel
 * frees the widget. Each phase is offered to the widget ancestors first and then goes to the
 * widget's own callbacks. An ancestor can take the press with cancelPress, after which the release
 * fires Canceled instead of a click. Callbacks may release the widget, so the handlers hold a
 * reference to it and check isReleased.
 */
#include "host/Widget.h"

#include "host/Guard.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {
PictureSizeResolver& resolver() {
    static PictureSizeResolver r;
    return r;
}
// Weak entries, so that being animated does not keep a widget alive.
std::vector<std::weak_ptr<Widget>>& animating() {
    static std::vector<std::weak_ptr<Widget>> list;
    return list;
}
// A member pointer taken through a derived class reaches the protected copy on any node.
struct NodeAccess : Node {
    static auto copy() { return &NodeAccess::copyNodePropertiesTo; }
};
} // namespace

const char* touchEventName(TouchEventType t) {
    switch (t) {
    case TouchEventType::Began:
        return "began";
    case TouchEventType::Moved:
        return "moved";
    case TouchEventType::Ended:
        return "ended";
    case TouchEventType::Canceled:
        return "canceled";
    }
    return "";
}

void setPictureSizeResolver(PictureSizeResolver r) {
    resolver() = std::move(r);
}

Size pictureSize(const std::string& name, TextureResType type) {
    if (name.empty() || !resolver())
        return {};
    // Stays empty when the resolver gives no size, and the caller then gets 0 x 0.
    std::optional<Size> s;
    guarded("picture size", [&] { s = resolver()(name, type); });
    return s.value_or(Size{});
}

void advanceWidgetAnimations(float dt) {
    // Copy: a step may start other animations or release widgets.
    auto list = animating();
    // Emptied so that widgets started during the steps collect here apart from the running ones;
    // they get their first step on the next call.
    animating().clear();
    std::vector<std::weak_ptr<Widget>> keep;
    for (auto& w : list) {
        auto p = w.lock();
        if (!p || p->isReleased())
            continue;
        bool more = false;
        // m_animating is still true during the step, so a startAnimating call from inside it adds
        // no second entry: the returned value alone decides whether the widget goes on.
        guarded("widget animation", [&] { more = p->stepAnimation(dt); });
        if (more && !p->isReleased())
            keep.push_back(p);
        else
            p->m_animating = false;
    }
    for (auto& w : animating())
        keep.push_back(w); // started during the steps
    animating() = std::move(keep);
}

NodePtr cloneTree(const Node& node) {
    // Cloneable nodes copy themselves. Any other node becomes a plain Node with the copied node
    // properties and cloned children.
    if (auto c = dynamic_cast<const Cloneable*>(&node))
        return c->cloneNode();
    NodePtr n = Node::create();
    (node.*NodeAccess::copy())(*n);
    cloneChildrenTo(node, *n);
    return n;
}

void cloneChildrenTo(const Node& from, Node& to) {
    for (auto& c : from.getChildren())
        to.addChild(cloneTree(*c), c->getLocalZOrder());
}

WidgetPtr Widget::create() {
    return std::make_shared<Widget>();
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
}

void Widget::setTouchEnabled(bool enabled) {
    if (!isReleased())
        m_touchEnabled = enabled;
}

void Widget::addTouchEventListener(TouchCallback cb) {
    if (!isReleased())
        m_touchCallback = std::move(cb);
}

void Widget::addClickEventListener(ClickCallback cb) {
    if (!isReleased())
        m_clickCallback = std::move(cb);
}

void Widget::setEnabled(bool enabled) {
    if (isReleased())
        return;
    m_enabled = enabled;
    // m_enabled governs touches, here and for descendants through canTakeTouches; brightness
    // governs only the look.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (isReleased() || m_bright == bright)
        return;
    m_bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool hl) {
    if (isReleased() || m_highlighted == hl)
        return;
    m_highlighted = hl;
    onPressStateChanged();
}

Widget::BrightStyle Widget::getBrightStyle() const {
    // Disabled wins over pressed, whatever m_highlighted says.
    if (!m_bright)
        return BrightStyle::Disabled;
    return m_highlighted ? BrightStyle::Pressed : BrightStyle::Normal;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // The point is moved into the widget's own space, so the test is against an upright rectangle
    // starting at (0, 0).
    Vec2 p = convertToNodeSpace(worldPoint);
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
    // A point outside any clipping ancestor misses the widget, even when it lies within the
    // widget's own bounds.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto w = dynamic_cast<const Widget*>(n);
        if (w && w->clipsChildren() && !w->hitTest(worldPoint))
            return false;
    }
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (isReleased())
        return;
    m_ignoreSize = ignore;
    updateContentSize();
}

void Widget::setContentSize(Size s) {
    if (isReleased())
        return;
    // Remembered even while the size is ignored. With a custom size of 200 x 50 and a renderer
    // size of 80 x 30, ignoring gives 80 x 30 and turning that off brings back 200 x 50.
    m_customSize = s;
    updateContentSize();
}

void Widget::updateContentSize() {
    Node::setContentSize(m_ignoreSize ? getVirtualRendererSize() : m_customSize);
}

void Widget::loadPicture(Picture& picture, const std::string& name, TextureResType type) {
    // An empty name keeps the present picture instead of clearing it.
    if (isReleased() || name.empty())
        return;
    picture = {name, type, pictureSize(name, type)};
    updateContentSize();
}

void Widget::setNineSliceEnabled(NineSlice& slice, bool on) {
    if (isReleased() || slice.enabled == on)
        return;
    slice.enabled = on;
    // A sliced picture takes the custom size, a plain one its renderer size.
    ignoreContentAdaptWithSize(!on);
}

bool Widget::canTakeTouches() const {
    if (isReleased() || !m_touchEnabled || !m_enabled)
        return false;
    // One hidden node or disabled widget up the chain blocks touches. m_touchEnabled, by contrast,
    // is read for this widget alone.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
        auto w = dynamic_cast<const Widget*>(n);
        if (w && !w->m_enabled)
            return false;
    }
    return true;
}

void Widget::fireTouch(TouchEventType type) {
    if (!m_touchCallback)
        return;
    auto self = std::static_pointer_cast<Widget>(shared_from_this());
    auto cb = m_touchCallback; // the callback may replace itself
    guarded("touch listener", [&] { cb(*self, type); });
}

bool Widget::onTouchBegan(const Touch& t) {
    // -1 means no touch is held, so ids must be zero or more. A second finger is refused while the
    // first is down.
    if (m_touchId >= 0 || !canTakeTouches())
        return false;
    if (!hitTest(t.location) || !isClippingParentContainsPoint(t.location))
        return false;
    auto keep = shared_from_this();
    m_touchId = t.id;
    m_pressStolen = false;
    m_touchBegan = m_touchMove = t.location;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, *this, t);
    fireTouch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& t) {
    if (t.id != m_touchId)
        return;
    auto keep = shared_from_this();
    m_touchMove = t.location;
    // Dragging off the widget and back restores the highlight, unless an ancestor took the press.
    if (!m_pressStolen)
        setHighlighted(hitTest(t.location));
    propagateTouchEvent(TouchEventType::Moved, *this, t);
    if (isReleased())
        return;
    fireTouch(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& t) {
    if (t.id != m_touchId)
        return;
    auto keep = shared_from_this();
    m_touchEnd = t.location;
    // Offered while the highlight is still set, since TouchGroup reads it to tell a tap from a
    // release elsewhere.
    propagateTouchEvent(TouchEventType::Ended, *this, t);
    // Read after the offer, so a cancelPress made by an ancestor during it still counts.
    bool over = m_highlighted && !m_pressStolen;
    // Cleared before the widget's own callbacks, which therefore find it free for a new touch.
    m_touchId = -1;
    m_pressStolen = false;
    setHighlighted(false);
    if (isReleased())
        return;
    if (!over) {
        fireTouch(TouchEventType::Canceled);
        return;
    }
    releaseUpEvent();
}

void Widget::releaseUpEvent() {
    fireTouch(TouchEventType::Ended);
    // Ended comes before the click, and its listener may have released the widget or changed the
    // click callback, so both are looked at afresh.
    if (m_clickCallback && !isReleased()) {
        auto cb = m_clickCallback;
        guarded("click listener", [&] { cb(*this); });
    }
}

void Widget::onTouchCancelled(const Touch& t) {
    if (t.id != m_touchId)
        return;
    auto keep = shared_from_this();
    m_touchEnd = t.location;
    propagateTouchEvent(TouchEventType::Canceled, *this, t);
    m_touchId = -1;
    m_pressStolen = false;
    setHighlighted(false);
    if (!isReleased())
        fireTouch(TouchEventType::Canceled);
}

// The touch id stays, so moves and the end still arrive and still reach the ancestors.
void Widget::cancelPress() {
    m_pressStolen = true;
    setHighlighted(false);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    if (!m_propagate)
        return;
    // Skips plain nodes and hands the event to the nearest widget ancestor only, which decides
    // whether it goes further. The sender stays the widget first touched.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, sender, t);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    // Plain widgets pass the offer on to their own widget ancestors.
    propagateTouchEvent(type, sender, t);
}

void Widget::startAnimating() {
    // The flag keeps a widget from being listed, and so stepped, twice.
    if (m_animating || isReleased())
        return;
    m_animating = true;
    animating().push_back(std::static_pointer_cast<Widget>(shared_from_this()));
}

void Widget::onRelease() {
    // A callback may capture a shared pointer to its own widget; dropping it breaks that cycle.
    m_touchCallback = nullptr;
    m_clickCallback = nullptr;
}

// Fields are set directly, without the setters' notifications. Highlight and touch id are left
// out, so a clone starts unpressed.
void Widget::copyWidgetProperties(const Widget& m) {
    m_touchEnabled = m.m_touchEnabled;
    m_swallow = m.m_swallow;
    m_propagate = m.m_propagate;
    m_enabled = m.m_enabled;
    m_bright = m.m_bright;
    m_ignoreSize = m.m_ignoreSize;
    m_customSize = m.m_customSize;
    m_touchCallback = m.m_touchCallback;
    m_clickCallback = m.m_clickCallback;
}

WidgetPtr Widget::clone() const {
    WidgetPtr w = createCloneInstance();
    copyNodePropertiesTo(*w);
    w->copyWidgetProperties(*this);
    w->copySpecialProperties(*this);
    // Comes after the special properties, because the renderer size can depend on them.
    w->updateContentSize();
    for (auto& c : getChildren()) {
        // Own parts are not cloned here; any counterpart in the clone has to come from
        // createCloneInstance or copySpecialProperties.
        if (isOwnPart(*c))
            continue;
        w->addChild(cloneTree(*c), c->getLocalZOrder());
    }
    return w;
}

} // namespace host
