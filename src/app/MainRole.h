// The main role: the script-side controller of the player's own character. It holds the state that
// targeting, casting, automatic fighting, pick-up and patrol share, the aim id, snapshots of other
// ghosts, the tile geometry and a few small queries.
#pragma once
#include "app/zuvek/NetMessagesWorld.h"
#include "core/NetGhost.h"
#include "host/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {
class MainAvatar;
class PixesGhost;
} // namespace core

namespace mainrole {

// Tile steps of the eight directions, clockwise from up.
inline constexpr std::array<std::array<int, 2>, 8> kTileStep{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The tile coordinate one step from x (or y) in direction dir (any integer, taken modulo 8).
int64_t NextX(int64_t x, int dir);
int64_t NextY(int64_t y, int dir);

// The direction whose step leads from tile a to tile b; 0 when b is not one of the eight tiles
// around a (also when both are the same tile).
int GetDir(int64_t ax, int64_t ay, int64_t bx, int64_t by);

// Squared tile distance; coordinates are the server's 32-bit values, so the square is taken in a
// wider type and saturates rather than wraps.
int64_t squaredTileDistance(int64_t ax, int64_t ay, int64_t bx, int64_t by);

// A snapshot of a ghost's attributes taken when it was looked up; the handle stays readable.
struct AimGhost {
    core::NetGhostPtr ghost;
    int64_t mX = 0, mY = 0;
    int mType = 0;
    int64_t mID = 0;
    int64_t mCollectTime = 0;
    int64_t mHp = 0, mMaxHp = 0;
    std::string mName;
    int64_t mLevel = 0;
};

struct TilePos {
    int64_t x = 0, y = 0;
};

// A ground skill waiting to be cast at a tile.
struct WaitSkill {
    int type = 0;
    int64_t px = 0, py = 0;
};

// Every field with its value at module load; initVar() applies the reset.
struct MainRoleState {
    std::weak_ptr<core::MainAvatar> _mainAvatar;
    int64_t mID = 0, mX = 0, mY = 0;
    int mDir = 0, mJob = 0;
    bool _isDead = false;
    int64_t lockAttackPlayer = 0;
    bool _clickattack = false;
    bool _aiKeepAttack = false;
    bool _readyKeepAttack = false;
    std::optional<WaitSkill> _waitSkill;
    bool _moveToNearAttack = false;
    bool _autoFight = false;
    bool _autoMoving = false;
    bool _moveAndFinding = false;
    std::optional<TilePos> _aiStartPos;
    std::map<int32_t, NetMapGhost> _mapGhostList;
    std::optional<int64_t> _findToGhostId;
    bool _cruiseOpen = false;
    std::optional<int64_t> _cruiseBackTime, _cruiseRandTime, _cruiseFindMonsterTime;
    std::optional<int64_t> _autoItemTime;
    bool _autoPick = false;
    std::string _targetNPCName;
    int64_t _lastAimID = 0; // the last player chosen as target
    bool _moveEndAutoPick = false;
    std::optional<int64_t> _pickItemDelay;
    bool needCheckPickItem = false;
    host::NodePtr mDartSprite, mDartHalo, mDartClothSprite;
    std::string isWalk = "1";
};

// How a skill is cast: the four fixed lists.
bool isAttackSkill(int skill);     // needs a target
bool isToneUpSkill(int skill);     // helpful: the target's id for players, the role and slaves
bool isNoTargetSkill(int skill);   // cast on the role's own tile
bool isSelectGridSkill(int skill); // armed, then cast on a tapped tile

// Buffs in the network client's table (the enabled flag is not consulted).
bool checkMoFaDun(int64_t ghostId);
bool checkShiDuShu(int64_t ghostId);
bool checkShengJiaShu(int64_t ghostId);

// A tile coordinate for a 32-bit request field (clamped); a ghost id as the wire's 32 bits (0 for
// a value no ghost has).
int32_t toInt32(int64_t v);
uint32_t toGhostId(int64_t id);

// The skill is learned; its cool-downs are over by the game clock.
bool learned(int skill);
bool skillReady(int skill);

} // namespace mainrole

// The game scene's operations the main role calls; the scene installs them.
struct MainRoleSceneLinks {
    std::function<void()> hideUIPlayer;
    std::function<void(int effectId)> showAutoActionAnima;
    std::function<void(int effectId)> hideAutoActionAnima;
    std::function<void(double seconds, std::function<void()> done)> showCruiseProgress;
    std::function<void()> hideCruiseProgress;
};

class MainRoleObject {
public:
    mainrole::MainRoleState state;
    MainRoleSceneLinks scene;

    // Back to the values at module load (a module reload).
    void reload();

    // Fetches the main avatar when none is held, then caches its id, tile, facing and job; none
    // without a main avatar (the cached fields keep their values).
    std::shared_ptr<core::MainAvatar> updateAttr();
    // The session reset; with isDead the escort-cart sprites stay.
    void initVar(bool isDead = false);

    int64_t getAimGhostID() const { return m_aimGhostID; }
    // Makes id the target; ends the approach and the pending keep-attack.
    void setAimGhostID(int64_t id);
    // Targets and selects id (the selection callback runs within), then looks it up.
    std::optional<mainrole::AimGhost> ResetSelectTag(int64_t id);
    // The ghost of that id with a fresh snapshot, or none when no ghost has it.
    std::optional<mainrole::AimGhost> getAimGhost(int64_t id) const;
    // The snapshot of a ghost at hand (not null), as getAimGhost makes it.
    static mainrole::AimGhost aimGhostOf(const core::NetGhostPtr& g);
    // The ghosts of a kind near the main role, in the host's order; vanished ids are skipped.
    std::vector<mainrole::AimGhost> getRoleAround(int kind) const;

    // Keeps the monster spots of the current map; without a map id the list empties.
    void setMapGhostList(const std::optional<std::string>& mapId, const std::map<int32_t, NetMapGhost>* list);

    // Squared tile distances; -1 when a ghost is missing.
    static int64_t getDistanceAB(const core::NetGhost* a, const core::NetGhost* b);
    int64_t getDistanceSQ(const core::NetGhost* m);
    int64_t getDistanceSQ(const mainrole::AimGhost* m);
    // Straight-line tile distance; -1 when the ghost is missing.
    double getGhostDistance(const core::NetGhost* m);

    // A ghost counts as a task target unless the main task names a monster on this map and the
    // ghost is a monster of another name.
    bool isTaskTargetMon(const mainrole::AimGhost& ghost) const;
    bool isMySlave(int64_t id);
    // The options of the native map's id; null without a map or without options for it.
    const NetMapOption* getMapOption() const;
    // Whole HP percentage; none without a main avatar or a positive maximum HP.
    std::optional<int64_t> getHpPercent();
    // Toggles walk and run on the server and stores the choice under the character's name.
    void change_speed_run();
    // The engine's main-role status hook: the main role takes no action on it.
    void setStatus(int64_t statusid, int64_t dura, int64_t param);

    // --- skill choice
    // True when the ghost is within the skill's maximum distance; false for a skill without
    // description; a missing ghost counts as in range.
    bool checkSkillCastDistance(int skill, const core::NetGhost* ghost);
    // Monster a ranks before b: task targets first, then the nearer, a monster on the role's own
    // tile after every one at a positive distance. A strict weak order.
    bool isMonHigherPriority(const mainrole::AimGhost& a, const mainrole::AimGhost& b);
    // Sorts snapshots by that order; monsters of equal rank keep their order.
    void sortByPriority(std::vector<mainrole::AimGhost>& monsters);
    // The skill of automatic fighting and the keep-attack for the role's job.
    int getAiSkill();
    // The warrior's chain of special sword skills, the plain attack last.
    int getWarriorSkill();
    // The half-moon: two enemies on the front-left, front, front-right and right-hand tiles.
    bool canCastBanYue();
    // Players on the tile outside the role's group and guild that the attack mode lets it hit.
    int GetCanAttackPlayer(int64_t x, int64_t y);
    // The thrust: the target within two tiles on each axis.
    bool canCastCiSha();
    // The mana fall-back of the wizard and the Taoist onto their attack spell.
    int updateEnabledSkill(int skill);
    // The skill the attack button and a second tap on the aim cast by default.
    int checkDefaultSkillAttack();
    // The keep-attacking rule: 1 when it started a cast; a vanished or dead aim ends keep-attack.
    std::optional<int> keepEasyAi();
    // The best monster near the role: the first by the monster order; none without monsters.
    std::optional<mainrole::AimGhost> getAutoFightMonster();

    // --- potions
    // Asks the server for the return to town and for a potion when HP is low enough; nothing while
    // the HP percentage is unknown.
    void autoUseItem();

    // --- casting and approach
    // The attack command: nothing for the attack button, else a skill id.
    void quickAttack(std::optional<int> skill_type = std::nullopt);
    // Casts at the aim. True when a request went out or the approach started, false on cool-down
    // or a missing aim; none when a ground skill was armed or disarmed, or a damage skill was
    // aimed at the role itself.
    std::optional<bool> startCastSkill(int skill_type);
    // A ground skill for a tile: sent at once, or kept until the running manual attack lets go.
    void pushGridSkillWait(int skill_type, int64_t px, int64_t py);
    // The aim is a collectable monster: the approach to collect it starts.
    bool checkCollect();
    // The strike, or the start of collecting, at the end of an approach.
    void doNearAttack();
    // The server ended collecting ghost srcid.
    void completeCollect(int64_t srcid);
    // Automatic pick-up off.
    void stopAutoPick();
    // Before each action of the main avatar (phase 1 or 2): footprints, the waiting ground skill,
    // the keep-attacking rule and the approach step. 1 when the action was taken over.
    std::optional<int> actionStart(int index, const std::shared_ptr<core::MainAvatar>& avatar);

    // --- automatic fighting and the frame tick
    // Once per frame: potions, the waiting ground skill, keep-attack, the task continuation,
    // automatic fighting, cruise, the reset after death, the cart halo and the delayed pick-up.
    void update();
    // Fighting and cruise on; tag 8 is a restart by the fighting step itself.
    void startAutoFight(std::optional<int> tag = std::nullopt);
    // Fighting off; keepCruise leaves cruise mode on.
    void stopAutoFight(bool keepCruise = false);
    void doAutoFight();
    // The buffs the wizard and the Taoist keep up while fighting.
    void autoSkillCheckAndCast();
    // A player who hits the role becomes the target while fighting back is on.
    void handleAttacked(int64_t attacker);
    void autoFightBack();
    // One wander leg: a new one only after the role stood idle since the last one.
    void getAutoToPos();
    // The nearest spot of the map's monster list off the role's tile; none without one.
    std::optional<int64_t> RunToFindMonster();
    // One step ahead or to a random side; true when a step started.
    bool randMove();
    void stopAutoDart();

    // --- cruise
    void UpdateCruise(int64_t curTime);

    // --- pick-up
    void startAutoPick();
    void doAutoPick(bool autoFight = false);
    bool getPickState(int64_t typeId) const;
    static bool IsDrug(int64_t typeId);
    static bool IsStuff(int64_t typeId);
    static bool isCoin(int64_t typeId);
    static bool IsGaoji_Stuff(int64_t typeId);
    // The first item on the role's tile may be taken from its feet.
    bool checkStandOnItem();
    void pickUpItemUnderFoot();

    // --- walks
    // A walk to a tile of any map: on another map over the route of map links, leg by leg.
    void startAutoMoveToMap(const std::string& mapname, int64_t tx, int64_t ty, int flag);
    // A route from the current map to NetClient.mTargetMap into NetClient.mCrossMapPath.
    bool searchCrossMapPath();
    // The next leg of a cross-map walk after a map change.
    void checkAutoMove();
    // After a walk: act on the task target named in _targetNPCName.
    void MoveToContinueTask();
    // The end of an automatic walk at its target tile (engine event 22).
    void autoMoveEnd(int64_t targetX, int64_t targetY);
    // The nearest item worth picking up and the nearest task monster, each or none.
    std::pair<core::NetGhostPtr, core::NetGhostPtr>
    findNearestItemMonster(const std::shared_ptr<core::MainAvatar>& avatar);

    // --- engine callbacks and effects
    // The end of an action of the main avatar (engine event 28).
    void actionEnd();
    // The death of a ghost, with its drawn avatar or none (engine event 31).
    void ghostDie(int64_t srcid, const std::shared_ptr<core::PixesGhost>& avatar);
    // The enhancement halo of a glow level; none for a level that is no tier.
    void handleQiangHuaChange(int64_t level);
    // Tells the main task's script when the disguised role attacks the task's monster.
    void checkMonKilled(int64_t paramID);
    // An effect on the role for efftime seconds.
    void bodyEff(int effid, int layer, double efftime);

    // Least times between two random-stone uses by the fighting step and two bag sorts (ms).
    static constexpr int64_t SJtimeCD = 5000, ZLtimeCD = 15000;
    // Least time between two pick-up-all requests of the scan (ms).
    static constexpr int64_t kPickAllGapMs = 500;

private:
    // The attack mode that leaves other players alone.
    static constexpr int kPeaceMode = 101;

    // The monster search of the action start's phase 2.
    std::optional<int> searchStep(const std::shared_ptr<core::MainAvatar>& avatar);

    int64_t m_aimGhostID = 0;
    // Tile of the last footprint request; unset at start.
    std::optional<mainrole::TilePos> m_lastStep;
    // A new wander leg may start.
    bool m_isfind = true;
    // Last random-stone use and last bag sort; a return to the login scene keeps them.
    int64_t m_SJtimeok = 0, m_ZLtimeok = 0;
    std::optional<int64_t> m_lastPickAll;
};

// The engine callback of the main avatar's action start (bound to engine event 27).
std::optional<int> mainrole_action_start(int index, const std::shared_ptr<core::PixesGhost>& avatar);
// Registers mainrole_action_start by name and binds the engine event to it.
void registerMainRoleCallbacks();

// The application's main role.
extern MainRoleObject& MainRole;
