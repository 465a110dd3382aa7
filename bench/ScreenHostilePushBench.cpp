// Every registered screen fed the hostile variants of its sample pushes, as the every-key walk feeds
// them (random bytes, cut JSON, fields of another kind, 1 MB texts, 100,000-entry lists, deep
// nesting), each opening sample's variants sent to the closed screen: one benchmark per key reports
// its slowest push, and the last one the slowest overall with a table of the ten slowest. One push
// is the message and the two frames after it, in which table cells are filled.
#include "app/ScreenSamples.h"
#include "app/panels/base/ScriptPanel.h"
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

struct PushTime {
    std::string key;
    std::string kind;
    double ms = 0;
};

std::map<std::string, std::vector<PushTime>>& results() {
    static std::map<std::string, std::vector<PushTime>> all;
    return all;
}

// The quoted field name that ends last before `at` in a JSON text, if any.
std::string fieldBefore(const std::string& text, size_t at) {
    const size_t colon = text.rfind("\":", at);
    if (colon == std::string::npos)
        return "";
    const size_t open = text.rfind('"', colon - 1);
    return open == std::string::npos ? "" : text.substr(open + 1, colon - open - 1);
}

// What a variant of hostilePushes is, by its place in the list and what changed against the sample.
std::string kindOf(const std::string& sample, const std::string& body, size_t index, size_t count) {
    if (index < 4)
        return "random bytes";
    if (!sample.empty() && index < 8)
        return "cut short";
    if (index + 1 == count)
        return "deep nesting";
    const std::string base = nlohmann::json::parse(sample).dump();
    size_t at = 0;
    while (at < base.size() && at < body.size() && base[at] == body[at])
        ++at;
    const std::string field = fieldBefore(body, at);
    const std::string where = field.empty() ? " (body)" : " in \"" + field + "\"";
    if (body.size() >= testsupport::kHostileTextBytes && body.find("\"a中中", at > 0 ? at - 1 : 0) != std::string::npos)
        return "1 MB text" + where;
    if (body.size() >= sample.size() + testsupport::kHostileListEntries)
        return "100,000-entry list" + where;
    return "another kind" + where;
}

template <class F> double timedMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One key through the walk's feeding, each hostile push timed.
std::vector<PushTime> feedScreen(const std::string& key) {
    using testsupport::hostilePushes;
    using testsupport::pushSeed;
    std::vector<PushTime> out;
    testsupport::ScreenStage stage(false);
    const auto& samples = screentest::screenSamples();
    const auto row = samples.find(key);
    stage.open(key);
    if (!stage.isOpen(key) || row == samples.end())
        return out;
    auto record = [&](const std::string& type, const std::string& sample, const std::string& body, size_t index,
                      size_t count, double ms) {
        out.push_back({key, type + ": " + kindOf(sample, body, index, count), ms});
    };
    std::vector<std::string> types;
    if (const auto* screen = dynamic_cast<const ScriptPanel*>(stage.panels->moduleOf(key)))
        types = screen->pushTypes();
    for (const auto& type : types) {
        size_t index = 0;
        for (const auto& sample : row->second) {
            if (sample.type != type || sample.opens)
                continue;
            const std::string seed = index == 0 ? key + type : key + type + "#" + std::to_string(index);
            ++index;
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
            const auto bodies = hostilePushes(sample.body, pushSeed(seed));
            for (size_t i = 0; i < bodies.size(); ++i) {
                if (!stage.isOpen(key))
                    stage.open(key, openWith);
                const double ms = timedMs([&] {
                    stage.push(type, bodies[i]);
                    stage.frames(2);
                });
                record(type, sample.body, bodies[i], i, bodies.size(), ms);
            }
        }
    }
    for (const auto& sample : row->second) {
        if (!sample.opens)
            continue;
        auto send = [&](const std::string& body) {
            if (sample.send)
                sample.send(body);
            else
                stage.push(sample.type, body);
            stage.completeAtlas(key);
            stage.frames(2);
        };
        const auto bodies = hostilePushes(sample.body, pushSeed(key + sample.type));
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (stage.isOpen(key)) {
                stage.close(key);
                stage.frames(1);
            }
            record("opening " + sample.type, sample.body, bodies[i], i, bodies.size(),
                   timedMs([&] { send(bodies[i]); }));
        }
    }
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
