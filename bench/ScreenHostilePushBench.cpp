// Every registered screen fed the hostile variants of its sample pushes, as the every-key walk feeds
// them (random bytes, cut JSON, fields of another kind, 1 MB texts, 100,000-entry lists, deep
// nesting), each opening sample's variants sent to the closed screen: one benchmark per key reports
// its slowest push, and the last one the slowest overall with a table of the ten slowest. One push
// is the client's reading of its message (of a typed sample's messages, the slowest) and the two
// frames after it, in which table cells are filled. Long lists are as long as one message of the
// wire can carry.
#include "app/ScreenSamples.h"
#include "app/panels/base/ScriptPanel.h"
#include "core/Wire.h"
#include "support/HostilePushes.h"
#include "support/ScreenStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace screen_hostile_push_bench {

constexpr double kGoalMs = 4.0;
// The longest push body one message can carry: the wire's frame less the message's own fields.
constexpr std::size_t kPushBytes = core::wire::kMaxFrameBody - 4096;

struct PushTime {
    std::string key;
    std::string kind;
    double ms = 0;
};

std::map<std::string, std::vector<PushTime>>& results() {
    static std::map<std::string, std::vector<PushTime>> all;
    return all;
}

template <class F> double timedMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One key through the walk's feeding, each hostile push timed.
std::vector<PushTime> feedScreen(const std::string& key) {
    using testsupport::labelledHostilePushes;
    using testsupport::pushSeed;
    std::vector<PushTime> out;
    testsupport::ScreenStage stage(false);
    const auto& samples = screentest::screenSamples();
    const auto row = samples.find(key);
    stage.open(key);
    if (!stage.isOpen(key) || row == samples.end())
        return out;
    std::vector<std::string> types;
    if (const auto* screen = dynamic_cast<const ScriptPanel*>(stage.panels->moduleOf(key)))
        types = screen->pushTypes();
    for (const auto& type : types) {
        for (const auto& [fed, seed] : screentest::fedSamples(key, row->second, type)) {
            const screentest::PushSample& sample = *fed;
            const nlohmann::json openWith =
                sample.openWith.empty() ? nlohmann::json::object() : nlohmann::json::parse(sample.openWith);
            if (!sample.openWith.empty() || !stage.isOpen(key)) {
                stage.close(key);
                stage.frames(1);
                stage.open(key, openWith);
                stage.frames(1);
            }
            stage.push(type, sample.body);
            stage.frames(2);
            for (const auto& push : labelledHostilePushes(sample.body, pushSeed(seed), kPushBytes)) {
                if (!stage.isOpen(key))
                    stage.open(key, openWith);
                // Only the client's reading is timed, not the making of the message.
                core::ByteArray m = nettest::push(type, push.body);
                const double ms = timedMs([&] {
                    NetClient.ParseMsg(m);
                    stage.frames(2);
                });
                out.push_back({key, type + ": " + push.kind, ms});
            }
        }
    }
    // A typed sample builds its messages from the JSON body; only the client's reading of them is
    // timed, the slowest message of the sample with the frames after it. A message the wire cannot
    // carry never arrives.
    double parsed = 0;
    const auto saved = screentest::setSampleMessageSink([&](core::ByteArray& m) {
        if (m.length() <= core::wire::kMaxFrameBody)
            parsed = std::max(parsed, timedMs([&] { NetClient.ParseMsg(m); }));
    });
    for (const auto& sample : row->second) {
        if (!sample.opens)
            continue;
        for (const auto& push : labelledHostilePushes(sample.body, pushSeed(key + sample.type), kPushBytes)) {
            if (stage.isOpen(key)) {
                stage.close(key);
                stage.frames(1);
            }
            parsed = 0;
            if (sample.send)
                sample.send(push.body);
            else
                stage.push(sample.type, push.body);
            const double frames = timedMs([&] {
                stage.completeAtlas(key);
                stage.frames(2);
            });
            out.push_back({key, "opening " + sample.type + ": " + push.kind, parsed + frames});
        }
    }
    screentest::setSampleMessageSink(saved);
    stage.closeAll();
    stage.cleanUp();
    return out;
}

std::vector<std::string> screenKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, row] : panel_all())
        if (row.make)
            keys.push_back(key);
    return keys;
}

const PushTime* slowest(const std::vector<PushTime>& times) {
    auto it =
        std::max_element(times.begin(), times.end(), [](const PushTime& a, const PushTime& b) { return a.ms < b.ms; });
    return it == times.end() ? nullptr : &*it;
}

void screenPushes(benchmark::State& state, const std::string& key) {
    std::vector<PushTime> times;
    for (auto _ : state)
        times = feedScreen(key);
    const PushTime* worst = slowest(times);
    state.counters["pushes"] = static_cast<double>(times.size());
    state.counters["slowest_ms"] = worst ? worst->ms : 0;
    state.counters["over_4ms"] = static_cast<double>(
        std::count_if(times.begin(), times.end(), [](const PushTime& t) { return t.ms > kGoalMs; }));
    if (worst)
        state.SetLabel(worst->kind);
    results()[key] = std::move(times);
}

// The slowest push of all the keys; those not run before (a filter left them out) are run here.
void slowestOverall(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& key : screenKeys())
            if (!results().count(key))
                results()[key] = feedScreen(key);
    std::vector<PushTime> all;
    size_t screensOver = 0;
    for (const auto& [key, times] : results()) {
        const PushTime* worst = slowest(times);
        screensOver += worst && worst->ms > kGoalMs;
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end(), [](const PushTime& a, const PushTime& b) { return a.ms > b.ms; });
    std::printf("\nThe ten slowest hostile pushes (goal %.0f ms each):\n", kGoalMs);
    std::printf("%10s  %-28s  %s\n", "ms", "key", "push");
    for (size_t i = 0; i < all.size() && i < 10; ++i)
        std::printf("%10.3f  %-28s  %s\n", all[i].ms, all[i].key.c_str(), all[i].kind.c_str());
    // By kind of variant: how many pushes pass the goal, and the worst.
    std::map<std::string, std::pair<size_t, double>> byKind;
    for (const auto& t : all) {
        std::string kind = t.kind.substr(t.kind.find(": ") + 2);
        kind = kind.substr(0, kind.find(" at "));
        auto& [over, worst] = byKind[kind];
        over += t.ms > kGoalMs;
        worst = std::max(worst, t.ms);
    }
    std::printf("\n%-16s  %8s  %10s\n", "kind", "over 4ms", "worst ms");
    for (const auto& [kind, v] : byKind)
        std::printf("%-16s  %8zu  %10.3f\n", kind.c_str(), v.first, v.second);
    std::fflush(stdout);
    state.counters["screens"] = static_cast<double>(results().size());
    state.counters["pushes"] = static_cast<double>(all.size());
    state.counters["slowest_ms"] = all.empty() ? 0 : all.front().ms;
    state.counters["screens_over_4ms"] = static_cast<double>(screensOver);
    state.counters["pushes_over_4ms"] =
        static_cast<double>(std::count_if(all.begin(), all.end(), [](const PushTime& t) { return t.ms > kGoalMs; }));
    if (!all.empty())
        state.SetLabel(all.front().key + " " + all.front().kind);
}

// The registry is read at start-up, as the walk's test list is.
[[maybe_unused]] const bool registered = [] {
    for (const auto& key : screenKeys())
        benchmark::RegisterBenchmark(("BM_ScreenHostilePushes/" + key).c_str(), screenPushes, key)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScreenHostilePushes_Slowest", slowestOverall)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace screen_hostile_push_bench
