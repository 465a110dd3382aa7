/*
 * Moves the player's own avatar tile by tile and raises the engine events that go with it. update
 * runs the step or cast in progress; once the avatar is idle, chooseNext takes the next tile from
 * the touch target or the stored path and hands it to startStep, and finishStep later settles the
 * avatar on that tile. A step and a cast exclude each other, since both start only when isIdle
 * holds. Event handlers and the step sender may call back into the avatar, so state is written
 * before an event goes out and checked again after it.
 */
#include "core/MainAvatar.h"

#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace core {

namespace {
// A one-step or attack-position search looks only this far.
constexpr int kShortSearch = 4000;

int chebyshev(Tile a, Tile b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}
// Cost of the shortest way on an empty grid, with 10 for a straight step and 14 for a diagonal
// one. Gaps of 3 and 1 give 14 + 2 * 10 = 34.
int octileCost(Tile a, Tile b) {
    int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return 14 * std::min(dx, dy) + 10 * (std::max(dx, dy) - std::min(dx, dy));
}
bool stepAllowed(const GameMap& map, Tile from, int dir) {
    Tile to{from.x + kStepDx[dir], from.y + kStepDy[dir]};
    if (map.isBlock(to.x, to.y))
        return false;
    // A diagonal step must not cut a corner: going from (5,5) to (6,6) needs both (6,5) and (5,6)
    // free. dir indexes the step tables, so it must be 0 to 7.
    if (kStepDx[dir] != 0 && kStepDy[dir] != 0)
        return !map.isBlock(from.x + kStepDx[dir], from.y) && !map.isBlock(from.x, from.y + kStepDy[dir]);
    return true;
}
} // namespace

MainAvatar::MainAvatar(NetGhostPtr ghost) : PixesGhost(std::move(ghost)) {
    updateAtkSpeed();
}

// shared_from_this works only once a shared_ptr owns the avatar, so events that carry it can't be
// raised from the constructor.
std::shared_ptr<PixesGhost> MainAvatar::self() {
    return shared_from_this();
}

int MainAvatar::directionTo(Tile from, Tile to) const {
    // Only the signs of the gaps count, so a tile 10 right and 1 down is a diagonal direction. For
    // the same tile both are 0, no direction matches, and the current facing is returned.
    int dx = (to.x > from.x) - (to.x < from.x), dy = (to.y > from.y) - (to.y < from.y);
    for (int d = 0; d < 8; ++d)
        if (kStepDx[d] == dx && kStepDy[d] == dy)
            return d;
    return static_cast<int>(PAttr(avatar::dir));
}

std::vector<int> MainAvatar::getPathSteps() const {
    std::vector<int> steps;
    if (!m_autoMoving)
        return steps;
    auto code = [](Tile from, Tile to) {
        int dx = (to.x > from.x) - (to.x < from.x), dy = (to.y > from.y) - (to.y < from.y);
        for (int d = 0; d < 8; ++d)
            if (kStepDx[d] == dx && kStepDy[d] == dy)
                return d;
        return -1;
    };
    Tile at = getTile();
    if (m_stepping) {
        if (int d = code(m_stepFrom, m_stepTo); d >= 0)
            steps.push_back(d);
        // The remaining path continues from the tile the running step will reach, not from the
        // drawn one, which changes only when the step finishes.
        at = m_stepTo;
    }
    for (size_t i = m_pathIndex; i < m_path.size(); ++i) {
        const int d = code(at, m_path[i]);
        // This happens when the step sender asks for the steps: startStep calls it before
        // chooseNext has advanced m_pathIndex, so the path still begins with the tile already
        // counted.
        if (d < 0)
            continue; // the tile the step under way reaches
        steps.push_back(d);
        at = m_path[i];
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

void MainAvatar::setPaceFactor(float f) {
    if (!std::isfinite(f))
        return;
    // The lower bound keeps the pace above zero, as startStep divides by it.
    m_pace = std::clamp(f, 0.1f, 4.f);
}

void MainAvatar::updateAtkSpeed() {
    // Attack speed shortens the cast: 100 points halve it.
    double speed = std::clamp<double>(static_cast<double>(m_ghost->attrInt(attr::attrspeed)), 0, 1e6);
    // With 300 points a cast takes 0.8 * 100 / 400 = 0.2 s. Negative values count as 0, so the
    // divisor is at least 100.
    m_castSeconds = static_cast<float>(kCastSeconds * 100.0 / (100.0 + speed));
}

bool MainAvatar::startStep(Tile to, int phase) {
    (void)phase;
    auto map = NativeNetClient::getInstance().getMap();
    if (!map || !isIdle())
        return false;
    Tile from = getTile();
    int dir = directionTo(from, to);
    // A distance of exactly 1 rules out both the avatar's own tile and jumps, so callers can pass
    // a tile unchecked.
    if (chebyshev(from, to) != 1 || !stepAllowed(*map, from, dir))
        return false;
    // Set before the attribute writes and the sender call, so that code called from them finds the
    // avatar busy and can't start a second step.
    m_stepping = true;
    m_stepFrom = from;
    m_stepTo = to;
    m_stepElapsed = 0;
    m_stepRun = m_pace >= 1;
    // At pace 0.6 a step takes 0.36 / 0.6 = 0.6 s, and at pace 2 it takes 0.18 s.
    m_stepDuration = kStepSeconds / m_pace;
    bool mounted = m_ghost->attrInt(4) > 0;
    setPAttr(avatar::dir, dir);
    m_ghost->setNetValue(attr::dir, int64_t(dir));
    setPAttr(avatar::state, m_stepRun ? (mounted ? STATE_MRUN : STATE_RUN) : (mounted ? STATE_MWALK : STATE_WALK));
    if (m_stepSender)
        m_stepSender(to.x, to.y, dir, m_stepRun);
    return true;
}

void MainAvatar::finishStep() {
    // The step is closed and the new tile written before the events go out, so a handler sees an
    // idle avatar in its new place and may start the next step at once.
    m_stepping = false;
    placeAtTile(m_stepTo.x, m_stepTo.y);
    m_ghost->setNetValue(attr::x, int64_t(m_stepTo.x));
    m_ghost->setNetValue(attr::y, int64_t(m_stepTo.y));
    setPAttr(avatar::state, m_ghost->attrInt(4) > 0 ? STATE_MIDLE : STATE_IDLE);
    auto& se = ScriptEvents::getInstance();
    se.dispatchEvent(SCRIPTEVENT_WALK_UPDATE, {int64_t(m_stepRun ? 2 : 1)});
    se.dispatchEvent(SCRIPTEVENT_MAINROLE_ACTIONEND, {objectValue(self())});
}

bool MainAvatar::autoMoveTo(int x, int y, int flag) {
    auto map = NativeNetClient::getInstance().getMap();
    clearAutoMove();
    if (!map)
        return false;
    // A running step isn't broken off, so the path has to begin where that step ends.
    Tile from = m_stepping ? m_stepTo : getTile();
    Tile target{x, y};
    std::vector<Tile> path;
    // A walk to the tile the avatar is on, or is just reaching, gets an empty path and still
    // counts as started. chooseNext then finds nothing left to walk and reports the arrival.
    if (!(from == target)) {
        path = m_finder.findPath(*map, from, target);
        if (path.empty())
            return false;
    }
    m_path = std::move(path);
    m_pathIndex = 0;
    m_autoMoving = true;
    m_autoTarget = target;
    m_autoFlag = flag;
    setPAttr(avatar::target_x, x);
    setPAttr(avatar::target_y, y);
    // In this attribute 0 means no walk, so a flag of 0 is stored as 1. The events carry the
    // caller's own value.
    setPAttr(avatar::automove_flag, flag == 0 ? 1 : flag);
    auto& se = ScriptEvents::getInstance();
    se.dispatchEvent(SCRIPTEVENT_AUTOMOVE_START, {int64_t(x), int64_t(y), int64_t(flag)});
    se.dispatchEvent(SCRIPTEVENT_MAINROLE_AUTOMOVE, {int64_t(1), int64_t(x), int64_t(y)});
    return true;
}

void MainAvatar::endAutoMove(bool arrived) {
    // Leaving here when no walk runs keeps the stop event to one per walk, however often the walk
    // is cancelled.
    if (!m_autoMoving)
        return;
    m_autoMoving = false;
    m_path.clear();
    m_pathIndex = 0;
    setPAttr(avatar::automove_flag, 0);
    // Target and flag are copied because a handler of the first event may start a new walk and
    // overwrite the members before the second event is sent.
    const Tile t = m_autoTarget;
    const int flag = m_autoFlag;
    auto& se = ScriptEvents::getInstance();
    if (arrived)
        se.dispatchEvent(SCRIPTEVENT_AUTOMOVE_END, {int64_t(t.x), int64_t(t.y), int64_t(flag)});
    se.dispatchEvent(SCRIPTEVENT_MAINROLE_AUTOMOVE, {int64_t(0), int64_t(t.x), int64_t(t.y)});
}

void MainAvatar::clearAutoMove() {
    m_touchWalking = false;
    endAutoMove(false);
}

void MainAvatar::forcePlace(int x, int y, int dir) {
    clearAutoMove();
    m_stepping = false;
    // The cast is dropped without its end event, and a broken-off step raises none either.
    m_actionLeft = 0;
    if (dir >= 0 && dir <= 7) {
        setPAttr(avatar::dir, dir);
        m_ghost->setNetValue(attr::dir, int64_t(dir));
    }
    m_ghost->setNetValue(attr::x, int64_t(x));
    m_ghost->setNetValue(attr::y, int64_t(y));
    placeAtTile(x, y);
    // A dead avatar is moved but keeps its state, so being placed doesn't make it stand up.
    if (getState() != STATE_DIE)
        setPAttr(avatar::state, m_ghost->attrInt(attr::mount) > 0 ? STATE_MIDLE : STATE_IDLE);
}

bool MainAvatar::autoMoveOneStep(int x, int y) {
    auto map = NativeNetClient::getInstance().getMap();
    if (!map || !isIdle())
        return false;
    // The path is searched anew on each call and only its first tile is used, so the search is
    // kept short.
    auto path = m_finder.findPath(*map, getTile(), {x, y}, kShortSearch);
    return !path.empty() && startStep(path.front(), 2);
}

bool MainAvatar::walkDir(int dir) {
    if (dir < 0 || dir > 7)
        return false;
    Tile t = getTile();
    return startStep({t.x + kStepDx[dir], t.y + kStepDy[dir]}, 1);
}

void MainAvatar::touchWalkStart(host::Vec2 mapPoint) {
    auto map = NativeNetClient::getInstance().getMap();
    if (!map)
        return;
    // The two kinds of walk don't run together: chooseNext serves the touch walk first, and an
    // automatic walk left active would resume after the release.
    endAutoMove(false);
    m_touchWalking = true;
    m_touchTarget = map->pixelToTile(mapPoint);
}

void MainAvatar::touchWalkMove(host::Vec2 mapPoint) {
    if (!m_touchWalking) {
        touchWalkStart(mapPoint);
        return;
    }
    if (auto map = NativeNetClient::getInstance().getMap())
        m_touchTarget = map->pixelToTile(mapPoint);
}

void MainAvatar::touchWalkEnd(host::Vec2) {
    // The step under way isn't touched and still ends on its tile.
    m_touchWalking = false;
}

bool MainAvatar::actionUseSkill(int skillId, int targetX, int targetY, int64_t) {
    if (!isIdle())
        return false;
    Tile from = getTile();
    if (!(from == Tile{targetX, targetY})) {
        int dir = directionTo(from, {targetX, targetY});
        setPAttr(avatar::dir, dir);
        m_ghost->setNetValue(attr::dir, int64_t(dir));
    }
    setPAttr(avatar::state, skillId == 100 ? STATE_ATTACK : STATE_MAGIC);
    // Very high attack speeds bring the cast close to zero seconds. The floor of 0.01 keeps the
    // time left clearly above zero, since the avatar counts as busy, and update ends the cast,
    // only while it is positive.
    m_actionLeft = std::max(m_castSeconds, 0.01f);
    return true;
}

// Spreads out breadth-first from the avatar's tile using the same step rule as walking, so a free
// tile behind a wall isn't offered unless a way within the radius leads to it.
Tile MainAvatar::getRandomTile() {
    auto map = NativeNetClient::getInstance().getMap();
    if (!map)
        return {0, 0};
    Tile start = getTile();
    const int side = 2 * kRandomTileRadius + 1;
    std::vector<uint8_t> seen(static_cast<size_t>(side) * side, 0);
    auto idx = [&](Tile t) {
        // Maps offsets of -12 to 12 onto a 25 by 25 grid; the start tile lands on 12 * 25 + 12 =
        // 312.
        return static_cast<size_t>(t.y - start.y + kRandomTileRadius) * side + (t.x - start.x + kRandomTileRadius);
    };
    std::deque<Tile> queue{start};
    seen[idx(start)] = 1;
    std::vector<Tile> found;
    while (!queue.empty()) {
        Tile t = queue.front();
        queue.pop_front();
        for (int d = 0; d < 8; ++d) {
            Tile n{t.x + kStepDx[d], t.y + kStepDy[d]};
            // The distance test must come first, because idx is valid only within the radius.
            // Marking tiles as seen when they are queued keeps them from entering twice.
            if (chebyshev(n, start) > kRandomTileRadius || seen[idx(n)] || !stepAllowed(*map, t, d))
                continue;
            seen[idx(n)] = 1;
            queue.push_back(n);
            if (n.x > 0) // x of 0 reads as "none" to the client
                found.push_back(n);
        }
    }
    if (found.empty())
        return {0, 0};
    return found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(m_random)];
}

std::optional<Tile> MainAvatar::getAttackPos(int64_t targetId, int range) const {
    auto& nc = NativeNetClient::getInstance();
    auto map = nc.getMap();
    auto target = nc.getGhostByID(targetId);
    if (!map || !target)
        return std::nullopt;
    range = std::clamp(range, 1, 16);
    Tile t{target->getX(), target->getY()}, me = getTile();
    // The avatar's own tile is taken without a cost search, unless it stands on the target's tile,
    // from which it has to move away.
    if (!(me == t) && chebyshev(me, t) <= range)
        return me;
    std::optional<Tile> best;
    int bestCost = 0;
    for (int y = t.y - range; y <= t.y + range; ++y)
        for (int x = t.x - range; x <= t.x + range; ++x) {
            Tile c{x, y};
            if (c == t || map->isBlock(x, y))
                continue;
            int cost = octileCost(me, c);
            // Costs ignore obstacles on the way. With the avatar at (0,0), the target at (3,0) and
            // range 1, tile (2,0) costs 20 and beats (2,1) with 24. Among equals the first in row
            // order stays, so the choice is repeatable.
            if (!best || cost < bestCost) {
                best = c;
                bestCost = cost;
            }
        }
    return best;
}

void MainAvatar::chooseNext() {
    // m_inChoose stops a handler that runs update from choosing a second step while this choice is
    // still open.
    if (!isIdle() || m_inChoose)
        return;
    auto map = NativeNetClient::getInstance().getMap();
    if (!map)
        return;
    m_inChoose = true;
    auto& se = ScriptEvents::getInstance();
    if (m_touchWalking) {
        Tile me = getTile();
        // Idle state and walk flag are tested again after the event, as the handler may have
        // started a step or ended the walk. If the client took over, nothing starts now and the
        // event is raised again at the next choice.
        if (!(me == m_touchTarget) &&
            !isHandled(se.dispatchEvent(SCRIPTEVENT_MAINROLE_ACTIONSTART, {int64_t(1), objectValue(self())})) &&
            isIdle() && m_touchWalking) {
            int dir = directionTo(me, m_touchTarget);
            // Tries the straight way, then the neighbouring direction on either side, so the
            // avatar slides along obstacles. Adding 8 keeps the remainder from going negative:
            // direction 0 with turn -1 gives 7. If all three are blocked it waits for the next
            // update.
            for (int turn : {0, 1, -1}) {
                int d = (dir + turn + 8) % 8;
                if (startStep({me.x + kStepDx[d], me.y + kStepDy[d]}, 1))
                    break;
            }
        }
    } else if (m_autoMoving) {
        if (m_pathIndex >= m_path.size()) {
            endAutoMove(true);
        } else if (!isHandled(se.dispatchEvent(SCRIPTEVENT_MAINROLE_ACTIONSTART, {int64_t(2), objectValue(self())})) &&
                   isIdle() && m_autoMoving && m_pathIndex < m_path.size()) {
            Tile next = m_path[m_pathIndex];
            if (startStep(next, 2)) {
                ++m_pathIndex;
            } else {
                // Something blocks the way now: search again from here.
                auto path = m_finder.findPath(*map, getTile(), m_autoTarget);
                if (path.empty()) {
                    endAutoMove(false);
                } else {
                    m_path = std::move(path);
                    m_pathIndex = 0;
                    // If this step fails too, the index stays at 0 and the new path is tried again
                    // on the next update.
                    if (startStep(m_path[0], 2))
                        m_pathIndex = 1;
                }
            }
        }
    }
    m_inChoose = false;
}

void MainAvatar::update(float dt) {
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    bool ended = false;
    if (m_stepping) {
        m_stepElapsed += dt;
        auto map = NativeNetClient::getInstance().getMap();
        // Time beyond the end of the step isn't carried over, as the next step starts from 0. The
        // step also ends on time when there is no map to draw it on.
        if (m_stepElapsed >= m_stepDuration) {
            finishStep();
            ended = true;
        } else if (map) {
            // Only the sprite glides between the tiles: after 0.09 s of a 0.36 s step it has
            // covered a quarter of the way, while the tile attributes still name the old tile.
            float k = m_stepElapsed / m_stepDuration;
            host::Vec2 a = map->tileToPixel(m_stepFrom.x, m_stepFrom.y), b = map->tileToPixel(m_stepTo.x, m_stepTo.y);
            m_sprite->setPosition(a + (b - a) * k);
        }
    } else if (m_actionLeft > 0) {
        m_actionLeft -= dt;
        if (m_actionLeft <= 0) {
            m_actionLeft = 0;
            setPAttr(avatar::state, STATE_IDLE);
            ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_MAINROLE_ACTIONEND, {objectValue(self())});
            ended = true;
        }
    }
    // A handler of the end events may already have started a new step or cast, which then must not
    // be disturbed.
    if (!isIdle())
        return;
    if (m_autoMoving || m_touchWalking) {
        chooseNext();
    } else if (ended) {
        // The avatar is about to choose its next step: the client may take it over.
        ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_MAINROLE_ACTIONSTART, {int64_t(2), objectValue(self())});
    }
}

} // namespace core
