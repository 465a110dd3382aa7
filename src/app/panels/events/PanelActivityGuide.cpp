/*
 * Shows a list of activities and, beside it, the time, level limit, description and rewards of the
 * selected one. Two pushes feed it: updateClientShow brings the rows, and senderActsInfo brings
 * the details, kept in m_allInfo under each activity's name. Selecting a row moves the mark and
 * then joins the two by that name, so the detail column is drawn only if the details were stored
 * beforehand.
 */
#include "app/panels/events/PanelActivityGuide.h"

#include "app/panels/base/RowSelection.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int64_t kRunning = 2;
// Compared with the activity's name: while it runs, its row shows a state picture where other rows
// offer the go button.
constexpr const char* kDoubleExp = "双倍经验";

constexpr int64_t kRunningTime = 0xff7800;
constexpr int64_t kRunningName = 0xCAB25E;
constexpr int64_t kRunningLimit = 0x46FF00;
constexpr int64_t kIdleText = 0xfddfae;

// The state pictures by openState 1 to 5.
constexpr std::array<const char*, 5> kStatePictures{"state_wks", "state_jxz", "state_djbz", "state_jjks", "state_yjs"};

nlohmann::ordered_json guideNoParams() {
    return {{"params", nlohmann::ordered_json::object()}};
}

// The item type id of a reward; 0 when it has none.
int32_t rewardId(const nlohmann::json& award) {
    // The result 0 covers both a missing id and one that int32 rejects; drawRewards accepts only
    // ids above 0.
    const auto field = award.find("id");
    if (field == award.end())
        return 0;
    return ScriptPanel::int32(*field).value_or(0);
}

// Text, colour and outline are set together on each fill, so a cell that showed a running activity
// does not keep its colours for an idle one.
void paint(const host::TextPtr& label, const std::string& value, int64_t colour) {
    if (!label)
        return;
    label->setString(value);
    label->setTextColor(game::getColor4(colour));
    label->enableOutline({0, 0, 0, 255}, 1);
}

} // namespace

PanelActivityGuide::PanelActivityGuide() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("updateClientShow", [this](const nlohmann::json& body) {
        // A push without a list counts as an empty list and clears the table; the old rows are not
        // kept.
        const nlohmann::json* acts = list(body, "actsTable");
        initActsList(acts ? *acts : nlohmann::json::array());
    });
    // Only stores the details and redraws nothing; they are read at the next selection.
    on("senderActsInfo", [this](const nlohmann::json& body) {
        if (const nlohmann::json* info = object(body, "actsInfo"))
            m_allInfo = *info;
    });
}

PanelActivityGuide::~PanelActivityGuide() = default;

host::WidgetPtr PanelActivityGuide::initView(const NotifyEvent& record) {
    (void)record;
    m_acts = nlohmann::json::array();
    m_allInfo.reset();
    // Dropped before the layout is loaded, so a failed load leaves it null, which the methods
    // using it test for.
    m_selection.reset();
    auto root = loadView(kLayout);
    if (!root)
        return nullptr;
    util::asyncload(root, "bg", kBackground);
    if (auto title = find("img_title"))
        title->setScale(kTitleScale);
    // Created after the view because it needs the table. The callback handles both states, so the
    // same code sets and clears the mark.
    m_selection = std::make_unique<RowSelection>(find<UITableView>("actsList"), [](host::Widget& cell, bool on) {
        if (auto mark = HudPart::find<host::Widget>(cell.shared_from_this(), "imgSelected"))
            mark->setVisible(on);
    });
    send("reqActsAllInfo", guideNoParams());
    return root;
}

void PanelActivityGuide::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqActsData", guideNoParams());
}

std::string PanelActivityGuide::formatTime(const nlohmann::json& time) {
    const auto value = ScriptPanel::number(time);
    const auto whole = value ? util::wholeNumber(*value) : std::nullopt;
    // Times are numbers read as hours times 100 plus minutes: 1930 gives "19:30" and 900 gives
    // "09:00". A missing, negative or fractional value, or 2400, gives "--:--".
    if (!whole || *whole < 0 || *whole > 2359)
        return "--:--";
    // The range check above limits both parts to two digits, so five characters and the terminator
    // fit.
    char out[8];
    std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(*whole / 100), static_cast<int>(*whole % 100));
    return out;
}

std::string PanelActivityGuide::timeSpan(const nlohmann::json& activity) {
    // Static because the lambda returns a reference, which must stay valid after it returns. A
    // missing key thus reaches formatTime as null and prints as "--:--".
    static const nlohmann::json kNone;
    auto field = [&](const char* key) -> const nlohmann::json& {
        if (!activity.is_object())
            return kNone;
        auto it = activity.find(key);
        return it == activity.end() ? kNone : *it;
    };
    return formatTime(field("startTime")) + "-" + formatTime(field("endTime"));
}

void PanelActivityGuide::initActsList(const nlohmann::json& acts) {
    // Kept as a member because row fills and presses look activities up by row later.
    m_acts = acts;
    auto table = find<UITableView>("actsList");
    if (!table)
        return;
    reloadList(*table, static_cast<int64_t>(m_acts.size()),
               [this](host::Widget& cell, int64_t row) { fillRow(cell, row); });
    // The first list selects its first row; a later one keeps the selected position and selects
    // nothing new.
    if (m_selection && m_selection->selected() == 0 && !m_acts.empty()) {
        // selectRow only moves the mark, so the detail column needs its own call, as in the press
        // handler. Rows count from 1, which leaves 0 to mean that nothing is selected.
        selectRow(1);
        updateSelectedInfo(at(m_acts, 1));
    }
}

void PanelActivityGuide::fillRow(host::Widget& cell, int64_t row) {
    const nlohmann::json* found = at(m_acts, row);
    // Stands in for a row that is no object, so the cell is still overwritten and does not keep an
    // earlier activity's text.
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json& act = found && found->is_object() ? *found : kNone;
    auto root = cell.shared_from_this();
    if (m_selection)
        m_selection->onFill(cell, row);
    cell.setTouchEnabled(true);
    // Captures the row and not the activity: the entry is looked up at the moment of the press, so
    // no reference into a replaced m_acts is kept.
    UIRedPoint::addUIPoint(std::static_pointer_cast<host::Widget>(root),
                           [this, row](host::Widget&, host::TouchEventType) {
                               selectRow(row);
                               updateSelectedInfo(at(m_acts, row));
                           });

    const std::string name = text(act, "name");
    const std::string span = timeSpan(act);
    const std::string limit = text(act, "levelLimit") + "级";
    auto go = HudPart::find<host::Widget>(root, "btnGo");
    auto state = HudPart::find<host::ImageView>(root, "imgState");
    auto time = HudPart::find<host::Text>(root, "lanTime");
    auto label = HudPart::find<host::Text>(root, "labName");
    auto level = HudPart::find<host::Text>(root, "labLimit");
    if (go)
        go->setVisible(false);
    // A fraction is no state: 2.5 must not count as running.
    const auto openState = ScriptPanel::whole(act, "openState");
    // An empty openState never equals 2, so a row without a valid state takes the idle path below.
    if (openState == kRunning) {
        if (go) {
            UIRedPoint::addUIPoint(go, [this, name](host::Widget&, host::TouchEventType) {
                send("btnGo", {{"nameIndex", name}});
            });
            go->setVisible(name != kDoubleExp);
        }
        if (state) {
            // The opposite of the button's condition, so a running row shows one or the other.
            // State 2 is entry 1 of the pictures, "state_jxz".
            state->setVisible(name == kDoubleExp);
            if (name == kDoubleExp)
                state->loadTexture(kStatePictures[kRunning - 1], host::TextureResType::Plist);
        }
        paint(time, span, kRunningTime);
        paint(label, name, kRunningName);
        paint(level, limit, kRunningLimit);
        return;
    }
    if (state) {
        // States count from 1 and the array from 0, so state 5 loads entry 4, "state_yjs". A
        // missing state, 0 or 6 hides the picture and never reaches the array.
        const bool known = openState && *openState >= 1 && *openState <= 5;
        state->setVisible(known);
        if (known)
            state->loadTexture(kStatePictures[static_cast<size_t>(*openState - 1)], host::TextureResType::Plist);
    }
    paint(time, span, kIdleText);
    paint(label, name, kIdleText);
    paint(level, limit, kIdleText);
}

void PanelActivityGuide::selectRow(int64_t row) {
    if (m_selection)
        m_selection->select(row);
}

// Leaves the column as it was when the activity is no object, the details have not arrived or they
// hold nothing under its name.
void PanelActivityGuide::updateSelectedInfo(const nlohmann::json* activity) {
    if (!activity || !activity->is_object() || !m_allInfo)
        return;
    const std::string name = text(*activity, "name");
    const nlohmann::json* info = object(*m_allInfo, name);
    if (!info)
        return;
    setText("labTime", timeSpan(*activity));
    // The root look-up reaches the detail column's text before any row's: the column comes first
    // in the layout.
    setText("labLimit", text(*activity, "levelLimit") + "级");
    if (auto desc = find<UIRichLabel>("richLabel_labDesp"))
        desc->setRichLabel("<font color=#FDDFAE>" + text(*info, "explain") + "</font>", std::string(kLinkContext),
                           kDescFont);
    // Comes after the description is set, since its new text can change the height that the
    // scrolling list has to lay out.
    if (auto scroll = find<host::ListView>("list_base_attr"))
        scroll->doLayout();
    setText("activity_name", name);
    drawRewards(view(), list(*info, "awards"));
}

void PanelActivityGuide::drawRewards(const host::WidgetPtr& root, const nlohmann::json* awards) {
    // Each slot is visited even when awards is null or short, so icons of the previously selected
    // activity do not remain.
    for (int n = 1; n <= kRewardSlots; ++n) {
        auto slot = HudPart::find<host::Widget>(root, "icon" + std::to_string(n));
        if (!slot)
            continue;
        ItemSlotParam p;
        p.parent = slot;
        // A reward that is not {id, num} leaves its slot empty.
        if (const nlohmann::json* award = awards ? at(*awards, n) : nullptr; award && award->is_object()) {
            const int32_t id = rewardId(*award);
            const auto num = number(*award, "num");
            // Both values are checked before either is stored, so a slot never gets an item
            // without a count.
            if (id > 0 && num) {
                p.typeId = id;
                p.num = ItemCount(*num);
            }
        }
        UIItem::getItem(p);
    }
}
