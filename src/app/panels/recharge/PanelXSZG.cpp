/*
 * Turns the offers of an "init" answer into rows and keeps those rows in step with later
 * purchases. m_offers holds the records and m_rows the widgets, joined by position, so "init"
 * rebuilds both and "buySuccess" can go from an offer to its row. What a row shows for its bought
 * state is decided in drawState, for a new row and for one just bought alike.
 */
#include "app/panels/recharge/PanelXSZG.h"

#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/util/NumberText.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <string>

namespace {

const host::Size kZgListSize{1008, 500};
const host::Vec2 kZgListAt{60, 60};
constexpr float kZgRowGap = 10;
constexpr float kZgRowScale = 0.9f;

} // namespace

PanelXSZG::PanelXSZG() : PanelXSZG({kModule, kPath, {}}, true) {}

PanelXSZG::PanelXSZG(Channel channel, bool openingTitle)
    : ScriptPanel(std::move(channel)), m_openingTitle(openingTitle) {
    on("init", [this](const nlohmann::json& body) { init(body); });
    on("buySuccess", [this](const nlohmann::json& body) { buySuccess(body); });
}

host::WidgetPtr PanelXSZG::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto model = find(kRowTemplate)) {
        model->setVisible(false);
        m_template = model;
    }
    m_list = TimeLimitedOffer::addList(
        find("xianshizhigou_panel"),
        {kList, kZgListSize, kZgListAt, {0, 0}, host::ScrollView::Direction::Both, kZgRowGap});
    return root;
}

void PanelXSZG::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

host::WidgetPtr PanelXSZG::row(int64_t n) const {
    // Positions count from 1: with three rows, 0 and 4 give nothing. The lower bound is tested
    // before the cast, which would turn a negative n into a huge index.
    if (n < 1 || static_cast<std::size_t>(n) > m_rows.size())
        return nullptr;
    auto r = m_rows[static_cast<std::size_t>(n - 1)].lock();
    return host::Node::isNull(r) ? nullptr : r;
}

void PanelXSZG::init(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "itemData");
    m_offers = data ? *data : nlohmann::json::array();
    m_rows.clear();
    auto rows = m_list.lock();
    if (!host::Node::isNull(rows))
        rows->removeAllItems();
    // The title needs only the offers, so it is drawn before the return for a missing list or row
    // model.
    drawTitle();
    auto model = m_template.lock();
    if (host::Node::isNull(rows) || host::Node::isNull(model))
        return;
    const std::size_t count = cloneCount(m_offers.size(), "itemData");
    for (std::size_t k = 0; k < count; ++k) {
        const nlohmann::json& offer = m_offers[k];
        host::WidgetPtr r = model->clone();
        // The model was hidden in initView, so the copy is made visible explicitly.
        r->setVisible(true);
        r->setScale(kZgRowScale);
        if (auto prize = TimeLimitedOffer::part<host::Text>(r, "xianshizhigou_prize"))
            prize->setString("$" + text(offer, "prize"));
        const nlohmann::json* items = list(offer, "items");
        for (int i = 1; i <= 4; ++i)
            TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(r, "xianshizhigou_item_" + std::to_string(i)),
                                       items ? at(*items, i) : nullptr);
        drawState(r, offer, TimeLimitedOffer::flagNumber(offer, "isBuyed") == 1);
        rows->pushBackCustomItem(r);
        m_rows.push_back(r);
    }
}

void PanelXSZG::drawTitle() {
    // The title follows the first offer; without offers the titles stay as they are.
    const nlohmann::json* first = at(m_offers, 1);
    if (!first)
        return;
    // A value that yields no whole number counts as 0 and so as an opening; 3 writes 3 into the
    // merge title and shows it.
    const int64_t times = util::wholeNumber(TimeLimitedOffer::flagNumber(*first, "times")).value_or(0);
    if (times == 0) {
        if (m_openingTitle)
            TimeLimitedOffer::show(find("xianshizhigou_kaifu_topic"), true);
        return;
    }
    setText("xianshizhigou_hefu_topic", util::numberText(times));
    TimeLimitedOffer::show(find("xianshizhigou_hefu_topic"), true);
}

void PanelXSZG::drawState(const host::WidgetPtr& r, const nlohmann::json& offer, bool bought) {
    auto button = TimeLimitedOffer::part(r, "xianshizhigou_btn");
    TimeLimitedOffer::show(button, !bought);
    TimeLimitedOffer::show(TimeLimitedOffer::part(r, "xianshizhigou_font"), !bought);
    TimeLimitedOffer::show(TimeLimitedOffer::part(r, "xianshizhigou_bg4"), bought);
    // A bought row has its button hidden above and needs no pop-up bound to it.
    if (!bought)
        TimeLimitedOffer::bindRechargePop(button, offer);
}

void PanelXSZG::buySuccess(const nlohmann::json& body) {
    // buyId is a pay id: every offer with it is bought.
    const std::string id = text(body, "buyId");
    // An offer without a payid also reads as empty text, so an empty id would mark all such offers
    // as bought.
    if (id.empty())
        return;
    // Counts rows, not offers: the clone cap may leave later offers without a row, but each row
    // has its offer at the same position.
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        nlohmann::json& offer = m_offers[k];
        // The object test comes first, as setting a named field on a JSON array or number throws.
        if (!offer.is_object() || text(offer, "payid") != id)
            continue;
        offer["isBuyed"] = 1;
        if (auto r = row(static_cast<int64_t>(k) + 1))
            drawState(r, offer, true);
    }
}
