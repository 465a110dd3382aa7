/*
 * Keeps up to two reusable tips, one for equipment and one for other items, as children of a
 * single full-screen layer, and remembers them by weak pointers in g_state. A request event goes
 * through handleTips to show, which picks the slot by item kind, has UITips fill or build the
 * widget, places it and reveals the layer. A hide request and a tap both end in hideAll, but the
 * tap alone also runs the stored callback. init must come first, since handleTips does nothing
 * without a living layer.
 */
#include "app/layers/LayerTips.h"

#include "app/Notify.h"
#include "app/ui/UITips.h"
#include "app/util/Encoding.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Display.h"

#include <nlohmann/json.hpp>

namespace LayerTips {

namespace {

State g_state;

template <class T> std::shared_ptr<T> live(const std::weak_ptr<T>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

// Leaves hideCallBack in place, so a hide that arrives as an event does not run it; close does
// that itself.
void hideAll() {
    for (const auto* w : {&g_state.propsTips, &g_state.equipTips, &g_state.layer})
        if (auto t = live(*w))
            t->setVisible(false);
}

void show(const TipsRequest& r, const host::WidgetPtr& layer) {
    UITips::ShowTipsParam param;
    param.request = r;
    NetClient.PushScriptTable("gui.StepTZ.handlePanelData",
                              util::encode(nlohmann::ordered_json{{"btn", "openbg"}, {"TypeID", *r.typeId}}));
    // An item found at itemPos decides the kind by its own type; the request's typeId is the
    // fallback for an empty position or none.
    const NetItem* own = r.itemPos ? NetClient.getNetItem(*r.itemPos) : nullptr;
    const int32_t kindId = own ? own->mTypeID : *r.typeId;
    std::weak_ptr<host::Widget>& kept = game::IsEquipment(kindId) ? g_state.equipTips : g_state.propsTips;
    // Null on first use or after the widget has gone, which also marks below that the returned tip
    // is new.
    param.tips = live(kept);
    host::WidgetPtr tips = UITips::showTips(param);
    if (!tips)
        return;
    // Only a new tip is remembered and attached; a reused one already hangs on the layer.
    if (!param.tips) {
        kept = tips;
        layer->addChild(tips);
    }
    if (r.tipsAnchorPoint)
        tips->setAnchorPoint(*r.tipsAnchorPoint);
    else
        tips->setAnchorPoint(alignAnchor(r.tipsAnchorAlign.value_or(static_cast<int>(Align::Center))));
    host::Size screen = layer->getContentSize();
    tips->setPosition(r.tipsPos ? layer->convertToNodeSpace(*r.tipsPos)
                                : host::Vec2{screen.width / 2, screen.height / 2});
    // Puts the tip's left edge one tip width from the layer's left side: with width 300 and anchor
    // x 0.5 the position is 300 + 150 = 450, so the tip spans 300 to 600.
    if (tips->getChildByName(UITips::kCompareName)) {
        const float w = tips->getContentSize().width;
        tips->setPositionX(w + tips->getAnchorPoint().x * w);
    }
    // Replaced even when this request carries no callback, so that an earlier tip's callback
    // cannot run for this one.
    g_state.hideCallBack = r.hideCallBack;
    layer->setVisible(true);
    tips->setVisible(true);
}

} // namespace

host::Vec2 alignAnchor(int align) {
    switch (static_cast<Align>(align)) {
    case Align::Left:
        return {0, 0.5f};
    case Align::Right:
        return {1, 0.5f};
    case Align::Top:
        return {0.5f, 1};
    case Align::Bottom:
        return {0.5f, 0};
    case Align::LeftTop:
        return {0, 1};
    case Align::RightTop:
        return {1, 1};
    case Align::LeftBottom:
        return {0, 0};
    case Align::RightBottom:
        return {1, 0};
    case Align::Center:
        break;
    }
    return {0.5f, 0.5f};
}

State& state() {
    return g_state;
}

host::WidgetPtr init() {
    g_state = State{};
    auto& display = host::Display::getInstance();
    const host::Size screen = display.getVisibleSize();
    auto layer = host::Widget::create();
    layer->setName(kLayerName);
    layer->setContentSize(screen);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(display.getVisibleOrigin() + host::Vec2{screen.width / 2, screen.height / 2});
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(true);
    layer->setVisible(false);
    layer->addTouchEventListener([](host::Widget&, host::TouchEventType type) {
        if (type == host::TouchEventType::Ended)
            close();
    });
    g_state.layer = layer;
    NetClient.proxy(layer).addEventListener(std::string(Notify::EVENT_HANDLE_TIPS), handleTips);
    return layer;
}

void handleTips(const NotifyEvent& event) {
    auto layer = live(g_state.layer);
    if (!layer)
        return;
    TipsRequest r = TipsRequest::fromEvent(event);
    if (r.visible && r.typeId)
        show(r, layer);
    else
        hideAll();
}

void close() {
    hideAll();
    // The slot is emptied before the call, so a callback that opens another tip can store a new
    // callback without losing it here. The explicit nullptr is needed because a moved-from
    // function has no guaranteed state.
    TipsCallback cb = std::move(g_state.hideCallBack);
    g_state.hideCallBack = nullptr;
    if (cb)
        cb();
}

// Drops a pending callback without running it.
void exit() {
    g_state = State{};
}

} // namespace LayerTips
