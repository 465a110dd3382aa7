/*
 * Loads the notice layout, hides its announcement box and moves straight on to the server
 * selection. onEnter sets m_ready once the layout is in place, and proceed clears it, so its own
 * call and a click on btn_enter together cause one scene change.
 */
#include "app/zuvek/scenes/notice.h"

#include "app/GameEvent.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "config.h"
#include "core/CacheManager.h"
#include "host/ImageView.h"
#include "host/Widget.h"

std::shared_ptr<notice> notice::create() {
    return std::make_shared<notice>();
}

notice::notice() {
    setName("notice");
}

void notice::onEnter() {
    host::Scene::onEnter();
    auto root = UILayoutLoader::load("uilayout/SceneNotice.uif");
    // Without the layout m_ready stays false, so proceed does nothing and the scene stays where it
    // is.
    if (host::Node::isNull(root))
        return;
    // The middle of the visible area: origin (0, 0) and size 1280 x 720 give (640, 360).
    const host::Vec2 centre{VISIBLE_RECT.origin.x + VISIBLE_RECT.size.width / 2,
                            VISIBLE_RECT.origin.y + VISIBLE_RECT.size.height / 2};
    auto box = std::dynamic_pointer_cast<host::Widget>(GameEvent::getWidgetByName(root, "box_annc"));
    std::shared_ptr<host::Widget> enter;
    if (box) {
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(centre);
        enter = std::dynamic_pointer_cast<host::Widget>(GameEvent::getWidgetByName(box, "btn_enter"));
    }
    loadSceneBackground(std::dynamic_pointer_cast<host::ImageView>(GameEvent::getWidgetByName(root, "Image_Bg")),
                        "needload/img_login_open.png");
    std::weak_ptr<host::Node> weak = shared_from_this();
    if (enter)
        GameEvent::addClickEventListener(enter, [weak](host::Widget&) {
            if (auto self = std::dynamic_pointer_cast<notice>(weak.lock()))
                self->proceed();
        });
    addChild(root);
    // Must come before proceed below, which returns at once while this is false.
    m_ready = true;
    if (box)
        box->setVisible(false);
    proceed();
}

void notice::onExit() {
    host::Scene::onExit();
    core::CacheManager::getInstance().removeUnusedTextures();
}

void notice::proceed() {
    if (!m_ready)
        return;
    // Cleared before the load starts, so a second call during the load is ignored.
    m_ready = false;
    asyncload_frames("uipic/SceneSelectServer", ".png", [](const std::string&) { zuvekEnterScene("selectserver"); });
}
