/*
 * Fills two labels of one box, the map name and the player's coordinates, and makes the box a
 * button for the full map. init keeps a weak reference to the box, draws once, and draws again on
 * each map-enter event. Nothing here follows the player between those events, so a caller that
 * wants live coordinates has to call update itself.
 */
#include "app/ui/UIMiniMap.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Text.h"

namespace UIMiniMap {

namespace {

struct State {
    std::weak_ptr<host::Widget> box;
};
State state;

void mapEntered() {
    auto box = state.box.lock();
    // With map id 0 both labels keep the text they had.
    if (host::Node::isNull(box) || NetClient.mNetMap.mMiniMapID == 0)
        return;
    // Without a bracket find gives npos and substr keeps the whole name; "Mine[2]" becomes "Mine".
    const std::string& name = NetClient.mNetMap.mName;
    if (auto label = HudPart::find<host::Text>(box, "lbl_map_name2"))
        label->setString(name.substr(0, name.find('[')));
    update();
}

} // namespace

void update() {
    auto box = state.box.lock();
    auto role = HudPart::mainAvatar();
    auto label = HudPart::find<host::Text>(box, "lbl_map_pos2");
    if (!label || !role)
        return;
    const auto& g = *role->getNetGhost();
    label->setString("X:" + util::numberText(g.attrInt(Const::net_x)) +
                     " Y:" + util::numberText(g.attrInt(Const::net_y)));
}

void init(const host::WidgetPtr& box) {
    state = State{};
    if (host::Node::isNull(box))
        return;
    state.box = box;
    for (const char* name : {"lbl_map_name2", "lbl_map_pos2"})
        if (auto w = box->findByName(name))
            w->setLocalZOrder(2);
    box->setTouchEnabled(true);
    std::weak_ptr<host::Widget> weak = box;
    UIRedPoint::addUIPoint(box, [weak](host::Widget&, host::TouchEventType) {
        auto b = weak.lock();
        host::Vec2 at = b ? b->convertToWorldSpace({0, 0}) : host::Vec2{};
        HudPart::openPanel("panel_minimap", {{"startPos", {{"x", at.x}, {"y", at.y}}}, {"noBg", false}});
    });
    mapEntered();
    NetClient.proxy(box).addEventListener(std::string(Notify::EVENT_MAP_ENTER),
                                          [](const NotifyEvent&) { mapEntered(); });
}

} // namespace UIMiniMap
