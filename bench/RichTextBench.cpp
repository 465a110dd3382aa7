// Rich-text layout of announcements: plain texts of growing size (the time should grow with the
// size, not its square) and a hostile run of unclosed link tags, beside the bare parse of it.
#include "app/util/AnnounceText.h"
#include "core/HtmlParser.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One plain paragraph of words and Chinese sentences, like an event announcement.
std::string announcement(size_t bytes) {
    static const char* kPieces[] = {
        "Tonight at 20:00 the guild war opens on every server, ",
        "活动期间击杀怪物获得双倍经验，",
        "bring potions and repair your gear before the gates open. ",
        "参与即可领取奖励，排名前十的公会另有丰厚奖励。",
    };
    std::string out;
    for (size_t k = 0; out.size() < bytes; ++k)
        out += kPieces[k % 4];
    return out;
}

void layOut(benchmark::State& state, const std::string& text) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    auto rich = utilapp::newRichLabel({600, 0});
    for (auto _ : state) {
        utilapp::setRichLabel(rich, text, util::LinkSource::Server);
        benchmark::DoNotOptimize(rich->getLaidOutSize());
    }
    state.counters["lines"] = static_cast<double>(rich->getLines().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    rich->removeFromParent();
    host::setLogSink(old);
}

void BM_RichTextAnnouncement(benchmark::State& state) {
    layOut(state, announcement(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_RichTextAnnouncement)->Arg(2 << 10)->Arg(8 << 10)->Arg(32 << 10)->Unit(benchmark::kMillisecond);

std::string hostileLinks() {
    std::string out;
    while (out.size() < 90 * 1024)
        out += "<a href='";
    return out;
}

void BM_RichTextHostileLinks(benchmark::State& state) {
    layOut(state, hostileLinks());
}
BENCHMARK(BM_RichTextHostileLinks)->Unit(benchmark::kMillisecond);

// Baseline: the parse alone of the same hostile text.
void BM_RichTextHostileLinksParseOnly(benchmark::State& state) {
    const std::string text = hostileLinks();
    core::HtmlParser parser;
    for (auto _ : state) {
        parser.parseHtml(text);
        benchmark::DoNotOptimize(parser.getHtmlNodeCount());
    }
}
BENCHMARK(BM_RichTextHostileLinksParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
