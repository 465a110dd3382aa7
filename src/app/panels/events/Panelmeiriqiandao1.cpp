/*
 * Shows a single day's sign-in. Opening the screen sends "GetItemData", and draw() fills the mark,
 * the days signed and the awards from the "ItemData" push. The award slots are filled by the
 * seven-day screen's showAwards(), with dailyGlow() passed in to add or remove the glows slot by
 * slot.
 */
#include "app/panels/events/Panelmeiriqiandao1.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/init.h"
#include "app/panels/events/Panelmeiriqiandao.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Effects.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kDailyBackdrop = "needload/mriqiqiandao.png";
constexpr float kDailyDaysSize = 24;

// An award slot's two glows, above its item and added to what lies beneath; an empty slot has none.
void dailyGlow(const host::WidgetPtr& slot, bool filled) {
    using P = Panelmeiriqiandao1;
    // Each glow has its own name, by which removeEffect() finds it again when a later push leaves
    // the slot empty.
    const std::pair<const char*, int> glows[] = {{P::kGlowFrontName, P::kGlowFront}, {P::kGlowBackName, P::kGlowBack}};
    for (const auto& [name, id] : glows) {
        if (!filled) {
            util::removeEffect(slot, name);
            continue;
        }
        auto sprite = util::addEffect(slot, name, AVATAR_RES::EFFECT, id, util::OptionalPos{P::kGlowAt, P::kGlowAt},
                                      host::Vec2{0.5f, 0.5f}, true);
        if (!sprite)
            continue;
        sprite->setLocalZOrder(P::kGlowOrder);
        sprite->setBlendAdditive(true);
    }
}

} // namespace

Panelmeiriqiandao1::Panelmeiriqiandao1() : ScriptPanel({kModule, kPath, {kModule}, "type"}) {
    on("ItemData", [this](const nlohmann::json& body) { draw(body); });
    // Dispatches the seven-day screen's key, not this one's. That key toggles, so the event closes
    // the screen if it is already open. The handler captures nothing of this panel.
    on("UpDayItemData", [](const nlohmann::json&) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", Panelmeiriqiandao::kKey}}));
    });
}

host::WidgetPtr Panelmeiriqiandao1::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "bg", kDailyBackdrop);
    if (auto button = find("Signin"))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { send("SigninEnter"); });
    return root;
}

void Panelmeiriqiandao1::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("GetItemData");
}

void Panelmeiriqiandao1::draw(const nlohmann::json& body) {
    auto mark = find("title5");
    // Only the value 1 shows the mark and hides the button; a missing number counts as not signed.
    // The other branch hides the mark and leaves the button as it is.
    if (integer(body, "SigninNum") == 1) {
        if (mark)
            mark->setVisible(true);
        if (auto button = find("Signin"))
            button->setVisible(false);
    } else if (mark) {
        mark->setVisible(false);
    }

    const nlohmann::json* table = object(body, "SigninItemTable");
    const nlohmann::json* awards = table ? list(*table, "awards") : nullptr;
    const std::string days = text(body, "SigninDay");
    // The days and the awards are drawn together or not at all, so a partial push leaves the
    // former ones standing. The mark and button above have been updated by then.
    if (!awards || days.empty())
        return;
    if (auto label = find<UIRichLabel>("title2"))
        label->setRichLabel(days + "天</font>", std::nullopt, kDailyDaysSize);
    Panelmeiriqiandao::showAwards(view(), *awards, dailyGlow);
}
