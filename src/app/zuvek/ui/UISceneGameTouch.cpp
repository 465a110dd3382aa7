// Touches on the game map: tap resolution, the armed tile skill, walks with click markers and the
// touch walk; the nearby target list and target cycling; the statues that are touched by shape.
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/PlatformTool.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "config.h"
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Action.h"
#include "host/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// The limit itself is out of range: a ghost 8 tiles away along one axis gives 64 and counts, while
// one 6 tiles off on both axes gives 72 and does not.
constexpr int64_t kAimRangeSq = 72;    // squared tiles, exclusive
constexpr float kClickMarkerLift = 10; // map pixels above the tapped point
constexpr float kClickFrameSeconds = 1.f / 12;
// Six frames of 1/12 second last 0.5 seconds, so a marker plays its animation through once before
// it goes. Change the frame count, the frame time and this value together.
constexpr double kClickMarkerSeconds = 0.5;
constexpr double kRingFadeSeconds = 0.25;
constexpr int kAttackModeTeam = 102, kAttackModeGuild = 103, kAttackModeCamp = 105;

// The two statue clothes and their shapes (x, y, width, height in the picture's own pixels).
struct StatueShape {
    int64_t cloth;
    std::array<double, 4> rectBottom, rectBody;
};
constexpr std::array<StatueShape, 2> kSpeicalTouch{{
    {41072, {31, 23, 204, 150}, {54, 143, 133, 234}},
    {42024, {31, 23, 150, 100}, {54, 143, 100, 150}},
}};

// The pointer leads into a constant table and stays valid for the whole run. Null means that the
// cloth is no statue, and both touch callbacks then answer false.
const StatueShape* statueOf(int64_t cloth) {
    for (const StatueShape& s : kSpeicalTouch)
        if (s.cloth == cloth)
            return &s;
    return nullptr;
}

// All four edges count as inside. For {31, 23, 204, 150} that is x from 31 to 235 and y from 23 to
// 173.
bool inRect(const std::array<double, 4>& r, double x, double y) {
    return x >= r[0] && x <= r[0] + r[2] && y >= r[1] && y <= r[1] + r[3];
}

std::shared_ptr<core::GameMap> nativeMap() {
    return core::NativeNetClient::getInstance().getMap();
}

// Null for a missing role, for an avatar that is gone and for one whose sprite is gone. A non-null
// result therefore also proves that `role` is non-null, and callers rely on this when they use the
// role without another check.
std::shared_ptr<core::MainAvatar> avatarOf(const mainrole::MainRoleState* role) {
    auto a = role ? role->_mainAvatar.lock() : nullptr;
    return a && !host::Node::isNull(a->getSprite()) ? a : nullptr;
}

bool finite(host::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The screen point of an event's `pos` {x, y}; nothing when absent, not numbers or not finite.
std::optional<host::Vec2> eventPos(const NotifyEvent& event) {
    auto it = event.fields.find("pos");
    if (it == event.fields.end() || !it->is_object())
        return std::nullopt;
    auto x = it->find("x"), y = it->find("y");
    if (x == it->end() || y == it->end() || !x->is_number() || !y->is_number())
        return std::nullopt;
    const double px = x->get<double>(), py = y->get<double>();
    // Converting a double beyond the float range to float is undefined behaviour, so such values
    // are turned away before the casts below.
    constexpr double kLimit = std::numeric_limits<float>::max();
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kLimit || std::abs(py) > kLimit)
        return std::nullopt;
    return host::Vec2{static_cast<float>(px), static_cast<float>(py)};
}

// The current map's destination layer: map points live in its node space. The layer found at
// entry stands in while no native map is shown.
host::NodePtr destLayerOf(const host::NodePtr& entryLayer) {
    // The layer is looked up again on each call and not kept, because the map can change between
    // two touches. The result is null when neither the map's layer nor the entry layer is alive.
    if (auto map = nativeMap(); map && map->isAttached() && !host::Node::isNull(map->getDestLayer()))
        return map->getDestLayer();
    return host::Node::isNull(entryLayer) ? nullptr : entryLayer;
}

// Unlike the layer lookup, this has no fallback for a missing native map, since only the map can
// turn pixels into tiles. Without one, tile walks and tile skills do nothing, while the touch walk
// can still run on the entry layer.
std::optional<core::Tile> tileAt(const host::NodePtr& dest, host::Vec2 screen) {
    auto map = nativeMap();
    if (!map || host::Node::isNull(dest) || !finite(screen))
        return std::nullopt;
    return map->pixelToTile(dest->convertToNodeSpace(screen));
}

// What a touch-walk call works on; nothing without the character or the destination layer, or
// for a point that is not finite.
struct WalkParts {
    // Non-null in every value that walkParts returns, because avatarOf gives no avatar for a null
    // role.
    mainrole::MainRoleState* role;
    std::shared_ptr<core::MainAvatar> avatar;
    host::Vec2 mapPoint;
};
std::optional<WalkParts> walkParts(const SceneMainRoleLinks& links, const host::NodePtr& entryLayer,
                                   host::Vec2 screen) {
    mainrole::MainRoleState* role = links.state ? links.state() : nullptr;
    auto avatar = avatarOf(role);
    host::NodePtr dest = destLayerOf(entryLayer);
    if (!avatar || !dest || !finite(screen))
        return std::nullopt;
    return WalkParts{role, std::move(avatar), dest->convertToNodeSpace(screen)};
}

} // namespace

// ---------------------------------------------------------------- engine callbacks by name

void UISceneGameObject::registerTouchCallbacks() {
    auto& se = core::ScriptEvents::getInstance();
    se.registerFunction(core::fn::check_touch_pos, [](const core::Args& a) {
        return core::Value(check_touch_pos(core::toInt(core::argAt(a, 0)), core::toInt(core::argAt(a, 1))));
    });
    se.registerFunction(core::fn::handleTouchPixels, [](const core::Args& a) {
        return core::Value(handleTouchPixels(core::toInt(core::argAt(a, 0)), core::toNumber(core::argAt(a, 1)),
                                             core::toNumber(core::argAt(a, 2))));
    });
}

// Must name the same functions as registerTouchCallbacks; a callback added there needs its line
// here too.
void UISceneGameObject::unregisterTouchCallbacks() {
    auto& se = core::ScriptEvents::getInstance();
    se.unregisterFunction(core::fn::check_touch_pos);
    se.unregisterFunction(core::fn::handleTouchPixels);
}

// Tells whether a cloth is to be touched by its shape, which handleTouchPixels then tests. The
// answer is false for a cloth outside the statue table and for the one build named by the two
// switches.
bool UISceneGameObject::check_touch_pos(int64_t kind, int64_t cloth) {
    (void)kind;
    if (!statueOf(cloth))
        return false;
    // One channel's build draws the statues whole.
    const std::string& tag = buildSwitches.STATUE_SHAPE_OFF_TAG;
    const std::string& version = buildSwitches.STATUE_SHAPE_OFF_VERSION;
    // Both switches must be set and both must match the platform's strings. If either is empty,
    // the shapes stay in use.
    if (!tag.empty() && !version.empty() && PlatformTool::getConfigString("platform_tag") == tag &&
        PlatformTool::getConfigString("version_code") == version)
        return false;
    return true;
}

// A hit in either rectangle is enough. For cloth 42024, the point (100, 160) misses the bottom
// one, which ends at y 123, but lies in the body one, x 54 to 154 and y 143 to 293. The point
// (100, 130) falls between the two and misses.
bool UISceneGameObject::handleTouchPixels(int64_t cloth, double x, double y) {
    const StatueShape* s = statueOf(cloth);
    return s && (inRect(s->rectBottom, x, y) || inRect(s->rectBody, x, y));
}

// ---------------------------------------------------------------- taps

bool UISceneGameObject::selectable(int64_t id) const {
    if (id == 0)
        return false;
    auto g = core::NativeNetClient::getInstance().getGhostByID(id);
    if (!g)
        return false;
    const int kind = g->getType();
    // The character's own slave can't be picked; one with another owner goes on to the checks
    // below.
    if (kind == Const::GHOST_SLAVE) {
        auto me = core::GhostManager::getInstance().getMainAvatar();
        if (me && g->attrInt(Const::net_item_owner) == me->getID())
            return false;
    }
    // This test must stay ahead of the dead check: a monster with a collect time remains
    // selectable even when its dead attribute is set.
    if (kind == Const::GHOST_MONSTER && g->attrInt(Const::net_collecttime) > 0)
        return true;
    if ((kind == Const::GHOST_PLAYER || kind == Const::GHOST_MONSTER) && core::toBool(g->NetAttr(Const::net_dead)))
        return false;
    return true;
}

// Resolves a tap by priority: NPC, current target, item, then a new monster or player, and last
// any other ghost. True means that the tap landed on something that takes it, even if nothing was
// selected; false means that it is free for other use.
bool UISceneGameObject::handleGhostsTouched(host::Vec2 screen) {
    auto map = nativeMap();
    if (!map || !map->isAttached() || !finite(screen))
        return false;
    auto& gm = core::GhostManager::getInstance();
    mainrole::MainRoleState* role = mainRole.state ? mainRole.state() : nullptr;
    if (const int64_t npc = gm.hitTest(Const::GHOST_NPC, screen)) {
        // Choosing an NPC drops the lock on an attacked ghost. This branch returns early, so
        // `_clickattack` keeps its earlier value.
        if (role)
            role->lockAttackPlayer = 0;
        gm.selectGhost(npc);
        return true;
    }
    const int64_t monster = gm.hitTest(Const::GHOST_MONSTER, screen);
    const int64_t player = gm.hitTest(Const::GHOST_PLAYER, screen);
    const std::vector<int64_t> items = gm.hitTestAll(screen, Const::GHOST_ITEM);
    // Written on every tap that gets past the NPC test, so a tap on an item alone or on empty
    // ground also clears the flag.
    if (role)
        role->_clickattack = monster != 0 || player != 0;

    if (monster || player || !items.empty()) {
        const int64_t aim = mainRole.getAimGhostID ? mainRole.getAimGhostID() : 0;
        // The current target is tested before items, so an item lying under it doesn't take the
        // tap away from it.
        if (aim > 0 && (aim == monster || aim == player)) {
            // A tap on the current target acts on it; with a tile skill armed it does nothing here.
            auto target = core::NativeNetClient::getInstance().getGhostByID(aim);
            if (!NetClient.mSelectGridSkill && avatarOf(role) && target) {
                // A monster with a collect time is not attacked: the flag asks for an approach,
                // where other targets get the default skill.
                if (target->getType() == Const::GHOST_MONSTER && target->attrInt(Const::net_collecttime) > 0) {
                    if (role)
                        role->_moveToNearAttack = true;
                } else if (mainRole.startCastSkill && mainRole.checkDefaultSkillAttack) {
                    mainRole.startCastSkill(mainRole.checkDefaultSkillAttack());
                }
            }
            return true;
        }
        // Items come before a new monster or player under the same point. The walk goes to the
        // tapped point, and the first item hit is the one selected.
        if (!items.empty()) {
            startAutoMoveToPos(screen);
            auto first = core::NativeNetClient::getInstance().getGhostByID(items.front());
            // The ghost is looked up again by id and may be missing, in which case the walk goes
            // on without the automatic pick at its end.
            if (role && first && first->getType() == Const::GHOST_ITEM)
                role->_moveEndAutoPick = true;
            gm.selectGhost(items.front());
            return true;
        }
        // With both under the tap, the monster is the only candidate. If it can't be selected,
        // nothing is aimed at, yet the tap still counts as taken.
        const int64_t candidate = monster ? monster : player;
        if (selectable(candidate)) {
            if (mainRole.setAimGhostID)
                mainRole.setAimGhostID(candidate);
            gm.selectGhost(candidate);
            if (role)
                role->lockAttackPlayer = candidate;
            // Comes last, so the aim, the selection and the lock already point at the candidate
            // when the attack starts.
            if (mainRole.quickAttack)
                mainRole.quickAttack(std::nullopt);
        }
        return true;
    }

    // Reached only when no NPC, monster, player or item was hit. A single ghost takes the tap
    // whether or not it can be selected.
    const std::vector<int64_t> all = gm.hitTestAll(screen);
    if (all.size() == 1) {
        if (selectable(all.front()))
            gm.selectGhost(all.front());
        return true;
    }
    // With several ghosts none is selected here; the answer only tells whether one of them could
    // be. An empty list gives false.
    return std::any_of(all.begin(), all.end(), [this](int64_t id) { return selectable(id); });
}

// One tap uses up the armed skill. A tap that resolves to no tile returns before the reset, so the
// skill stays armed for the next one.
void UISceneGameObject::handleGridSkillTouched(host::Vec2 screen) {
    if (!NetClient.mSelectGridSkill)
        return;
    const std::optional<core::Tile> tile = tileAt(destLayerOf(m_st.destlayer), screen);
    if (!tile)
        return;
    // Copied out before the reset, since the optional holds no value afterwards.
    const int skill = *NetClient.mSelectGridSkill;
    NetClient.mSelectGridSkill.reset();
    if (mainRole.pushGridSkillWait)
        mainRole.pushGridSkillWait(skill, tile->x, tile->y);
}

// ---------------------------------------------------------------- walks and markers

void UISceneGameObject::startAutoMoveToPos(host::Vec2 screen) {
    const std::optional<core::Tile> tile = tileAt(destLayerOf(m_st.destlayer), screen);
    mainrole::MainRoleState* role = mainRole.state ? mainRole.state() : nullptr;
    auto avatar = avatarOf(role);
    if (!tile || !avatar)
        return;
    // `role` needs no check here because a non-null avatar implies it. The pending approach and
    // the automatic fight are both called off before the new walk is ordered.
    role->_moveToNearAttack = false;
    if (mainRole.stopAutoFight)
        mainRole.stopAutoFight();
    avatar->autoMoveTo(tile->x, tile->y);
}

// An event without a usable position changes nothing at all: the checks come before the touch
// flag, the automatic modes and the marker.
void UISceneGameObject::handleMapTouched(const NotifyEvent& event) {
    const std::optional<host::Vec2> screen = eventPos(event);
    if (!screen)
        return;
    m_st.touchMap = true;
    if (mainRole.stopAutoDart)
        mainRole.stopAutoDart();
    if (mainrole::MainRoleState* role = mainRole.state ? mainRole.state() : nullptr)
        role->_targetNPCName.clear();
    // The marker below doesn't depend on this call: it appears even when no tile was found and no
    // walk began, as long as there is a destination layer.
    startAutoMoveToPos(*screen);
    host::NodePtr dest = destLayerOf(m_st.destlayer);
    if (!dest)
        return;
    auto& markers = m_st.clickAnim;
    // New markers are added at the back, so the front one is the oldest. It leaves both the screen
    // and the list before the next is added, which keeps the list within kMaxClickMarkers.
    if (markers.size() >= kMaxClickMarkers) {
        if (!host::Node::isNull(markers.front()))
            markers.front()->removeFromParent();
        markers.erase(markers.begin());
    }
    addClickAnim(dest->convertToNodeSpace(*screen));
}

// Takes a point in the destination layer's node space, not a screen point; handleMapTouched
// converts it first.
void UISceneGameObject::addClickAnim(host::Vec2 mapPoint) {
    host::NodePtr dest = destLayerOf(m_st.destlayer);
    if (!dest || !finite(mapPoint))
        return;
    host::Animation anim;
    for (int i = 1; i <= 6; ++i)
        anim.frames.push_back("click_0" + std::to_string(i));
    anim.delayPerUnit = kClickFrameSeconds;
    auto sprite = host::Sprite::createWithSpriteFrameName(anim.frames.front());
    sprite->setPosition(mapPoint.x, mapPoint.y + kClickMarkerLift);
    sprite->setBlendAdditive(true);
    // This action never ends by itself; the sequence below is what finishes the marker.
    sprite->runAction(host::RepeatForever::create(host::Animate::create(std::move(anim))));
    // The marker drops itself from the list (a map entry may have emptied it since).
    std::weak_ptr<host::Node> weak = sprite;
    // The callback holds the sprite weakly, because a strong pointer in an action that the sprite
    // itself owns would keep it alive in a cycle. The list entry goes before RemoveSelf detaches
    // the sprite, and erasing one that is already gone does nothing.
    sprite->runAction(
        host::Sequence::create({host::DelayTime::create(kClickMarkerSeconds), host::CallFunc::create([this, weak] {
                                    auto& markers = m_st.clickAnim;
                                    auto self = weak.lock();
                                    markers.erase(std::remove(markers.begin(), markers.end(), self), markers.end());
                                }),
                                host::RemoveSelf::create()}));
    dest->addChild(sprite);
    m_st.clickAnim.push_back(sprite);
}

// ---------------------------------------------------------------- touch walk

void UISceneGameObject::findingTouchStart(host::Vec2 screen) {
    // A press alone stops neither the automatic fight nor the dart and keeps the NPC name; that
    // waits for a move or the release.
    if (auto w = walkParts(mainRole, m_st.destlayer, screen))
        w->avatar->touchWalkStart(w->mapPoint);
}

void UISceneGameObject::findingTouchMove(host::Vec2 screen) {
    // The parts are gathered anew for each event, since the avatar or the map may have changed
    // since the touch began.
    auto w = walkParts(mainRole, m_st.destlayer, screen);
    if (!w)
        return;
    w->role->_targetNPCName.clear();
    if (mainRole.stopAutoDart)
        mainRole.stopAutoDart();
    if (mainRole.stopAutoFight)
        mainRole.stopAutoFight();
    w->avatar->touchWalkMove(w->mapPoint);
}

void UISceneGameObject::findingTouchEnd(host::Vec2 screen) {
    auto w = walkParts(mainRole, m_st.destlayer, screen);
    if (!w)
        return;
    // The release drops the pending approach, which the move handler leaves alone. The dart and
    // the NPC name are not touched here, so a press without a move keeps them.
    w->role->_moveToNearAttack = false;
    if (mainRole.stopAutoFight)
        mainRole.stopAutoFight();
    w->avatar->touchWalkEnd(w->mapPoint);
}

std::optional<host::Vec2> UISceneGameObject::get_mainrole_pixespos() const {
    auto avatar = avatarOf(mainRole.state ? mainRole.state() : nullptr);
    // The layer is only required to exist; the position itself comes from the sprite. The result
    // is in screen space, the same space that the touch methods take.
    if (!avatar || !destLayerOf(m_st.destlayer))
        return std::nullopt;
    // The sprite's anchor is the tile's top-left corner: the centre lies half a tile right and down.
    return avatar->getSprite()->convertToWorldSpaceAR({core::TILE_WIDTH / 2.f, -core::TILE_HEIGHT / 2.f});
}

// ---------------------------------------------------------------- target choice

std::vector<mainrole::AimGhost> UISceneGameObject::getAimGhosts(int kind, int attackMode) {
    // Lists the ghosts of one kind that may be targeted, best first. Any kind but monster or
    // player gives an empty list, as does a missing character. The position is read only after
    // updateAttr has run.
    auto avatar = MainRole.updateAttr();
    if (!avatar || (kind != Const::GHOST_MONSTER && kind != Const::GHOST_PLAYER))
        return {};
    const int64_t meX = MainRole.state.mX, meY = MainRole.state.mY;
    const core::NetGhostPtr& me = avatar->getNetGhost();
    const std::string guild = me->attrText(Const::net_guild_name);
    const int64_t team = me->attrInt(Const::net_teamid);

    // Ranked by small keys over the ghosts themselves; only the kept ones are snapshotted, in order.
    struct Ranked {
        bool ownTile; // on the character's own tile: after every ghost at a positive distance
        // Compared in this order after `ownTile`: nearer first, then lower hp, then lower id, so
        // that equal ghosts don't swap places between calls. Distances 0, 1 and 64 come out as 1,
        // 64, 0.
        int64_t d2, hp, id;
        // Points at the shared pointer handed to the visitor, without a copy. It must stay in
        // place until the snapshots are made, so the ghost set must not change in between.
        const core::NetGhostPtr* ghost;
        bool operator<(const Ranked& o) const {
            return std::tie(ownTile, d2, hp, id) < std::tie(o.ownTile, o.d2, o.hp, o.id);
        }
    };
    auto& nc = core::NativeNetClient::getInstance();
    std::vector<Ranked> list;
    list.reserve(nc.ghostCount());
    nc.forEachNearGhost(kind, [&](const core::NetGhostPtr& g) {
        const int64_t d2 = mainrole::squaredTileDistance(g->attrInt(Const::net_x), g->attrInt(Const::net_y), meX, meY);
        if (d2 >= kAimRangeSq)
            return;
        if (kind == Const::GHOST_PLAYER) {
            // Applies to players only. Team mode drops group members by name, guild mode drops
            // players with the same guild name, and camp mode drops those with the same team id;
            // any other mode keeps everyone.
            const bool keep = attackMode == kAttackModeTeam    ? !NetClient.isGroupMember(g->attrText(Const::net_name))
                              : attackMode == kAttackModeGuild ? g->attrText(Const::net_guild_name) != guild
                              : attackMode == kAttackModeCamp  ? g->attrInt(Const::net_teamid) != team
                                                               : true;
            if (!keep)
                return;
        }
        list.push_back({d2 == 0, d2, g->attrInt(Const::net_hp), g->attrInt(Const::net_id), &g});
    });
    std::sort(list.begin(), list.end());
    std::vector<mainrole::AimGhost> out;
    out.reserve(list.size());
    for (const Ranked& r : list)
        out.push_back(MainRoleObject::aimGhostOf(*r.ghost));
    return out;
}

// Each call selects the best-ranked ghost that was not chosen before. With A and B in range, three
// calls give A, B and A again, as the history starts over once all have had a turn.
void UISceneGameObject::handleAutoChangeAim(const NotifyEvent& event) {
    hideUIPlayer();
    auto& gm = core::GhostManager::getInstance();
    // The old selection goes first, so nothing stays selected if the search below finds no target.
    gm.selectGhost(0);
    // Anything but the player kind asks for monsters.
    const int kind =
        event.get<int64_t>("targetType", 0) == Const::GHOST_PLAYER ? Const::GHOST_PLAYER : Const::GHOST_MONSTER;
    if (auto avatar = avatarOf(mainRole.state ? mainRole.state() : nullptr)) {
        auto ring = host::Sprite::create(kind == Const::GHOST_PLAYER ? "needload/img_attack_range_player.png"
                                                                     : "needload/img_attack_range_monster.png");
        const host::NodePtr& sprite = avatar->getSprite();
        // Half a tile right and down of the sprite's anchor, the tile corner.
        ring->setPosition(sprite->getAnchorPointInPoints() +
                          host::Vec2(core::TILE_WIDTH / 2.f, -core::TILE_HEIGHT / 2.f));
        ring->setScale(2);
        // Starts invisible so that the fade-in has something to raise. The ring is gone after two
        // fades of 0.25 seconds, and it shows even when no target is found.
        ring->setOpacity(0);
        ring->runAction(host::Sequence::create({host::FadeIn::create(kRingFadeSeconds),
                                                host::FadeOut::create(kRingFadeSeconds), host::RemoveSelf::create()}));
        sprite->addChild(ring);
    }
    // The history and the nearby list belong to one kind, so a switch between players and monsters
    // starts both afresh.
    if (m_st.attackTargetType != kind) {
        m_st.attackTargetType = kind;
        m_st.mAutoSelectedGhosts.clear();
        m_st.nearbyGhosts.clear();
    }
    const std::vector<mainrole::AimGhost> list = getAimGhosts(kind, NetClient.mAttackMode);
    if (list.empty())
        return;
    // Filled only while empty: further calls for the same kind keep the existing list and its
    // order.
    if (m_st.nearbyGhosts.empty())
        m_st.nearbyGhosts = core::NativeNetClient::getInstance().getNearGhost(kind);
    auto& history = m_st.mAutoSelectedGhosts;
    auto fresh = std::find_if(list.begin(), list.end(), [&history](const mainrole::AimGhost& g) {
        return std::find(history.begin(), history.end(), g.mID) == history.end();
    });
    // The list is known to be non-empty here, so its first entry can be used. The history is
    // cleared before the push below and then holds just the new choice.
    if (fresh == list.end()) {
        fresh = list.begin();
        history.clear();
    }
    const int64_t chosen = fresh->mID;
    history.push_back(chosen);
    gm.selectGhost(chosen);
}
