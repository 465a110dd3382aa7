/*
 * Shows one of three rankings at a time and draws it from the chart data held by the network
 * client. Opening the screen or switching tabs sends "fresh" with the tab's chart type; the reply
 * fills the reward slots, requests the chart and draws what the client already holds. The
 * chart-list event then draws the rows again. m_tab ties these steps together, since it selects
 * the chart type, the lit button, the icon and the value, so it has to change before a request
 * goes out.
 */
#include "app/panels/recharge/PanelXFJJ.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <string>

namespace {

const host::Color4B kXfjjBlack{0, 0, 0, 255};

void xfjjOutline(const host::WidgetPtr& w, int size) {
    if (auto t = std::dynamic_pointer_cast<host::Text>(w))
        t->enableOutline(kXfjjBlack, size);
}

std::string xfjjRowName(int j) {
    return "PanelXFJJ_rank" + std::to_string(j);
}

} // namespace

PanelXFJJ::PanelXFJJ() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

// Tabs other than 2 and 3 fall back to fight power, so an unexpected number still gives a usable
// chart type.
int32_t PanelXFJJ::chartTypeOf(int tab) {
    switch (tab) {
    case 2:
        return Const::CHART_TYPE_LEVEL_ALL;
    case 3:
        return Const::CHART_TYPE_ZSLEVEL_ALL;
    default:
        return Const::CHART_TYPE_FIGHTPOINT_ALL;
    }
}

host::WidgetPtr PanelXFJJ::initView(const NotifyEvent& record) {
    (void)record;
    // Each new view starts on tab 1 with no countdown, whatever the object held before;
    // onScreenOpen then marks and requests m_tab.
    m_tab = 1;
    m_timer.stop();
    auto root = loadView();
    if (!root)
        return nullptr;
    for (const char* name : {"Label_dqpm", "Label_dqpm_num", "Label_hddjs", "Label_downtime"})
        xfjjOutline(find(name), 2);
    for (int j = 1; j <= kRankRows; ++j)
        xfjjOutline(TimeLimitedOffer::part(find(xfjjRowName(j)), "Label_lv_num"), 1);
    for (int t = 1; t <= kTabs; ++t) {
        auto button = find("Btn_" + std::to_string(t));
        if (!button)
            continue;
        // Label1 is the caption of the chosen state and starts hidden; markTab swaps it with
        // Label.
        auto chosen = TimeLimitedOffer::part(button, "Label1");
        xfjjOutline(chosen, 2);
        TimeLimitedOffer::show(chosen, false);
        GameEvent::addClickEventListener(button, [this, t](host::Widget&) { choose(t); });
    }
    // The event's content is not used: drawRanking looks up the current tab's chart, so a late
    // reply for a tab already left does not put its rows on screen.
    NetClient.proxy(root).addEventListener(std::string(Notify::EVENT_REQCHART_LIST),
                                           [this](const NotifyEvent&) { drawRanking(); });
    return root;
}

void PanelXFJJ::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    markTab(m_tab, true);
    send("fresh", {{"rankName", chartTypeOf(m_tab)}});
}

void PanelXFJJ::onPanelClose() {
    m_timer.stop();
}

void PanelXFJJ::markTab(int tab, bool chosen) {
    auto button = find("Btn_" + std::to_string(tab));
    if (!button)
        return;
    TimeLimitedOffer::show(TimeLimitedOffer::part(button, "PanelXFJJ_xz"), chosen);
    TimeLimitedOffer::show(TimeLimitedOffer::part(button, "Label"), !chosen);
    TimeLimitedOffer::show(TimeLimitedOffer::part(button, "Label1"), chosen);
}

void PanelXFJJ::choose(int tab) {
    if (tab == m_tab)
        return;
    // The old mark is cleared while m_tab still names the old tab.
    markTab(m_tab, false);
    markTab(tab, true);
    m_tab = tab;
    send("fresh", {{"rankName", chartTypeOf(m_tab)}});
}

void PanelXFJJ::fresh(const nlohmann::json& body) {
    const nlohmann::json* rewards = list(body, "reward");
    // The loop runs over the fixed rows, not the pushed rewards, so a row without a reward hands
    // null to both of its slots.
    for (int j = 1; j <= kRankRows; ++j) {
        auto row = find(xfjjRowName(j));
        const nlohmann::json* reward = rewards ? at(*rewards, j) : nullptr;
        const nlohmann::json* items = reward ? list(*reward, "items") : nullptr;
        for (int k = 1; k <= 2; ++k)
            TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(row, "reward" + std::to_string(k)),
                                       items ? at(*items, k) : nullptr);
    }
    // The answer arrives through the listener set in initView; drawing now shows a chart held from
    // earlier, or placeholders, in the meantime.
    NetClient.GetChartInfo(chartTypeOf(m_tab), 1);
    drawRanking();
    const nlohmann::json* window = object(body, "time");
    if (auto w = window ? TimeLimitedRechargePage::readWindow(*window) : std::nullopt)
        m_timer.keepCountdown(view(), find("Label_downtime"), TimeLimitedRechargePage::DayBase::ServerDay, *w);
}

void PanelXFJJ::drawRanking() {
    // A chart not yet received becomes null: the player's place then reads as unranked and the
    // rows show "--".
    const auto held = NetClient.mChartData.find(chartTypeOf(m_tab));
    const ChartList* chart = held == NetClient.mChartData.end() ? nullptr : &held->second;
    setText("Label_dqpm_num", chart && chart->chartRank ? "第" + std::to_string(*chart->chartRank) + "名" : "未上榜");
    for (int i = 1; i <= kPlayerRows; ++i) {
        auto row = find(xfjjRowName(i));
        if (!row)
            continue;
        for (int t = 1; t <= kTabs; ++t)
            TimeLimitedOffer::show(TimeLimitedOffer::part(row, "zt_" + std::to_string(t)), t == m_tab);
        std::string name = "--", value = "--";
        // The size check comes first so that index i - 1 stays in range. With two players, row 3
        // fails 3 <= 2 and keeps "--"; an entry with an empty name does too.
        if (chart && static_cast<size_t>(i) <= chart->rows.size() &&
            !chart->rows[static_cast<size_t>(i - 1)].name.empty()) {
            const ChartRow& r = chart->rows[static_cast<size_t>(i - 1)];
            name = r.name;
            value = m_tab == 1 ? std::to_string(r.param) : std::to_string(m_tab == 2 ? r.lv : r.zslv);
        }
        auto nameLabel = TimeLimitedOffer::part<host::Text>(row, "Label_name");
        if (nameLabel) {
            nameLabel->setString(name);
            if (name != "--")
                nameLabel->enableOutline(kXfjjBlack, 3);
        }
        auto valueLabel = TimeLimitedOffer::part<host::Text>(row, "Label_lv_num");
        if (valueLabel)
            valueLabel->setString(value);
        auto icon = TimeLimitedOffer::part(row, "zt_" + std::to_string(m_tab));
        const float iconWidth = icon ? icon->getContentSize().width : 0;
        // The pair's width is estimated from the character count. An icon 40 wide and a
        // five-character value give w = 40 + 50 = 90 and left = 90 - 45 = 45, so the icon goes to
        // x 45 and the value to x 85.
        const float w = iconWidth + kCharWidth * static_cast<float>(host::utf8::length(value));
        const float left = kPairCentre - w / 2;
        if (icon)
            icon->setPositionX(left);
        if (valueLabel)
            valueLabel->setPositionX(left + iconWidth);
    }
}
