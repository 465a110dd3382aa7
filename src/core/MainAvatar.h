// The own character's avatar: a drawn ghost that walks by itself. The core's per-frame update
// advances its steps and actions and raises the main-role engine events:
//   before choosing each step      27 (2, avatar) - a result of 1 means the client took it over
//   before a touch-walk step       27 (1, avatar)
//   after each step and action     6 (1 walk / 2 run) for steps, then 28 (avatar)
//   automatic walk start / stop    21 (x, y, flag) and 33 (1, x, y) / 33 (0, x, y)
//   automatic walk arrival         22 (x, y, flag) and 33 (0, x, y)
// Events pass the avatar as a std::shared_ptr<PixesGhost> object value.
#pragma once
#include "core/PathFinder.h"
#include "core/PixesGhost.h"

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace core {

class MainAvatar : public PixesGhost {
public:
    explicit MainAvatar(NetGhostPtr ghost);

    // Seconds one tile takes at pace factor 1.
    static constexpr float kStepSeconds = 0.36f;
    // Seconds a cast takes at attack speed 0.
    static constexpr float kCastSeconds = 0.8f;
    // Reach of the random reachable tile search (tiles).
    static constexpr int kRandomTileRadius = 12;

    // Action state and drawn tile.
    int getState() const { return static_cast<int>(PAttr(avatar::state)); }
    bool isIdle() const { return !m_stepping && m_actionLeft <= 0; }
    Tile getTile() const { return {static_cast<int>(PAttr(avatar::x)), static_cast<int>(PAttr(avatar::y))}; }

    // Automatic walk to a cell along the path-finder's path. False (and nothing changes but the
    // cancelled old walk) when the cell cannot be reached.
    bool autoMoveTo(int x, int y, int flag = 0);
    // Cancels the automatic walk and the touch walk; a running step still finishes.
    void clearAutoMove();
    // The server put the avatar on a tile: every walk, step and cast stops and the avatar stands
    // there, facing dir (0..7; another value keeps the facing).
    void forcePlace(int x, int y, int dir);
    bool isAutoMoving() const { return m_autoMoving; }
    // The steps of the automatic walk still ahead, from the drawn tile on (a step under way
    // included), as direction codes (0 up, clockwise to 7); the next step is the last entry.
    // Empty when no automatic walk runs.
    std::vector<int> getPathSteps() const;
    Tile getAutoMoveTarget() const { return m_autoTarget; }
    // One step towards a tile; true when a step started.
    bool autoMoveOneStep(int x, int y);
    // One tile in a direction (0 up, clockwise to 7 up-left); true when the step started.
    bool walkDir(int dir);
    // Touch walk: while held, the avatar keeps stepping towards the tile under the map point.
    void touchWalkStart(host::Vec2 mapPoint);
    void touchWalkMove(host::Vec2 mapPoint);
    void touchWalkEnd(host::Vec2 mapPoint);
    bool isTouchWalking() const { return m_touchWalking; }

    // Speed factor of walking (0.6 walk pace, 1 run pace); steps at 1 or more count as running.
    void setPaceFactor(float f);
    float getPaceFactor() const { return m_pace; }
    // Re-reads the attack speed attribute into the cast duration.
    void updateAtkSpeed();
    float getCastSeconds() const { return m_castSeconds; }
    // Plays a cast at once (turning towards the target tile); false while a step or cast runs.
    bool actionUseSkill(int skillId, int targetX, int targetY, int64_t targetId = 0);

    // A random reachable tile around the avatar; {0, 0} when there is none.
    Tile getRandomTile();
    // A free tile within `range` tiles of a ghost from which the avatar can strike it: the
    // avatar's own tile when it already is one, else the nearest such tile; nothing when none.
    std::optional<Tile> getAttackPos(int64_t targetId, int range = 1) const;

    // The client sends each step to the server through this hook (x, y, direction, running).
    using StepSender = std::function<void(int x, int y, int dir, bool run)>;
    void setStepSender(StepSender s) { m_stepSender = std::move(s); }
    void setRandomSeed(uint32_t seed) { m_random.seed(seed); }

    void update(float dt) override;
    bool needsUpdate() const override { return true; } // it walks by itself

private:
    bool startStep(Tile to, int phase);
    void finishStep();
    void chooseNext();
    void endAutoMove(bool arrived);
    std::shared_ptr<PixesGhost> self();
    int directionTo(Tile from, Tile to) const;

    PathFinder m_finder;
    bool m_stepping = false;
    Tile m_stepFrom, m_stepTo;
    float m_stepElapsed = 0, m_stepDuration = 0;
    bool m_stepRun = false;
    float m_actionLeft = 0;
    bool m_autoMoving = false;
    Tile m_autoTarget;
    int m_autoFlag = 0;
    std::vector<Tile> m_path;
    size_t m_pathIndex = 0;
    bool m_touchWalking = false;
    Tile m_touchTarget;
    float m_pace = 1;
    float m_castSeconds = kCastSeconds;
    bool m_inChoose = false;
    StepSender m_stepSender;
    std::mt19937 m_random{12345};
};

} // namespace core
