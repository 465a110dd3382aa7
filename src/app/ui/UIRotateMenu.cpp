/*
 * Keeps a ring of items on an ellipse and works out each item's place from one shared angle,
 * m_angle, and the slot width, m_unitAngle. Drags, changeCurItem and rectify change only the
 * angle; updatePosition or updatePositionWithAnimation then carries it over to the items. When a
 * drag ends, the angle is snapped to a slot, the items glide there and the settled callback is
 * told which one is in front. The ring has to be filled through addMenuItem, which also sets the
 * slot width.
 */
#include "app/ui/UIRotateMenu.h"

#include "host/Action.h"
#include "host/Guard.h"
#include "host/TouchDispatcher.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
// Lets a new animation find and replace the callback still waiting from the one before.
constexpr int kSettleTag = 0x52a1;
} // namespace

UIRotateMenuPtr UIRotateMenu::create(const Params& params) {
    auto menu = std::make_shared<UIRotateMenu>(params);
    // The listener's functions hold the menu weakly, so they don't keep it alive after its owners
    // let go.
    std::weak_ptr<UIRotateMenu> weak = menu;
    host::TouchDispatcher::TouchListener l;
    l.swallow = false;
    l.onBegan = [weak](const host::Touch& t) {
        auto self = weak.lock();
        if (!self || self->isReleased())
            return false;
        self->touchBegan(t.location);
        return true;
    };
    l.onMoved = [weak](const host::Touch& t) {
        if (auto self = weak.lock())
            self->touchMoved(t.location, t.previousLocation);
    };
    l.onEnded = [weak](const host::Touch& t) {
        if (auto self = weak.lock())
            self->touchEnded(t.location);
    };
    // A cancelled touch also settles the ring; otherwise it would stop between two slots.
    l.onCancelled = l.onEnded;
    host::TouchDispatcher::shared().addTouchListener(menu, std::move(l));
    return menu;
}

UIRotateMenu::UIRotateMenu(const Params& params) : m_params(params), m_size(host::Layer::defaultSize()) {
    setContentSize(m_size);
    setIgnoreAnchorPointForPosition(false); // placed by its anchor point, unlike other layers
}

// Dragging by half the menu's width turns the ring by one slot. With a width of 400 and four
// items, 100 gives half of π/2. The sign is kept, so a drag to the left gives a negative angle.
double UIRotateMenu::disToAngle(float distance) const {
    const double half = m_size.width / 2;
    return half > 0 ? distance / half * m_unitAngle : 0;
}

int UIRotateMenu::getCurrentItemIndex() const {
    const int count = static_cast<int>(m_items.size());
    if (count == 0 || !(m_unitAngle > 0))
        return 0;
    // Item i is in front when i slots plus m_angle make a full turn. With four items and angle 0
    // this is floor(4 + 0.157) = 4, so the last item is in front; one slot further it is 3. The
    // small addition keeps rounding errors at an exact slot from giving the item before.
    const int64_t k = static_cast<int64_t>(std::floor((kTwoPi - m_angle) / m_unitAngle + 0.1 * m_unitAngle));
    int64_t r = (k - 1) % count;
    // The remainder of a negative number is negative in C++, which happens once the angle has
    // passed a full turn.
    if (r < 0)
        r += count;
    return static_cast<int>(r) + 1;
}

host::NodePtr UIRotateMenu::getCurrentItem() const {
    int i = getCurrentItemIndex();
    return i > 0 ? m_items[static_cast<size_t>(i - 1)] : nullptr;
}

UIRotateMenu::Place UIRotateMenu::placeOf(size_t i) const {
    // 0 or a full turn is the front. There the cosine is 1, which gives opacity 255 and scale 1;
    // at the back it is -1, giving 129 and, with the default hideScale of 0.75, 0.5.
    const double a = static_cast<double>(i + 1) * m_unitAngle + m_angle;
    const double W = m_size.width, H = m_size.height;
    Place p;
    p.position = {static_cast<float>(W / 2 + W * m_params.disXFactor * std::sin(a) + m_params.offset_x),
                  static_cast<float>(H / 2 + H * m_params.disYFactor * std::cos(a) + m_params.offset_y)};
    p.opacity = static_cast<uint8_t>(std::lround(std::clamp(192 + 63 * std::cos(a), 0.0, 255.0)));
    p.scale = static_cast<float>(m_params.hideScale + (1 - m_params.hideScale) * std::cos(a));
    const int count = static_cast<int>(m_items.size());
    const int item = static_cast<int>(i) + 1;
    // The item that was in front when the touch began keeps the top order while m_touchIndex is
    // set.
    if (m_touchIndex && *m_touchIndex == item)
        p.order = count;
    else
        p.order = count - std::abs(item - getCurrentItemIndex());
    return p;
}

void UIRotateMenu::updatePosition() {
    for (size_t i = 0; i < m_items.size(); ++i) {
        Place p = placeOf(i);
        auto& item = m_items[i];
        item->setPosition(p.position);
        item->setOpacity(p.opacity);
        item->setScale(p.scale);
        item->setLocalZOrder(p.order);
    }
}

void UIRotateMenu::updatePositionWithAnimation() {
    const double d = m_params.animationDuration;
    // Old movements have to stop first, or they would compete with the new ones for position,
    // opacity and scale.
    for (auto& item : m_items)
        item->stopAllActions();
    for (size_t i = 0; i < m_items.size(); ++i) {
        Place p = placeOf(i);
        auto& item = m_items[i];
        item->setLocalZOrder(p.order);
        item->runAction(host::Spawn::create({host::MoveTo::create(d, p.position), host::FadeTo::create(d, p.opacity),
                                             host::ScaleTo::create(d, p.scale)}));
    }
    // Only the latest animation may report, so a callback pending from an earlier one is dropped.
    stopActionByTag(kSettleTag);
    // shared_from_this needs a menu held by a shared pointer, as create returns it. The weak copy
    // keeps the action from owning the menu it runs on.
    std::weak_ptr<UIRotateMenu> weak = std::static_pointer_cast<UIRotateMenu>(shared_from_this());
    auto settle = host::Sequence::create({host::DelayTime::create(d), host::CallFunc::create([weak] {
                                              auto self = weak.lock();
                                              if (self && self->m_settled) {
                                                  // Called through a copy, because the callback may
                                                  // replace m_settled while it is running.
                                                  auto cb = self->m_settled;
                                                  cb(self->m_items, self->getCurrentItemIndex());
                                              }
                                          })});
    settle->setTag(kSettleTag);
    runAction(settle);
}

void UIRotateMenu::addMenuItem(const host::NodePtr& item, std::optional<size_t> amount, bool noAnimation) {
    if (host::Node::isNull(item))
        return;
    item->setPosition(m_size.width / 2, m_size.height / 2);
    m_items.push_back(item);
    m_unitAngle = kTwoPi / static_cast<double>(m_items.size());
    // Each new item changes the slot width, so the turn starts again at 0, which puts the newest
    // item in front.
    m_angle = 0;
    // Without an amount, or before that many items are present, the item just waits in the centre
    // until something updates the positions.
    if (amount && m_items.size() == *amount && !noAnimation)
        updatePositionWithAnimation();
}

void UIRotateMenu::changeCurItem(int forward, bool noAnimation) {
    if (m_items.empty())
        return;
    // A forward of 1 brings the item with the next lower number to the front, and a negative value
    // goes the other way. The angle may leave the range of one turn here; getCurrentItemIndex
    // copes with that.
    m_angle += forward * m_unitAngle;
    if (noAnimation)
        updatePosition();
    else
        updatePositionWithAnimation();
}

void UIRotateMenu::rectify(bool forward) {
    if (m_items.empty())
        return;
    m_angle = std::fmod(m_angle, kTwoPi);
    if (m_angle < 0)
        m_angle += kTwoPi;
    const double u = m_unitAngle;
    // After the angle is brought into one turn, a third of a slot is enough to move on in the
    // drag's direction. Going forward, 0.4 slots gives floor(1.07) = 1 and 0.3 gives 0; going back
    // from slot 2, 1.6 gives floor(1.93) = 1 and 1.7 gives 2.
    m_angle = std::floor((m_angle + (forward ? 2.0 / 3 : 1.0 / 3) * u) / u) * u;
}

void UIRotateMenu::touchBegan(host::Vec2 p) {
    m_moved = false;
    m_touchStart = p;
    m_touchIndex = m_items.empty() ? std::nullopt : std::optional<int>(getCurrentItemIndex());
}

void UIRotateMenu::touchMoved(host::Vec2 p, host::Vec2 previous) {
    if (m_items.empty())
        return;
    // The first movement stops a running glide, so that the items follow the finger.
    if (!m_moved)
        for (auto& item : m_items)
            item->stopAllActions();
    m_moved = true;
    m_angle += disToAngle(p.x - previous.x);
    updatePosition();
}

void UIRotateMenu::touchEnded(host::Vec2 p) {
    // A tap without movement leaves the angle alone and starts no animation.
    if (m_moved && !m_items.empty()) {
        rectify(p.x - m_touchStart.x > 0);
        updatePositionWithAnimation();
    }
    // Cleared only after the animation has been set up, so the orders given there still favour the
    // touched item.
    m_touchIndex.reset();
}
