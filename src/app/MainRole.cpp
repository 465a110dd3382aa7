/*
 * Keeps the main role's shared state, takes snapshots of other ghosts and does the tile arithmetic
 * that targeting and casting build on. The role's own id, tile, facing and job are cached in the
 * state and refreshed by updateAttr(), which the distance, HP and slave queries call first. Other
 * ghosts are looked up by id in the native client and copied into AimGhost values. Session data
 * such as the current map and the task target is read from NetClient. The aim id lives outside the
 * state struct, so both resets clear it separately.
 */
#include "app/MainRole.h"

#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mainrole {

namespace {

// The double modulo brings negative directions into range: -1 % 8 is -1 in C++, plus 8 gives 7,
// the up-left step. Without it the index cast would turn a negative value into a huge one.
const std::array<int, 2>& stepOf(int dir) {
    return kTileStep[static_cast<size_t>(((dir % 8) + 8) % 8)];
}

// Bounding both operands to 32 bits keeps the later subtraction within 64 bits.
int64_t toCoord(int64_t v) {
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

} // namespace

// Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
int32_t toInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An id outside the 32-bit range becomes 0 rather than being cut down, since 4294967297 would
// otherwise turn into 1 and name a different ghost.
uint32_t toGhostId(int64_t id) {
    return id >= 0 && id <= int64_t(UINT32_MAX) ? static_cast<uint32_t>(id) : 0;
}

int64_t NextX(int64_t x, int dir) {
    return x + stepOf(dir)[0];
}

int64_t NextY(int64_t y, int dir) {
    return y + stepOf(dir)[1];
}

// The differences are taken in 128 bits because two 64-bit coordinates far apart could overflow.
// From (5, 5) to (6, 4) the difference is (1, -1), which is direction 1. As 0 is also the
// direction up, a caller can't tell "up" from "not adjacent" by the result.
int GetDir(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const __int128 dx = static_cast<__int128>(bx) - ax;
    const __int128 dy = static_cast<__int128>(by) - ay;
    for (size_t d = 0; d < kTileStep.size(); ++d)
        if (dx == kTileStep[d][0] && dy == kTileStep[d][1])
            return static_cast<int>(d);
    return 0;
}

// For (0, 0) and (3, 4) the result is 25. Two clamped coordinates can differ by almost 2^32, so
// the sum of squares can approach 2^65, which is why it is capped before it is narrowed to 64
// bits.
int64_t squaredTileDistance(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const __int128 dx = toCoord(ax) - toCoord(bx);
    const __int128 dy = toCoord(ay) - toCoord(by);
    const __int128 sq = dx * dx + dy * dy;
    constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::min(sq, kMax));
}

} // namespace mainrole

namespace {

MainRoleObject& mainRoleInstance() {
    static MainRoleObject role;
    return role;
}

} // namespace

MainRoleObject& MainRole = mainRoleInstance();

// The installed scene links are left alone, so the scene need not install them again.
void MainRoleObject::reload() {
    state = mainrole::MainRoleState{};
    m_aimGhostID = 0;
    m_lastStep.reset();
    m_isfind = true;
    m_SJtimeok = 0;
    m_ZLtimeok = 0;
    m_lastPickAll.reset();
}

// The avatar is held weakly, so the state doesn't keep it alive. Once it has expired, the next
// call asks the ghost manager again. Callers that need a live avatar must test the result, because
// the cached fields alone don't show that it is gone.
std::shared_ptr<core::MainAvatar> MainRoleObject::updateAttr() {
    auto avatar = state._mainAvatar.lock();
    if (!avatar) {
        avatar = core::GhostManager::getInstance().getMainAvatar();
        state._mainAvatar = avatar;
    }
    if (!avatar)
        return nullptr;
    state.mID = core::toInt(avatar->NetAttr(Const::net_id));
    state.mX = core::toInt(avatar->NetAttr(Const::net_x));
    state.mY = core::toInt(avatar->NetAttr(Const::net_y));
    state.mDir = mainrole::toInt32(core::toInt(avatar->NetAttr(Const::net_dir)));
    state.mJob = mainrole::toInt32(core::toInt(avatar->NetAttr(Const::net_job)));
    return avatar;
}

// Builds a fresh state and copies over only what must survive, so a field added to the struct is
// reset unless it is listed here. The avatar handle isn't copied; the next updateAttr() fetches it
// again. The private timers and the last footprint tile aren't touched either.
void MainRoleObject::initVar(bool isDead) {
    mainrole::MainRoleState fresh;
    // Kept across the reset.
    fresh.isWalk = state.isWalk;
    fresh._cruiseOpen = state._cruiseOpen;
    fresh._cruiseBackTime = state._cruiseBackTime;
    fresh._cruiseRandTime = state._cruiseRandTime;
    fresh._cruiseFindMonsterTime = state._cruiseFindMonsterTime;
    fresh._isDead = state._isDead;
    fresh.mID = state.mID;
    fresh.mX = state.mX;
    fresh.mY = state.mY;
    fresh.mDir = state.mDir;
    fresh.mJob = state.mJob;
    if (isDead) {
        fresh.mDartSprite = state.mDartSprite;
        fresh.mDartHalo = state.mDartHalo;
        fresh.mDartClothSprite = state.mDartClothSprite;
    }
    fresh._autoItemTime = 0;
    state = std::move(fresh);
    m_aimGhostID = 0;
}

void MainRoleObject::setAimGhostID(int64_t id) {
    m_aimGhostID = id;
    state._moveToNearAttack = false;
    state._readyKeepAttack = false;
}

// The aim is set before selecting so that the selection callback already sees the new target, and
// again afterwards in case the callback changed it. The id stays the aim even when the lookup
// finds no ghost.
std::optional<mainrole::AimGhost> MainRoleObject::ResetSelectTag(int64_t id) {
    m_aimGhostID = id;
    core::GhostManager::getInstance().selectGhost(id);
    setAimGhostID(id);
    return getAimGhost(id);
}

// The values are copies and go stale as the ghost moves or loses HP. Look the ghost up again, or
// read through the handle, when current values matter.
mainrole::AimGhost MainRoleObject::aimGhostOf(const core::NetGhostPtr& g) {
    mainrole::AimGhost s;
    s.ghost = g;
    s.mX = g->attrInt(Const::net_x);
    s.mY = g->attrInt(Const::net_y);
    s.mType = mainrole::toInt32(g->attrInt(Const::net_type));
    s.mID = g->attrInt(Const::net_id);
    s.mCollectTime = g->attrInt(Const::net_collecttime);
    s.mHp = g->attrInt(Const::net_hp);
    s.mName = g->attrText(Const::net_name);
    s.mLevel = g->attrInt(Const::net_level);
    s.mMaxHp = g->attrInt(Const::net_maxhp);
    return s;
}

std::optional<mainrole::AimGhost> MainRoleObject::getAimGhost(int64_t id) const {
    auto g = core::NativeNetClient::getInstance().getGhostByID(id);
    if (!g)
        return std::nullopt;
    return aimGhostOf(g);
}

std::vector<mainrole::AimGhost> MainRoleObject::getRoleAround(int kind) const {
    std::vector<mainrole::AimGhost> out;
    for (int64_t id : core::NativeNetClient::getInstance().getNearGhost(kind))
        if (auto g = getAimGhost(id))
            out.push_back(std::move(*g));
    return out;
}

// A list that belongs to a map other than the current one is ignored, leaving the stored spots as
// they were.
void MainRoleObject::setMapGhostList(const std::optional<std::string>& mapId,
                                     const std::map<int32_t, NetMapGhost>* list) {
    if (!mapId || !list) {
        state._mapGhostList.clear();
        return;
    }
    if (NetClient.mNetMap.mMapID && *mapId == *NetClient.mNetMap.mMapID)
        state._mapGhostList = *list;
}

int64_t MainRoleObject::getDistanceAB(const core::NetGhost* a, const core::NetGhost* b) {
    if (!a || !b)
        return -1;
    return mainrole::squaredTileDistance(a->attrInt(Const::net_x), a->attrInt(Const::net_y), b->attrInt(Const::net_x),
                                         b->attrInt(Const::net_y));
}

// The role's tile is refreshed before the null check, so the cached fields are brought up to date
// even when the answer is -1.
int64_t MainRoleObject::getDistanceSQ(const core::NetGhost* m) {
    updateAttr();
    if (!m)
        return -1;
    return mainrole::squaredTileDistance(state.mX, state.mY, m->attrInt(Const::net_x), m->attrInt(Const::net_y));
}

int64_t MainRoleObject::getDistanceSQ(const mainrole::AimGhost* m) {
    updateAttr();
    if (!m)
        return -1;
    return mainrole::squaredTileDistance(state.mX, state.mY, m->mX, m->mY);
}

// The sign is tested first because the square root of -1 would be NaN, which fails every ordered
// comparison.
double MainRoleObject::getGhostDistance(const core::NetGhost* m) {
    const int64_t sq = getDistanceSQ(m);
    return sq < 0 ? -1.0 : std::sqrt(static_cast<double>(sq));
}

bool MainRoleObject::isTaskTargetMon(const mainrole::AimGhost& ghost) const {
    const auto& target = NetClient.mTaskTargetMap;
    const auto& current = NetClient.mNetMap.mMapID;
    if (!target || !current || *target != *current)
        return true;
    if (NetClient.mTaskTargetMon && ghost.mType == Const::GHOST_MONSTER)
        return ghost.mName == *NetClient.mTaskTargetMon;
    return true;
}

// Ownership is decided by comparing the slave's owner attribute with the avatar's id; id 0 is
// refused before any lookup.
bool MainRoleObject::isMySlave(int64_t id) {
    auto avatar = updateAttr();
    if (!avatar || id == 0)
        return false;
    auto g = core::NativeNetClient::getInstance().getGhostByID(id);
    if (!g || g->getType() != Const::GHOST_SLAVE)
        return false;
    return g->attrInt(Const::net_item_owner) == avatar->getID();
}

// The pointer leads into NetClient's own table and isn't a copy, so use it at once rather than
// keep it.
const NetMapOption* MainRoleObject::getMapOption() const {
    auto map = core::NativeNetClient::getInstance().getMap();
    if (!map)
        return nullptr;
    auto it = NetClient.mapOption.find(map->getMapID());
    return it == NetClient.mapOption.end() ? nullptr : &it->second;
}

// Rounds down, so 199 of 200 HP gives 99 and 100 means full HP or more. The product is taken in
// 128 bits so that multiplying by 100 can't overflow.
std::optional<int64_t> MainRoleObject::getHpPercent() {
    auto avatar = updateAttr();
    if (!avatar)
        return std::nullopt;
    const int64_t maxHp = core::toInt(avatar->NetAttr(Const::net_maxhp));
    if (maxHp <= 0)
        return std::nullopt;
    const __int128 scaled = static_cast<__int128>(core::toInt(avatar->NetAttr(Const::net_hp))) * 100;
    // Division truncates toward zero, so a negative remainder needs one step down: -1 of 200
    // scales to -100, the quotient 0 becomes -1.
    __int128 q = scaled / maxHp;
    if (scaled % maxHp != 0 && scaled < 0)
        --q; // floor, not truncation
    return static_cast<int64_t>(q);
}

// "1" stands for walking; any other stored value counts as running and toggles back to "1". The
// choice is saved at once.
void MainRoleObject::change_speed_run() {
    const std::string empty = util::encode(nlohmann::json::object());
    if (state.isWalk == "1") {
        NetClient.PushScriptTable("player.change_speed_run", empty);
        state.isWalk = "2";
    } else {
        NetClient.PushScriptTable("player.change_speed_walk", empty);
        state.isWalk = "1";
    }
    UserConfig::setInfos(game::chrName + "iswalk", state.isWalk, "Data");
    UserConfig::save("Data");
}

void MainRoleObject::setStatus(int64_t statusid, int64_t dura, int64_t param) {
    (void)statusid;
    (void)dura;
    (void)param;
}
