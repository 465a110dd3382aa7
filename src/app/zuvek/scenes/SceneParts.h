// Small pieces the pre-game scenes share.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameEvent.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/Widget.h"

namespace sceneparts {

// The descendant of a layout root by its layout name and kind; null when absent or of another kind.
// Callers qualify it: a using-declaration would reach every later source of a unity batch.
template <class T = host::Widget>
std::shared_ptr<T> child(const std::shared_ptr<host::Widget>& root, const std::string& name) {
    if (host::Node::isNull(root))
        return nullptr;
    return std::dynamic_pointer_cast<T>(root->findByName(name));
}

// Wires a button to an action on the scene that owns it; nothing once the scene is gone.
template <class S>
void onClick(const std::shared_ptr<host::Widget>& button, const std::shared_ptr<S>& scene,
             std::function<void(S&)> act) {
    if (!button)
        return;
    std::weak_ptr<S> weak = scene;
    GameEvent::addClickEventListener(button, [weak, act = std::move(act)](host::Widget&) {
        if (auto s = weak.lock(); !host::Node::isNull(s))
            act(*s);
    });
}

// The centre of the visible area.
host::Vec2 screenCentre();
// The language text of a key; the key itself when it has none.
std::string lanText(std::string_view key);
// Sets a label's text; nothing without a label.
void setText(const std::shared_ptr<host::Text>& t, const std::string& text);

// Sizes a layout root to the visible area and centres it there.
void fitToScreen(const std::shared_ptr<host::Widget>& root);
// The loading layout's parts: the background (cover-scaled, centred, showing `picture`) and the
// bar box at the centre of the bottom edge.
void placeLoadingLayout(const std::shared_ptr<host::Widget>& root, const std::string& picture);
// Adds the bar light's looping animation to "bar_light" (its lower left corner at the light's).
void addBarLight(const std::shared_ptr<host::Widget>& root);
// Cancels a global scheduler entry and empties the id (0: nothing to cancel).
void stopTimer(uint64_t& id);

// A sprite showing the first of the sprite frames `prefix` + n + `suffix` for n from first to last,
// playing them in turn, `delay` seconds each, for ever (back to the first after each pass).
host::SpritePtr loopingFrameSprite(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float delay);

// The system alert with its buttons; none of them does anything.
void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons);

} // namespace sceneparts
