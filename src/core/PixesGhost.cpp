#include "core/PixesGhost.h"

#include <algorithm>

#include "core/AnimationManager.h"
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"

namespace core {

namespace {
// The figure's picture box when no art tells better: one tile wide, two and a half high, its
// bottom on the tile's bottom edge.
constexpr float kFigureWidth = TILE_WIDTH, kFigureHeight = 110;
const char* kDressNames[kDressLayers] = {"dress0", "dress1", "dress2"};
} // namespace

PixesGhost::PixesGhost(NetGhostPtr ghost) : m_ghost(std::move(ghost)) {
    m_pattr[avatar::id] = m_ghost->getID();
    m_pattr[avatar::type] = m_ghost->getType();
    m_pattr[avatar::x] = m_ghost->getX();
    m_pattr[avatar::y] = m_ghost->getY();
    m_pattr[avatar::dir] = m_ghost->attrInt(attr::dir);
    buildNodes();
}

PixesGhost::~PixesGhost() {
    if (m_sprite)
        m_sprite->removeFromParent();
}

void PixesGhost::buildNodes() {
    auto& gm = GhostManager::getInstance();
    m_sprite = host::Node::create();
    m_sprite->setName("ghost_" + std::to_string(getID()));
    m_sprite->setContentSize({kFigureWidth, kFigureHeight});
    // The sprite's origin is the tile corner: the box reaches one tile height below it.
    m_sprite->setAnchorPoint({0, TILE_HEIGHT / kFigureHeight});
    if (getType() == GHOST_ITEM) {
        m_sprite->addChild(host::Node::create(), 1, "icon");
        m_sprite->addChild(gm.createLabel("name"), 2, "name");
        return;
    }
    auto shadow = host::Node::create();
    m_sprite->addChild(shadow, -1, "shadow");
    for (int i = 0; i < kDressLayers; ++i) {
        auto d = host::Node::create();
        d->setContentSize({kFigureWidth, kFigureHeight});
        m_sprite->addChild(d, i, kDressNames[i]);
    }
    auto plate = host::Node::create();
    plate->setPosition(TILE_WIDTH * 0.5f, 110 - TILE_HEIGHT / 2.f);
    plate->addChild(gm.createLabel("mNameLabel"), 1, "mNameLabel");
    if (getType() == GHOST_PLAYER || getType() == GHOST_THIS)
        plate->addChild(gm.createLabel("mGuildLabel"), 1, "mGuildLabel");
    m_sprite->addChild(plate, 100, "mNamePlate");
}

int64_t PixesGhost::PAttr(int index) const {
    return (index >= 0 && index < avatar::count) ? m_pattr[static_cast<size_t>(index)] : 0;
}

void PixesGhost::setPAttr(int index, int64_t value) {
    if (index >= 0 && index < avatar::count)
        m_pattr[static_cast<size_t>(index)] = value;
}

host::NodePtr PixesGhost::getNameSprite() const {
    return m_sprite->getChildByName(getType() == GHOST_ITEM ? "name" : "mNamePlate");
}

host::NodePtr PixesGhost::getDressSprite(int layer) const {
    if (layer < 0 || layer >= kDressLayers)
        return nullptr;
    return m_sprite->getChildByName(kDressNames[layer]);
}

host::NodePtr PixesGhost::getShadowSprite() const {
    return m_sprite->getChildByName("shadow");
}

void PixesGhost::setHideEffect(bool hide) {
    m_hideEffect = hide;
    refreshVisibility();
}

void PixesGhost::setHideTitle(bool hide) {
    m_hideTitle = hide;
    refreshVisibility();
}

void PixesGhost::setHideFigure(bool hide) {
    m_hideFigure = hide;
    refreshVisibility();
}

void PixesGhost::refreshVisibility() {
    auto& gm = GhostManager::getInstance();
    bool effectsOff = m_hideEffect || gm.isHideEffects();
    for (auto& [name, node] : m_effects)
        node->setVisible(!effectsOff);
    if (auto plate = m_sprite->getChildByName("mNamePlate"))
        if (auto title = plate->getChildByName("mTitleSprite"))
            title->setVisible(!m_hideTitle);
    bool figureOff = m_hideFigure || gm.isHiddenBySwitches(*this);
    for (int i = 0; i < kDressLayers; ++i)
        if (auto d = getDressSprite(i))
            d->setVisible(!figureOff && !(i == 2 && gm.isHideWings()));
    if (auto s = getShadowSprite())
        s->setVisible(!figureOff && !gm.isHideShadows());
    if (auto plate = m_sprite->getChildByName("mNamePlate"))
        plate->setVisible(!figureOff);
}

void PixesGhost::addEffect(const std::string& name, int group, int effectId, int zOrder, host::Vec2 offset, int param) {
    if (name.empty())
        return;
    removeEffect(name);
    auto node = host::Node::create();
    node->setPosition(offset);
    m_sprite->addChild(node, zOrder, name);
    m_effects[name] = node;
    AnimationManager::getInstance().loadAnimationAsync(node, group, effectId, param, 0, 3);
    refreshVisibility();
}

void PixesGhost::removeEffect(const std::string& name) {
    auto it = m_effects.find(name);
    if (it == m_effects.end())
        return;
    it->second->removeFromParent();
    m_effects.erase(it);
}

void PixesGhost::removeAllEffects() {
    for (auto& [name, node] : m_effects)
        node->removeFromParent();
    m_effects.clear();
}

bool PixesGhost::hasEffect(const std::string& name) const {
    return m_effects.count(name) != 0;
}

int64_t PixesGhost::getThrottleStamp(int kind) const {
    auto it = m_throttle.find(kind);
    return it == m_throttle.end() ? 0 : it->second;
}

void PixesGhost::setThrottleStamp(int kind, int64_t ms) {
    m_throttle[kind] = ms;
}

void PixesGhost::placeAtTile(int x, int y) {
    m_pattr[avatar::x] = x;
    m_pattr[avatar::y] = y;
    if (auto map = NativeNetClient::getInstance().getMap()) {
        m_sprite->setPosition(map->tileToPixel(x, y));
        m_sprite->setLocalZOrder(y);
    }
}

void PixesGhost::playAction(int state, float seconds) {
    if (PAttr(avatar::state) == STATE_DIE || m_ghost->attrInt(attr::dead) != 0)
        return;
    setPAttr(avatar::state, state);
    m_actionLeft = std::max(seconds, 0.f);
    if (m_actionLeft > 0)
        GhostManager::getInstance().wake(weak_from_this().lock());
}

void PixesGhost::update(float dt) {
    if (m_actionLeft <= 0 || !(dt >= 0))
        return;
    m_actionLeft -= dt;
    if (m_actionLeft <= 0 && PAttr(avatar::state) != STATE_DIE)
        setPAttr(avatar::state, m_ghost->attrInt(attr::mount) > 0 ? STATE_MIDLE : STATE_IDLE);
}

void PixesGhost::updateName(bool) {
    decoratePlate();
}

void PixesGhost::decoratePlate() {
    auto& se = ScriptEvents::getInstance();
    const int64_t id = getID();
    auto self = shared_from_this();
    if (getType() == GHOST_ITEM) {
        se.call(fn::set_item_sprite, {m_ghost->attrInt(attr::item_id), m_sprite});
        return;
    }
    host::NodePtr plate = getNameSprite();
    const std::string name = m_ghost->getName();
    switch (getType()) {
    case GHOST_PLAYER:
    case GHOST_THIS:
        se.call(fn::show_player_title, {id, plate});
        se.call(fn::updateNameColor, {id});
        se.call(fn::show_player_vip, {id});
        break;
    case GHOST_MONSTER:
        se.call(fn::show_monster_name, {int64_t(0), plate, name});
        se.call(fn::show_monster_title, {id, plate});
        break;
    case GHOST_NPC:
        se.call(fn::show_npc_flags, {m_ghost->attrInt(attr::state), plate, name});
        break;
    case GHOST_NEUTRAL:
        se.call(fn::show_monster_name, {int64_t(0), plate, name});
        se.call(fn::show_ghost_name, {id, plate, name});
        break;
    case GHOST_DART:
        se.call(fn::show_dart_name, {plate, name});
        se.call(fn::show_monster_title, {id, plate});
        break;
    default:
        se.call(fn::show_monster_name, {int64_t(0), plate, name});
        break;
    }
}

} // namespace core
