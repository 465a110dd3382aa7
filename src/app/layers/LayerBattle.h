// Avatar and skill-effect animations drawn outside the native map, timed in units of 1/30 s: an
// avatar resource in an action at the fixed rhythm of FRAME_INDEX, a skill effect with the frame
// data and sound of skillFrameRate, the run time between two points and the tile conversions.
#pragma once
#include "core/GameMap.h"
#include "host/Action.h"
#include "host/Node.h"
#include "host/Types.h"

#include <array>
#include <optional>
#include <string_view>

namespace LayerBattle {

inline constexpr double delayPerUnit = 1.0 / 30.0;

// The action states of an avatar.
namespace STATE {
inline constexpr int IDLE = 0;
inline constexpr int STAND = 0;
inline constexpr int WALK = 1;
inline constexpr int RUN = 2;
inline constexpr int PREPARE = 3;
inline constexpr int ATTACK = 4;
inline constexpr int SKILL = 5;
inline constexpr int INJURY = 6;
inline constexpr int DIE = 7;
// Named only: no frame times, never animated here.
inline constexpr int DAZUO = 8;
inline constexpr int CAIKUANG = 9;
inline constexpr int MDIE = 10;
inline constexpr int MWALK = 11;
inline constexpr int MJUMP = 12;
inline constexpr int MRUN = 13;
} // namespace STATE

// For states 0 to 7: units each image of the action stays on screen; 0 = image not used.
inline constexpr std::array<std::array<int, 10>, 8> FRAME_INDEX{{
    {12, 12, 12, 12},         // stand
    {2, 2, 2, 2, 2, 2, 2, 2}, // walk
    {2, 2, 2, 2, 2, 2, 2, 2}, // run
    {1},                      // prepare
    {2, 2, 2, 2, 1, 2},       // attack
    {2, 2, 2, 2, 3, 4, 2},    // skill
    {2, 2},                   // injury
    {2, 2, 2, 2},             // die
}};

// Per facing 0 to 7, the avatar's layers from bottom to top; a layer's local z-order is its
// position in the row plus one.
inline constexpr std::array<std::array<std::string_view, 5>, 8> zorderTable{{
    {"shadow", "weapon", "cloth", "wing", "skill"},
    {"shadow", "cloth", "weapon", "wing", "skill"},
    {"shadow", "cloth", "weapon", "wing", "skill"},
    {"shadow", "wing", "cloth", "weapon", "skill"},
    {"shadow", "wing", "cloth", "weapon", "skill"},
    {"shadow", "wing", "cloth", "weapon", "skill"},
    {"shadow", "cloth", "weapon", "wing", "skill"},
    {"shadow", "cloth", "weapon", "wing", "skill"},
}};
// The local z-order (1 to 5) of a layer in a facing; 0 for an unknown layer name.
int zorderOf(int facing, std::string_view layer);

// Resources hold facings 0 to 4: a facing d of 5 to 7 is drawn as 8 - d mirrored left to right.
struct Facing {
    int dir = 0;
    bool mirrored = false;
};
// Facings outside 0..7 are taken modulo 8.
Facing foldFacing(int dir);

// The one-shot animation of an avatar resource (kind CLOTH, WEAPON or WING of AVATAR_RES) in a
// state 0 to 7 and a folded facing, each image held its FRAME_INDEX units; nothing when the
// resource is missing or the state has no frame times.
host::ActionPtr getActionAnimate(int kind, int resId, int state, int dir);
// One skill effect with its frame data (hidden lead-in, runs of one picture) and its sound cue;
// the effect's own timing without frame data; nothing with neither animation nor sound.
host::ActionPtr newSkillAnimateWithFrameData(int effectResId, int dir);

// Seconds a run takes between two pixel points: two tiles per 16/30 s along each axis, added.
double moveTime(host::Vec2 p1, host::Vec2 p2);

// Tile to map pixel and back, by the current map; nothing without a map.
std::optional<host::Vec2> logicPosToPixesPos(int x, int y);
std::optional<core::Tile> pixesPosToLogicPos(float x, float y);

// The duel's skill table: the skills that have their own effect play, some with a fixed facing.
// (skill id, caster avatar node, target avatar node, facing) gives the action, run on the battle
// layer that holds both nodes, that plays the skill's effects; nothing for a skill outside the
// table, without a description, or whose effect animations are missing (the duel then waits).
// The tiger guard (513) waits for the duel layer's companion and is not in the table yet.
host::ActionPtr getSkillAction(int skillId, const host::NodePtr& caster, const host::NodePtr& target, int dir);
bool hasSkillAction(int skillId);

} // namespace LayerBattle
