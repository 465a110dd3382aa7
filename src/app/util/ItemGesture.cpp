/*
 * Turns touch events on a widget into taps, double taps, item drags and repeating long presses.
 * Each registration makes its own state, owned by the widget's listener and seen only weakly by
 * scheduler callbacks. On an item slot, a touch past the drag threshold moves a sprite copy, and
 * its release passes the last point to dropItem, which chooses an action from the slot's type and
 * the panel there. A shorter touch counts as a tap, and a timer decides between single and double.
 * Panels, item data and bag actions come from services, whose entries may be unset and are checked
 * before use.
 */
#include "app/util/ItemGesture.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/util/Effects.h"
#include "app/util/Services.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Director.h"
#include "host/Sprite.h"

#include <optional>

namespace util {

namespace {

host::Scheduler& scheduler() {
    return host::Director::getInstance().getScheduler();
}

// Carries one widget's gesture from event to event. A tapTimer of 0 means no tap is waiting, and
// lastPoint is the world point up to which the touch has been followed.
struct GestureState {
    bool moved = false;
    int tapCount = 0;
    host::Scheduler::TimerId tapTimer = 0;
    host::NodeWeak dragSprite;
    std::optional<host::Vec2> lastPoint;
    WidgetListener single, dbl;

    void cancelTap() {
        if (tapTimer)
            scheduler().cancel(tapTimer);
        tapTimer = 0;
    }
};

// A bounding box is given in the parent's space, so the world point is converted there first. An
// absent panel contains nothing.
bool inPanel(const host::NodePtr& panel, host::Vec2 world) {
    if (host::Node::isNull(panel))
        return false;
    host::Node* parent = panel->getParent();
    host::Vec2 p = parent ? parent->convertToNodeSpace(world) : world;
    return panel->getBoundingBox().containsPoint(p);
}

// Avatar, bag and depot are tested in that order and each hit returns, even when the slot's type
// allows no action there. A release over one of these panels therefore never reaches the throw
// dialog at the end.
void dropItem(const ItemIconRecord& icon, host::Widget& widget, host::Vec2 point) {
    auto& s = services();
    auto panel = [&](const char* key) { return s.getPanel ? s.getPanel(key) : nullptr; };
    host::NodePtr avatar = panel("extend_Avatarnew"), bag = panel("menu_bag"), depot = panel("panel_depot");
    // The 0 is only a filler for a slot without a position: item() and the move branches check
    // itemPos before pos is used.
    const int pos = icon.itemPos.value_or(0);
    auto item = [&]() { return s.getNetItem && icon.itemPos ? s.getNetItem(pos) : std::nullopt; };
    if (inPanel(avatar, point)) {
        if (icon.iconType != Const::ICONTYPE::BAG)
            return;
        // A doubleCall set on the slot replaces the default use of the item.
        if (icon.doubleCall) {
            icon.doubleCall(widget);
            return;
        }
        auto it = item();
        if (!it || !s.BagUseItem)
            return;
        // A batch-usable type passes the item's whole number, so mNumber 20 sends 20; other types
        // pass no count.
        if (game::canBatchUse(it->mTypeID))
            s.BagUseItem(pos, it->mTypeID, it->mNumber);
        else
            s.BagUseItem(pos, it->mTypeID, std::nullopt);
        return;
    }
    if (inPanel(bag, point)) {
        if ((icon.iconType == Const::ICONTYPE::AVATAR || icon.iconType == Const::ICONTYPE::DEPOT) && icon.itemPos &&
            s.changeItemPosTo)
            s.changeItemPosTo(pos, "bag");
        return;
    }
    if (inPanel(depot, point)) {
        if (icon.iconType == Const::ICONTYPE::BAG && icon.itemPos && s.changeItemPosTo)
            s.changeItemPosTo(pos, "depot");
        return;
    }
    if (icon.iconType != Const::ICONTYPE::BAG)
        return;
    auto it = item();
    if (!it)
        return;
    NotifyEvent ev(Notify::EVENT_OPEN_PANEL, {{"str", "extend_throwsplit"}});
    nlohmann::json rec{{"windowType", 1}, {"itemPos", pos}, {"typeId", it->mTypeID}};
    ev.set("item", rec);
    // The records themselves travel as references beside the plain fields of "item".
    ev.setRef("netItem", it->record);
    if (auto cfg = s.getItemCfgIdByPos ? s.getItemCfgIdByPos(pos) : std::nullopt)
        ev.setRef("itemCfg", ItemConfig.GetConfig(*cfg));
    NetClient.dispatchEvent(ev);
}

void onMove(GestureState& st, host::Widget& w) {
    host::Vec2 start = w.getTouchBeganPosition();
    host::Vec2 cur = w.getTouchMovePosition();
    float dx = cur.x - start.x, dy = cur.y - start.y;
    // The distance is compared squared, which saves a root: an offset of (30, 40) gives exactly
    // 2500 and is still a tap, (31, 40) gives 2561 and starts a drag.
    if (dx * dx + dy * dy > kDragThresholdSq) {
        // A drag that follows a first tap also discards that tap's pending single call.
        st.cancelTap();
        st.tapCount = 0;
        // Stays set until the touch ends, so moving back to the start does not turn the drag into
        // a tap again.
        st.moved = true;
    }
    if (!st.moved)
        return;
    // Held weakly because the layer owns the sprite; if it is gone by the next move, a new one is
    // made.
    host::NodePtr sprite = st.dragSprite.lock();
    if (host::Node::isNull(sprite)) {
        const ItemIconRecord* icon = w.getUser<ItemIconRecord>(kItemIconKey);
        auto& s = services();
        auto cfgId = icon && icon->itemPos && s.getItemCfgIdByPos ? s.getItemCfgIdByPos(*icon->itemPos) : std::nullopt;
        // Until the game scene offers its touch layer the copy is dragged over the running scene.
        host::NodePtr layer = s.touchLayer ? s.touchLayer() : nullptr;
        if (host::Node::isNull(layer))
            layer = host::Director::getInstance().getRunningScene();
        if (!cfgId || host::Node::isNull(layer))
            return;
        auto icn = createItemIconSprite(*cfgId, std::string("item"));
        icn->setScale(kDragSpriteScale);
        // The copy starts at the last followed point because the step below adds the latest
        // movement: with last x 100 and current x 160 it is created at 100 and then moved by 60.
        host::Vec2 last = st.lastPoint.value_or(start);
        icn->setPosition(layer->convertToNodeSpace(last));
        layer->addChild(icn);
        st.dragSprite = icn;
        sprite = icn;
    }
    host::Vec2 last = st.lastPoint.value_or(start);
    sprite->setPosition(sprite->getPosition() + (cur - last));
    st.lastPoint = cur;
}

void onEnd(const std::shared_ptr<GestureState>& state, host::Widget& w) {
    GestureState& st = *state;
    if (st.moved) {
        st.moved = false;
        if (host::NodePtr sprite = st.dragSprite.lock())
            sprite->removeFromParent(true);
        st.dragSprite.reset();
        host::Vec2 point = st.lastPoint.value_or(w.getTouchBeganPosition());
        if (const ItemIconRecord* icon = w.getUser<ItemIconRecord>(kItemIconKey)) {
            // The copy keeps the record and its doubleCall alive if a handler replaces the
            // widget's user value during the drop.
            ItemIconRecord copy = *icon;
            dropItem(copy, w, point);
        }
        st.lastPoint.reset();
        return;
    }
    // A second tap before the timer fires: the wait is cancelled first, so the single listener
    // does not run as well.
    if (st.tapCount == 1) {
        st.cancelTap();
        st.tapCount = 0;
        if (st.dbl)
            st.dbl(w);
        return;
    }
    st.tapCount = 1;
    // Weak references let the widget or its state go away during the wait; the callback then does
    // nothing.
    host::NodeWeak weak = w.shared_from_this();
    std::weak_ptr<GestureState> ws = state;
    st.tapTimer = scheduler().scheduleOnce(
        [weak, ws] {
            auto s = ws.lock();
            if (!s)
                return;
            // Both are cleared before the listener runs, so the next tap starts a new pair and no
            // spent timer id is cancelled later.
            s->tapTimer = 0;
            s->tapCount = 0;
            host::NodePtr n = weak.lock();
            auto* widget = dynamic_cast<host::Widget*>(n.get());
            if (host::Node::isNull(widget))
                return;
            if (s->single)
                s->single(*widget);
        },
        kSingleTapWait, "single tap");
}

} // namespace

void addMutilClickListener(const host::WidgetPtr& widget, WidgetListener singleListener,
                           WidgetListener doubleListener) {
    if (host::Node::isNull(widget))
        return;
    auto state = std::make_shared<GestureState>();
    state->single = std::move(singleListener);
    state->dbl = std::move(doubleListener);
    widget->addTouchEventListener([state](host::Widget& w, host::TouchEventType type) {
        // Asked again for every event; an absent or empty function lets the event through.
        if (const HitTestCall* hit = w.getUser<HitTestCall>(kHitTestCallKey); hit && *hit && !(*hit)(w))
            return;
        switch (type) {
        case host::TouchEventType::Began:
            state->lastPoint = w.getTouchBeganPosition();
            break;
        case host::TouchEventType::Moved:
            onMove(*state, w);
            break;
        case host::TouchEventType::Ended:
        case host::TouchEventType::Canceled:
            onEnd(state, w);
            break;
        }
    });
}

void addLongClickListener(const host::WidgetPtr& widget, std::function<void()> longListener) {
    if (host::Node::isNull(widget))
        return;
    struct LongState {
        bool touched = false;
        host::Scheduler::TimerId timer = 0;
    };
    auto state = std::make_shared<LongState>();
    // The listener is stored on the widget, so a strong pointer here would form a cycle and keep
    // the widget alive.
    host::NodeWeak weak = widget;
    widget->addTouchEventListener([state, weak, longListener](host::Widget&, host::TouchEventType type) {
        if (type == host::TouchEventType::Began) {
            state->touched = true;
            // The timer repeats forever, so losing its id on a second Began would leave it
            // running.
            if (state->timer)
                scheduler().cancel(state->timer);
            std::weak_ptr<LongState> ws = state;
            state->timer = scheduler().schedule(
                [ws, weak, longListener](float) {
                    auto s = ws.lock();
                    if (!s)
                        return;
                    // A released widget sends no end event, so the timer has to stop itself here.
                    if (host::Node::isNull(weak.lock())) {
                        scheduler().cancel(s->timer);
                        s->timer = 0;
                        return;
                    }
                    if (s->touched && longListener)
                        longListener();
                },
                kLongPressPeriod, host::Scheduler::kForever, -1, "long press");
        } else if (type == host::TouchEventType::Ended || type == host::TouchEventType::Canceled) {
            if (state->timer)
                scheduler().cancel(state->timer);
            state->timer = 0;
            state->touched = false;
        }
    });
}

} // namespace util
