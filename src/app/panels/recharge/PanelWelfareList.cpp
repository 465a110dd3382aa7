/*
 * Runs a welfare screen whose pages are opened by the server: a tab tap only sends "select", and
 * the "fresh" push that names a pageId shows and fills that page. Page 1 is drawn straight from a
 * single record. Pages 2 to 4 are sorted into m_entries first, and their table cells then read
 * their row from there. Page 5 takes a typed code, held in m_code until it is redeemed. Claims
 * carry m_page, the page of the last valid push, except for page 1's button, which names its page
 * itself.
 */
#include "app/panels/recharge/PanelWelfareList.h"

#include "app/GameEvent.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/panels/recharge/OrderRows.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"
#include "host/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kWelfareBoxWidth = 400;
constexpr float kWelfareBoxHeight = 45;
constexpr float kWelfareBoxFont = 25;
// Scales are pushed in percent, so 100 is the holder's own size.
constexpr double kWelfareFullScale = 100;
// Bounds for a pushed place and scale (percent): a double past float's range has no float value.
constexpr double kWelfareFar = 10000;
constexpr double kWelfareMaxScale = 10000;

std::string welfarePageName(const char* prefix, int page) {
    return prefix + std::to_string(page);
}

// A pushed amount; anything that is no number reads 0.
double welfareAmount(const nlohmann::json& obj, const char* key) {
    return ScriptPanel::number(obj, key).value_or(0);
}

std::string welfareAmountText(const nlohmann::json& obj, const char* key) {
    return util::numberText(welfareAmount(obj, key));
}

// Looks the key up only in an object; a missing key gives nothing instead of a default, so callers
// can tell it from a pushed 0.
std::optional<int32_t> welfareInt32(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object())
        return std::nullopt;
    auto it = obj.find(key);
    return it == obj.end() ? std::nullopt : ScriptPanel::int32(*it);
}

// The n-th (1-based) reward of an entry's awardItem list; nothing when there is none.
const nlohmann::json* welfareReward(const nlohmann::json& entry, int64_t n) {
    const nlohmann::json* rewards = ScriptPanel::list(entry, "awardItem");
    return rewards ? ScriptPanel::at(*rewards, n) : nullptr;
}

// The claim state of an entry of pages 2 and 4: claimed, claimable or still in progress.
void welfareDrawClaim(const host::NodePtr& cell, const nlohmann::json& entry) {
    auto button = TimeLimitedOffer::part(cell, "welfarelist_btn");
    auto mark = TimeLimitedOffer::part(cell, "welfarelist_claimed");
    auto enabled = TimeLimitedOffer::part(cell, "welfarelist_font_lq_enable");
    auto disabled = TimeLimitedOffer::part(cell, "welfarelist_font_lq_disable");
    const bool isClaimed = PanelWelfareList::claimed(entry);
    const bool due = !isClaimed && PanelWelfareList::reached(entry);
    TimeLimitedOffer::show(mark, isClaimed);
    TimeLimitedOffer::show(button, !isClaimed);
    TimeLimitedOffer::show(enabled, due);
    TimeLimitedOffer::show(disabled, !isClaimed && !due);
    if (button)
        button->setEnabled(due);
}

} // namespace

PanelWelfareList::PanelWelfareList() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelWelfareList::initView(const NotifyEvent& record) {
    (void)record;
    m_page = 1;
    m_code.clear();
    // The array is indexed by the page number itself, so slot 0 is cleared along with the others
    // but holds no page.
    for (auto& e : m_entries)
        e = nlohmann::json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kPages; ++i) {
        auto button = find(welfarePageName("welfarelist_btn", i));
        if (!button)
            continue;
        // The highlighted look stands for a tab that is not open. That is why all tabs get it here
        // and the first one loses it below.
        button->setHighlighted(true);
        // The page does not change at the tap; it changes when the push arrives. Page 2 also
        // reports a step of the guide.
        GameEvent::addClickEventListener(button, [this, i](host::Widget&) {
            send("select", {{"selectedPageId", i}});
            if (i == 2)
                reportGuideStep(kGuidePage2);
        });
    }
    if (auto first = find("welfarelist_btn1"))
        first->setHighlighted(false);

    // This claim names page 1 directly and carries no task id, because the page shows only one
    // record.
    if (auto claim = find("welfarelist_btn_ry"))
        GameEvent::addClickEventListener(claim, [this](host::Widget&) { send("claim", {{"pageId", 1}}); });

    const auto codePage = pageNode(5);
    // The input box is laid over the text label as its child and centred in it: a label 200 wide
    // puts it at x = 100. The label shows the code while the box only takes the typing, see
    // onCodeEdit.
    if (auto holder = TimeLimitedOffer::part<host::Text>(codePage, "welfarelist_text")) {
        util::EditBoxParams p;
        p.image = std::string("picicon/null.png");
        p.size = {kWelfareBoxWidth, kWelfareBoxHeight};
        p.name = kCodeBox;
        p.fontSize = kWelfareBoxFont;
        p.x = holder->getContentSize().width / 2;
        p.y = holder->getContentSize().height / 2;
        p.anchor = host::Vec2{0.5f, 0.5f};
        p.listener = [this](const std::string& event, host::EditBox& box) { onCodeEdit(event, box); };
        holder->addChild(util::newEditBox(p));
    }
    if (auto claim = TimeLimitedOffer::part(codePage, "welfarelist_btn"))
        GameEvent::addClickEventListener(claim, [this](host::Widget&) { redeem(); });
    return root;
}

void PanelWelfareList::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Nothing is filled until the server answers this request with page 1.
    send("select", {{"selectedPageId", 1}});
    reportGuideStep(kGuideOpened);
}

// Reports the step whatever key or origin the close came with.
void PanelWelfareList::onClosedByButton(const std::string& key, const std::string& from) {
    (void)key;
    (void)from;
    reportGuideStep(kGuideClosed);
}

// Returns a reference, so the empty list for a page out of range is static and outlives the call.
const nlohmann::json& PanelWelfareList::entries(int page) const {
    static const nlohmann::json none = nlohmann::json::array();
    return page >= 1 && page <= kPages ? m_entries[static_cast<std::size_t>(page)] : none;
}

// An entry without a numeric target is never reached, while a missing schedule counts as 0. A
// target of 0 is therefore reached from the start.
bool PanelWelfareList::reached(const nlohmann::json& entry) {
    const auto target = number(entry, "task_target");
    return target && welfareAmount(entry, "schedule") >= *target;
}

// Only the exact value 1 means claimed; a missing field or any other number does not.
bool PanelWelfareList::claimed(const nlohmann::json& entry) {
    return welfareAmount(entry, "isfinished") == 1;
}

// 3 of 4 gives 0.75 and 6 of 4 is held at 1. A target of 0 or less is handled first to avoid the
// division: the bar is then full for any positive schedule and empty otherwise.
double PanelWelfareList::barShare(double schedule, double target) {
    if (target <= 0)
        return schedule > 0 ? 1 : 0;
    return std::clamp(schedule / target, 0.0, 1.0);
}

host::WidgetPtr PanelWelfareList::pageNode(int page) const {
    return find(welfarePageName("welfarelist_extend_bg", page));
}

// A push without a valid pageId is dropped before anything changes, so m_page can be used as an
// index and sent with claims.
void PanelWelfareList::fresh(const nlohmann::json& body) {
    const auto pushed = integer(body, "pageId");
    if (!pushed || *pushed < 1 || *pushed > kPages)
        return;
    const int page = static_cast<int>(*pushed);
    m_page = page;
    showPage(page);
    const nlohmann::json* data = list(body, "data");
    // A page pushed without data is treated as an empty list, which clears its table instead of
    // keeping the old rows.
    const nlohmann::json rows = data ? *data : nlohmann::json::array();
    RowRank rank;
    CellFill fill;
    switch (page) {
    case 1:
        fillDelivery(rows);
        return;
    case 2:
        // Claimable first, then those in progress (unclaimed before claimed), then the claimed.
        rank = [](const nlohmann::json& e) {
            // The ranks are 0 for reached and unclaimed, 1 for unreached and unclaimed, 2 for
            // claimed but unreached, 3 for claimed and reached. An entry with 5 of 5 and
            // isfinished 0 gets 0 and so leads the list.
            if (reached(e))
                return claimed(e) ? 3 : 0;
            return claimed(e) ? 2 : 1;
        };
        fill = [this](host::Widget& cell, int64_t row) { fillAchievement(cell, row); };
        break;
    case 3:
        // Entries with claims left come before those with none; a missing count reads 0 and goes
        // to the second group.
        rank = [](const nlohmann::json& e) { return welfareAmount(e, "canClaimTimes") != 0 ? 0 : 1; };
        fill = [this](host::Widget& cell, int64_t row) { fillHandIn(cell, row); };
        break;
    case 4:
        rank = [](const nlohmann::json& e) { return claimed(e) ? 1 : 0; };
        fill = [this](host::Widget& cell, int64_t row) { fillRebate(cell, row); };
        break;
    // A page without a table, such as the code page, is finished once it is shown.
    default:
        return;
    }
    // The sorted rows must be stored before the table reloads, since the fill functions look their
    // row up in m_entries and not in the push.
    auto& shown = m_entries[static_cast<std::size_t>(page)];
    shown = orderRows(rows, kTaskId, rank);
    if (auto table = TimeLimitedOffer::part<UITableView>(pageNode(page), "sort_itembglist"))
        reloadList(*table, static_cast<int64_t>(shown.size()), std::move(fill));
}

void PanelWelfareList::showPage(int page) {
    for (int i = 1; i <= kPages; ++i) {
        TimeLimitedOffer::show(pageNode(i), i == page);
        if (i != page)
            if (auto button = find(welfarePageName("welfarelist_btn", i)))
                button->setHighlighted(true);
    }
}

// Only the first entry of the list is used. Without one the texts read "0/0" and the reward slot
// is given no item, so nothing of an earlier push stays.
void PanelWelfareList::fillDelivery(const nlohmann::json& data) {
    const nlohmann::json* first = at(data, 1);
    const nlohmann::json record = first && first->is_object() ? *first : nlohmann::json::object();
    const auto root = pageNode(1);
    CellParts::setText(root, "welfarelist_task_tips",
                       welfareAmountText(record, "killed_count") + "/" + welfareAmountText(record, "task_target"));
    CellParts::setText(root, "welfarelist_lq_tips",
                       welfareAmountText(record, "claim_count") + "/" + welfareAmountText(record, "max_claim_times"));
    TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "welfarelist_reward_item"), welfareReward(record, 1));
}

// An entry without a whole-number id can't be named to the server, so neither the request nor the
// guide step goes out. The page sent is the one open at the time of the tap.
void PanelWelfareList::claimEntry(const nlohmann::json& entry, bool reportGuide) {
    const auto id = integer(entry, kTaskId);
    if (!id)
        return;
    if (reportGuide)
        reportGuideStep(kGuideClaim);
    send("claim", {{"pageId", m_page}, {kTaskId, *id}});
}

// Rows are 1-based places in the sorted list. A row the list does not have leaves the cell
// untouched.
void PanelWelfareList::fillAchievement(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(entries(2), row);
    if (!entry)
        return;
    const host::NodePtr root = cell.shared_from_this();
    CellParts::setText(root, "welfarelist_task_brief",
                       text(*entry, "brief") + "：" + welfareAmountText(*entry, "schedule") + "/" +
                           welfareAmountText(*entry, "task_target"));
    TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "welfarelist_award_item"), welfareReward(*entry, 1));
    if (auto holder = TimeLimitedOffer::part(root, "welfarelist_effect_label")) {
        const auto group = welfareInt32(*entry, "ng_type");
        const auto id = welfareInt32(*entry, "ng_id");
        const nlohmann::json* pos = list(*entry, "ng_pos");
        util::OptionalPos place;
        // Either coordinate may be absent on its own, and a list shorter than two gives no place
        // at all. Values are limited before the narrowing to float.
        if (pos && pos->size() >= 2) {
            if (auto x = ScriptPanel::number((*pos)[0]))
                place.x = static_cast<float>(std::clamp(*x, -kWelfareFar, kWelfareFar));
            if (auto y = ScriptPanel::number((*pos)[1]))
                place.y = static_cast<float>(std::clamp(*y, -kWelfareFar, kWelfareFar));
        }
        // A group that is no number plays from the common effect group.
        if (id)
            util::addEffect(holder, kEffectName, group, *id, place);
        // A missing scale keeps the holder at its own size.
        const double scale = number(*entry, "ng_scale").value_or(kWelfareFullScale);
        // A pushed 50 sets the scale to 0.5 and 250 sets it to 2.5. It is set on each fill, so a
        // reused cell does not keep the scale of the row it showed before.
        holder->setScale(static_cast<float>(std::clamp(scale, -kWelfareMaxScale, kWelfareMaxScale) / 100));
    }
    welfareDrawClaim(root, *entry);
    if (auto button = TimeLimitedOffer::part(root, "welfarelist_btn")) {
        // The listener gets its own copy of the entry. The pointer leads into m_entries, which the
        // next push for this page replaces, and the tap may come after that. The same holds on the
        // other two table pages.
        const nlohmann::json claimedEntry = *entry;
        GameEvent::addClickEventListener(button,
                                         [this, claimedEntry](host::Widget&) { claimEntry(claimedEntry, true); });
    }
}

void PanelWelfareList::fillHandIn(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(entries(3), row);
    if (!entry)
        return;
    const host::NodePtr root = cell.shared_from_this();
    CellParts::setText(root, "welfarelist_name_tips", text(*entry, "brief"));
    CellParts::setText(root, "welfarelist_claim_count", welfareAmountText(*entry, "canClaimTimes"));
    TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "welfarelist_reward_item"), welfareReward(*entry, 1));
    // On this page task_target is the item to hand in, not an amount to reach. It is wrapped as an
    // entry of id and count, so 501 becomes [501, 1]; without it the slot is given no item.
    const auto needed = integer(*entry, "task_target");
    const nlohmann::json handIn = needed ? nlohmann::json::array({*needed, 1}) : nlohmann::json();
    TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "welfarelist_need_item"), needed ? &handIn : nullptr);
    // Nothing to hand in is nothing to claim.
    const bool due = needed && welfareAmount(*entry, "canClaimTimes") > 0;
    TimeLimitedOffer::show(TimeLimitedOffer::part(root, "welfarelist_font_lq_enable"), due);
    TimeLimitedOffer::show(TimeLimitedOffer::part(root, "welfarelist_font_lq_disable"), !due);
    if (auto button = TimeLimitedOffer::part(root, "welfarelist_btn")) {
        // Here the button is always visible, with no claimed mark to replace it; only its enabled
        // state and the caption follow the claims left.
        button->setVisible(true);
        button->setEnabled(due);
        const nlohmann::json claimedEntry = *entry;
        GameEvent::addClickEventListener(button,
                                         [this, claimedEntry](host::Widget&) { claimEntry(claimedEntry, false); });
    }
}

void PanelWelfareList::fillRebate(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(entries(4), row);
    if (!entry)
        return;
    const host::NodePtr root = cell.shared_from_this();
    CellParts::setText(root, "welfarelist_task_brief", text(*entry, "brief"));
    CellParts::setText(root, "welfarelist_task_tips",
                       welfareAmountText(*entry, "schedule") + "/" + welfareAmountText(*entry, "task_target"));
    // The bar is drawn by stretching it sideways, so the share must stay between 0 and 1; barShare
    // sees to that.
    if (auto bar = TimeLimitedOffer::part(root, "welfarelist_progress_bar"))
        bar->setScaleX(
            static_cast<float>(barShare(welfareAmount(*entry, "schedule"), welfareAmount(*entry, "task_target"))));
    TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "welfarelist_reward_item1"), welfareReward(*entry, 1));
    TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "welfarelist_reward_item2"), welfareReward(*entry, 2));
    // Uses the same claim states as page 2, while the sorting for this page looks only at claimed
    // or not.
    welfareDrawClaim(root, *entry);
    if (auto button = TimeLimitedOffer::part(root, "welfarelist_btn")) {
        const nlohmann::json claimedEntry = *entry;
        GameEvent::addClickEventListener(button,
                                         [this, claimedEntry](host::Widget&) { claimEntry(claimedEntry, false); });
    }
}

// When typing begins, the label is emptied so that it does not show through under the box; the
// stored code stays until the edit ends. Events other than these two are ignored.
void PanelWelfareList::onCodeEdit(const std::string& event, host::EditBox& box) {
    auto label = TimeLimitedOffer::part<host::Text>(pageNode(5), "welfarelist_text");
    if (event == "began") {
        if (label)
            label->setString("");
        return;
    }
    if (event != "ended")
        return;
    // The code is stored even if the label is missing, since redeem reads m_code and not the
    // screen.
    m_code = box.getText();
    if (label) {
        label->setVisible(true);
        label->setString(m_code);
    }
    // The box is emptied once the label shows the code; otherwise both texts would lie on top of
    // each other. The next edit therefore starts from an empty box.
    box.setText("");
}

// An empty code is answered locally and sends nothing. A sent code stays in m_code, so a second
// tap sends it again until another edit or a rebuilt screen replaces it.
void PanelWelfareList::redeem() {
    if (m_code.empty()) {
        NetClient.alertLocalMsg("请先输入兑换码", "alert");
        return;
    }
    send("claim", {{"pageId", m_page}, {"strKey", m_code}});
}
