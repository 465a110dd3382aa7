#include "app/zuvek/scenes/SceneParts.h"

#include "host/Action.h"
#include "host/SystemAlert.h"

namespace sceneparts {

host::SpritePtr loopingFrameSprite(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float delay) {
    host::Animation a;
    for (int n = first; n <= last; ++n)
        a.frames.push_back(prefix + std::to_string(n) + suffix);
    a.delayPerUnit = delay;
    a.restoreOriginalFrame = true;
    auto sprite = a.frames.empty() ? host::Sprite::create() : host::Sprite::createWithSpriteFrameName(a.frames.front());
    sprite->runAction(host::RepeatForever::create(host::Animate::create(std::move(a))));
    return sprite;
}

void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons) {
    host::SystemAlert::getInstance().show(title, text, buttons, nullptr);
}

} // namespace sceneparts
