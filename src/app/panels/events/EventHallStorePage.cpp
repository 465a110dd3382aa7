/*
 * Shows goods for sale with a countdown to their next refresh, and sends buy and refresh requests
 * to a script path of its own. Each answer reaches take, which restarts the countdown and redraws
 * the list from the copy in m_goods. The countdown is a repeating action on the label that
 * measures the target time against the server clock; when the time is up it stops itself and asks
 * for new goods.
 */
#include "app/panels/events/EventHallStorePage.h"

#include "app/config/ItemConfig.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Seconds left to a refresh at `at`, held in the range whose milliseconds a count can write.
int64_t storeSecondsLeft(double at, int64_t now) {
    // One second is taken off the whole part of the target: 1000.7 seen at 990 gives 1000 - 990 -
    // 1 = 9. The bounds are applied while the value is still a double, so the cast cannot
    // overflow, and a target long past gives -1.
    const double left = std::floor(at) - double(now) - 1;
    return static_cast<int64_t>(std::clamp(left, -1.0, double(LabelCountdown::kMaxEventSeconds)));
}

std::string storeLeftText(int64_t left) {
    // The formatter is given milliseconds, and a time already past is shown as zero.
    return util::setTimeFormat(std::max<int64_t>(left, 0) * 1000, 8);
}

const char* storeMoneyFrame(const nlohmann::json& good) {
    // An absent money is an empty optional, which equals no number, so it ends at the last name
    // like any code not listed.
    const auto money = ScriptPanel::number(good, "money");
    if (money == 100.0)
        return "coin";
    if (money == 101.0)
        return "coin_bind";
    if (money == 102.0)
        return "vcoin";
    return "vcoin_bind";
}

} // namespace

EventHallStorePage::EventHallStorePage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

std::optional<int64_t> EventHallStorePage::serverNow() {
    // 0 stands for a clock the server has not sent yet.
    if (!NetClient.serverTime || *NetClient.serverTime <= 0)
        return std::nullopt;
    return *NetClient.serverTime;
}

void EventHallStorePage::ask(std::string_view action, nlohmann::ordered_json fields) const {
    hall().requestTo(kPath, action, std::move(fields));
}

void EventHallStorePage::chosen() {
    ask("getPanelData");
    if (auto refresh = find("Button_3"))
        UIRedPoint::addUIPoint(refresh, [this](host::Widget&, host::TouchEventType) { ask("buy_fresh"); });
}

void EventHallStorePage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    // Two fields of one answer are in play: timei goes to the page's own count, time to the
    // refresh countdown.
    count(body, "timei");
    refreshCountdown(body);
    const nlohmann::json* goods = ScriptPanel::list(body, "iteminfo");
    // Copied because drawGood reads m_goods by row. An answer without a list empties the page
    // instead of keeping the old goods.
    m_goods = goods ? *goods : nlohmann::json::array();
    if (auto list = find<UITableView>("cityList"))
        ScriptPanel::reloadList(*list, static_cast<int64_t>(m_goods.size()),
                                [this](host::Widget& cell, int64_t row) { drawGood(cell, row); });
}

void EventHallStorePage::refreshCountdown(const nlohmann::json& body) {
    auto label = find<host::Text>("labDesp2");
    if (!label)
        return;
    const double at = ScriptPanel::number(body, "time").value_or(0);
    if (!(at > 0)) {
        // No refresh to come: a count already running goes on.
        if (hall().hall() == EventHallScreen::kHeQu)
            label->setString("00时00分00秒");
        return;
    }
    // Ends the previous loop, or two would tick on one label and both would ask for the refresh.
    // It comes after the return above, which lets a running count continue.
    label->stopAllActions();
    // Counted on the server's clock: a device clock ahead of it would make every refresh due at once.
    const auto now = serverNow();
    if (!now) {
        host::log("mystery store: no server clock, no refresh count");
        return;
    }
    label->setString(storeLeftText(storeSecondsLeft(at, *now)));
    // The label owns the action and the action owns the callback, so a strong pointer here would
    // keep the label alive through itself.
    std::weak_ptr<host::Text> weak = label;
    auto tick = host::CallFunc::create([this, weak, at, alive = std::weak_ptr<bool>(m_alive)] {
        auto l = weak.lock();
        if (alive.expired() || !l || host::Node::isNull(l))
            return;
        // A lost clock is not a due refresh: wait for it to come back.
        const auto clock = serverNow();
        if (!clock)
            return;
        // For a target of 1000, the tick at 998 leaves 1 and redraws; the tick at 999 leaves 0 and
        // asks for the refresh.
        const int64_t left = storeSecondsLeft(at, *clock);
        if (left > 0) {
            l->setString(storeLeftText(left));
            return;
        }
        // Stopped before asking, so the request goes out once and not every second until the
        // answer comes. The tag set on the loop below is what finds it here.
        l->stopActionByTag(kRefreshTag);
        ask("time_fresh");
    });
    // The first tick comes a second after the start, which is why the text is also written
    // directly above.
    auto loop = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), tick}));
    loop->setTag(kRefreshTag);
    label->runAction(loop);
}

void EventHallStorePage::drawGood(host::Widget& cell, int64_t row) const {
    static const nlohmann::json kNoGood = nlohmann::json::object();
    const nlohmann::json* found = ScriptPanel::at(m_goods, row);
    // value() on a JSON that is not an object throws, so a missing or malformed row is read as an
    // empty object.
    const nlohmann::json& good = found && found->is_object() ? *found : kNoGood;
    auto self = std::static_pointer_cast<host::Widget>(cell.shared_from_this());

    const auto id = ScriptPanel::int32(good.value("id", nlohmann::json()));
    if (auto icon = HudPart::find<host::Widget>(self, "icon1")) {
        ItemSlotParam p;
        p.parent = icon;
        p.typeId = id;
        if (auto num = ScriptPanel::number(good, "num"))
            p.num = ItemCount(*num);
        UIItem::getItem(p);
    }
    if (auto name = HudPart::find<host::Text>(self, "itemName")) {
        const ItemCfg* cfg = id ? ItemConfig.GetConfig(*id) : nullptr;
        name->setString(cfg ? cfg->Name : std::string());
    }
    if (auto price = HudPart::find<host::Text>(self, "txt_moneynum"))
        price->setString(ScriptPanel::text(good, "moneyNum"));
    if (auto money = HudPart::find<host::ImageView>(self, "imgMoney"))
        money->loadTexture(storeMoneyFrame(good), host::TextureResType::Plist);

    auto buy = HudPart::find<host::Button>(self, "btnLing");
    if (!buy)
        return;
    const double con = ScriptPanel::number(good, "con").value_or(0);
    if (hall().hall() == EventHallScreen::kHeQu) {
        // In this hall a con of 1 disables the button, so no request leaves it; in the other
        // branch the same value only dims it.
        buy->setEnabled(con < 1);
    } else {
        // Greyed once bought, yet it still asks: selling is the server's decision.
        buy->setEnabled(true);
        buy->setBright(con != 1);
    }
    // The good's key goes back as the server gave it: a number or a text.
    nlohmann::ordered_json index;
    // Tested first because at() throws on a missing key. Without one, index stays null and a press
    // is logged, not sent.
    if (!ScriptPanel::text(good, "index").empty())
        index = good.at("index");
    UIRedPoint::addUIPoint(buy, [this, index](host::Widget&, host::TouchEventType) {
        if (index.is_null()) {
            host::log("mystery store: a good without its index");
            return;
        }
        ask("buy_mystery", {{"param", index}});
    });
}
