/*
 * Sorts the days of a server record into two fixed boxes by their merge day, then draws both
 * boxes, including one that got no day. Each box keeps its day's position in the server's list,
 * which a claim sends back as its index. Choosing the page only sends the request; drawing happens
 * in take.
 */
#include "app/panels/events/EventHallCastlePage.h"

#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "host/Log.h"
#include "host/Text.h"

#include <array>
#include <utility>

namespace {

// The box of each castle-war day, by the day counted from the merge.
constexpr std::array<std::pair<int64_t, const char*>, 2> kCastleBoxes{{{2, "reward2"}, {4, "reward4"}}};

} // namespace

EventHallCastlePage::EventHallCastlePage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

void EventHallCastlePage::chosen() {
    hall().request("updateCyzbData");
}

void EventHallCastlePage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    const nlohmann::json* days = ScriptPanel::list(body, "dataTable");
    // These pointers lead into the record and are used only during this call; a box left null is
    // drawn empty.
    std::array<const nlohmann::json*, kCastleBoxes.size()> shown{};
    std::array<int64_t, kCastleBoxes.size()> positions{};
    std::size_t unshown = 0;
    if (days) {
        int64_t position = 0;
        for (const auto& day : *days) {
            ++position;
            const auto mergeDay = ScriptPanel::number(day, "mergeDay");
            std::size_t box = 0;
            // Ends at the array's size when no box matches or the day has no readable number. Days
            // 2, 4, 4 fill both boxes, and the second 4 is counted as unshown.
            while (box < kCastleBoxes.size() && !(mergeDay && *mergeDay == double(kCastleBoxes[box].first)))
                ++box;
            // The first day of a box's number takes the box.
            if (box == kCastleBoxes.size() || shown[box]) {
                ++unshown;
                continue;
            }
            shown[box] = &day;
            // Skipped days count too: for merge days 1, 2, 4 the boxes get positions 2 and 3, the
            // indexes the claims must name.
            positions[box] = position;
        }
    }
    if (unshown)
        host::log("castle war: " + std::to_string(unshown) + " days without a box of their own not shown");
    for (std::size_t box = 0; box < kCastleBoxes.size(); ++box)
        drawBox(find(kCastleBoxes[box].second), shown[box], positions[box]);
}

void EventHallCastlePage::drawBox(const host::WidgetPtr& box, const nlohmann::json* day, int64_t position) const {
    if (!box)
        return;
    const nlohmann::json* awards = day ? ScriptPanel::list(*day, "awards") : nullptr;
    for (int n = 1; n <= kBoxCells; ++n) {
        auto cell = HudPart::find<host::Widget>(box, "icon" + std::to_string(n));
        if (!cell)
            continue;
        // Cells and list entries both count from 1; a missing day, list or entry leaves the
        // parameters unset, which hides the cell below.
        const nlohmann::json* entry = awards ? ScriptPanel::at(*awards, n) : nullptr;
        ItemSlotParam p;
        if (entry && entry->is_object()) {
            p.typeId = ScriptPanel::int32(entry->value("id", nlohmann::json()));
            if (auto num = ScriptPanel::number(*entry, "num"))
                p.num = ItemCount(*num);
        }
        // An item needs both its id and its count; with either unreadable the cell is hidden, so a
        // reward of an earlier record does not stay visible.
        const bool filled = p.typeId.has_value() && p.num.has_value();
        cell->setVisible(filled);
        if (!filled)
            continue;
        p.parent = cell;
        UIItem::getItem(p);
    }
    // A box with no day must not keep the layout's placeholder caption.
    if (auto caption = HudPart::find<host::Text>(box, "itemName"))
        caption->setString(day ? "合区第" + util::numberText(ScriptPanel::number(*day, "mergeDay").value_or(0)) + "天"
                               : std::string());

    auto claim = HudPart::find<host::Widget>(box, "btnLing");
    auto claimed = HudPart::find<host::Widget>(box, "imgYLQ");
    // Only the celebration hall claims here; a box without a day claims nothing.
    const bool claims = day && hall().hall() == EventHallScreen::kCelebration;
    // A missing or unreadable state reads as 0, so the day counts as unclaimed and its button
    // shows.
    const bool taken = claims && ScriptPanel::number(*day, "ling").value_or(0) > 0;
    if (claimed)
        claimed->setVisible(claims && taken);
    if (!claim)
        return;
    claim->setVisible(claims && !taken);
    if (!claims)
        return;
    // The position is captured by value, since the handler runs long after this call; each redraw
    // passes the position of the current record.
    UIRedPoint::addUIPoint(claim, [this, position](host::Widget&, host::TouchEventType) {
        hall().request("reqCyzbAwards", {{"params", {{"index", position}}}});
    });
}
