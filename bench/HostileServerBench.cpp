// A hostile server's two levers on the client: memory and time.
// - Resident size after 1,000 maximal pushes of each handled type, against the resident size after
//   one (goal: within 2x): every list the server fills is capped.
// - The time to refuse a body over the JSON decoder's budget (goal: under 10 ms), alone and as a
//   zipped push through the whole message path.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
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

const std::vector<std::pair<std::string, Maker>>& makers() {
    static const std::vector<std::pair<std::string, Maker>> all = {
        {"showBottomMsg",
         [](int k) {
             return push("showBottomMsg", json({{"str", k % 2 ? "tip_king" : "tip_activity"},
                                                {"msg", filler(k, 60000)},
                                                {"explain", filler(k, 60000)},
                                                {"pad", filler(k, 1 << 20)}})
                                              .dump());
         }},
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
         }},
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
         }},
        {"allGuiButtons",
         [](int k) {
             json funcs = json::array();
             for (int i = 0; i < 6000; ++i)
                 funcs.push_back({{"funcid", k * 6000 + i}, {"funcKey", filler(i, 20)}, {"level", 1}});
             return push(
                 "allGuiButtons",
                 json({{"allFuncs", funcs}, {"extend", filler(k, 400000)}, {"basic", filler(k, 400000)}}).dump());
         }},
        {"cNotifyAlert", alertAll},
        {"cNotifyBlackBoard", blackBoard},
        {"cNotifyListItemDesp", itemDespList},
        {"cNotifyListUpgradeDesp", upgradeDespList},
    };
    return all;
}

void BM_ResidentAfterMaximalPushes(benchmark::State& state) {
    const auto& [name, make] = makers()[size_t(state.range(0))];
    state.SetLabel(name);
    host::LogSink old = host::setLogSink([](std::string_view) {});
    for (auto _ : state) {
        NetClientObject net;
        core::ByteArray first = make(0);
        net.ParseMsg(first);
        const double one = double(residentBytes());
        for (int k = 1; k <= 1000; ++k) {
            core::ByteArray m = make(k);
            net.ParseMsg(m);
        }
        const double thousand = double(residentBytes());
        state.counters["rss_after_1_MB"] = one / (1 << 20);
        state.counters["rss_after_1000_MB"] = thousand / (1 << 20);
        state.counters["ratio"] = thousand / one;
    }
    host::setLogSink(old);
}
BENCHMARK(BM_ResidentAfterMaximalPushes)->DenseRange(0, 11)->Iterations(1)->Unit(benchmark::kMillisecond);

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

} // namespace
