/*
 * Builds looping frame sprites, places layouts within VISIBLE_RECT and wraps small text, timer and
 * alert calls for the scenes. The helpers keep no state of their own, and those that look up or
 * receive a widget do nothing for one that is absent.
 */
#include "app/zuvek/scenes/SceneParts.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/language/zh_CN.h"
#include "config.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/SystemAlert.h"

namespace sceneparts {

host::SpritePtr loopingFrameSprite(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float delay) {
    host::Animation a;
    // Both ends count: prefix "loading/0000" with 0 to 6 gives seven frames, loading/00000.png to
    // loading/00006.png. If first is above last, the list stays empty and a plain sprite is made.
    for (int n = first; n <= last; ++n)
        a.frames.push_back(prefix + std::to_string(n) + suffix);
    a.delayPerUnit = delay;
    // The first frame must be read before the next line moves the animation away.
    auto sprite = a.frames.empty() ? host::Sprite::create() : host::Sprite::createWithSpriteFrameName(a.frames.front());
    sprite->runAction(host::RepeatForever::create(host::Animate::create(std::move(a))));
    return sprite;
}

host::Vec2 screenCentre() {
    return {VISIBLE_RECT.origin.x + VISIBLE_RECT.size.width / 2, VISIBLE_RECT.origin.y + VISIBLE_RECT.size.height / 2};
}

std::string lanText(std::string_view key) {
    // A missing translation shows up on screen as its key instead of as a blank.
    return std::string(lan::get(key).value_or(key));
}

void setText(const std::shared_ptr<host::Text>& t, const std::string& text) {
    if (!host::Node::isNull(t))
        t->setString(text);
}

void fitToScreen(const std::shared_ptr<host::Widget>& root) {
    if (host::Node::isNull(root))
        return;
    const host::Rect& vis = VISIBLE_RECT;
    root->setContentSize(vis.size);
    // The position refers to the anchor, so the middle anchor is what centres the layout.
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(vis.origin.x + vis.size.width / 2, vis.origin.y + vis.size.height / 2);
}

void placeLoadingLayout(const std::shared_ptr<host::Widget>& root, const std::string& picture) {
    const host::Rect& vis = VISIBLE_RECT;
    if (auto bg = child<host::ImageView>(root, "seceneBg")) {
        bg->setScale(MAX_SCALE);
        bg->setAnchorPoint({0.5f, 0.5f});
        if (auto parent = bg->getParent())
            bg->setPosition(
                parent->convertToNodeSpace({vis.origin.x + vis.size.width / 2, vis.origin.y + vis.size.height / 2}));
        bg->loadTexture(picture);
    }
    if (auto box = child(root, "box_loadingBar"))
        box->setPosition(Const::bottom().x, 0);
}

void addBarLight(const std::shared_ptr<host::Widget>& root) {
    auto light = child(root, "bar_light");
    if (!light)
        return;
    auto sprite = loopingFrameSprite("loading/0000", 0, 6, ".png", 0.15f);
    sprite->setAnchorPoint({0, 0});
    light->addChild(sprite);
}

void stopTimer(uint64_t& id) {
    if (id != 0)
        host::Director::getInstance().getScheduler().cancel(id);
    // Zero marks the timer as stopped, so a repeated call cancels nothing.
    id = 0;
}

void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons) {
    host::SystemAlert::getInstance().show(title, text, buttons, nullptr);
}

} // namespace sceneparts
