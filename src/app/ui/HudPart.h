// What the main-screen parts share: widget look-up by name and kind, screen corners, panel
// opening, server-script requests and push decoding.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Node.h"
#include "host/Types.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class PixesGhost;
}

namespace HudPart {

// The own character: the main role's (refreshed) avatar when the main role is installed, else the
// core's main avatar; nothing while the character is not loaded.
std::shared_ptr<core::PixesGhost> mainAvatar();

// The first widget of that name under root (root included) when it is of kind T, else nothing.
template <class T> std::shared_ptr<T> find(const host::NodePtr& root, const std::string& name) {
    if (!root || root->isReleased())
        return nullptr;
    return std::dynamic_pointer_cast<T>(root->findByName(name));
}

// The same, kept in `kept` between calls: found again only when the kept widget has left root,
// been released or renamed. For parts that look their widgets up on every event of a burst.
template <class T>
std::shared_ptr<T> findKept(std::weak_ptr<T>& kept, const host::NodePtr& root, const std::string& name) {
    if (auto w = kept.lock(); w && !w->isReleased() && w->getName() == name)
        for (const host::Node* n = w.get(); n; n = n->getParent())
            if (n == root.get())
                return w;
    auto w = find<T>(root, name);
    kept = w;
    return w;
}

// The visible part of the screen in design coordinates.
host::Rect screen();
// Places the node so that its anchor-relative corner (ax, ay in 0..1 of its size) lies on the same
// corner of the screen.
void alignToScreen(host::Node& node, host::Vec2 corner);

// EVENT_OPEN_PANEL with str = key and the extra fields.
void openPanel(const std::string& key, nlohmann::json extra = nlohmann::json::object());
// A server-script request with a JSON body (fields in the given order).
void sendScript(const std::string& path, const nlohmann::ordered_json& body);
// The decoded JSON of an EVENT_PUSH_PANEL_DATA of that type, within the screens' caps and shared
// by every part that hears the push; nullptr for another type or a body that does not decode.
std::shared_ptr<const nlohmann::json> pushOfType(const NotifyEvent& e, std::string_view type);
// The decoded JSON of any push, as above; nullptr when it does not decode.
std::shared_ptr<const nlohmann::json> pushBody(const NotifyEvent& e);
// A whole number from data (integer, fraction cut, or numeric text), or nothing.
std::optional<int64_t> integer(const nlohmann::json& obj, std::string_view key);
// A text field as it stands, a number as its text; "" for anything else.
std::string textOf(const nlohmann::json& obj, std::string_view key);

} // namespace HudPart
