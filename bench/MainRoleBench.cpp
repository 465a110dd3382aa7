// The main role's frame tick under automatic fighting: a tick that chooses the best of 200 near
// monsters and restarts the fight at it, and a tick whose approach to a walled-in target runs the
// step search to its bound. Run beside BM_AStar500 (bench/CoreWorldBench.cpp):
//   client_bench --benchmark_filter='BM_AStar500$|BM_MainRoleTick'
#include "app/AppLinks.h"
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMe = 1, kSize = 300, kAt = 150;

// A fresh client on an open map with the own warrior at (150, 150), the plain attack described
// without cool-down, and requests dropped by an unconnected socket.
class TickWorld {
public:
    TickWorld() {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        core::resetAll();
        NetClient.init();
        NetClient.setSocketManager(&sockets);
        MainRole.reload();
        bindAppLinks();
        map = core::NativeNetClient::getInstance().enterMap("bench", kSize, kSize);
        NetClient.mNetMap.mMapID = "bench";
        auto me = core::NativeNetClient::getInstance().addGhost(kMe, Const::GHOST_THIS, kAt, kAt, "me");
        me->setNetValue(Const::net_job, int64_t(Const::JOB_ZS));
        me->setNetValue(Const::net_maxhp, int64_t(100));
        me->setNetValue(Const::net_hp, int64_t(100));
        SkillDesp attack;
        attack.skill_id = Const::SKILL_TYPE_YiBanGongJi;
        attack.mMaxDis = 1;
        NetClient.m_skillsDesp.push_back(attack);
        MainRole.updateAttr();
    }
    ~TickWorld() {
        MainRole.reload();
        NetClient.init();
        NetClient.setSocketManager(nullptr);
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    static void monster(int64_t id, int x, int y) {
        auto g =
            core::NativeNetClient::getInstance().addGhost(id, Const::GHOST_MONSTER, x, y, "m" + std::to_string(id));
        g->setNetValue(Const::net_hp, int64_t(100));
        g->setNetValue(Const::net_maxhp, int64_t(100));
    }

    core::SocketManager sockets;
    std::shared_ptr<core::GameMap> map;
};

} // namespace

// Every measured tick finds the fight searching while a walk is marked: it sorts the 200 near
// monsters, targets the best and restarts automatic fighting at it.
static void BM_MainRoleTick200Monsters(benchmark::State& state) {
    TickWorld world;
    for (int i = 0; i < 200; ++i)
        TickWorld::monster(1000 + i, kAt - 7 + i % 15, kAt - 7 + i / 15);
    MainRole.startAutoFight();
    int64_t chosen = 0;
    for (auto _ : state) {
        MainRole.setAimGhostID(0);
        auto& s = MainRole.state;
        s._aiKeepAttack = s._readyKeepAttack = s._moveToNearAttack = false;
        s._autoMoving = true;
        MainRole.update();
        chosen = MainRole.getAimGhostID();
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["near"] = double(core::NativeNetClient::getInstance().getNearGhost(Const::GHOST_MONSTER).size());
    state.counters["chosen"] = double(chosen);
}
BENCHMARK(BM_MainRoleTick200Monsters)->Unit(benchmark::kMicrosecond);

// The target stands inside a closed ring of walls: every tick the keep-attack casts, the plain
// attack is out of reach, and the approach step's path search fails at its bound.
static void BM_MainRoleTickUnreachableTarget(benchmark::State& state) {
    TickWorld world;
    const int tx = kAt + 30, ty = kAt;
    for (int d = -2; d <= 2; ++d) {
        world.map->setBlock(tx + d, ty - 2, true);
        world.map->setBlock(tx + d, ty + 2, true);
        world.map->setBlock(tx - 2, ty + d, true);
        world.map->setBlock(tx + 2, ty + d, true);
    }
    TickWorld::monster(2000, tx, ty);
    MainRole.startAutoFight();
    MainRole.ResetSelectTag(2000);
    auto avatar = core::GhostManager::getInstance().getMainAvatar();
    for (auto _ : state) {
        MainRole.state._aiKeepAttack = true;
        MainRole.update();
        benchmark::DoNotOptimize(avatar->getTile());
    }
    state.counters["aim"] = double(MainRole.getAimGhostID());
    state.counters["moved"] = avatar->getTile().x != kAt ? 1 : 0;
}
BENCHMARK(BM_MainRoleTickUnreachableTarget)->Unit(benchmark::kMicrosecond);
