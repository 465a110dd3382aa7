/*
 * Shows the recharge total and three claim buttons, and changes them only when a "fresh" push
 * arrives; opening sends "init" and a tap sends a claim, neither of which alters the screen
 * itself.
 */
#include "app/panels/recharge/PanelBianshi.h"

#include "app/GameEvent.h"
#include "app/util/WidgetBuilders.h"
#include "host/Widget.h"

#include <algorithm>
#include <string>

PanelBianshi::PanelBianshi() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) {
        setText("bianshi_tips", "当前真实充值：" + text(body, "cumuRecharge") + "元");
        // Read as a number first, so a huge count still marks every level.
        const auto claimed =
            static_cast<int>(std::clamp(number(body, "privileges").value_or(0), 0.0, static_cast<double>(kLevels)));
        // A count of 2 disables buttons 1 and 2 and swaps their captions, while a missing count
        // does nothing. Nothing here enables a button again, so a later, lower count leaves the
        // earlier ones disabled.
        for (int level = 1; level <= claimed; ++level) {
            const std::string n = std::to_string(level);
            if (auto button = find("bianshi_btn" + n))
                util::btnSetEnable(button.get(), false);
            if (auto caption = find("bianshi_font23_" + n))
                caption->setVisible(false);
            if (auto caption = find("bianshi_font24_" + n))
                caption->setVisible(true);
        }
    });
}

host::WidgetPtr PanelBianshi::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The level is captured by value, so each button claims its own.
    for (int level = 1; level <= kLevels; ++level)
        if (auto button = find("bianshi_btn" + std::to_string(level)))
            GameEvent::addClickEventListener(button, [this, level](host::Widget&) {
                send("claim_privileges", {{"level", level}});
            });
    for (const char* name : {"bianshi_font8", "bianshi_font9", "bianshi_font10"})
        if (auto picture = find(name))
            picture->setScale(kBandPictureScale);
    return root;
}

void PanelBianshi::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}
