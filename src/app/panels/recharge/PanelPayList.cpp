/*
 * Turns each "fresh" push into one visible page: the numbers are stored, the containers swapped,
 * the header drawn, and then either page 3's single set is filled or the rows are ordered and
 * handed to the table. Cells are filled by a callback that can run later, so it works from m_rows
 * and the stored m_schedule, m_day and m_canBuy, which must be set before the reload. The page
 * table gives each page its reward count and the rule that governs its row buttons. Taps only send
 * a request or open the pop-up; they change nothing on the screen themselves.
 */
#include "app/panels/recharge/PanelPayList.h"

#include "app/GameEvent.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/panels/recharge/OrderRows.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/Button.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using json = nlohmann::json;

// Effect places and scales from a push, kept within reach of the screen.
constexpr double kPayListReach = 1e6;
// A factor, not per cent: a pushed scale of 1000 already reaches it.
constexpr double kPayListLargestScale = 10;

// How a page's row buttons are enabled. A needs the recharge target reached, B also needs the
// right day and a canBuy of 0, and C is enabled without a check because its button sells. None
// belongs to page 3, which has no rows.
enum class PayListRule { None, A, B, C };

// A row without a usable isfinished compares unequal to 0 and so counts as finished: it is ordered
// last and drawn as claimed.
bool payListOpen(const json& row) {
    return ScriptPanel::number(row, "isfinished") == 0.0;
}

double payListFinite(double v) {
    return std::isfinite(v) ? v : 0;
}

// Rounding down keeps the text from showing a target as reached too early: 99.9 reads 99, while
// enabled compares the full 99.9 with a target of 100.
std::string payListFloor(double v) {
    return util::numberText(std::floor(payListFinite(v)));
}

void payListSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

// The row's `extend` first element: the day number on the day pages, the pay id on page 8.
const json* payListExtendFirst(const json& row) {
    const json* extend = ScriptPanel::list(row, "extend");
    const json* first = extend ? ScriptPanel::at(*extend, 1) : nullptr;
    return first && !first->is_null() ? first : nullptr;
}

std::optional<double> payListDayNumber(const json& row) {
    const json* first = payListExtendFirst(row);
    return first ? ScriptPanel::number(*first) : std::nullopt;
}

// What the recharge pop-up is handed: a number as a number (whole ones whole), 0 for none.
json payListPopUpNumber(std::optional<double> n) {
    // Examples: 6.0 is passed as the integer 6, 6.5 stays 6.5, and a missing number becomes 0.
    if (!n)
        return 0;
    if (auto whole = util::wholeNumber(*n))
        return *whole;
    return *n;
}

// The row effect, loaded in the background, at the row's place; the label takes the row's scale in
// per cent (its own size without one).
void payListEffect(const host::NodePtr& label, const json& row) {
    if (!label)
        return;
    const auto whole = [&](const char* key) -> std::optional<int> {
        const auto n = ScriptPanel::integer(row, key);
        // Checked before the cast, as a pushed 64-bit value outside int would otherwise turn into
        // some other number.
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(*n);
    };
    const auto coord = [](const json* v) -> std::optional<float> {
        const auto n = v ? ScriptPanel::number(*v) : std::nullopt;
        if (!n)
            return std::nullopt;
        return static_cast<float>(std::clamp(*n, -kPayListReach, kPayListReach));
    };
    // Stays empty when ng_pos is no object. When it is one, x and y are read separately, so a push
    // with only x leaves just y unset.
    std::optional<util::OptionalPos> pos;
    if (const json* at = ScriptPanel::object(row, "ng_pos")) {
        const auto field = [&](const char* key) { return at->contains(key) ? &(*at)[key] : nullptr; };
        pos = util::OptionalPos{coord(field("x")), coord(field("y"))};
    }
    const std::optional<int> id = whole("ng_id");
    if (id && *id > 0)
        util::addEffect(label, PanelPayList::kEffectName, whole("ng_type"), id, pos, std::nullopt, true);
    // Set even when no effect was added, so a label that held another row's scale does not keep
    // it. 150 gives 1.5, 2000 is held at 10 and a negative value at 0.
    const auto scale = ScriptPanel::number(row, "ng_scale");
    label->setScale(scale ? static_cast<float>(std::clamp(*scale / 100, 0.0, kPayListLargestScale)) : 1.0f);
}

} // namespace

struct PanelPayList::Page {
    int64_t id;
    const char* caption; // the page button's caption; nothing for page 6, which has no button
    int rewards;         // reward places of a row; page 3 shows one set of its own
    PayListRule rule;
};

// Gives null for no id and for an id outside the table, such as 7, so callers must check. The
// table is static, which keeps the returned pointers valid after the call.
const PanelPayList::Page* PanelPayList::page(std::optional<int64_t> id) {
    static const std::array<Page, 7> pages{{
        {1, "每日充值", 4, PayListRule::A},
        {2, "幸运抽奖", 2, PayListRule::B},
        {3, "福利回馈", 0, PayListRule::None},
        {4, "累充豪礼", 5, PayListRule::A},
        {5, "豪礼领取", 6, PayListRule::B},
        {6, nullptr, 3, PayListRule::A},
        {8, "每日直购", 4, PayListRule::C},
    }};
    if (!id)
        return nullptr;
    for (const Page& p : pages)
        if (p.id == *id)
            return &p;
    return nullptr;
}

PanelPayList::PanelPayList() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const json& body) { fresh(body); });
}

host::WidgetPtr PanelPayList::initView(const NotifyEvent& record) {
    (void)record;
    // State is reset before the view is loaded, so nothing of an earlier opening remains even if
    // loading fails and null is returned.
    m_page = 1;
    m_schedule = 0;
    m_canBuy.reset();
    m_day.reset();
    m_rows = json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    // Ids have a gap at 7 and page 6 has no caption, so both are skipped here. Page 1 is the one
    // button left without the highlight, matching the page that onScreenOpen asks for.
    for (int64_t id = 1; id <= 8; ++id) {
        const Page* p = page(id);
        if (!p || !p->caption)
            continue;
        const std::string n = std::to_string(id);
        setText("paylist_btn_name" + n, p->caption);
        if (auto button = find("paylist_btn" + n)) {
            button->setHighlighted(id != 1);
            GameEvent::addClickEventListener(button, [this, id](host::Widget&) {
                send("select", {{"selectedPageId", id}});
            });
        }
    }
    if (auto extend = find("paylist_extend_btn"))
        GameEvent::addClickEventListener(extend, [this](host::Widget&) { send("select", {{"selectedPageId", 6}}); });
    if (auto lottery = find("paylist_lottery_btn"))
        GameEvent::addClickEventListener(lottery, [this](host::Widget&) { send("join"); });
    // Page 3 has a single set and no rows to take a task id from, so its claim always names task
    // 1.
    if (auto claim = find("paylist_claim_btn1"))
        GameEvent::addClickEventListener(claim, [this](host::Widget&) {
            send("claim", {{"pageId", 3}, {kTaskId, 1}});
        });
    return root;
}

void PanelPayList::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("select", {{"selectedPageId", 1}});
}

// The stored numbers are replaced as a whole: a field absent from this push is cleared or set to 0
// instead of keeping the value of the page before.
void PanelPayList::fresh(const json& body) {
    m_schedule = payListFinite(number(body, "schedule").value_or(0));
    const auto pageId = number(body, "pageId");
    // A fraction such as 2.5 leaves m_page empty, and page() then finds nothing to draw.
    m_page = pageId ? util::wholeNumber(*pageId) : std::nullopt;
    m_canBuy = number(body, "canBuy");
    m_day = number(body, "day");

    // On page 6, or without a usable page, no id is left out and every page button gets the
    // highlight.
    for (int64_t id = 1; id <= 8; ++id) {
        const Page* p = page(id);
        if (p && p->caption && id != m_page)
            if (auto button = find("paylist_btn" + std::to_string(id)))
                button->setHighlighted(true);
    }

    // All containers are hidden before the current one is looked up, so a push for an unknown page
    // leaves none of them showing.
    for (int64_t id = 1; id <= 8; ++id)
        if (page(id))
            TimeLimitedOffer::show(find("paylist_bg" + std::to_string(id)), false);
    const Page* current = page(m_page);
    auto container = current ? find("paylist_bg" + std::to_string(current->id)) : nullptr;
    if (!container)
        return;
    container->setVisible(true);

    drawHeader(*current, container, body);
    const json* data = list(body, "data");
    if (current->id == 3) {
        // Emptied so that rows() does not go on reporting the rows of the page shown before.
        m_rows = json::array();
        drawSingleSet(container, body);
        return;
    }
    // Open rows get key 0 and finished ones 1, which moves the open ones up. Each row carries its
    // place in the push under kTaskId, since its place on the screen no longer tells it.
    m_rows = orderRows(data ? *data : json::array(), kTaskId, [](const json& row) { return payListOpen(row) ? 0 : 1; });
    auto table = HudPart::find<UITableView>(container, "sort_itembglist");
    if (!table)
        return;
    // The callback keeps the page id by value and looks the page and row up again when a cell is
    // filled, so it reads m_rows as it is then, not as it was at the reload.
    const int64_t shown = current->id;
    reloadList(*table, static_cast<int64_t>(m_rows.size()), [this, shown](host::Widget& cell, int64_t row) {
        // A table of a page left before its cells were filled keeps them as they are.
        const Page* p = page(shown);
        const json* r = at(m_rows, row);
        if (m_page != shown || !p || !r)
            return;
        fillRow(cell, *p, *r);
    });
}

// Reads the pushed body for what is not stored, and m_schedule for the amounts, so fresh must have
// set m_schedule first.
void PanelPayList::drawHeader(const Page& p, const host::WidgetPtr& container, const json& body) {
    switch (p.id) {
    case 1:
    case 8:
        payListSetText(container, "paylist_tips", "今日真实充值：" + payListFloor(m_schedule) + "元");
        break;
    case 2: {
        const std::string name = text(body, "lucky_name");
        payListSetText(container, "paylist_tips", "昨日中奖幸运玩家：" + (name.empty() ? "无" : name));
        break;
    }
    case 4:
        payListSetText(container, "paylist_tips", "当前累计充值：" + payListFloor(m_schedule));
        break;
    case 5:
        payListSetText(container, "paylist_tips", "今日真实充值：" + payListFloor(m_schedule));
        break;
    case 6: {
        // The server's first row, before the open rows are moved up.
        const json* data = list(body, "data");
        const json* first = data ? at(*data, 1) : nullptr;
        const double count = first ? payListFinite(number(*first, "count").value_or(0)) : 0;
        payListSetText(container, "paylist_reward_times_tip", "当前已领取" + util::numberText(count) + "次");
        break;
    }
    default:
        break;
    }
}

void PanelPayList::drawSingleSet(const host::WidgetPtr& container, const json& body) const {
    payListSetText(container, "paylist_recharge_cum_tips", "【" + payListFloor(m_schedule) + "】");
    // Without a usable first row the set reads as empty, so no earlier push's rewards stay under
    // the claim.
    const json* data = list(body, "data");
    const json* first = data ? at(*data, 1) : nullptr;
    if (first && !first->is_object())
        first = nullptr;
    // Slots beyond the list, or all three without one, are handed null instead of being skipped,
    // which is what replaces the rewards drawn earlier.
    const json* items = first ? list(*first, "awardItem") : nullptr;
    for (int k = 1; k <= 3; ++k)
        TimeLimitedOffer::fillBareSlot(
            HudPart::find<host::Widget>(container, "paylist_reward_item" + std::to_string(k)),
            items ? at(*items, k) : nullptr);
    // Rewards repeat every target amount: with a target of 100 and a count of 2 the labels read
    // 200 and 300. Without a row both read 0, and a product too large for a double is also shown
    // as 0.
    const double target = first ? number(*first, "task_target").value_or(0) : 0;
    const double count = first ? number(*first, "count").value_or(0) : 0;
    payListSetText(container, "paylist_cur_reward_condition",
                   "累充" + util::numberText(payListFinite(target * count)) + "元领取");
    payListSetText(container, "paylist_next_reward_condition",
                   "累充" + util::numberText(payListFinite(target * (count + 1))) + "元领取");
}

// Checks the page's rule only; fillRow adds the condition that the row is open.
bool PanelPayList::enabled(const Page& p, const json& row) const {
    if (p.rule == PayListRule::C)
        return true;
    // A row without a target stays disabled instead of counting as a target of 0. Reaching the
    // target exactly is enough.
    const auto target = number(row, "task_target");
    if (!target || m_schedule < *target)
        return false;
    if (p.rule != PayListRule::B)
        return true;
    // The pushed day is one behind the row's number: with m_day 3 only the row of day 4 passes,
    // and only while canBuy is 0. If any of the three numbers is missing the button stays
    // disabled.
    const auto dayNumber = payListDayNumber(row);
    return m_day && dayNumber && *m_day + 1 == *dayNumber && m_canBuy && *m_canBuy == 0;
}

// Every part is set on each fill, whether or not the row has a value for it, so a cell that showed
// another row keeps nothing of it.
void PanelPayList::fillRow(host::Widget& cell, const Page& p, const json& row) {
    const auto target = number(row, "task_target");
    const std::string targetText = util::numberText(target.value_or(0));
    std::string label;
    switch (p.id) {
    case 1:
        label = "每日真实充值" + targetText + "元";
        break;
    case 4:
        label = "累计充值" + targetText + "元";
        break;
    case 6:
        label = targetText;
        break;
    case 8:
        label = "每日充值" + targetText + "元";
        break;
    // Pages 2 and 5 come here. A row without a day number leaves the label empty.
    default: // the day pages: day 10 reads 0
        if (auto day = payListDayNumber(row))
            label = *day == 10 ? "0" : util::numberText(*day);
        break;
    }
    const host::NodePtr self = cell.shared_from_this();
    payListSetText(self, "paylist_label_tips", label);

    const json* items = list(row, "awardItem");
    for (int k = 1; k <= p.rewards; ++k)
        TimeLimitedOffer::fillBareSlot(HudPart::find<host::Widget>(self, "paylist_reward_item" + std::to_string(k)),
                                       items ? at(*items, k) : nullptr);

    auto button = HudPart::find<host::Widget>(self, "paylist_claim_btn");
    // Three states follow: finished shows the claimed mark and hides the button, open and allowed
    // shows the enabled caption, open but not allowed shows the disabled one. Exactly one of the
    // three marks is visible.
    const bool open = payListOpen(row);
    const bool on = open && enabled(p, row);
    TimeLimitedOffer::show(HudPart::find<host::Node>(self, "paylist_claimed"), !open);
    TimeLimitedOffer::show(HudPart::find<host::Node>(self, "paylist_font_lq_enable"), open && on);
    TimeLimitedOffer::show(HudPart::find<host::Node>(self, "paylist_font_lq_disable"), open && !on);
    if (button) {
        button->setVisible(open);
        button->setEnabled(on);
        // Bound on every fill, also when disabled, because the listener holds this row's own ids
        // and an older one would act for another row.
        bindRowButton(button, p, row);
    }
    if (p.id == 6)
        payListEffect(HudPart::find<host::Node>(self, "paylist_effect_label"), row);
}

// Rule C binds the recharge pop-up, the other rules a claim. The values are copied into the
// listener, so a tap does not depend on the row still being in m_rows.
void PanelPayList::bindRowButton(const host::WidgetPtr& button, const Page& p, const json& row) {
    if (p.rule == PayListRule::C) {
        const json* payId = payListExtendFirst(row);
        // Without a pay id there is nothing to sell. The listener is removed, as the button stays
        // enabled under rule C and could still hold the offer of another row.
        if (!payId) {
            TimeLimitedOffer::unbind(button);
            return;
        }
        // The pay id goes as a number if it reads as one, otherwise as its text; if it gives
        // neither, "key" is left out and only "num" is passed.
        json open = json::object();
        if (auto n = ScriptPanel::number(*payId))
            open["key"] = payListPopUpNumber(n);
        else if (std::string key = text(*payId); !key.empty())
            open["key"] = key;
        open["num"] = payListPopUpNumber(number(row, "task_target"));
        GameEvent::addClickEventListener(
            button, [open = std::move(open)](host::Widget&) { HudPart::openPanel(PanelrechargePop::kKey, open); });
        return;
    }
    const int64_t pageId = p.id;
    // The row's place in the push, not on the screen: if row 1 is finished and row 2 open, row 2
    // is shown first but still claims task 2.
    const int64_t task = integer(row, kTaskId).value_or(0);
    GameEvent::addClickEventListener(button, [this, pageId, task](host::Widget&) {
        send("claim", {{"pageId", pageId}, {kTaskId, task}});
    });
}
