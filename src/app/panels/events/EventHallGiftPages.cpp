/*
 * Three gift pages share one course: built wires the buttons to requests, chosen asks for the
 * record, and take redraws from whatever record arrives. No press changes a widget by itself;
 * buttons, claimed marks and halos follow the state in the next record. The recharge and login
 * gifts read a claim state, while the daily gift compares the day's claims with the length of its
 * award list.
 */
#include "app/panels/events/EventHallGiftPages.h"

#include "app/panels/events/EventHallPageReads.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/WidgetBuilders.h"
#include "host/Log.h"

#include <algorithm>

namespace {

constexpr const char* kGiftHaloCelebration = "btn_normal_light9";
constexpr const char* kGiftHaloHeQu = "btn_normal_light13";
constexpr double kMostCoins = 99999999999999.0;

// Tolerates a null widget, so callers can pass the result of find unchecked.
void giftShow(const host::WidgetPtr& widget, bool shown) {
    if (widget)
        widget->setVisible(shown);
}

} // namespace

// ---------------------------------------------------------------- recharge gift

EventHallRechargeGiftPage::EventHallRechargeGiftPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

void EventHallRechargeGiftPage::built() {
    // The server decides what recharging opens; this request carries no params.
    onClick("btnChongZhi", [this] { hall().request("openCharge", nlohmann::ordered_json::object()); });
    onClick("btnLing", [this] { hall().request("lingRechargeAwards"); });
}

void EventHallRechargeGiftPage::chosen() {
    hall().request("updateChongZhiData");
}

void EventHallRechargeGiftPage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    fillCells(ScriptPanel::list(body, "awards"), "icon", kCells);
    auto charge = find("btnChongZhi");
    auto claim = find("btnLing");
    auto claimed = find("imgYLQ");
    // Cleared before the state is read, so the halo goes even when the state is unknown and the
    // method returns early; only state 1 puts it back.
    util::removeHaloFromButton(claim);
    const double ling = eventhall::stateOf(body, "ling");
    // A missing state reads as 0 and offers recharging. An unlisted value such as 5 leaves the
    // visibility of all three widgets as it was, while 3 passes and hides all three.
    if (ling != 0 && ling != 1 && ling != 2 && ling != 3)
        return;
    giftShow(charge, ling == 0);
    giftShow(claim, ling == 1);
    giftShow(claimed, ling == 2);
    if (ling == 1)
        util::addHaloToButton(claim, hall().hall() == EventHallScreen::kHeQu ? kGiftHaloHeQu : kGiftHaloCelebration);
}

// ---------------------------------------------------------------- login gift

EventHallLoginGiftPage::EventHallLoginGiftPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

void EventHallLoginGiftPage::built() {
    onClick("btnLing", [this] { hall().request("lingLoginAwards"); });
}

void EventHallLoginGiftPage::chosen() {
    hall().request("updateLoginData");
}

void EventHallLoginGiftPage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    fillCells(ScriptPanel::list(body, "awards"), "icon", kCells);
    auto claim = find("btnLing");
    // A state above 0 means claimed; a missing or unreadable one reads as 0 and keeps the claim
    // button shown.
    const bool claimedAlready = eventhall::stateOf(body, "ling") > 0;
    giftShow(claim, !claimedAlready);
    giftShow(find("imgYLQ"), claimedAlready);
    // Only the celebration hall lights the claim button on this page.
    if (hall().hall() != EventHallScreen::kCelebration)
        return;
    // The halo must be taken off here too, since an earlier record may have lit the button.
    if (claimedAlready)
        util::removeHaloFromButton(claim);
    else
        util::addHaloToButton(claim, kGiftHaloCelebration);
}

// ---------------------------------------------------------------- daily recharge gift

EventHallDailyRechargePage::EventHallDailyRechargePage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

void EventHallDailyRechargePage::built() {
    onClick("btnChongZhi", [this] { hall().request("openCharge", nlohmann::ordered_json::object()); });
    onClick("btnLing", [this] { hall().request("getljczAward"); });
}

void EventHallDailyRechargePage::chosen() {
    hall().request("updatedayhaoliData");
}

void EventHallDailyRechargePage::take(const std::string& cmd, const nlohmann::json& body) {
    // Returning before count matters: another command's record must not touch the countdown, the
    // cells or the texts.
    if (cmd != "updateczData") {
        host::log("event hall: " + cmd + " is not drawn");
        return;
    }
    count(body);
    const nlohmann::json* datas = ScriptPanel::object(body, "datas");
    const nlohmann::json* awards = datas ? ScriptPanel::list(*datas, "award") : nullptr;
    // The list's length is also the day's claim limit. With 8 awards the loop below fills only the
    // 6 cells, yet the text and the button still work with 8.
    const int64_t perDay = awards ? static_cast<int64_t>(awards->size()) : 0;
    // Cells past the day's awards keep what they show.
    for (int n = 1; n <= kCells && n <= perDay; ++n)
        eventhall::putItem(find("icon" + std::to_string(n)), (*awards)[static_cast<size_t>(n - 1)]);

    const std::string earned = eventhall::amountText(body, "kl_num");
    const std::string taken = eventhall::amountText(body, "jr_num");
    if (auto line = find<UIRichLabel>("Text_20"))
        line->setRichLabel("<font color=#BA55D3 size=18>已获得可领取次数：" + earned +
                               "次</font>       <font color=#00BFFF size=18>今天已领取次数：" + taken + "次</font>",
                           std::string(hall().hallInfo().module));
    // The widest whole figure the text shows in digits, so a huge total never reads "inf" or "1e+20".
    const double coins = std::clamp(eventhall::amountOf(body, "cznum") * 1000, -kMostCoins, kMostCoins);
    // The record's figure is multiplied by 1000 first: 12.5 shows as 12500, and 1e20 is cut to
    // 99999999999999.
    const std::string recharged = util::numberText(coins);
    if (auto line = find<UIRichLabel>("Text_21"))
        line->setRichLabel("<font color=#FFD700 size=18>已累计充值金币：" + recharged +
                               "</font>   <font color=#90EE90 size=18>每天可领取次数：" + std::to_string(perDay) +
                               "次</font>",
                           std::string(hall().hallInfo().module));
    // With 3 awards the button shows at 2 claims today and hides at 3; an empty or missing list
    // gives 0 < 0 and hides it.
    giftShow(find("btnLing"), eventhall::amountOf(body, "jr_num") < static_cast<double>(perDay));
}
