// The native core's actor callbacks: actors meeting and leaving view, drawn players, the selection
// and the escort cart's halo.
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/ui/UIPixesGhost.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/AnimationManager.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/DrawNode.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A display setting: its stored truth, or the default when none is stored.
bool confOn(const char* key, bool def) {
    const nlohmann::json v = UserConfig::getConf(key);
    if (v.is_null())
        return def;
    if (v.is_boolean())
        return v.get<bool>();
    // A stored 0 reads as off, and other numbers, such as 1 or -1, read as on.
    if (v.is_number())
        return v.get<double>() != 0;
    // Stored text, lists and objects read as off even when the default is true, because the
    // default stands in for an absent value alone.
    return false;
}

// Quietly does nothing when the parent or the named child is absent, so callers can pass names
// that some actors' sprites don't carry.
void setChildVisible(const host::NodePtr& parent, const char* name, bool visible) {
    if (host::Node::isNull(parent))
        return;
    if (host::NodePtr n = parent->getChildByName(name); !host::Node::isNull(n))
        n->setVisible(visible);
}

// This name is both the effect's key on the actor and the name under which its node is found in
// the sprite, so adding, finding and removing the ring must all use it.
constexpr const char* kRing = "selected";
constexpr int kRingEffect = 1140007;

// The core draws the looks of these groups on its figures.
static_assert(core::figure::CLOTH == AVATAR_RES::CLOTH && core::figure::WING == AVATAR_RES::WING &&
              core::figure::MONSTER == AVATAR_RES::MONSTER && core::figure::NPC == AVATAR_RES::NPC &&
              core::figure::WEAPON == AVATAR_RES::WEAPON);

// Without the ring's art the target still shows: a drawn ring on the ground under the feet.
void sceneActorsDrawRing(const std::shared_ptr<core::PixesGhost>& g) {
    // The ring node exists once addEffect(kRing) has run on the actor, so this must be called
    // after it; otherwise there is nothing to hang the drawing on.
    host::NodePtr ring = g->getSprite()->getChildByName(kRing);
    if (host::Node::isNull(ring) || core::AnimationManager::getInstance().getAnimation(AVATAR_RES::EFFECT, kRingEffect))
        return;
    auto draw = host::DrawNode::create();
    std::vector<host::Vec2> outer, inner;
    // Walks the ellipse in 24 steps of 15 degrees. Step 0 gives the outer point (30, 0) and step 6
    // gives (0, 13); the smaller height makes the circle look flat on the ground.
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * std::numbers::pi * i / 24;
        outer.push_back({static_cast<float>(30 * std::cos(a)), static_cast<float>(13 * std::sin(a))});
        inner.push_back({static_cast<float>(24 * std::cos(a)), static_cast<float>(10 * std::sin(a))});
    }
    // Monsters get a red ring, other kinds a yellow one.
    const host::Color4F colour = g->getType() == Const::GHOST_MONSTER ? host::Color4F{1, 0.3f, 0.2f, 0.95f}
                                                                      : host::Color4F{1, 0.85f, 0.2f, 0.95f};
    // The outer ellipse has a faint fill of the same colour, while the inner one is an outline
    // with a fully transparent fill.
    draw->drawPolygon(outer, {colour.r, colour.g, colour.b, 0.18f}, 2.5f, colour);
    draw->drawPolygon(inner, {0, 0, 0, 0}, 1.5f, colour);
    ring->addChild(draw, 0, "ringStandIn");
}

} // namespace

// Records the actor as nearby and applies the display settings. A repeated meeting adds no second
// entry to the list but still applies the settings again.
void UISceneGameObject::ghost_map_meet(int64_t id) {
    auto& list = m_st.nearbyGhosts;
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
    ghost_settings(id);
}

// Reads the stored settings afresh on each call, so calling it again for an actor brings it in
// line with a changed setting. An id without an avatar is ignored, and kinds other than players
// and monsters are left as they are.
void UISceneGameObject::ghost_settings(int64_t id) {
    auto a = core::GhostManager::getInstance().getPixesAvatarByID(id);
    if (!a)
        return;
    const int kind = a->getType();
    if (kind == Const::GHOST_PLAYER || kind == Const::GHOST_THIS) {
        a->setHideEffect(confOn("HideEffect", false));
        a->setHideTitle(confOn("HideTitle", false));
        // HidePlayer applies to other players; the player's own figure (GHOST_THIS) is left out of
        // it.
        if (kind == Const::GHOST_PLAYER)
            a->setHideFigure(confOn("HidePlayer", false));
        if (const host::NodePtr& sprite = a->getSprite(); !host::Node::isNull(sprite)) {
            setChildVisible(sprite, "mBloodText", confOn("BloodText", true));
            setChildVisible(sprite, "mBloodBar", confOn("BloodBar", true));
        }
        if (host::NodePtr plate = a->getNameSprite(); !host::Node::isNull(plate)) {
            plate->setVisible(confOn("NameShow", true));
            // The sense is inverted: turning RoleNameShow on hides the official title and the
            // guild label and leaves the rest of the plate alone. With nothing stored, both labels
            // show.
            const bool titles = !confOn("RoleNameShow", false);
            setChildVisible(plate, "mOfficialTitle", titles);
            setChildVisible(plate, "mGuildLabel", titles);
        }
    } else if (kind == Const::GHOST_MONSTER) {
        a->setHideFigure(confOn("HideMonster", false));
        if (host::NodePtr plate = a->getNameSprite(); !host::Node::isNull(plate))
            plate->setVisible(confOn("MonsterNameShow", true));
    }
}

// Undoes what the scene holds about an actor that leaves: its list entry, the target panel, the
// aim and its buff data. These are tested separately because the shown target and the aimed one
// can be different actors.
void UISceneGameObject::ghost_map_bye(int64_t id) {
    auto& list = m_st.nearbyGhosts;
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end())
        list.erase(it);
    // With no target recorded, the panel is hidden whichever actor leaves.
    if (m_st.showTargetID <= 0) {
        hideUIPlayer();
    } else if (m_st.showTargetID == id) {
        hideUIPlayer();
        core::GhostManager::getInstance().selectGhost(0);
    }
    // The mainRole hooks are callable slots that may be empty, so each is tested before it is
    // called.
    if (mainRole.getAimGhostID && mainRole.getAimGhostID() == id) {
        if (mainRole.setAimGhostID)
            mainRole.setAimGhostID(0);
        for (const host::NodePtr& f : {host::NodePtr(m_st.uiPlayer), host::NodePtr(m_st.uimonsternew)})
            if (!host::Node::isNull(f))
                f->setVisible(false);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_EXTEND_VISIBLE, {{"visible", true}}));
    }
    // The buff table has 32-bit keys. Without the range test an id of 4294967297 would be cut down
    // to 1 and erase another actor's entry.
    if (id >= 0 && id <= UINT32_MAX)
        NetClient.mNetBuff.erase(static_cast<uint32_t>(id));
}

// On the battle map it marks the name by camp, then applies the display settings as ghost_map_meet
// does, but without touching the nearby list.
void UISceneGameObject::after_add_net_ghost(int64_t id) {
    if (NetClient.mNetMap.mMapID.value_or("") == "zozozeBattle") {
        auto g = UIPixesGhost::getPixesGhost(id);
        if (g) {
            const int64_t camp = g->getNetGhost()->attrInt(Const::net_teamid);
            std::string prefix;
            // Red is the starting colour, so camp 1 just adds its prefix, camp 2 also switches to
            // blue, and another camp value gives a red name without a prefix.
            host::Color4B colour{255, 0, 0, 255};
            if (camp == 1) {
                prefix = "<蚩尤>";
            } else if (camp == 2) {
                prefix = "<轩辕>";
                colour = {0, 0, 255, 255};
            }
            host::NodePtr plate = g->getNameSprite();
            auto label = host::Node::isNull(plate)
                             ? nullptr
                             : std::dynamic_pointer_cast<host::Text>(plate->getChildByName("mNameLabel"));
            if (label) {
                label->setTextColor(colour);
                // The text is built from the network name and not from the label's present text,
                // so a second call doesn't stack a second prefix.
                label->setString(prefix + g->getNetGhost()->attrText(Const::net_name));
            }
        }
    }
    ghost_settings(id);
}

// Flag 0 drops the selection of the actor, flag 1 selects it, and other values do nothing. The id
// is looked up both as a general actor and as an avatar, and one hit is enough to go on.
void UISceneGameObject::select_some_one(int64_t flag, const std::shared_ptr<core::PixesGhost>& actor) {
    if (!actor)
        return;
    const int64_t id = actor->getNetGhost()->attrInt(Const::net_id);
    auto& gm = core::GhostManager::getInstance();
    auto object = gm.getPixesGhostByID(id);
    auto avatar = gm.getPixesAvatarByID(id);
    if (!object && !avatar)
        return;
    const int kind = object ? object->getType() : avatar->getType();
    mainrole::MainRoleState* role = mainRole.state ? mainRole.state() : nullptr;
    const int64_t aim = mainRole.getAimGhostID ? mainRole.getAimGhostID() : 0;
    if (flag == 0) {
        if (avatar)
            avatar->removeEffect(kRing);
        if (kind == Const::GHOST_ITEM && object)
            object->removeEffect(kRing);
        // The aim is cleared here when it and the attack lock both point at this actor, so
        // deselecting an old target can't wipe the aim at a new one.
        if (aim == id && role && role->lockAttackPlayer == id) {
            role->lockAttackPlayer = 0;
            if (mainRole.setAimGhostID)
                mainRole.setAimGhostID(0);
        }
        return;
    }
    if (flag != 1)
        return;
    // Selecting the same actor again leaves mChangeAimFirst as it is; the flag is raised on a
    // change of target.
    if (NetClient.mLastAimGhost != id) {
        NetClient.mLastAimGhost = id;
        NetClient.mChangeAimFirst = true;
    }
    if (role)
        role->_moveToNearAttack = false;
    if (kind == Const::GHOST_NPC) {
        NetClient.NpcTalk(id, "100");
    } else if (kind == Const::GHOST_ITEM) {
        // nothing further
    } else if (kind == Const::GHOST_NEUTRAL) {
        // Without the distance hook the value is -1, which fails the range test below and leads to
        // the walking branch.
        const double d = mainRole.getGhostDistance ? mainRole.getGhostDistance(id) : -1;
        const auto& g = object ? object : avatar;
        // A distance of 2 starts the talk at once, while 3 sends the player walking to the actor's
        // cell instead.
        if (d >= 0 && d <= 2) {
            NetClient.PushScriptTable(
                "mon.menpaiNeutral.onTalk999",
                util::encode(nlohmann::json{
                    {"actionid", "talk"}, {"pid", id}, {"name", g->getNetGhost()->attrText(Const::net_name)}}));
        } else if (mainRole.startAutoMoveToMap) {
            mainRole.startAutoMoveToMap(NetClient.mNetMap.mMapID.value_or(""),
                                        static_cast<int>(g->getNetGhost()->attrInt(Const::net_x)),
                                        static_cast<int>(g->getNetGhost()->attrInt(Const::net_y)), 3);
        }
    } else {
        // Switching from one kind to another, say from a monster to a player, empties the nearby
        // list. The first selection, with ghostType still unset, keeps it.
        if (m_st.ghostType && *m_st.ghostType != kind)
            m_st.nearbyGhosts.clear();
        m_st.ghostType = kind;
        if (kind == Const::GHOST_PLAYER) {
            if (role)
                role->_lastAimID = id;
            showUIPlayer(id);
        } else if (kind == Const::GHOST_MONSTER || kind == Const::GHOST_THIS) {
            showUIPlayer(id);
        } else {
            hideUIPlayer();
        }
        if (mainRole.setAimGhostID)
            mainRole.setAimGhostID(id);
    }
    // Selecting an NPC leaves the earlier ring in place. The other kinds remove it, but a new one
    // goes to players and monsters alone, so choosing an item ends with no ring.
    if (kind != Const::GHOST_NPC) {
        if (m_st.selectOth) {
            if (auto old = gm.getPixesAvatarByID(*m_st.selectOth))
                old->removeEffect(kRing);
            m_st.selectOth.reset();
        }
        if ((kind == Const::GHOST_PLAYER || kind == Const::GHOST_MONSTER) && object) {
            // The effect must be added before the drawn ring, which looks up the node this call
            // creates.
            object->addEffect(kRing, AVATAR_RES::EFFECT, kRingEffect, -10, {33, -22}, 4);
            sceneActorsDrawRing(object);
            m_st.selectOth = id;
        }
    }
}

// Puts the name on a cart whoever owns it; the sprites and the halo are recorded just for the
// player's own cart.
void UISceneGameObject::showDartHalo(int64_t kind, const std::shared_ptr<core::PixesGhost>& actor) {
    if (kind != Const::GHOST_DART || !actor)
        return;
    const auto& g = actor->getNetGhost();
    if (host::NodePtr plate = actor->getNameSprite(); !host::Node::isNull(plate))
        show_dart_name(plate, g->attrText(Const::net_name));
    // A cart without an owner reads as -1, not as an id that could equal the player's.
    const int64_t owner = g->attrInt(Const::net_item_owner, -1);
    auto me = core::GhostManager::getInstance().getMainAvatar();
    if (!me || owner != me->getNetGhost()->attrInt(Const::net_id))
        return;
    mainrole::MainRoleState* role = mainRole.state ? mainRole.state() : nullptr;
    if (!role || host::Node::isNull(actor->getSprite()))
        return;
    role->mDartSprite = actor->getSprite();
    role->mDartClothSprite = actor->getDressSprite(0);
    // The halo is made once and kept in the role state, so a later call refreshes the two sprites
    // above but doesn't add a second halo.
    if (host::Node::isNull(role->mDartHalo)) {
        auto halo = host::ImageView::create("needload/img_dart_halo.png");
        halo->setAnchorPoint({0.5f, 0.5f});
        if (!host::Node::isNull(m_st.alivelayer))
            m_st.alivelayer->addChild(halo, -1);
        role->mDartHalo = halo;
    }
}

void UISceneGameObject::updatePkEnable(const NotifyEvent* event) {
    (void)event;
    // The event's contents play no part; its arrival is enough to drop the stored click
    // animations.
    m_st.clickAnim.clear();
}
