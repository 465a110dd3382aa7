// A hostile server's two levers on the client: memory and time.
// - Resident size after many maximal pushes of each handled type (1,000, or 200 of the kinds whose
//   byte cap the first few fill), against the resident size after one (goal: within 2x): every
//   list the server fills is capped.
// - The time to refuse a body over the JSON decoder's budget (goal: under 10 ms), alone and as a
//   zipped push through the whole message path.
// - Whole streams (actors entering view, a chat flood, notices drawn on the notice bands and
//   landing in the chat, an update manifest that inflates to 30 MiB): peak and held resident size
//   and the CPU time they cost.
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/ui/UIInfoPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftBottom.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/Codec.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "core/UpdatePackageManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Resident size after handing freed memory back, so that what an earlier run left in the
// allocator's free lists does not hide growth.
size_t residentBytes() {
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

core::ByteArray push(const std::string& type, const std::string& body) {
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyPushScriptTable).writeString(type).writeInt(0).writeString(body);
    return m;
}

// A list of n zeros as JSON text.
std::string zeros(size_t n) {
    std::string text = "[0";
    text.reserve(2 * n + 1);
    for (size_t i = 1; i < n; ++i)
        text += ",0";
    return text + "]";
}

// The largest message of a kind that the client keeps, the k-th of a run (names and ids differ).
using Maker = std::function<core::ByteArray(int k)>;
struct MaximalPush {
    std::string name;
    Maker make;
    // Pushes in the run: 1,000, past every entry cap; 200 for the bulky kinds whose byte cap the
    // first few pushes already fill (their entries still go past the entry caps of 50 per list).
    int pushes = 1000;
};

// Texts that fill one kept record: long, and different in each push.
std::string filler(int k, size_t bytes) {
    std::string s = std::to_string(k) + ":";
    s.resize(bytes, 'x');
    return s;
}

core::ByteArray itemDespList(int k) {
    // As many definitions as the frame takes, each with a long description.
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyListItemDesp);
    const int count = 300;
    m.writeInt(count);
    for (int r = 0; r < count; ++r) {
        size_t pos = 0;
        for (char c : ItemDesp::kAllLetters) {
            if (c == 'z')
                m.writeString(pos == 0 ? "item" + std::to_string(k) : pos == 1 ? filler(k, 2000) : "s");
            else if (c == 'l')
                m.writeInt64(7);
            else
                m.writeInt(pos == 2 ? k * count + r : 1);
            ++pos;
        }
    }
    return m;
}

core::ByteArray upgradeDespList(int k) {
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyListUpgradeDesp);
    const int count = 5000;
    m.writeInt(count);
    for (int r = 0; r < count; ++r) {
        size_t pos = 0;
        for (char c : UpgradeDesp::kAllLetters) {
            if (c == 'l')
                m.writeInt64(1);
            else
                m.writeInt(pos == 0 ? k * count + r : 1); // the job: a new key for every record
            ++pos;
        }
    }
    return m;
}

core::ByteArray alertAll(int k) {
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyAlert).writeInt(111101).writeInt(0).writeString(filler(k, 60000));
    return m;
}

core::ByteArray blackBoard(int k) {
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyBlackBoard).writeInt(1).writeString(filler(k, 1 << 20));
    m.writeString(filler(k, 1 << 20));
    return m;
}

const std::vector<MaximalPush>& makers() {
    static const std::vector<MaximalPush> all = {
        {"showBottomMsg",
         [](int k) {
             return push("showBottomMsg", json({{"str", k % 2 ? "tip_king" : "tip_activity"},
                                                {"msg", filler(k, 60000)},
                                                {"explain", filler(k, 60000)},
                                                {"pad", filler(k, 1 << 20)}})
                                              .dump());
         },
         200},
        {"activityOpen",
         [](int k) {
             json awards = json::array();
             for (int a = 0; a < 6; ++a)
                 awards.push_back({{"id", a}, {"num", k}});
             return push("activityOpen",
                         json({{"name", filler(k, 30000)}, {"explain", filler(k, 30000)}, {"awards", awards}}).dump());
         }},
        {"tipsMsg",
         [](int k) {
             return push("tipsMsg",
                         json({{"tipType", "tip_" + std::to_string(k)}, {"visible", true}, {"tipId", filler(k, 60000)}})
                             .dump());
         }},
        {"tip_guild", [](int) { return push("tip_guild", ""); }},
        {"funcPreview",
         [](int k) {
             return push("funcPreview",
                         json({{"visible", true}, {"level", 3}, {"pushicon", filler(k, 60000)}, {"pad", zeros(200000)}})
                             .dump());
         },
         200},
        {"newfunc",
         [](int k) {
             return push("newfunc", json({{"func", filler(k, 100)}, {"mType", "t" + std::to_string(k % 50)}}).dump());
         }},
        {"allfunc",
         [](int k) {
             json all = json::object();
             for (int i = 0; i < 6000; ++i)
                 all["menu"][filler(k * 6000 + i, 60)] = 1;
             return push("allfunc", json({{"allfunc", all}}).dump());
         },
         200},
        {"allGuiButtons",
         [](int k) {
             json funcs = json::array();
             for (int i = 0; i < 6000; ++i)
                 funcs.push_back({{"funcid", k * 6000 + i}, {"funcKey", filler(i, 20)}, {"level", 1}});
             return push(
                 "allGuiButtons",
                 json({{"allFuncs", funcs}, {"extend", filler(k, 400000)}, {"basic", filler(k, 400000)}}).dump());
         },
         200},
        {"cNotifyAlert", alertAll},
        {"cNotifyBlackBoard", blackBoard},
        {"cNotifyListItemDesp", itemDespList},
        {"cNotifyListUpgradeDesp", upgradeDespList},
    };
    return all;
}

void BM_ResidentAfterMaximalPushes(benchmark::State& state) {
    const auto& [name, make, pushes] = makers()[size_t(state.range(0))];
    state.SetLabel(name);
    host::LogSink old = host::setLogSink([](std::string_view) {});
    for (auto _ : state) {
        NetClientObject net;
        core::ByteArray first = make(0);
        net.ParseMsg(first);
        const double one = double(residentBytes());
        for (int k = 1; k < pushes; ++k) {
            core::ByteArray m = make(k);
            net.ParseMsg(m);
        }
        const double all = double(residentBytes());
        state.counters["pushes"] = pushes;
        state.counters["rss_after_1_MB"] = one / (1 << 20);
        state.counters["rss_after_all_MB"] = all / (1 << 20);
        state.counters["ratio"] = all / one;
    }
    host::setLogSink(old);
}
// Resident sizes come out the same in every run: one repetition, whatever the command line asks.
BENCHMARK(BM_ResidentAfterMaximalPushes)
    ->DenseRange(0, 11)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeRefusesOverBudgetBody(benchmark::State& state) {
    const std::string body = zeros(2'000'000); // 4 MB of text, a few KB zipped
    for (auto _ : state)
        benchmark::DoNotOptimize(util::decode(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_DecodeRefusesOverBudgetBody)->Unit(benchmark::kMillisecond);

void BM_ZippedOverBudgetPushThroughParseMsg(benchmark::State& state) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    NetClientObject net;
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyPushScriptTable).writeString("funcPreview");
    m.writeStringByZip(zeros(2'000'000));
    const std::vector<uint8_t> bytes = m.bytes();
    for (auto _ : state) {
        core::ByteArray ba(bytes);
        net.ParseMsg(ba);
    }
    state.counters["wire_bytes"] = double(bytes.size());
    host::setLogSink(old);
}
BENCHMARK(BM_ZippedOverBudgetPushThroughParseMsg)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- whole streams
// Each stream runs once whatever the command line asks: its sizes are the same in every run, and
// one run of a stream lasts seconds.

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when missing.
size_t hostileStatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return size_t(std::stoull(line.substr(key.size())));
    return 0;
}

double hostileCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Peak and held resident size and CPU time of one stream. The kernel's peak is reset at the
// start; where that is refused, a thread samples the resident size instead.
class HostileStreamWatch {
public:
    HostileStreamWatch() {
        ::malloc_trim(0);
        m_beforeKb = hostileStatusKb("VmRSS");
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";
            clear.flush();
            m_kernelPeak = bool(clear) && hostileStatusKb("VmHWM") <= hostileStatusKb("VmRSS") + 1024;
        }
        if (!m_kernelPeak)
            m_sampler = std::thread([this] {
                while (!m_stop.load()) {
                    m_sampledKb = std::max(m_sampledKb.load(), hostileStatusKb("VmRSS"));
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        m_cpu0 = hostileCpuSeconds();
        m_wall0 = std::chrono::steady_clock::now();
    }
    ~HostileStreamWatch() { stopSampler(); }
    HostileStreamWatch(const HostileStreamWatch&) = delete;
    HostileStreamWatch& operator=(const HostileStreamWatch&) = delete;

    // Ends the stream: the counters, with the held size taken after freed memory went back.
    void finish(benchmark::State& state) {
        m_cpu = hostileCpuSeconds() - m_cpu0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall0).count();
        size_t peakKb = m_kernelPeak ? hostileStatusKb("VmHWM") : 0;
        stopSampler();
        peakKb = std::max({peakKb, m_sampledKb.load(), hostileStatusKb("VmRSS")});
        ::malloc_trim(0);
        const size_t heldKb = hostileStatusKb("VmRSS");
        state.counters["rss_before_MB"] = double(m_beforeKb) / 1024;
        state.counters["peak_rss_MB"] = double(peakKb) / 1024;
        state.counters["held_rss_MB"] = double(heldKb) / 1024;
        state.counters["cpu_s"] = m_cpu;
        state.counters["wall_s"] = wall;
        state.counters["peak_from_kernel"] = m_kernelPeak ? 1 : 0;
    }
    double cpuSeconds() const { return m_cpu; }

private:
    void stopSampler() {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
    }
    size_t m_beforeKb = 0;
    bool m_kernelPeak = false;
    std::thread m_sampler;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_sampledKb{0};
    double m_cpu0 = 0, m_cpu = 0;
    std::chrono::steady_clock::time_point m_wall0;
};

// Counts the log lines of a stream and keeps them off the console; the first is kept for the label.
struct HostileQuietLog {
    HostileQuietLog()
        : old(host::setLogSink([this](std::string_view line) {
              if (lines++ == 0)
                  first = std::string(line.substr(0, 100));
          })) {}
    ~HostileQuietLog() { host::setLogSink(old); }
    HostileQuietLog(const HostileQuietLog&) = delete;
    HostileQuietLog& operator=(const HostileQuietLog&) = delete;
    void report(benchmark::State& state) const {
        state.counters["log_lines"] = double(lines);
        if (lines > 0)
            state.SetLabel("first log line: " + first);
    }
    size_t lines = 0;
    std::string first;
    host::LogSink old;
};

// A folder of its own under the system's temporary folder, removed at the end.
constexpr double kHostileFrame = 1.0 / 60;

// The stage of the running client's message road: the engine callback layer bound to a fresh
// core, the client's ids and listen flags installed, the core's frame in the director's, a map
// with the own character, its actor layer on the scene.
struct HostileCoreStage : BenchStage {
    static constexpr int kSide = 512;
    HostileCoreStage() {
        core::resetAll();
        GameEvent::reset();
        GameEvent::load();
        NetClient.reload();
        NetClient.setSocketManager(&sockets);
        host::FileUtils::getInstance().setWritablePath(dir.path);
        host::Director::getInstance().addFrameCallback("core", [](float dt) { core::update(dt); });
        auto& nc = core::NativeNetClient::getInstance();
        nc.enterMap("hostile", kSide, kSide);
        nc.addGhost(1, Const::GHOST_THIS, kSide / 2, kSide / 2, "me");
    }
    ~HostileCoreStage() {
        GameEvent::reset();
        core::resetAll();
        NetClient.init();
        NetClient.setSocketManager(nullptr);
        host::Director::getInstance().reset();
        host::FileUtils::getInstance().reset();
        host::Clock::useReal();
    }
    // Puts the tree a ghost's drawn actor hangs in on the running scene, as the game scene holds it.
    void showActors(int64_t id) {
        auto g = core::GhostManager::getInstance().getPixesGhostByID(id);
        if (!g || !g->getSprite())
            return;
        host::Node* root = g->getSprite().get();
        while (root->getParent())
            root = root->getParent();
        if (root != scene.get())
            scene->addChild(root->shared_from_this());
    }
    BenchTempDir dir;
};

// A player entering view, as the core reads it.
core::ByteArray hostileMeet(uint32_t id, int16_t x, int16_t y, const std::string& name) {
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyMapMeet).writeUInt(id).writeInt(Const::GHOST_PLAYER);
    m.writeShort(x).writeShort(y).writeByte(uint8_t(id % 8)).writeString(name);
    for (int32_t v : {1, 2, 0, 0, 50, 1, 1, 600}) // cloth weapon mount wing level job gender speed
        m.writeInt(v);
    m.writeInt64(1000).writeInt64(1000).writeInt(0).writeInt(0).writeUInt(0).writeInt(0);
    return m;
}

// Players entering view, each with its own id and tile, a frame every kMeetsPerFrame messages;
// every longEvery-th name is 1 MB long (0: none).
void hostileMeetStream(benchmark::State& state, int count, int longEvery) {
    constexpr int kMeetsPerFrame = 1000;
    HostileQuietLog quiet;
    HostileCoreStage stage;
    auto& nc = core::NativeNetClient::getInstance();
    auto& director = host::Director::getInstance();
    stage.showActors(1);
    director.step(kHostileFrame);
    const std::string longName(1 << 20, 'n');
    for (auto _ : state) {
        HostileStreamWatch watch;
        for (int i = 0; i < count; ++i) {
            const bool isLong = longEvery > 0 && i % longEvery == longEvery - 1;
            constexpr int kOwnTile =
                HostileCoreStage::kSide / 2 * HostileCoreStage::kSide + HostileCoreStage::kSide / 2;
            const int tile = i + (i >= kOwnTile ? 1 : 0);
            core::ByteArray m = hostileMeet(uint32_t(1000 + i), int16_t(tile % HostileCoreStage::kSide),
                                            int16_t(tile / HostileCoreStage::kSide % HostileCoreStage::kSide),
                                            isLong ? longName : "p" + std::to_string(i));
            nc.onSocketMessage(m);
            if (i == 0)
                stage.showActors(1000);
            if ((i + 1) % kMeetsPerFrame == 0)
                director.step(kHostileFrame);
        }
        director.step(kHostileFrame);
        watch.finish(state);
        state.counters["cpu_s_per_1000_msgs"] = watch.cpuSeconds() * 1000 / count;
    }
    state.counters["ghosts_kept"] = double(nc.ghostCount());
    quiet.report(state);
}

void BM_HostileStreamMapMeet(benchmark::State& state) {
    hostileMeetStream(state, 200000, 0);
}
BENCHMARK(BM_HostileStreamMapMeet)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void BM_HostileStreamMapMeetLongNames(benchmark::State& state) {
    hostileMeetStream(state, 100000, 100);
}
BENCHMARK(BM_HostileStreamMapMeetLongNames)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// One player entering view through the message road, into a table holding `held` ghosts (the own
// character included) spread over the map. Below the cap the meet adds; at the cap a near newcomer
// drops the farthest held ghost (mode 1) or a newcomer farther than all is refused (mode 2). Only
// the meet is timed: the newcomer's leave and the dropped ghost's return that keep the table as it
// was are not.
void BM_GhostMeetIntoTable(benchmark::State& state) {
    const int held = int(state.range(0));
    const int mode = int(state.range(1));
    constexpr int kSide = HostileCoreStage::kSide, kMid = kSide / 2;
    HostileQuietLog quiet;
    HostileCoreStage stage;
    auto& nc = core::NativeNetClient::getInstance();
    auto& director = host::Director::getInstance();
    stage.showActors(1);
    // Within 200 tiles of the own character on both axes, none on its tile.
    std::mt19937 rng(7);
    uint32_t id = 1000;
    auto spread = [&](int64_t gid) {
        for (;;) {
            const int x = kMid - 200 + int(rng() % 401), y = kMid - 200 + int(rng() % 401);
            if (x == kMid && y == kMid)
                continue;
            core::ByteArray m = hostileMeet(uint32_t(gid), int16_t(x), int16_t(y), "p" + std::to_string(gid));
            nc.onSocketMessage(m);
            return;
        }
    };
    for (int i = 1; i < held; ++i)
        spread(id++);
    if (held > 1)
        stage.showActors(1000);
    director.step(kHostileFrame);
    for (auto _ : state) {
        const uint32_t newcomer = id++;
        const int16_t x = int16_t(mode == 2 ? kMid + 250 : kMid + int(rng() % 5) - 2);
        const int16_t y = int16_t(mode == 2 ? kMid : kMid + 1 + int(rng() % 3));
        core::ByteArray m = hostileMeet(newcomer, x, y, "p" + std::to_string(newcomer));
        const auto start = std::chrono::steady_clock::now();
        nc.onSocketMessage(m);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (mode != 2)
            nc.removeGhost(newcomer);
        if (mode == 1)
            spread(id++);
    }
    state.counters["ghosts_kept"] = double(nc.ghostCount());
    quiet.report(state);
}
BENCHMARK(BM_GhostMeetIntoTable)
    ->Args({1, 0})
    ->Args({1000, 0})
    ->Args({int(core::NativeNetClient::kMaxGhosts) - 1, 0})
    ->Args({int(core::NativeNetClient::kMaxGhosts), 1})
    ->Args({int(core::NativeNetClient::kMaxGhosts), 2})
    ->ArgNames({"held", "mode"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Text of about `bytes` bytes with mark-up, emoticon codes and wide characters, different per k.
std::string hostileChatText(int k, size_t bytes) {
    static const std::string kPiece = "<b>大</b> /01 &amp; [url] 帮会 ";
    std::string s = std::to_string(k) + ":";
    while (s.size() < bytes)
        s += kPiece;
    return s;
}

// Another player's line on the world, near or private channel: long names, long texts.
core::ByteArray hostileChat(int k) {
    static const uint16_t kChannels[] = {NetProtocol::cNotifyWorldChat, NetProtocol::cNotifyNoramlChat,
                                         NetProtocol::cNotifyPrivateChat};
    core::ByteArray m;
    m.writeUShort(kChannels[k % 3]).writeInt(100000 + k);
    std::string name = "玩家" + std::to_string(k);
    name.resize(600, 'a');
    m.writeString(name).writeInt(60).writeInt(k % 2).writeInt(1 + k % 3).writeInt(10);
    m.writeString(filler(k, 300)).writeString(hostileChatText(k, 4000));
    return m;
}

// A notice that lands in the chat history as well as in every notice queue and on every band.
core::ByteArray hostileChatAlert(int k) {
    static const char* const kPrefixes[] = {"[world]", "[near]", ""};
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyAlert).writeInt(111111).writeInt(0);
    m.writeString(kPrefixes[k % 3] + hostileChatText(k, 60000));
    return m;
}

// `count` messages at 20 a second of virtual time through ParseMsg, the frames between them
// stepped; CPU time also per 1,000 messages and as the share of one core it takes at that rate.
// With the notice bands, the game scene's notice part is on the stage too, so that notices are
// drawn as the running client draws them.
void hostileChatStream(benchmark::State& state, int count, const std::function<core::ByteArray(int)>& make,
                       bool noticeBands = false) {
    constexpr int kFramesPerMessage = 3; // 20 messages a second at 60 frames a second
    HostileQuietLog quiet;
    ChatStripStage stage(std::string(CLIENT_SOURCE_DIR) + "/"); // the shipped layout
    if (!stage.root) {
        state.SkipWithError("layout not found");
        return;
    }
    host::WidgetPtr bands;
    if (noticeBands) {
        bands = UILayoutLoader::load("uilayout/InfoPart.uif");
        if (!bands) {
            state.SkipWithError("notice layout not found");
            return;
        }
        stage.scene->addChild(bands, 300);
        UIInfoPart::init_ui(bands);
    }
    size_t chatEvents = 0;
    NetEventProxy counter(NetClient);
    counter.addEventListener(std::string(Notify::EVENT_CHAT_MSG), [&chatEvents](const NotifyEvent&) { ++chatEvents; });
    auto& director = host::Director::getInstance();
    director.stepFrames(1);
    for (auto _ : state) {
        HostileStreamWatch watch;
        for (int k = 0; k < count; ++k) {
            core::ByteArray m = make(k);
            NetClient.ParseMsg(m);
            for (int f = 0; f < kFramesPerMessage; ++f)
                director.step(kHostileFrame);
        }
        watch.finish(state);
        const double virtualSeconds = count * kFramesPerMessage * kHostileFrame;
        state.counters["cpu_s_per_1000_msgs"] = watch.cpuSeconds() * 1000 / count;
        state.counters["core_share_at_20_per_s"] = watch.cpuSeconds() / virtualSeconds;
        state.counters["virtual_s"] = virtualSeconds;
    }
    counter.removeAllEventListeners();
    state.counters["chat_events"] = double(chatEvents);
    state.counters["history_kept"] = double(NetClient.mChatHistroy.size());
    quiet.report(state);
    UIInfoPart::reset();
}

void BM_HostileStreamChatFlood(benchmark::State& state) {
    hostileChatStream(state, 4000, hostileChat);
}
BENCHMARK(BM_HostileStreamChatFlood)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void BM_HostileStreamChatAlerts(benchmark::State& state) {
    hostileChatStream(state, 5000, hostileChatAlert, true);
}
BENCHMARK(BM_HostileStreamChatAlerts)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// A loopback HTTP/1.1 server on its own thread: one answer per connection, routes by path.
class HostileHttpPeer {
public:
    struct Answer {
        std::string headers; // extra header lines, each ending in "\r\n"
        std::string body;
    };
    explicit HostileHttpPeer(std::map<std::string, Answer> routes) : m_routes(std::move(routes)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { acceptLoop(); });
    }
    ~HostileHttpPeer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HostileHttpPeer(const HostileHttpPeer&) = delete;
    HostileHttpPeer& operator=(const HostileHttpPeer&) = delete;
    uint16_t port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void acceptLoop() {
        while (!m_stop.load()) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            serve(c);
            ::close(c);
        }
    }
    void serve(int c) {
        timeval t{5, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, size_t(n));
        }
        const size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        path = path.substr(0, path.find('?'));
        auto it = m_routes.find(path);
        std::string reply = it == m_routes.end()
                                ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.body.size()) +
                                      "\r\n" + it->second.headers;
        reply += "Connection: close\r\n\r\n";
        if (it != m_routes.end())
            reply += it->second.body;
        for (size_t sent = 0; sent < reply.size() && !m_stop.load();) {
            const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += size_t(n);
        }
    }
    std::map<std::string, Answer> m_routes;
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The hot update's check against a server whose project file is 30 MiB of "[" sent deflated
// (about 30 KB on the wire): the longest frame the main thread spends in it, and the memory.
void BM_HostileStreamManifestBomb(benchmark::State& state) {
    HostileQuietLog quiet;
    BenchStage stage;
    BenchTempDir dir;
    auto& files = host::FileUtils::getInstance();
    files.setWritablePath(dir.path);
    std::filesystem::create_directories(dir.path + "shipped");
    std::ofstream(dir.path + "shipped/version.manifest") << R"({"version": "1"})";
    files.setSearchPaths({dir.path + "tl/", dir.path + "shipped/"});
    auto& director = host::Director::getInstance();
    director.addPoller("http", [] { host::Http::getInstance().poll(); });

    const std::vector<uint8_t> zipped = core::codec::deflateZlib(std::string(30u << 20, '['), 9);
    HostileHttpPeer peer({{"/pkg/version.manifest", {"Content-Type: application/json\r\n", R"({"version": "2"})"}},
                          {"/pkg/project.manifest",
                           {"Content-Type: application/json\r\nContent-Encoding: deflate\r\n",
                            std::string(zipped.begin(), zipped.end())}}});
    if (peer.port() == 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    core::UpdatePackageManager::Config config;
    config.storagePath = dir.path + "tl/";
    config.packageUrl = peer.url("/pkg/");
    for (auto _ : state) {
        HostileStreamWatch watch;
        auto manager = core::UpdatePackageManager::create(config);
        bool done = false;
        int outcome = -1;
        manager->setEventListener([&](const core::UpdateEvent& e) {
            using Code = core::UpdateEvent::Code;
            if (e.code != Code::UpdateProgression) {
                done = true;
                outcome = int(e.code);
            }
        });
        manager->checkUpdate();
        double longest = 0, blocked = 0;
        int steps = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            const auto t0 = std::chrono::steady_clock::now();
            director.step(kHostileFrame);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            blocked += ms;
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        watch.finish(state);
        state.counters["longest_step_ms"] = longest;
        state.counters["blocked_ms"] = blocked;
        state.counters["steps"] = steps;
        state.counters["outcome"] = outcome; // an UpdateEvent::Code; -1: none before the deadline
        manager.reset();
    }
    state.counters["wire_KB"] = double(zipped.size()) / 1024;
    quiet.report(state);
    host::Http::destroyInstance();
    director.reset();
    files.reset();
    host::Clock::useReal();
}
BENCHMARK(BM_HostileStreamManifestBomb)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace
