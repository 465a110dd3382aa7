#include "app/panels/recharge/PanelConXS.h"

#include "app/GameEvent.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/panels/recharge/OrderRows.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

using json = nlohmann::json;
using TimeLimitedRechargePage::DayBase;

// Slots per row of each list.
constexpr int kConxsRowSlots = 5;
constexpr int kConxsCardSlots = 4;
constexpr int kConxsStepSlots = 2;
constexpr int kConxsTierCardSlots = 4;
constexpr int kConxsTierRowSlots = 6;
// Animation places and scales from a push, kept within reach of the screen.
constexpr double kConxsReach = 1e6;
constexpr double kConxsLargestScale = 10;

bool conxsOpen(const json& row) {
    return TimeLimitedOffer::flagNumber(row, "isfinished") == 0;
}

int64_t conxsTimes(const json& body) {
    return ScriptPanel::integer(body, "times").value_or(0);
}

// A product of pushed numbers that stays writable.
double conxsFinite(double v) {
    return std::isfinite(v) ? v : 0;
}

std::string conxsWholePart(double v) {
    return util::numberText(std::trunc(conxsFinite(v)));
}

void conxsSetText(const host::NodePtr& node, const std::string& value) {
    if (auto t = std::dynamic_pointer_cast<host::Text>(node))
        t->setString(value);
    else if (auto b = std::dynamic_pointer_cast<host::TextBMFont>(node))
        b->setString(value);
    else if (auto button = std::dynamic_pointer_cast<host::Button>(node))
        button->setTitleText(value);
}

// What the recharge pop-up is handed of a pay id or a price: the number, whole numbers as whole
// ones, 0 for anything that is none.
json conxsPopUpNumber(const json& row, const char* key) {
    auto it = row.find(key);
    const std::optional<double> n = it != row.end() ? ScriptPanel::number(*it) : std::nullopt;
    if (!n)
        return 0;
    if (auto whole = util::wholeNumber(*n))
        return *whole;
    return *n;
}

// Each slot rebuilt from its entry; one without an entry of its own is left bare.
void conxsFillSlots(host::Widget& cell, const std::string& prefix, const json& row, int slots) {
    const json* items = ScriptPanel::list(row, "awardItem");
    for (int k = 1; k <= slots; ++k)
        TimeLimitedOffer::fillBareSlot(
            std::dynamic_pointer_cast<host::Widget>(cell.findByName(prefix + std::to_string(k))),
            items ? ScriptPanel::at(*items, k) : nullptr);
}

// The mark of a reached tier, 10 pixels in from the button's top-right corner.
void addRedPointToTarget(const host::WidgetPtr& button) {
    if (!button || button->getChildByName(PanelConXS::kRedDot))
        return;
    auto dot = host::ImageView::create("img_red_dot", host::TextureResType::Plist);
    const host::Size s = button->getContentSize();
    dot->setAnchorPoint({0.5f, 0.5f});
    dot->setPosition(s.width - 10, s.height - 10);
    dot->setName(PanelConXS::kRedDot);
    button->addChild(dot);
}

// The bonus showcase: the anchor's old animation goes and the record's comes, loaded in the
// background, at the record's place; the anchor takes the record's scale in per cent.
void makeEffect(const host::NodePtr& anchor, const json& record) {
    if (!anchor)
        return;
    util::removeEffect(anchor, PanelConXS::kEffectName);
    const auto whole = [&](const char* key) -> std::optional<int> {
        const auto n = ScriptPanel::integer(record, key);
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(*n);
    };
    std::optional<util::OptionalPos> pos;
    if (const json* at = ScriptPanel::list(record, "ng_pos")) {
        const auto coord = [&](int64_t i) -> std::optional<float> {
            const json* v = ScriptPanel::at(*at, i);
            const auto n = v ? ScriptPanel::number(*v) : std::nullopt;
            if (!n)
                return std::nullopt;
            return static_cast<float>(std::clamp(*n, -kConxsReach, kConxsReach));
        };
        pos = util::OptionalPos{coord(1), coord(2)};
    }
    const std::optional<int> id = whole("ng_id");
    if (id && *id > 0)
        util::addEffect(anchor, PanelConXS::kEffectName, whole("ng_type"), id, pos, std::nullopt, true);
    if (auto scale = ScriptPanel::number(record, "ng_scale"))
        anchor->setScale(static_cast<float>(std::clamp(*scale / 100, 0.0, kConxsLargestScale)));
}

void conxsOpenRecharge(const json& row) {
    HudPart::openPanel(PanelrechargePop::kKey,
                       {{"key", conxsPopUpNumber(row, "payid")}, {"num", conxsPopUpNumber(row, "target")}});
}

// The labels each member outlines, by module.
const std::set<std::string>& conxsOutlined(const std::string& module) {
    static const std::set<std::string> none;
    static const std::map<std::string, std::set<std::string>> all{
        {"PanelConXSZG", {"conxszg_time_label", "conxszg_label_tip1", "conxszg_label_tip2", "conxszg_count_label"}},
        {"PanelConXSLC", {"conxszg_time_label", "conxszg_tips1", "conxszg_tips2", "conxszg_count_label"}},
        {"PanelConLCFL", {"conxszg_time_label", "conxszg_tips"}},
        {"PanelConMRCZ", {"conxszg_time_label", "conxszg_tips"}},
    };
    auto it = all.find(module);
    return it == all.end() ? none : it->second;
}

} // namespace

// ---- the member table

const std::vector<PanelConXS::Member>& PanelConXS::members() {
    static const std::vector<Member> all{
        {"ctimelimit_zg", "PanelConXSZG", 1, "gui.PanelConXSZG.handlePanelData", &PanelConXS::drawPurchase},
        {"ctimelimit_lc", "PanelConXSLC", 2, "gui.PanelConXSLC.handlePanelData", &PanelConXS::drawAccumulated},
        {"ctimelimit_lcfl", "PanelConLCFL", 3, "gui.PanelConLCFL.handlePanelData", &PanelConXS::drawRepeat},
        {"ctimelimit_mrcz", "PanelConMRCZ", 4, "gui.PanelConMRCZ.handlePanelData", &PanelConXS::drawDaily},
    };
    return all;
}

const PanelConXS::Member* PanelConXS::member(std::string_view key) {
    for (const auto& m : members())
        if (m.key == key)
            return &m;
    return nullptr;
}

PanelFactory PanelConXS::factory(std::string_view key) {
    const Member* row = member(key);
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<PanelConXS>(*row);
    };
}

PanelConXS::PanelConXS(const Member& member) : ScriptPanel({member.module, kListPath, {}}), m_member(member) {
    on("fresh", [this](const json& body) { fresh(body); });
}

host::WidgetPtr PanelConXS::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    const auto& outlined = conxsOutlined(m_member.module);
    root->walk([&](host::Node& node) {
        if (outlined.count(node.getName()))
            TimeLimitedOffer::outline(std::dynamic_pointer_cast<host::Widget>(node.shared_from_this()));
        return true;
    });
    return root;
}

void PanelConXS::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init", {{"act_type", m_member.actType}});
}

void PanelConXS::onPanelClose() {
    m_timer.stop();
}

void PanelConXS::fresh(const json& body) {
    m_times = conxsTimes(body);
    conxsSetText(find("conxszg_topic"), util::numberText(m_times));
    if (m_member.draw)
        (this->*m_member.draw)(body);
}

void PanelConXS::countDown(const json& body, const host::WidgetPtr& label) {
    m_timer.stop();
    const json* info = object(body, "act_info");
    const auto window = info ? TimeLimitedRechargePage::readWindow(*info) : std::nullopt;
    if (window && label)
        m_timer.startCountdown(view(), label, DayBase::MergeDays, *window);
}

// ---- direct purchase

void PanelConXS::drawPurchase(const json& body) {
    // Odd merge numbers list rows beside the bonus, even ones (0 too) list cards.
    const bool rows = m_times % 2 != 0;
    auto shown = find(rows ? "conxszg_bg1" : "conxszg_bg2");
    TimeLimitedOffer::show(find(rows ? "conxszg_bg2" : "conxszg_bg1"), false);

    host::WidgetPtr label;
    if (shown)
        label = std::dynamic_pointer_cast<host::Widget>(
            HudPart::find<host::Node>(HudPart::find<host::Node>(shown, "conxszg_top_bg"), "conxszg_time_label"));
    countDown(body, label);

    const json* data = list(body, "data");
    json elements = data ? *data : json::array();
    if (rows && shown) {
        // The last element is the bonus; an empty list has none.
        if (!elements.empty()) {
            const json bonus = elements.back();
            elements.erase(elements.end() - 1);
            if (bonus.is_object())
                drawBonus(shown, bonus);
        }
        auto count = HudPart::find<host::Node>(shown, "conxszg_count_label");
        conxsSetText(count, util::numberText(conxsFinite(number(body, "buy_counts").value_or(0))) + "次");
        TimeLimitedOffer::show(count, true);
    }
    m_rows = orderRows(std::move(elements), "id");
    if (!shown)
        return;
    shown->setVisible(true);
    if (auto table = HudPart::find<UITableView>(shown, "sort_itembglist")) {
        reloadList(*table, static_cast<int64_t>(m_rows.size()), [this, rows](host::Widget& cell, int64_t row) {
            if (rows)
                update1(cell, row);
            else
                update2(cell, row);
        });
    }
}

void PanelConXS::drawBonus(const host::WidgetPtr& view, const json& bonus) {
    // The bonus's caption and stamp are the view's own, not those of the row template.
    const bool open = conxsOpen(bonus);
    if (auto claim = HudPart::find<host::Widget>(view, "conxszg_claim_zb")) {
        claim->setVisible(open);
        if (open)
            GameEvent::addClickEventListener(claim, [this](host::Widget&) { sendTo(m_member.claimPath, "claim_sz"); });
        else
            claim->addClickEventListener(nullptr);
    }
    TimeLimitedOffer::show(view->getChildByName("conxszg_claimed"), !open);
    TimeLimitedOffer::show(view->getChildByName("conxszg_font"), open);
    makeEffect(HudPart::find<host::Node>(view, "conxgzg_effect"), bonus);
}

void PanelConXS::update1(host::Widget& cell, int64_t row) const {
    const json* r = at(m_rows, row);
    if (!r)
        return;
    const std::string target = util::numberText(conxsFinite(number(*r, "target").value_or(0)));
    conxsSetText(cell.findByName("conxszg_label_tip"), "充值" + target + "元");
    conxsFillSlots(cell, "conxszg_reward_item", *r, kConxsRowSlots);
    btnLogic(cell, *r);
}

void PanelConXS::update2(host::Widget& cell, int64_t row) const {
    const json* r = at(m_rows, row);
    if (!r)
        return;
    conxsSetText(cell.findByName("conxszg_prize"),
                 "$" + util::numberText(conxsFinite(number(*r, "target").value_or(0))));
    conxsFillSlots(cell, "conxszg_reward_item", *r, kConxsCardSlots);
    btnLogic(cell, *r);
}

void PanelConXS::btnLogic(host::Widget& cell, const json& row) const {
    const bool open = conxsOpen(row);
    if (auto claim = std::dynamic_pointer_cast<host::Widget>(cell.findByName("conxszg_claim"))) {
        claim->setVisible(open);
        if (open)
            GameEvent::addClickEventListener(claim, [row](host::Widget&) { conxsOpenRecharge(row); });
        else
            claim->addClickEventListener(nullptr);
    }
    TimeLimitedOffer::show(cell.findByName("conxszg_claimed"), !open);
    TimeLimitedOffer::show(cell.findByName("conxszg_font"), open);
}

// ---- repeat claim

void PanelConXS::drawRepeat(const json& body) {
    // Only the first element is read; without one the step's own parts stay as they are.
    const json* data = list(body, "data");
    const json* record = data ? at(*data, 1) : nullptr;
    if (record && !record->is_object())
        record = nullptr;
    countDown(body, find("conxszg_time_label"));

    const double level = conxsFinite(number(body, "level").value_or(0));
    if (record) {
        if (auto holder = find("conxszg_bg"))
            conxsFillSlots(*holder, "conxszg_award_item", *record, kConxsStepSlots);
        const double target = conxsFinite(number(*record, "target").value_or(0));
        conxsSetText(find("conxszg_cur_label"), "累充" + util::numberText(conxsFinite(target * level)) + "元领取");
        conxsSetText(find("conxszg_next_label"),
                     "累充" + util::numberText(conxsFinite(target * (level + 1))) + "元领取");
    }
    conxsSetText(find("conxszg_recharge_count"),
                 "【" + conxsWholePart(number(body, "recharge_count").value_or(0)) + "】");
    if (auto repeat = find("conxszg_claim_repeat"))
        GameEvent::addClickEventListener(repeat, [this](host::Widget&) {
            sendTo(m_member.claimPath, "claim", {{"times", m_times}});
        });
    conxsSetText(find("conxszg_curcount_label"), util::numberText(level) + "次");

    const bool open = conxsOpen(body);
    if (auto claim = find("conxszg_claim")) {
        claim->setVisible(open);
        if (open)
            GameEvent::addClickEventListener(claim, [this](host::Widget&) {
                sendTo(m_member.claimPath, "claim_zb", {{"times", m_times}});
            });
        else
            claim->addClickEventListener(nullptr);
    }
    TimeLimitedOffer::show(find("conxszg_font"), open);
    TimeLimitedOffer::show(find("conxszg_claimed"), !open);
    if (record)
        makeEffect(find("conxszg_effect"), *record);
}

// ---- tiers

void PanelConXS::orderTiers(const json& body) {
    const json* data = list(body, "data");
    m_rows = orderRows(data ? *data : json::array(), "id", [](const json& row) { return conxsOpen(row) ? 0 : 1; });
}

void PanelConXS::drawAccumulated(const json& body) {
    orderTiers(body);
    m_total = conxsFinite(number(body, "count").value_or(0));
    countDown(body, find("conxszg_time_label"));
    conxsSetText(find("conxszg_count_label"), conxsWholePart(m_total) + "元");
    if (auto table = find<UITableView>("sort_itembglist"))
        reloadList(*table, static_cast<int64_t>(m_rows.size()),
                   [this](host::Widget& cell, int64_t row) { update(cell, row); });
}

void PanelConXS::drawDaily(const json& body) {
    orderTiers(body);
    m_total = conxsFinite(number(body, "daily_recharge").value_or(0));
    conxsSetText(find("conxszg_daily_count_label"), "当前每日累充：" + util::numberText(m_total) + "元");
    if (auto table = find<UITableView>("sort_itembglist"))
        reloadList(*table, static_cast<int64_t>(m_rows.size()),
                   [this](host::Widget& cell, int64_t row) { updateList(cell, row); });
    auto band = HudPart::find<host::Node>(find("conxszg_bg"), "conxszg_top_bg");
    countDown(body, std::dynamic_pointer_cast<host::Widget>(HudPart::find<host::Node>(band, "conxszg_time_label")));
}

void PanelConXS::update(host::Widget& cell, int64_t row) {
    const json* r = at(m_rows, row);
    if (!r)
        return;
    conxsSetText(cell.findByName("conxszg_prize"),
                 "$" + util::numberText(conxsFinite(number(*r, "target").value_or(0))));
    fillTier(cell, *r, kConxsTierCardSlots, false);
}

void PanelConXS::updateList(host::Widget& cell, int64_t row) {
    const json* r = at(m_rows, row);
    if (!r)
        return;
    conxsSetText(cell.findByName("conxszg_recharge_count_tip"),
                 "每日累计充值" + util::numberText(conxsFinite(number(*r, "target").value_or(0))) + "元");
    fillTier(cell, *r, kConxsTierRowSlots, true);
}

void PanelConXS::fillTier(host::Widget& cell, const json& tier, int slots, bool daily) {
    const std::optional<double> target = number(tier, "target");
    conxsFillSlots(cell, "conxszg_award_item", tier, slots);

    const bool open = conxsOpen(tier);
    if (auto claim = std::dynamic_pointer_cast<host::Widget>(cell.findByName("conxszg_claim"))) {
        claim->setVisible(open);
        if (open) {
            const int64_t id = integer(tier, "id").value_or(0);
            GameEvent::addClickEventListener(claim, [this, id](host::Widget&) {
                sendTo(m_member.claimPath, "claim", {{"id", id}, {"times", m_times}});
            });
            // A tier without a target is never reached.
            const bool reached = target && (daily ? m_total >= *target : *target <= m_total);
            if (reached)
                addRedPointToTarget(claim);
        } else {
            claim->addClickEventListener(nullptr);
        }
    }
    TimeLimitedOffer::show(cell.findByName("conxszg_claimed"), !open);
    TimeLimitedOffer::show(cell.findByName("conxszg_font"), open);
}
