// A drawn ghost: the actor object that the ghost manager hands out. It carries the ghost's
// network attributes (through its NetGhost), its avatar attributes, its sprite with the name
// plate, dress layers and named effects, and its hide switches.
//
// Node layout under the sprite. The sprite's origin is its position, the top-left corner of the
// ghost's tile in the actor layer, so an offset (33, -22) is the tile's centre, where the figure
// stands:
//   "dress0".."dress2"  cloth, weapon and wing sprites at the feet, playing the action animation
//   of the ghost's look in its state and facing; "mBody", the drawn stand-in figure shown while the
//   cloth has no animation; "shadow"; the name plate "mNamePlate" at (33, 88) (a player's plate
//   hangs under "mHead", a node at the top of the figure, so its plate offsets count from there);
//   named effects as children named after the effect. An item on the ground has the drop sprite
//   layout instead: children "mBody" (a mark on the ground), "icon" and "name".
#pragma once
#include "core/NetGhost.h"
#include "host/Node.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace core {

// Avatar attribute indexes the core itself writes (the client holds the avatar_* list).
namespace avatar {
inline constexpr int id = 0, type = 1, state = 2, x = 3, y = 4, dir = 5, target_x = 6, target_y = 7, automove_flag = 12;
inline constexpr int count = 13;
} // namespace avatar

// Action states (values of the avatar state attribute).
inline constexpr int STATE_IDLE = 0, STATE_WALK = 1, STATE_RUN = 2, STATE_ATTACK = 4, STATE_MAGIC = 5, STATE_DIE = 7,
                     STATE_MIDLE = 10, STATE_MWALK = 11, STATE_MRUN = 12;

inline constexpr int kDressLayers = 3;

// Resource groups of the looks the figure plays (the client's avatar resource groups): the
// animation of (group, look id) holds the frames "<state>_<dir>_..." of every action and facing.
namespace figure {
inline constexpr int CLOTH = 1, WING = 2, MONSTER = 3, NPC = 4, WEAPON = 5;
} // namespace figure

// Where the figure stands, from the sprite's origin: the tile's centre.
inline constexpr float kFeetX = 33, kFeetY = -22;
// The height of the player's plate holder "mHead" above the sprite's origin.
inline constexpr float kHeadY = 100;
// The point of an action frame that stands on the feet (share of the frame from its bottom-left):
// frames are 96 by 112 with the feet at the middle, 12 pixels above the bottom edge.
inline constexpr float kFrameFootX = 0.5f, kFrameFootY = 12.f / 112.f;
// Tag of the action that plays the figure's animation on a dress layer.
inline constexpr int kFigureActionTag = 0x4647;

class PixesGhost : public std::enable_shared_from_this<PixesGhost> {
public:
    PixesGhost(NetGhostPtr ghost);
    virtual ~PixesGhost();
    PixesGhost(const PixesGhost&) = delete;
    PixesGhost& operator=(const PixesGhost&) = delete;

    int64_t getID() const { return m_ghost->getID(); }
    int getType() const { return m_ghost->getType(); }
    const NetGhostPtr& getNetGhost() const { return m_ghost; }
    Value NetAttr(int index) const { return m_ghost->NetAttr(index); }
    void setNetValue(int index, Value v) { m_ghost->setNetValue(index, std::move(v)); }

    // Avatar attributes; an index out of range reads 0 and is not written.
    int64_t PAttr(int index) const;
    void setPAttr(int index, int64_t value);

    const host::NodePtr& getSprite() const { return m_sprite; }
    // The name plate; for an item on the ground, the drop sprite's "name" label.
    host::NodePtr getNameSprite() const;
    // A dress layer (0 cloth, 1 weapon, 2 wing), or nothing.
    host::NodePtr getDressSprite(int layer) const;
    host::NodePtr getShadowSprite() const;

    // Hide switches: effects, the title line of the plate, the whole figure.
    void setHideEffect(bool hide);
    void setHideTitle(bool hide);
    void setHideFigure(bool hide);
    bool isHideEffect() const { return m_hideEffect; }
    bool isHideTitle() const { return m_hideTitle; }
    bool isHideFigure() const { return m_hideFigure; }

    // One looping effect per name: a child node of the sprite at the offset and z-order, with the
    // animation of (group, effect id) loaded onto it. Adding a name again replaces that effect.
    void addEffect(const std::string& name, int group, int effectId, int zOrder, host::Vec2 offset, int param = 4);
    void removeEffect(const std::string& name);
    // Drops every named effect of the actor.
    void removeAllEffects();
    bool hasEffect(const std::string& name) const;

    // Asks the client again to decorate the name plate (the by-name plate functions).
    void updateName(bool all = true);

    // Per-kind throttle record: the client time (ms) at which this actor last accepted something
    // of a kind; 0 until set.
    int64_t getThrottleStamp(int kind) const;
    void setThrottleStamp(int kind, int64_t ms);

    // Places the sprite at a tile of the current map (draw order follows the tile row).
    void placeAtTile(int x, int y);

    // Shows an action the server reported (a step, a strike) for this many seconds; then the actor
    // stands idle again. A dead actor keeps its death state.
    void playAction(int state, float seconds);

    // Called by the ghost manager once per frame while needsUpdate() holds: for the actors that
    // move by themselves (the own character) and those showing a timed action.
    virtual void update(float dt);
    virtual bool needsUpdate() const { return m_actionLeft > 0; }

    // Applies the manager's global hide switches to this actor.
    void refreshVisibility();

    // The box that takes touches, in the sprite's own space: one tile wide, from the bottom edge of
    // the ghost's tile to 110 pixels above it.
    static host::Rect figureBox();

    // Puts the look's animation for the current state and facing on the dress layers when the
    // look, state or facing changed since the last call (the ghost manager calls it every frame).
    // A cloth without an animation shows the drawn stand-in figure instead, so every actor has a
    // body before its art exists.
    void refreshFigure();
    // The stand-in figure node ("mBody"); it draws while isStandIn() holds.
    host::NodePtr getBodySprite() const;
    bool isStandIn() const { return m_standIn; }

protected:
    NetGhostPtr m_ghost;
    std::array<int64_t, avatar::count> m_pattr{};
    host::NodePtr m_sprite;
    bool m_hideEffect = false, m_hideTitle = false, m_hideFigure = false;
    std::map<std::string, host::NodePtr> m_effects;
    std::map<int, int64_t> m_throttle;
    float m_actionLeft = 0;
    host::NodePtr m_plate;
    // The look, state, facing and animation generation the dress layers show; refreshFigure()
    // compares against it.
    std::array<int64_t, 7> m_figureKey{};
    bool m_figureShown = false, m_standIn = true;

    friend class GhostManager;
    void buildNodes();
    void decoratePlate();
    void drawStandIn(int state, int dir);
    bool showLayer(int layer, int group, int64_t resId, int state, int dir);
};

using PixesGhostPtr = std::shared_ptr<PixesGhost>;

} // namespace core
