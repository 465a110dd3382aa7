// Avatar and skill-effect animations drawn outside the native map, timed in units of 1/30 s: an
// avatar resource in an action at the fixed rhythm of FRAME_INDEX, a skill effect with the frame
// data and sound of skillFrameRate, the run time between two points and the tile conversions.
#pragma once
#include "app/NotifyEvent.h"
#include "core/GameMap.h"
#include "host/Action.h"
#include "host/Node.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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
host::ActionPtr getSkillAction(int skillId, const host::NodePtr& caster, const host::NodePtr& target, int dir);
bool hasSkillAction(int skillId);

// ---------------------------------------------------------------- the duel replay layer

struct Dog;
struct Guard;

// One fighter of a duel: its values, head frame, avatar node and action list.
struct player : std::enable_shared_from_this<player> {
    std::string name;
    int job = 0, level = 0, gender = 0;
    int64_t hp = 100, MaxHp = 100;
    int clothId = 0, weaponId = 0, wingId = 0;
    int direction = 0, guardLv = 1, state = 0;
    host::WidgetPtr headLayout;
    std::weak_ptr<player> enemy;
    std::deque<nlohmann::json> seq;
    host::NodePtr _avatar;
    std::shared_ptr<Guard> _guard;
    std::shared_ptr<Dog> _dog;

    static std::shared_ptr<player> create(const nlohmann::json& data = nlohmann::json::object(),
                                          const host::WidgetPtr& head = nullptr);
    void ctor(const nlohmann::json& data, const host::WidgetPtr& head = nullptr);
    void bindHeadLayout(const host::WidgetPtr& head);
    void subHp(int64_t d);
    bool isDie() const { return hp <= 0; }
    void updateCloth(std::optional<int> action, std::optional<int> next = std::nullopt);
    void updateWeapon(std::optional<int> action, std::optional<int> next = std::nullopt);
    void updateWing(std::optional<int> action, std::optional<int> next = std::nullopt);
    void useSkill(int skill, int64_t damage);
    void walk(core::Tile tile);
    void run(core::Tile tile);
    void attack(std::optional<int> next);
    void skill();
    void die();
    void beizhan();
    void stand(std::optional<core::Tile> tile = std::nullopt);
    void addEnemy(const std::shared_ptr<player>& other) { enemy = other; }
    std::shared_ptr<player> getEnemy() const { return enemy.lock(); }
    void callGuard(const std::string& guardName, std::optional<core::Tile> pos = std::nullopt);
    // Plays the list (a given one replaces the fighter's) entry by entry.
    void playActionSequence(std::optional<nlohmann::json> list = std::nullopt);
    host::NodePtr getAvatar();

private:
    void next(double seconds);
    // Runs (or walks, `slower` times as long) to the tile, then the next entry.
    void moveOn(core::Tile tile, int action, double slower);
    void updateLayer(const char* layer, int kind, int id, std::optional<int> action, std::optional<int> nextAction);
};

// The fighter of the avatar node (its field Instance), or nothing.
std::shared_ptr<player> instanceOf(const host::NodePtr& avatar);

// The tiger companion: a node named by its owner's name followed by "dog" in the battle layer.
struct Dog {
    std::string name;
    std::weak_ptr<player> owner, enemy;
    int dir = 4;
    host::NodePtr node;
    static std::shared_ptr<Dog> create(const std::string& name, const std::shared_ptr<player>& owner,
                                       const std::shared_ptr<player>& enemy, int dir);
    void doAction(int state);
    void skill();
};

// The guard: the owner's summoned fighter of its guard level.
struct Guard {
    struct Level {
        std::string name;
        int id = 0, weapon = 0, cloth = 0;
    };
    // Levels 1 to 10.
    static const std::array<Level, 10>& guardConfig();
    std::string name;
    std::weak_ptr<player> owner, enemy;
    int dir = 4, guardLv = 1;
    host::NodePtr node;
    static std::shared_ptr<Guard> create(const std::string& name, const std::shared_ptr<player>& owner,
                                         const std::shared_ptr<player>& enemy, int dir, int guardLv);
    void guardAction(int state, std::optional<core::Tile> pos = std::nullopt);
};

// The head icons at (job - 100) * 2 + (gender - 199), counted from 1: warrior, wizard, Taoist, male
// then female.
inline constexpr std::array<std::string_view, 6> head_key{"head_mzs", "head_fzs", "head_mfs",
                                                          "head_ffs", "head_mds", "head_fds"};
// The head icon of a job and gender, or nothing outside the table.
std::optional<std::string> headIcon(int job, int gender);

inline constexpr float kMapSide = 2605; // 512 x 5 + 45
inline constexpr const char* kDuelAtlas = "uipic/MenPaiLayer";

// Builds the layer root (hidden) with its map image and follows the duel and map-change events.
host::NodePtr init();
void msgHandler(const NotifyEvent& event);
void showBattle(const NotifyEvent& event);
void initLayerView(const NotifyEvent& event);
void battlePerformance(const NotifyEvent& event);
void renderMap();
void showResult(std::optional<nlohmann::json> data = std::nullopt);
void exitBattle(bool noSend = false);

// What the duel shows now (tests and the result panel).
struct DuelView {
    host::WidgetPtr root, layout;
    host::NodePtr battleLayer;
    std::shared_ptr<player> mine, other;
    nlohmann::json battleResult;
    std::optional<int> chosenCard;
};
DuelView duelView();

} // namespace LayerBattle
