/*
 * Builds a column of tabs from a pushed name list and shows the packs and countdown of the tab the
 * server selects. Opening sends "getList"; the "list" reply clones a hidden template for each name
 * and asks for tab 1, and a tap asks for another tab. A request alone changes nothing on screen:
 * the mark, packs and timer move when "fresh" arrives. The template, list and tabs are held
 * weakly, so each use locks them and checks the node first.
 */
#include "app/panels/recharge/PanelXSLB.h"

#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <string>

namespace {

const host::Size kLbListSize{210, 600};
const host::Vec2 kLbListAt{95, 100};
constexpr float kLbTabGap = 5;

} // namespace

PanelXSLB::PanelXSLB() : ScriptPanel({kModule, kPath, {}}) {
    on("list", [this](const nlohmann::json& body) { tabs(body); });
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelXSLB::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The template stays hidden in the layout, which is why tabs() makes each clone visible.
    if (auto model = find(kTabTemplate)) {
        model->setVisible(false);
        m_template = model;
    }
    m_list = TimeLimitedOffer::addList(
        find("XSLB_panel"),
        {kTabList, kLbListSize, kLbListAt, {0, 0}, host::ScrollView::Direction::Vertical, kLbTabGap});
    for (const char* name : {"XSLB_timer_tips", "XSLB_timer", "panel_tips"})
        TimeLimitedOffer::outline(find(name));
    return root;
}

void PanelXSLB::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("getList");
}

void PanelXSLB::onPanelClose() {
    // The countdown writes to a label of this view, so it ends with the screen.
    m_timer.stop();
}

host::WidgetPtr PanelXSLB::tab(int64_t n) const {
    // Covers m_tab before any list has arrived, or when a new list is shorter than the old one.
    if (n < 1 || static_cast<std::size_t>(n) > m_tabs.size())
        return nullptr;
    auto t = m_tabs[static_cast<std::size_t>(n - 1)].lock();
    return host::Node::isNull(t) ? nullptr : t;
}

void PanelXSLB::tabs(const nlohmann::json& body) {
    // Without the tab list or its template only the tabs are skipped; the first tab is still asked.
    auto tabList = m_list.lock();
    auto model = m_template.lock();
    if (!host::Node::isNull(tabList) && !host::Node::isNull(model)) {
        // The widgets and m_tabs are cleared together and refilled in the same order, so that
        // position n names the same tab in both.
        tabList->removeAllItems();
        m_tabs.clear();
        const nlohmann::json* names = list(body, "names");
        const std::size_t count = names ? cloneCount(names->size(), "names") : 0;
        for (std::size_t k = 0; k < count; ++k) {
            const int64_t n = static_cast<int64_t>(k) + 1;
            host::WidgetPtr t = model->clone();
            t->setVisible(true);
            if (auto label = TimeLimitedOffer::part<host::Text>(t, "XSLB_label")) {
                label->setString(text((*names)[k]));
            }
            // n is captured by value, so each tab keeps its own position: the first name sends
            // selectedId 1, not 0.
            UIRedPoint::addUIPoint(TimeLimitedOffer::part(t, "XSLB_listbtn"),
                                   [this, n](host::Widget&, host::TouchEventType) {
                                       send("select", {{"selectedId", n}});
                                   });
            // Only the current tab's mark shows, and that after its "fresh".
            TimeLimitedOffer::show(TimeLimitedOffer::part(t, "XSLB_selected"), false);
            tabList->pushBackCustomItem(t);
            m_tabs.push_back(t);
        }
        tabList->jumpToTop();
    }
    send("select", {{"selectedId", 1}});
}

void PanelXSLB::fresh(const nlohmann::json& body) {
    // The old mark has to go before m_tab changes, because tab(m_tab) is how it is found. With
    // m_tab 1 and pageId 3, tab 1 loses its mark and tab 3 gets it; without a pageId the current
    // tab is marked again.
    TimeLimitedOffer::show(TimeLimitedOffer::part(tab(m_tab), "XSLB_selected"), false);
    if (auto page = integer(body, "pageId"))
        m_tab = *page;
    TimeLimitedOffer::show(TimeLimitedOffer::part(tab(m_tab), "XSLB_selected"), true);

    // Each window restarts the count; one that is no window stops it and the label stays.
    const nlohmann::json* info = object(body, "act_info");
    auto window = info ? TimeLimitedRechargePage::readWindow(*info) : std::nullopt;
    if (window)
        m_timer.startCountdown(view(), find("XSLB_timer"), TimeLimitedRechargePage::DayBase::OpenDays, *window);
    else
        m_timer.stop();

    const nlohmann::json* data = list(body, "data");
    const std::size_t packs = data ? data->size() : 0;
    // Widget names count from 1 and the array from 0, so XSLB_render1 shows element 0.
    for (std::size_t i = 1; i <= packs; ++i) {
        // Packs beyond the layout's fixed pack widgets have nowhere to go.
        auto pack = find("XSLB_render" + std::to_string(i));
        if (!pack)
            break;
        drawPack(pack, (*data)[i - 1]);
    }
}

void PanelXSLB::drawPack(const host::WidgetPtr& pack, const nlohmann::json& record) {
    if (auto prize = TimeLimitedOffer::part<host::Text>(pack, "XSLB_prize"))
        prize->setString("单笔充值" + text(record, "prize") + "元");
    const nlohmann::json* items = list(record, "items");
    // A slot without an item is still passed on, with null, so that all three slots are handled on
    // each draw.
    for (int i = 1; i <= 3; ++i)
        TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(pack, "XSLB_item" + std::to_string(i)),
                                   items ? at(*items, i) : nullptr);
    // Any non-zero value counts as finished.
    const bool finished = TimeLimitedOffer::flagNumber(record, "isfinished") != 0;
    auto button = TimeLimitedOffer::part(pack, "XSLB_btn");
    // The same pack widgets serve every tab, so each part is set in both cases; otherwise a
    // finished pack's look would carry over to the next tab.
    TimeLimitedOffer::show(button, !finished);
    TimeLimitedOffer::show(TimeLimitedOffer::part(pack, "XSLB_font"), !finished);
    TimeLimitedOffer::show(TimeLimitedOffer::part(pack, "XSLB_claimed"), finished);
    // Bound again on each draw, so the button goes with the record now shown and not with the
    // previous tab's.
    TimeLimitedOffer::bindRechargePop(button, record);
}
