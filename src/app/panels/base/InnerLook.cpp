/*
 * Gathers a look for cloth and weapon from one of three sources and draws them as two child layers
 * of a holder. The figure functions only read; draw picks a look or a default for each layer, and
 * drawLayer decides between leaving it, hiding it, a still look and an endless animation. Layers
 * are found by name at each call, so repeated drawing reuses the same nodes, and their running
 * actions are stopped before anything new is set.
 */
#include "app/panels/base/InnerLook.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "host/ImageView.h"
#include "host/Sprite.h"

#include <limits>
#include <memory>

namespace InnerLook {

namespace {

Look innerLookOfPacked(int64_t packed) {
    const util::PosAndId p = util::parsePosAndId(packed);
    // Packed looks keep the default animated flag, so the still options do not apply to them.
    Look look;
    look.id = p.id;
    // A scale of 0 or less is left absent here, so itemScaleAsIs cannot bring it back as it does
    // for an item's look.
    if (p.scale > 0)
        look.scale = static_cast<float>(p.scale);
    look.place = host::Vec2{static_cast<float>(p.x), static_cast<float>(p.y)};
    return look;
}

std::optional<Look> innerLookOfInspected(int32_t pos) {
    auto it = NetClient.mOthersItems.find(pos);
    // An empty position gives no look at all, which draw treats as nothing worn and not as a look
    // with id 0.
    if (it == NetClient.mOthersItems.end())
        return std::nullopt;
    return lookOfItem(ItemConfig.GetConfig(it->second.mTypeID));
}

void innerLookSetPicture(host::Node& layer, const std::string& file, bool frame) {
    const auto type = frame ? host::TextureResType::Plist : host::TextureResType::Local;
    // A layer found by name can be a sprite or an image view, and each loads pictures by its own
    // calls; another kind of node is left unchanged.
    if (auto* s = dynamic_cast<host::Sprite*>(&layer)) {
        if (frame)
            s->setSpriteFrame(file);
        else
            s->setTexture(file);
    } else if (auto* img = dynamic_cast<host::ImageView*>(&layer))
        img->loadTexture(file, type);
}

void innerLookHide(const host::NodePtr& layer) {
    if (host::Node::isNull(layer))
        return;
    // Stopped first, so a looping animation does not go on setting frames on the hidden layer.
    layer->stopAllActions();
    innerLookSetPicture(*layer, "", true);
    layer->setVisible(false);
}

void innerLookPlace(host::Node& layer, const Look& look, const Defaults& d, std::optional<host::Vec2> at,
                    bool scale = true) {
    const bool own = d.ownPlacement;
    // With ownPlacement on, a look's 0.8 beats the default 1, while a look's 0 gives way to the
    // default unless itemScaleAsIs is set.
    const bool ownScale = own && look.scale && (*look.scale > 0 || d.itemScaleAsIs);
    if (scale)
        layer.setScale(ownScale ? *look.scale : d.scale);
    // A position passed in wins, then the look's own, then the default; with none of them the
    // layer stays where it is.
    if (!at)
        at = own && look.place ? look.place : d.place;
    if (at)
        layer.setPosition(*at);
}

void drawLayer(const host::NodePtr& holder, const std::string& name, int z, const Look& look, const Defaults& d) {
    // A kept still look leaves the layer alone whatever its id: the screen neither adds nor removes.
    if (!look.animated && d.still == StillLook::Keep)
        return;
    host::NodePtr layer = holder->getChildByName(name);
    // A stopped still look loads nothing, so its id does not matter: it keeps its frame and takes
    // its place even without one.
    const bool stopsOnly = !look.animated && d.still == StillLook::Stop;
    if (look.id <= 0 && !stopsOnly) {
        innerLookHide(layer);
        return;
    }
    // The z order applies only to a layer made here; one that already exists keeps its own.
    if (host::Node::isNull(layer)) {
        layer = host::Sprite::create();
        layer->setName(name);
        holder->addChild(layer, z);
    }
    layer->stopAllActions();
    // Keep has returned above, so this is Stop or Picture. Stop leaves the frame and visibility
    // alone; Picture with id 1205 loads "pic/stateitem/1205.png".
    if (!look.animated) {
        if (d.still == StillLook::Picture) {
            innerLookSetPicture(*layer, "pic/stateitem/" + std::to_string(look.id) + ".png", false);
            layer->setVisible(true);
        }
        innerLookPlace(*layer, look, d, d.stillPlace, !d.stillKeepsScale);
        return;
    }
    core::AnimationPtr anim;
    // An id too large for int is not cast, as it would name another animation; it ends up hidden
    // like one that was not found.
    if (look.id <= std::numeric_limits<int>::max())
        anim = core::AnimationManager::getInstance().getAnimation(AVATAR_RES::ICLOTH, static_cast<int>(look.id),
                                                                  kAnimParam, kAnimExtra);
    if (!anim) {
        innerLookHide(layer);
        return;
    }
    // The loop count is changed on a copy, so the animation object the manager returned keeps its
    // own.
    auto forever = std::make_shared<core::Animation>(*anim);
    forever->loops = 0;
    core::AnimationManager::getInstance().runOn(layer, forever);
    innerLookPlace(*layer, look, d, std::nullopt);
    // An earlier draw may have hidden this layer, so it has to be shown again.
    layer->setVisible(true);
}

} // namespace

std::optional<Look> lookOfItem(const ItemCfg* cfg) {
    if (!cfg)
        return std::nullopt;
    Look look;
    look.id = cfg->InternalShow;
    look.animated = cfg->InternalShowDynamic == 1;
    // Converted to float before dividing, so 85 gives 0.85 and not 0. A 0 is passed on as a set
    // value and judged in innerLookPlace.
    look.scale = static_cast<float>(cfg->InternalShowScale) / 100;
    look.place = host::Vec2{static_cast<float>(cfg->InternalShowX), static_cast<float>(cfg->InternalShowY)};
    return look;
}

Figure wornFigure() {
    return {lookOfItem(NetClient.getItemCfgByPos(Const::ITEM_CLOTH_POSITION)),
            lookOfItem(NetClient.getItemCfgByPos(Const::ITEM_WEAPON_POSITION))};
}

Figure inspectedFigure() {
    return {innerLookOfInspected(Const::ITEM_CLOTH_POSITION), innerLookOfInspected(Const::ITEM_WEAPON_POSITION)};
}

Figure packedFigure(int64_t cloth, int64_t weapon) {
    return {innerLookOfPacked(cloth), innerLookOfPacked(weapon)};
}

void draw(const host::NodePtr& holder, const Figure& figure, const Defaults& defaults) {
    if (host::Node::isNull(holder))
        return;
    // The bare body is an animated look with no scale or centre of its own, so it takes both from
    // the defaults.
    if (figure.body)
        drawLayer(holder, defaults.bodyLayer, 0, *figure.body, defaults);
    else if (defaults.bodyId)
        drawLayer(holder, defaults.bodyLayer, 0, Look{*defaults.bodyId, true, std::nullopt, std::nullopt}, defaults);
    // With hideWeapon off, a weapon drawn earlier in this holder stays visible when the new figure
    // has none.
    if (figure.weapon)
        drawLayer(holder, defaults.weaponLayer, 1, *figure.weapon, defaults);
    else if (defaults.hideWeapon)
        innerLookHide(holder->getChildByName(defaults.weaponLayer));
}

} // namespace InnerLook
