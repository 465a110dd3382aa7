#include "app/panels/base/WornPreview.h"

#include "host/Sprite.h"

#include <string>

namespace WornPreview {

namespace {

void wornPreviewLayer(const host::NodePtr& holder, const std::string& name, int z, host::Vec2 at) {
    if (holder->getChildByName(name))
        return;
    auto s = host::Sprite::create();
    s->setName(name);
    s->setPosition(at);
    holder->addChild(s, z);
}

InnerLook::Defaults defaults() {
    InnerLook::Defaults d;
    d.bodyId = kBareLook;
    d.place = host::Vec2{kBareX, kBareY};
    d.scale = kBareScale;
    d.hideWeapon = true;
    // An item's scale is taken as the item gives it; a still look stops where the item puts it,
    // keeping its scale and showing no picture.
    d.itemScaleAsIs = true;
    d.still = InnerLook::StillLook::Stop;
    d.stillKeepsScale = true;
    return d;
}

} // namespace

void draw(const host::NodePtr& holder) {
    if (host::Node::isNull(holder))
        return;
    // An empty sprite has no size, so its top-left corner is where it stands.
    wornPreviewLayer(holder, InnerLook::kBodyLayer, 0, {0, 0});
    wornPreviewLayer(holder, InnerLook::kWeaponLayer, 1, {kWeaponStartX, kWeaponStartY});
    InnerLook::draw(holder, InnerLook::wornFigure(), defaults());
}

} // namespace WornPreview
