/*
 * Asks for the spending or the recharge ranking depending on the hall, and draws either record
 * with the same code, since both use the same fields. Rows are found by numbered widget names, so
 * the layout decides how many places appear.
 */
#include "app/panels/events/EventHallRankPage.h"

#include "app/panels/events/EventHallPageReads.h"
#include "host/Text.h"

#include <string>

EventHallRankPage::EventHallRankPage(EventHallScreen& hall, const host::WidgetPtr& root) : EventHallPage(hall, root) {}

void EventHallRankPage::chosen() {
    hall().request(eventHall() ? "updateRechargeData" : "updateXiaoFeiData");
}

void EventHallRankPage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    const nlohmann::json* places = ScriptPanel::list(body, "awards");
    const int64_t placeCount = places ? static_cast<int64_t>(places->size()) : 0;
    for (int p = 1; p <= kMaxPlaces && p <= placeCount; ++p) {
        const nlohmann::json& place = (*places)[static_cast<size_t>(p - 1)];
        // An entry that is no record is skipped but keeps its number, so the places after it stay
        // in their own rows.
        if (!place.is_object())
            continue;
        const std::string row = std::to_string(p);
        auto nameLabel = find<host::Text>("labName" + row);
        auto vacant = find("img" + row);
        if (!nameLabel && !vacant && !find("icon" + row + "_1"))
            break; // past the layout's rows
        // A reward that is no {id, num} leaves its cell; the rewards after it keep their cells.
        if (const nlohmann::json* rewards = ScriptPanel::list(place, "awards"))
            for (int r = 1; r <= kMaxRewards && r <= static_cast<int>(rewards->size()); ++r)
                eventhall::putItem(find("icon" + row + "_" + std::to_string(r)),
                                   (*rewards)[static_cast<size_t>(r - 1)]);
        const std::string holder = ScriptPanel::text(place, "name");
        if (nameLabel) {
            nameLabel->setString(holder);
            // Name and empty-place mark exclude each other, and both are set on each draw, so a
            // place that loses its holder changes back.
            nameLabel->setVisible(!holder.empty());
        }
        if (vacant)
            vacant->setVisible(holder.empty());
    }

    // A missing or unreadable rank reads as 0, which shows the unranked text.
    const double rank = eventhall::amountOf(body, "myRank");
    if (auto mine = find<host::Text>("labMyRank"))
        mine->setString(rank > 0 ? "第" + util::numberText(rank) + "名" : std::string("未上榜"));
    // Only the event hall replaces the layout's text in this label.
    if (eventHall())
        if (auto threshold = find<host::Text>("labName1_0_0_1"))
            threshold->setString("充值满50万金币");
    if (auto total = find<host::Text>("labMyXiaoFei"))
        total->setString((eventHall() ? "已充值金币：" : "已消费元宝：") + eventhall::amountText(body, "curXiaoFei"));
}
