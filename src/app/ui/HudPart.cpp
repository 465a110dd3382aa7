/*
 * Small helpers for screen parts: placing nodes on the visible area, sending panel events and
 * script calls, and reading pushed JSON. The readers answer a missing or unsuitable value with
 * null, nullopt or an empty string, so callers need no type checks of their own.
 */
#include "app/ui/HudPart.h"

#include "app/Notify.h"
#include "app/PushedBody.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "host/Display.h"

namespace HudPart {

std::shared_ptr<core::PixesGhost> mainAvatar() {
    // When the hook is set its answer is final, even a null one.
    if (game::hooks.getMainRole)
        return game::hooks.getMainRole();
    return core::GhostManager::getInstance().getMainAvatar();
}

host::Rect screen() {
    return host::Display::getInstance().getVisibleRect();
}

void alignToScreen(host::Node& node, host::Vec2 corner) {
    host::Rect r = screen();
    host::Size sz = node.getContentSize();
    host::Vec2 a = node.getAnchorPoint();
    // The anchor term keeps the node inside the edge: with corner.x 1, a screen from 0 to 960 and
    // a node 100 wide anchored at 0.5, x is 960 - 50 = 910.
    float x = r.minX() + corner.x * r.size.width + (a.x - corner.x) * sz.width * node.getScaleX();
    float y = r.minY() + corner.y * r.size.height + (a.y - corner.y) * sz.height * node.getScaleY();
    node.setPosition(x, y);
}

void openPanel(const std::string& key, nlohmann::json extra) {
    if (!extra.is_object())
        extra = nlohmann::json::object();
    // Set last, so the key replaces a "str" already in extra.
    extra["str"] = key;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, std::move(extra)));
}

void sendScript(const std::string& path, const nlohmann::ordered_json& body) {
    NetClient.PushScriptTable(path, util::encode(body));
}

std::shared_ptr<const nlohmann::json> pushBody(const NotifyEvent& e) {
    return PushedBody::of(e);
}

std::shared_ptr<const nlohmann::json> pushOfType(const NotifyEvent& e, std::string_view type) {
    // The type is compared first, so events of other types do not reach pushBody.
    auto t = e.fields.find("type");
    if (t == e.fields.end() || !t->is_string() || t->get_ref<const std::string&>() != type)
        return nullptr;
    return pushBody(e);
}

std::optional<int64_t> integer(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object())
        return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end())
        return std::nullopt;
    return util::jsonInteger(*it);
}

std::string textOf(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object())
        return "";
    auto it = obj.find(key);
    if (it == obj.end())
        return "";
    if (it->is_string())
        return it->get<std::string>();
    // Numbers pass through double, which is exact for whole values up to 2^53; booleans, null,
    // arrays and objects give an empty string.
    if (it->is_number())
        return util::numberText(it->get<double>());
    return "";
}

} // namespace HudPart
