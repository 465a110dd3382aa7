/*
 * Keeps one weekday's activity list, works out a state for each row and shows the selected row in
 * detail. Both "fresh" and "upfresh" pushes go through takeList, which builds the rows with rowOf,
 * sorts them and refills the table; only "fresh" may also set the weekday and redraw its buttons.
 * Selection is by row position and is held by m_selection, while m_selectedId holds the id that
 * the enter button sends along with the weekday. A row's state is fixed when the list arrives and
 * doesn't change with the clock until the next push.
 */
#include "app/panels/events/PanelWanfa.h"

#include "app/GameEvent.h"
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The table below is indexed directly by PanelWanfa::State, so its order has to follow that enum.
struct WanfaStateLook {
    const char* text;
    int64_t colour;
};
// By state: in progress, starting soon, ended, not open.
constexpr std::array<WanfaStateLook, 4> kWanfaStates{{
    {"进行中", 0x0AFF00},
    {"即将开启", 0xFFB800},
    {"已结束", 0xFF0000},
    {"暂未开启", 0x5B666B},
}};

constexpr int64_t kWanfaDayChosen = 0xffc171;
constexpr int64_t kWanfaDayOther = 0xbda898;
constexpr float kWanfaMaskScaleX = 8.6f;
constexpr float kWanfaMaskScaleY = 9.0f;

// Returns a reference into obj, or to a static null value when the key is missing or obj is no
// object, so obj must outlive the result.
const nlohmann::json& wanfaField(const nlohmann::json& obj, const char* key) {
    static const nlohmann::json kNone;
    if (!obj.is_object())
        return kNone;
    auto it = obj.find(key);
    return it == obj.end() ? kNone : *it;
}

// The id sent back on entering: a number or a text as pushed, 0 for anything else.
nlohmann::ordered_json wanfaIdOf(const nlohmann::json& record) {
    if (ScriptPanel::text(record, "id").empty())
        return 0;
    // The value is passed on in its own JSON type, so a numeric id goes back as a number and a
    // text id as a text.
    return wanfaField(record, "id");
}

// One or two decimal digits.
std::optional<int> wanfaDigits(std::string_view part) {
    // The length limit also rejects texts with seconds: in "20:00:00" the part after the first
    // colon is "00:00", five characters long.
    if (part.empty() || part.size() > 2)
        return std::nullopt;
    int v = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

void wanfaPaint(const host::TextPtr& label, const std::string& value, int64_t colour) {
    if (!label)
        return;
    label->setString(value);
    label->setTextColor(game::getColor4(colour));
    label->enableOutline({0, 0, 0, 255}, 1);
}

// Loads the picture into the named image of a cell, or hides the image without one.
void wanfaPicture(const host::NodePtr& cell, const std::string& name, const std::optional<std::string>& path) {
    auto image = HudPart::find<host::ImageView>(cell, name);
    if (!image)
        return;
    if (!path) {
        // Cells are reused, so the image may still have a picture from an earlier row, loaded or
        // under way.
        util::dropLatePicture(image);
        image->setVisible(false);
        return;
    }
    image->setVisible(true);
    if (const std::string* wanted = util::latePicture(image); wanted && *wanted == *path)
        return; // loaded already, or on the way
    util::loadLatePicture(image, *path);
}

} // namespace

PanelWanfa::PanelWanfa() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("fresh", [this](const nlohmann::json& body) { takeList(body, true); });
    on("upfresh", [this](const nlohmann::json& body) { takeList(body, false); });
}

// Defined here because the header only declares RowSelection, and destroying the unique_ptr needs
// the complete type.
PanelWanfa::~PanelWanfa() = default;

host::WidgetPtr PanelWanfa::initView(const NotifyEvent& record) {
    (void)record;
    m_weekday = 1;
    m_selectedId = 0;
    m_seconds = 0;
    m_timeday = 0;
    m_rows.clear();
    // Dropped before the view loads, so a failed load leaves it null; the other methods check for
    // that.
    m_selection.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    // The callback shows or hides the selection mark of a single cell; fillRow reports each filled
    // cell to m_selection, so the mark can follow the row rather than the reused cell.
    m_selection = std::make_unique<RowSelection>(find<UITableView>("datalist"), [](host::Widget& cell, bool on) {
        if (auto mark = HudPart::find<host::Widget>(cell.shared_from_this(), "xuanzhong"))
            mark->setVisible(on);
    });
    m_selection->select(1);
    if (auto enter = find("Button_enter"))
        UIRedPoint::addUIPoint(enter, [this](host::Widget&, host::TouchEventType) {
            // Both values are read at tap time, so the handler needs no rewiring when the day or
            // the row changes.
            send("entermap", {{"index", m_weekday}, {"tag", m_selectedId}});
        });
    return root;
}

void PanelWanfa::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh", {{"index", m_weekday}});
}

int PanelWanfa::localWeekday(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return 1;
    // tm_wday counts Sunday as 0, which becomes 7 here; Monday to Saturday are already 1 to 6.
    return tm.tm_wday == 0 ? 7 : tm.tm_wday;
}

std::optional<int64_t> PanelWanfa::todayAt(int64_t unixSeconds, const nlohmann::json& hhmm) {
    const std::string s = text(hhmm);
    const size_t colon = s.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const auto hour = wanfaDigits(s.substr(0, colon));
    const auto minute = wanfaDigits(s.substr(colon + 1));
    // Hour 24 is allowed so that "24:00" can mean the end of the day: mktime normalises it to
    // 00:00 of the next date.
    if (!hour || !minute || *hour > 24 || *minute > 59)
        return std::nullopt;
    const std::time_t now = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&now, &tm))
        return std::nullopt;
    tm.tm_hour = *hour;
    tm.tm_min = *minute;
    tm.tm_sec = 0;
    // The zone's rule for that hour decides summer time, not the one in force now.
    tm.tm_isdst = -1;
    const std::time_t at = std::mktime(&tm);
    // mktime reports failure as -1, which is passed on as no time at all.
    if (at == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<int64_t>(at);
}

PanelWanfa::Row PanelWanfa::rowOf(const nlohmann::json& record, int64_t now, bool today) const {
    // Infinity as the sort key puts rows without an opening behind the others of the same state.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    Row r;
    r.record = record;
    // The opening is in minutes under this rule and in Unix seconds under the other. The keys stay
    // comparable because m_timeday is the same for the whole list.
    if (m_timeday < 1) {
        // The server's first day: minutes after its opening. A row without an opening never opens.
        const auto start = number(record, "time");
        const double length = number(record, "timecx").value_or(0);
        r.opening = start.value_or(kNever);
        // The start is exclusive and so is the end: with time 10 and timecx 30, the row is closed
        // at 600 seconds, running from just after that, and ended at 2400. This rule has no
        // "starting soon" state.
        if (!start || !(m_seconds > *start * 60))
            r.state = kClosed;
        else
            r.state = m_seconds < (*start + length) * 60 ? kRunning : kEnded;
    } else {
        const auto open = todayAt(now, wanfaField(record, "opentime"));
        const auto close = todayAt(now, wanfaField(record, "endtime"));
        r.opening = open ? static_cast<double>(*open) : kNever;
        // Both times are needed; if either can't be read, the row is closed. With opentime "20:00"
        // and endtime "21:00", it is closed until 19:50, soon until 20:00, running until 21:00 and
        // ended from then on.
        if (!open || !close)
            r.state = kClosed;
        else if (now >= *open)
            r.state = now >= *close ? kEnded : kRunning;
        else
            r.state = now >= *open - kSoonSeconds ? kSoon : kClosed;
    }
    // The hours are worked out against today's date, so they say nothing about another weekday.
    // Its rows are all closed, yet keep their opening and are therefore sorted by it alone.
    if (!today)
        r.state = kClosed;
    return r;
}

void PanelWanfa::takeList(const nlohmann::json& body, bool fresh) {
    // These two are set first because rowOf reads them. A push without "timeday" counts as 0 and
    // so takes the first-day rule.
    m_timeday = number(body, "timeday").value_or(0);
    m_seconds = number(body, "time").value_or(0);
    // An index outside 1 to 7 is ignored and the current weekday stays. This has to happen before
    // the comparison with today's weekday below.
    if (fresh)
        if (const auto day = ScriptPanel::whole(body, "index"); day && *day >= 1 && *day <= kWeekdays)
            m_weekday = static_cast<int>(*day);

    const int64_t now = host::Clock::wallSeconds();
    const bool today = m_weekday == localWeekday(now);
    m_rows.clear();
    if (const nlohmann::json* data = list(body, "data"))
        for (const auto& record : *data)
            if (record.is_object())
                m_rows.push_back(rowOf(record, now, today));
    // Smaller state numbers come first, so running rows lead and closed ones end the list. Rows
    // equal in state and opening keep the server's order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return a.state != b.state ? a.state < b.state : a.opening < b.opening;
    });

    if (fresh) {
        wireWeekdays();
        drawWeekdays();
    }
    // An empty list keeps the detail area and the activity to enter.
    const Row* chosen = rowAt(m_selection ? m_selection->selected() : 1);
    if (chosen)
        fillDetail(chosen->record);
    if (auto view = find<UITableView>("datalist"))
        view->reloadData(
            static_cast<double>(m_rows.size()),
            [this](host::Widget& cell) {
                CellLayout::prepare(cell);
                fillRow(cell, UITableView::entryIndexOf(cell));
            },
            std::nullopt, false);
    if (chosen)
        m_selectedId = wanfaIdOf(chosen->record);
}

// Rows count from 1. A selection beyond a shorter new list gives null, which callers treat as no
// row.
const PanelWanfa::Row* PanelWanfa::rowAt(int64_t row) const {
    if (row < 1 || static_cast<size_t>(row) > m_rows.size())
        return nullptr;
    return &m_rows[static_cast<size_t>(row - 1)];
}

void PanelWanfa::wireWeekdays() {
    for (int day = 1; day <= kWeekdays; ++day)
        if (auto button = find("Btn" + std::to_string(day)))
            UIRedPoint::addUIPoint(button, [this, day](host::Widget&, host::TouchEventType) { tapWeekday(day); });
}

void PanelWanfa::drawWeekdays() {
    for (int day = 1; day <= kWeekdays; ++day) {
        auto button = find("Btn" + std::to_string(day));
        if (!button)
            continue;
        // The mark is shown on the days that are not chosen and hidden on the chosen one.
        const bool chosen = day == m_weekday;
        if (auto mark = HudPart::find<host::Widget>(button, "panelWanfa_btn1"))
            mark->setVisible(!chosen);
        if (auto label = HudPart::find<host::Text>(button, "Label"))
            label->setTextColor(game::getColor4(chosen ? kWanfaDayChosen : kWanfaDayOther));
    }
}

void PanelWanfa::tapWeekday(int day) {
    if (day == m_weekday)
        return;
    m_weekday = day;
    drawWeekdays();
    // The row position belonged to the previous day's list, so the selection returns to the first
    // row before the new list arrives.
    if (m_selection)
        m_selection->select(1);
    if (!m_rows.empty())
        m_selectedId = wanfaIdOf(m_rows.front().record);
    send("upfresh", {{"index", day}});
}

void PanelWanfa::fillRow(host::Widget& cell, int64_t row) {
    // Static, because record below may refer to it. A row without data is drawn from this empty
    // object as closed.
    static const nlohmann::json kNone = nlohmann::json::object();
    const Row* r = rowAt(row);
    const nlohmann::json& record = r ? r->record : kNone;
    const int state = r ? r->state : kClosed;
    auto root = cell.shared_from_this();
    if (m_selection)
        m_selection->onFill(cell, row);
    cell.setTouchEnabled(true);
    // The handler captures the row number, so it is set on every fill; otherwise a reused cell
    // would select the row it showed before.
    UIRedPoint::addUIPoint(std::static_pointer_cast<host::Widget>(root),
                           [this, row](host::Widget&, host::TouchEventType) { touchRow(row); });

    const WanfaStateLook& look = kWanfaStates[static_cast<size_t>(state)];
    wanfaPaint(HudPart::find<host::Text>(root, "state"), look.text, look.colour);
    if (auto mask = HudPart::find<host::Widget>(root, "panelWanfa_db4")) {
        mask->setScaleX(kWanfaMaskScaleX);
        mask->setScaleY(kWanfaMaskScaleY);
        mask->setVisible(state == kClosed);
    }
    std::string time;
    // Rows flagged with isservice show minutes after the server's opening, others their daily
    // hours. The label goes by this flag alone, whereas rowOf chooses its rule by m_timeday.
    if (number(record, "isservice") == 1.0)
        time = "时间：开服" + text(record, "time") + "分钟开启";
    else
        time = "时间：" + text(record, "opentime") + "-" + text(record, "endtime");
    if (auto label = HudPart::find<host::Text>(root, "LabelTime"))
        label->setString(time);
    if (auto label = HudPart::find<host::Text>(root, "Labelreward"))
        label->setString("核心奖励：" + text(record, "miaoshu"));

    const std::string icon = text(record, "icon");
    // The name comes from the push and becomes part of a file path; an empty one, or one that
    // fails the check, hides both pictures.
    const bool safe = !icon.empty() && util::isSafeResName(icon, "schedule icon");
    wanfaPicture(root, "panelWanfa_hdmc",
                 safe ? std::optional<std::string>("needload/" + icon + ".png") : std::nullopt);
    wanfaPicture(root, "panelWanfa_hdmcfant",
                 safe ? std::optional<std::string>("needload/fant/" + icon + ".png") : std::nullopt);
}

void PanelWanfa::touchRow(int64_t row) {
    // Tapping the selected row again does nothing, so its detail isn't rebuilt.
    if (!m_selection || row == m_selection->selected())
        return;
    const Row* r = rowAt(row);
    if (!r)
        return;
    m_selection->select(row);
    fillDetail(r->record);
    m_selectedId = wanfaIdOf(r->record);
}

void PanelWanfa::fillDetail(const nlohmann::json& record) {
    const nlohmann::json* items = list(record, "item");
    // Slots past the end of the list are handed null instead of being skipped, which would leave
    // the previous activity's rewards in them.
    for (int n = 1; n <= kItemSlots; ++n)
        TimeLimitedOffer::fillSlot(find("icon" + std::to_string(n)), items ? at(*items, n) : nullptr);
    auto rich = find<UIRichLabel>("RichText");
    if (!rich)
        return;
    std::string markup = "<font color=#DAA520 >";
    for (int n = 1; n <= kInfoLines; ++n) {
        const std::string value = text(record, "info" + std::to_string(n));
        // A text of "0" counts as an empty line. Lines left out add no break, so info1 and info3
        // alone stand directly below each other.
        if (!value.empty() && value != "0")
            markup += value + "<br>";
    }
    markup += "</font>";
    rich->setRichLabel(markup, std::string(kModule), kDetailFont);
}
