/*
 * Builds the loading overlay from a backdrop and an endlessly turning spinner, and remembers the
 * parts of the latest one so that handleAlertClose can reach its backdrop.
 */
#include "app/layers/LayerLoading.h"

#include "host/Action.h"
#include "host/Display.h"

namespace LayerLoading {

namespace {
State g_state;
}

State& state() {
    return g_state;
}

host::WidgetPtr init() {
    const host::Size screen = host::Display::getInstance().getVisibleSize();
    const host::Vec2 centre{screen.width / 2, screen.height / 2};
    auto overlay = host::Widget::create();
    overlay->setContentSize(screen);
    overlay->setAnchorPoint({0.5f, 0.5f});
    overlay->setPosition(host::Display::getInstance().getVisibleOrigin() + centre);
    overlay->setVisible(true);

    auto backdrop = host::ImageView::create(kBackdrop);
    backdrop->setScale9Enabled(true);
    backdrop->setContentSize(screen);
    backdrop->setTouchEnabled(true);
    backdrop->setAnchorPoint({0.5f, 0.5f});
    backdrop->setPosition(centre);
    overlay->addChild(backdrop);

    auto spinner = host::Sprite::create(kSpinner);
    spinner->setPosition(centre);
    spinner->runAction(host::RepeatForever::create(host::RotateBy::create(kTurnSeconds, 360)));
    overlay->addChild(spinner);

    // Only weak pointers are kept: the returned pointer and the scene own the overlay. A second
    // init redirects the state to the new overlay.
    g_state = {overlay, backdrop, spinner};
    return overlay;
}

void handleAlertClose() {
    // Does nothing before the first init, or once the backdrop is gone or released.
    if (auto backdrop = g_state.backdrop.lock(); backdrop && !backdrop->isReleased())
        backdrop->setVisible(false);
}

} // namespace LayerLoading
