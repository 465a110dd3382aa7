// What players feel of the UI toolkit: a chat-sized rich text parsed and laid out, the mark-up
// parser on hostile input, and a long table view scrolled from top to bottom.
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <set>
#include <string>

using namespace host;

namespace {

// About 2 KB of mark-up with coloured names, item links, plain text and breaks.
std::string chatMarkup() {
    std::string text;
    for (int i = 0; text.size() < 2048; ++i) {
        text += "<font color='#ffcc00' size=20>玩家" + std::to_string(i) +
                "</font>说：<a href='event:local_itemname_屠龙_10_3' underline='#00ff00'>[屠龙]</a> 快来看看<br>";
    }
    return text;
}

} // namespace

static void BM_RichLabelParseAndLayout2KB(benchmark::State& state) {
    const std::string text = chatMarkup();
    UIRichLabel::Options o;
    o.size = {600, 20};
    auto label = UIRichLabel::create(o);
    for (auto _ : state) {
        Size s = label->setRichLabel(text, std::string("panel_chatnew"));
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RichLabelParseAndLayout2KB)->Unit(benchmark::kMicrosecond);

// Unclosed links, deep nesting and stray brackets: time grows with the length, not its square.
static void BM_ParserHtmlHostile(benchmark::State& state) {
    std::string text;
    const size_t n = static_cast<size_t>(state.range(0));
    while (text.size() < n)
        text += "<a href='<font color='#1<p>##x<br";
    for (auto _ : state) {
        auto pieces = parserHtml(text);
        benchmark::DoNotOptimize(pieces);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_ParserHtmlHostile)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity(benchmark::oN);

// A 1,000-row table scrolled one row per frame from the top to the bottom; the cells made stay
// bounded by the rows in view.
static void BM_TableViewScrollThousandRows(benchmark::State& state) {
    Clock::useVirtual();
    Director& d = Director::getInstance();
    d.reset();
    auto scene = Scene::create();
    d.runWithScene(scene);
    UITableView::Params p;
    p.direction = 1;
    p.celllen = 1;
    auto table = UITableView::create(p);
    table->setViewSize({400, 400});
    scene->addChild(table);
    auto model = Widget::create();
    model->setContentSize({400, 40});
    table->setModel(model);
    std::set<const Node*> containers;
    int64_t drawn = 0;
    table->reloadData(1000, [&](Widget& clone) {
        containers.insert(clone.getParent());
        ++drawn;
    });
    auto& host = *table->getTableView();
    const float top = host.minContainerOffset().y;
    int64_t rows = 0;
    for (auto _ : state) {
        for (float y = top; y <= 0; y += 40) {
            table->setContentOffset({0, y});
            d.stepFrames(1);
            ++rows;
        }
    }
    state.SetItemsProcessed(rows);
    state.counters["cells"] = static_cast<double>(containers.size());
    state.counters["updates_per_row"] = rows ? static_cast<double>(drawn) / static_cast<double>(rows) : 0;
    d.reset();
    Clock::useReal();
}
BENCHMARK(BM_TableViewScrollThousandRows)->Unit(benchmark::kMillisecond);
