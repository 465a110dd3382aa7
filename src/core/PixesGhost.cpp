#include "core/PixesGhost.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/AnimationManager.h"
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/HostBindings.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/DrawNode.h"
#include "host/Sprite.h"
#include "host/Text.h"

namespace core {

namespace {
// The figure's touch box: one tile wide, two and a half high, its bottom on the tile's bottom edge.
constexpr float kFigureWidth = TILE_WIDTH, kFigureHeight = 110;
// The index is at once the layer number, the child's z-order and the key for getDressSprite, so
// the order here puts the weapon over the cloth and the wing over both.
const char* kDressNames[kDressLayers] = {"dress0", "dress1", "dress2"};

// Decides who gets a guild label, a head node for the plate, and weapon and wing layers.
bool pixesIsPlayerKind(int kind) {
    return kind == GHOST_PLAYER || kind == GHOST_THIS;
}

// The resource group of a kind's cloth (the client's avatar resource groups).
int pixesClothGroup(int kind) {
    // Kinds not listed, among them GHOST_SLAVE, GHOST_DART and GHOST_NEUTRAL, take their art from
    // the monster group.
    switch (kind) {
    case GHOST_PLAYER:
    case GHOST_THIS:
        return figure::CLOTH;
    case GHOST_NPC:
        return figure::NPC;
    default:
        return figure::MONSTER;
    }
}

// Only the standing and moving states, mounted or not, repeat. Any other value, a strike or death
// for instance, plays once.
bool pixesLoops(int state) {
    return state == STATE_IDLE || state == STATE_WALK || state == STATE_RUN || state == STATE_MIDLE ||
           state == STATE_MWALK || state == STATE_MRUN;
}

// Colour channels are given as 0 to 255 and scaled to 0 to 1, while alpha is already a share from
// 0 to 1.
host::Color4F pixesRgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, a};
}

// Corner points of an ellipse, counterclockwise from its right end. With 16 points, centre (33,
// -22) and radii 22 and 8, point 0 is (55, -22) and point 4, a quarter turn on, is (33, -14). The
// last point does not repeat the first.
std::vector<host::Vec2> pixesEllipse(host::Vec2 c, float rx, float ry, int points = 16) {
    std::vector<host::Vec2> out;
    out.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return out;
}
} // namespace

// The ghost must not be null, as it is read at once. The reads go through m_ghost because the
// parameter has been moved from. Attributes not set here stay 0, so the state starts as
// STATE_IDLE.
PixesGhost::PixesGhost(NetGhostPtr ghost) : m_ghost(std::move(ghost)) {
    m_pattr[avatar::id] = m_ghost->getID();
    m_pattr[avatar::type] = m_ghost->getType();
    m_pattr[avatar::x] = m_ghost->getX();
    m_pattr[avatar::y] = m_ghost->getY();
    m_pattr[avatar::dir] = m_ghost->attrInt(attr::dir);
    buildNodes();
}

// The sprite hangs in a parent node that can outlive this actor, so it has to be taken out here or
// the figure would stay on the map.
PixesGhost::~PixesGhost() {
    if (m_sprite)
        m_sprite->removeFromParent();
}

// The y axis points up and the origin is the tile's top edge, so the box starts one tile height
// below it. With a tile 44 high it runs from -44 to 66.
host::Rect PixesGhost::figureBox() {
    return {0, -TILE_HEIGHT, kFigureWidth, kFigureHeight};
}

// Runs inside the constructor, where no shared_ptr owns the actor yet. Nothing called from here
// may use shared_from_this, which is why the plate gets its labels but is not decorated.
void PixesGhost::buildNodes() {
    auto& gm = GhostManager::getInstance();
    m_sprite = host::Node::create();
    m_sprite->setName("ghost_" + std::to_string(getID()));
    m_sprite->setContentSize({kFigureWidth, kFigureHeight});
    // Offsets on the actor count from its position, the tile's top-left corner.
    m_sprite->setAnchorPoint({0, 0});
    m_sprite->addChild(host::DrawNode::create(), 0, "mBody");
    if (getType() == GHOST_ITEM) {
        m_sprite->addChild(host::Node::create(), 1, "icon");
        auto name = gm.createLabel("name");
        // Above an icon of up to 64 pixels centred on the drop's origin.
        name->setPosition(0, 40);
        m_sprite->addChild(name, 2, "name");
        drawStandIn(STATE_IDLE, 0);
        return;
    }
    // Items have returned by now, so m_plate, the shadow and the dress layers do not exist for
    // them, and code shared by all kinds must test for null.
    auto shadow = host::Node::create();
    m_sprite->addChild(shadow, -1, "shadow");
    for (int i = 0; i < kDressLayers; ++i) {
        auto d = host::Sprite::create();
        // The anchor is the point of the frame where the feet are, so placing the sprite at the
        // feet position keeps the figure on the tile's centre whatever frame it shows.
        d->setAnchorPoint({kFrameFootX, kFrameFootY});
        d->setPosition(kFeetX, kFeetY);
        m_sprite->addChild(d, i, kDressNames[i]);
    }
    // Held in a member because its parent differs by kind: the "mHead" node for players, the
    // sprite itself for the rest.
    m_plate = host::Node::create();
    m_plate->addChild(gm.createLabel("mNameLabel"), 1, "mNameLabel");
    if (pixesIsPlayerKind(getType())) {
        m_plate->addChild(gm.createLabel("mGuildLabel"), 1, "mGuildLabel");
        // A player's plate moves by small offsets from the top of the figure.
        auto head = host::Node::create();
        head->setPosition(0, kHeadY);
        m_sprite->addChild(head, 100, "mHead");
        // Counted from "mHead" at height 100, so the plate sits 90 above the sprite's origin,
        // close to the 88 of the other kinds.
        m_plate->setPosition(TILE_WIDTH * 0.5f, -10);
        head->addChild(m_plate, 0, "mNamePlate");
    } else {
        m_plate->setPosition(TILE_WIDTH * 0.5f, 110 - TILE_HEIGHT / 2.f);
        m_sprite->addChild(m_plate, 100, "mNamePlate");
    }
    // The stand-in until the ghost manager looks for the look's art (when it attaches the actor).
    const int64_t dir = PAttr(avatar::dir);
    // The facing comes from the network unchecked, and drawStandIn uses it as an index into the
    // step tables, so a value outside 0 to 7 becomes 0.
    drawStandIn(STATE_IDLE, dir >= 0 && dir <= 7 ? static_cast<int>(dir) : 0);
}

int64_t PixesGhost::PAttr(int index) const {
    return (index >= 0 && index < avatar::count) ? m_pattr[static_cast<size_t>(index)] : 0;
}

void PixesGhost::setPAttr(int index, int64_t value) {
    if (index >= 0 && index < avatar::count)
        m_pattr[static_cast<size_t>(index)] = value;
}

host::NodePtr PixesGhost::getNameSprite() const {
    return getType() == GHOST_ITEM ? m_sprite->getChildByName("name") : m_plate;
}

host::NodePtr PixesGhost::getBodySprite() const {
    return m_sprite->getChildByName("mBody");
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

// Works out each node's visibility afresh from this actor's switches and the manager's. Either one
// hides, so releasing one leaves the node hidden while the other still holds. It must run again
// after anything that adds a node or changes m_standIn.
void PixesGhost::refreshVisibility() {
    auto& gm = GhostManager::getInstance();
    bool effectsOff = m_hideEffect || gm.isHideEffects();
    for (auto& [name, node] : m_effects)
        node->setVisible(!effectsOff);
    // The title is not made in buildNodes, so it is looked up on each call and may be missing.
    if (m_plate)
        if (auto title = m_plate->getChildByName("mTitleSprite"))
            title->setVisible(!m_hideTitle);
    bool figureOff = m_hideFigure || gm.isHiddenBySwitches(*this);
    // Layer 2 is the wing, which has a global switch of its own besides the one for the figure.
    for (int i = 0; i < kDressLayers; ++i)
        if (auto d = getDressSprite(i))
            d->setVisible(!figureOff && !(i == 2 && gm.isHideWings()));
    if (auto s = getShadowSprite())
        s->setVisible(!figureOff && !gm.isHideShadows());
    if (auto body = getBodySprite())
        body->setVisible(!figureOff && (m_standIn || getType() == GHOST_ITEM));
    if (m_plate)
        m_plate->setVisible(!figureOff);
}

bool PixesGhost::showLayer(int layer, int group, int64_t resId, int state, int dir) {
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(getDressSprite(layer));
    if (!sprite)
        return false;
    // The old action has to stop first, or it would go on setting its own frames over the new
    // ones.
    sprite->stopActionByTag(kFigureActionTag);
    auto& anims = AnimationManager::getInstance();
    AnimationPtr anim;
    bool flip = false;
    if (resId >= 0 && resId <= INT32_MAX) {
        const int id = static_cast<int>(resId);
        // Mounted states fall back to their plain ones, a missing action to standing; art that
        // holds only the right-facing half is mirrored for the left.
        const int plain = state >= STATE_MIDLE ? state - STATE_MIDLE : state;
        // For STATE_MRUN (12) this tries 12, then 2, then 0; each state is tried in the real
        // facing before its mirror. Facings 5, 6 and 7 mirror 3, 2 and 1. The flip is set only
        // when the mirrored art is the one found.
        for (int s : {state, plain, STATE_IDLE}) {
            anim = anims.getActionAnimation(group, id, dir, s, 1);
            if (!anim && dir >= 5) {
                anim = anims.getActionAnimation(group, id, 8 - dir, s, 1);
                flip = anim != nullptr;
            }
            if (anim)
                break;
        }
    }
    if (!anim) {
        sprite->setSpriteFrame("");
        return false;
    }
    sprite->setFlippedX(flip);
    sprite->setSpriteFrame(anim->frames.front());
    // The loop count is set on a copy, so the animation object the manager returned keeps its own.
    // The count follows the state asked for, not the fallback: a strike shown with standing art
    // still plays once.
    auto play = std::make_shared<Animation>(*anim);
    // A dead actor's last frame stays; strikes and casts run once.
    play->loops = pixesLoops(state) ? 0 : 1;
    if (auto action = animationAction(play)) {
        action->setTag(kFigureActionTag);
        sprite->runAction(action);
    }
    return true;
}

// Compares a key of everything that decides the figure with the last one shown and returns when
// they match. This makes it cheap to call each frame and keeps a running animation from starting
// over.
void PixesGhost::refreshFigure() {
    if (getType() == GHOST_ITEM || host::Node::isNull(m_sprite))
        return;
    const int kind = getType();
    // The server's dead flag overrides the state for display only; the stored avatar state is left
    // as it is.
    int state = static_cast<int>(PAttr(avatar::state));
    if (m_ghost->attrInt(attr::dead) != 0)
        state = STATE_DIE;
    const int64_t rawDir = PAttr(avatar::dir);
    const int dir = rawDir >= 0 && rawDir <= 7 ? static_cast<int>(rawDir) : 0;
    const bool player = pixesIsPlayerKind(kind);
    // Whatever changes the picture must be in this key, or the change would not show. Weapon and
    // wing count as 0 for kinds that do not draw them. The animation manager's generation is
    // included so that a new one repeats the search for the same look.
    const std::array<int64_t, 7> key{pixesClothGroup(kind),
                                     m_ghost->attrInt(attr::cloth),
                                     player ? m_ghost->attrInt(attr::weapon) : 0,
                                     player ? m_ghost->attrInt(attr::wing) : 0,
                                     state,
                                     dir,
                                     static_cast<int64_t>(AnimationManager::getInstance().getGeneration())};
    if (m_figureShown && key == m_figureKey)
        return;
    m_figureShown = true;
    m_figureKey = key;
    // The cloth goes first because its result, m_standIn, decides whether the weapon and wing are
    // looked up at all.
    m_standIn = !showLayer(0, pixesClothGroup(kind), key[1], state, dir);
    // Weapon and wing only over a drawn cloth: on the stand-in they would float beside it.
    showLayer(1, figure::WEAPON, !m_standIn && key[2] > 0 ? key[2] : -1, state, dir);
    // An id of 0 means nothing is worn; it is passed as -1 so that showLayer clears what the layer
    // showed before.
    showLayer(2, figure::WING, !m_standIn && key[3] > 0 ? key[3] : -1, state, dir);
    if (m_standIn)
        drawStandIn(state, dir);
    // The body node is visible only while m_standIn holds, so a change of that flag takes effect
    // here.
    refreshVisibility();
}

// Redraws the body node from simple shapes measured from the feet. Later shapes cover earlier
// ones, so the order of the calls matters. For kinds other than items dir must be 0 to 7; both
// callers see to that.
void PixesGhost::drawStandIn(int state, int dir) {
    auto body = std::dynamic_pointer_cast<host::DrawNode>(getBodySprite());
    if (!body)
        return;
    body->clear();
    const int kind = getType();
    const host::Color4F outline = kind == GHOST_THIS ? pixesRgb(255, 220, 60) : pixesRgb(255, 255, 255, 0.85f);
    if (kind == GHOST_ITEM) {
        // A gold lozenge on the ground under the icon.
        body->drawPolygon({{-18, 0}, {0, -8}, {18, 0}, {0, 8}}, pixesRgb(230, 190, 50, 0.9f), 1, outline);
        return;
    }
    host::Color4F fill;
    switch (kind) {
    case GHOST_THIS:
        fill = pixesRgb(60, 120, 230);
        break;
    case GHOST_PLAYER: {
        // Players by job: three blues and purples, never the monsters' red or the NPCs' green.
        static const host::Color4F jobs[3] = {pixesRgb(70, 110, 210), pixesRgb(130, 90, 210), pixesRgb(60, 160, 200)};
        const int64_t job = m_ghost->attrInt(attr::job);
        // Takes the hundreds of the job modulo 3. Adding 3 keeps a negative job in range: job 200
        // gives 2, and job -100 gives -1, then 2.
        fill = jobs[static_cast<size_t>(((job / 100) % 3 + 3) % 3)];
        break;
    }
    case GHOST_MONSTER:
        fill = pixesRgb(200, 60, 45);
        break;
    case GHOST_NPC:
        fill = pixesRgb(60, 170, 85);
        break;
    case GHOST_SLAVE:
        fill = pixesRgb(220, 140, 40);
        break;
    case GHOST_DART:
        fill = pixesRgb(150, 100, 50);
        break;
    default:
        fill = pixesRgb(150, 120, 170);
        break;
    }
    const host::Vec2 f(kFeetX, kFeetY);
    body->drawPolygon(pixesEllipse(f, 22, 8), pixesRgb(0, 0, 0, 0.35f), 0, {0, 0, 0, 0});
    // The facing: up the screen for 0, clockwise; the ground is seen at a slant.
    const host::Vec2 ahead(static_cast<float>(kStepDx[dir]), -static_cast<float>(kStepDy[dir]) * 0.6f);
    const float len = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
    const host::Vec2 u(ahead.x / len, ahead.y / len), side(-u.y, u.x);
    // Returns early, so a dead figure has no facing mark and no strike line.
    if (state == STATE_DIE) {
        // Lying on the ground, greyed.
        host::Color4F grey{fill.r * 0.5f + 0.2f, fill.g * 0.5f + 0.2f, fill.b * 0.5f + 0.2f, 0.9f};
        body->drawPolygon(pixesEllipse(f + host::Vec2(0, 4), 28, 10), grey, 1, outline);
        body->drawDot(f + host::Vec2(24, 8), 7, grey);
        return;
    }
    const bool moving = state == STATE_WALK || state == STATE_RUN || state == STATE_MWALK || state == STATE_MRUN;
    if (moving) {
        const float stride = state == STATE_RUN || state == STATE_MRUN ? 12.f : 8.f;
        body->drawSegment(f + host::Vec2(-4, 10), f + host::Vec2(-stride, 0), 2.5f, fill);
        body->drawSegment(f + host::Vec2(4, 10), f + host::Vec2(stride, 0), 2.5f, fill);
    }
    const float lift = moving ? 4.f : 0.f;
    if (kind == GHOST_MONSTER) {
        // The body reaches from 4 to 44 above the feet, or 4 higher when moving. The two horns are
        // drawn first so that the body covers their roots.
        const host::Vec2 c = f + host::Vec2(0, 24 + lift);
        body->drawPolygon({c + host::Vec2(-14, 14), c + host::Vec2(-20, 30), c + host::Vec2(-6, 18)}, fill, 1, outline);
        body->drawPolygon({c + host::Vec2(14, 14), c + host::Vec2(20, 30), c + host::Vec2(6, 18)}, fill, 1, outline);
        body->drawPolygon(pixesEllipse(c, 24, 20), fill, 1.5f, outline);
    } else if (kind == GHOST_DART) {
        body->drawPolygon(
            {f + host::Vec2(-22, 8), f + host::Vec2(22, 8), f + host::Vec2(22, 36), f + host::Vec2(-22, 36)}, fill,
            1.5f, outline);
        body->drawDot(f + host::Vec2(-14, 6), 6, pixesRgb(60, 40, 20));
        body->drawDot(f + host::Vec2(14, 6), 6, pixesRgb(60, 40, 20));
    } else {
        // Standing, the trunk spans 6 to 62 above the feet, the head is centred at 74 and an NPC's
        // hat ends at 98. Moving lifts all of it by 4, while the ground shadow stays where it is.
        const float b = 6 + lift;
        body->drawPolygon(
            {f + host::Vec2(-15, b), f + host::Vec2(15, b), f + host::Vec2(11, b + 56), f + host::Vec2(-11, b + 56)},
            fill, 1.5f, outline);
        body->drawDot(f + host::Vec2(0, b + 68), 11, fill);
        if (kind == GHOST_NPC)
            body->drawPolygon({f + host::Vec2(-13, b + 74), f + host::Vec2(13, b + 74), f + host::Vec2(0, b + 92)},
                              pixesRgb(230, 200, 80), 1, outline);
    }
    // The facing mark on the ground in front of the feet.
    const host::Color4F mark = kind == GHOST_THIS ? pixesRgb(255, 220, 60) : pixesRgb(255, 255, 255, 0.9f);
    // A triangle with its tip 32 from the feet along the facing and its base 16 away, 14 wide.
    body->drawPolygon({f + u * 32, f + u * 16 + side * 7, f + u * 16 - side * 7}, mark, 0, mark);
    if (state == STATE_ATTACK || state == STATE_MAGIC || state == 3 || state == 6) {
        // A strike reaches out in the facing; a cast ends in a bright ball.
        const host::Vec2 from = f + host::Vec2(0, 36), to = from + host::Vec2(u.x * 40, u.y * 40 / 0.6f * 0.5f);
        body->drawSegment(from, to, 3, pixesRgb(255, 240, 120));
        if (state == STATE_MAGIC)
            body->drawDot(to, 8, pixesRgb(120, 200, 255));
    }
}

void PixesGhost::addEffect(const std::string& name, int group, int effectId, int zOrder, host::Vec2 offset, int param) {
    if (name.empty())
        return;
    // Without this the old node would stay a child of the sprite after its map entry is
    // overwritten, and no later call could remove it.
    removeEffect(name);
    // A sprite, so the animation's frames show on it.
    auto node = host::Sprite::create();
    node->setPosition(offset);
    // The effect's name becomes the child's name too, so it must differ from the built-in ones
    // such as "mBody", or lookups by name become ambiguous.
    m_sprite->addChild(node, zOrder, name);
    m_effects[name] = node;
    AnimationManager::getInstance().loadAnimationAsync(node, group, effectId, param, 0, 3, true);
    // Applies the hide switches to the new node, which would otherwise show even while effects are
    // hidden.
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

// The tile attributes are written even when there is no map; the sprite then keeps its old
// position until a later call finds one.
void PixesGhost::placeAtTile(int x, int y) {
    m_pattr[avatar::x] = x;
    m_pattr[avatar::y] = y;
    if (auto map = NativeNetClient::getInstance().getMap()) {
        m_sprite->setPosition(map->tileToPixel(x, y));
        m_sprite->setLocalZOrder(y);
    }
}

// Death is checked in both places because the avatar state and the server's flag are set
// separately. A time of zero or less sets the state without a timer, so update will not end it. A
// new action replaces the time left of the one before.
void PixesGhost::playAction(int state, float seconds) {
    if (PAttr(avatar::state) == STATE_DIE || m_ghost->attrInt(attr::dead) != 0)
        return;
    setPAttr(avatar::state, state);
    m_actionLeft = std::max(seconds, 0.f);
    // Asks the manager to start updating this actor, since needsUpdate has just become true.
    // weak_from_this gives an empty pointer, not an exception, when no shared_ptr owns the actor.
    if (m_actionLeft > 0)
        GhostManager::getInstance().wake(weak_from_this().lock());
}

void PixesGhost::update(float dt) {
    // Written as a negated comparison so that NaN is refused along with negative times; a NaN
    // would get into m_actionLeft and the action would never end.
    if (m_actionLeft <= 0 || !(dt >= 0))
        return;
    m_actionLeft -= dt;
    // An action of 0.5 seconds with frames of 0.2 leaves 0.3, 0.1 and then -0.1, so it ends on the
    // third frame. A mounted actor returns to the mounted idle state, and a death state set
    // meanwhile is kept.
    if (m_actionLeft <= 0 && PAttr(avatar::state) != STATE_DIE)
        setPAttr(avatar::state, m_ghost->attrInt(attr::mount) > 0 ? STATE_MIDLE : STATE_IDLE);
}

void PixesGhost::updateName(bool) {
    decoratePlate();
}

void PixesGhost::decoratePlate() {
    auto& se = ScriptEvents::getInstance();
    const int64_t id = getID();
    // Holds the actor alive through the script calls below, which might drop its last other owner.
    // It throws std::bad_weak_ptr when no shared_ptr owns the actor, so this method cannot be
    // called from the constructor.
    auto self = shared_from_this();
    if (getType() == GHOST_ITEM) {
        se.call(fn::set_item_sprite, {m_ghost->attrInt(attr::item_id), m_sprite});
        return;
    }
    host::NodePtr plate = getNameSprite();
    const std::string name = m_ghost->getName();
    // The core fills the name; the client's plate functions colour and decorate it.
    if (plate)
        if (auto label = std::dynamic_pointer_cast<host::Text>(plate->getChildByName("mNameLabel")))
            label->setString(name);
    // The label already holds the name when these calls run, so the scripts can colour and arrange
    // the finished text.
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
