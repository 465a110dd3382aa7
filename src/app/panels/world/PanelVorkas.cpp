#include "app/panels/world/PanelVorkas.h"

#include "app/ui/UIRedPoint.h"
#include "host/Text.h"

#include <optional>
#include <string>

PanelVorkas::PanelVorkas() : ScriptPanel({kModule, kPath, {}}) {
    // The answers to the actions and "vorkasState" draw nothing here.
    on("fresh", [this](const nlohmann::json& body) { refreshVorkas(body); });
}

host::WidgetPtr PanelVorkas::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The server checks the siege time, the guild, the health and the reward; the buttons only ask.
    for (int64_t i = 1; i <= kEntries; ++i)
        UIRedPoint::addUIPoint(find("Button" + std::to_string(i)), [this, i](host::Widget&, host::TouchEventType) {
            send("enterVorkas", {{"index", i}});
        });
    const struct {
        const char* button;
        const char* action;
    } actions[] = {{"Button_yijianmanxue", "yijianmaxue"}, {"Button_lingqujiangli", "getjiangli"}};
    for (const auto& a : actions)
        UIRedPoint::addUIPoint(find(a.button), [this, action = std::string(a.action)](
                                                   host::Widget&, host::TouchEventType) { send(action); });
    return root;
}

void PanelVorkas::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

void PanelVorkas::refreshVorkas(const nlohmann::json& body) {
    // Plain labels: a name is shown as it is written, never read as mark-up.
    if (auto lord = ScriptPanel::textOf(body, "leaderOfKing"))
        setText("Label_czName", *lord);
    if (auto guild = ScriptPanel::textOf(body, "guildName"))
        setText("Label_ssgh", *guild);
}
