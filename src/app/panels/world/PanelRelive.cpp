/*
 * Runs a revival dialog whose two buttons and expired countdown all send a bare action name to the
 * server. initView fills the layout and hangs a repeating one-second action on the time label;
 * tick, called by that action, is what lowers m_left. onPanelOpen asks the server for data,
 * separately from the record initView reads. Only the expiry path closes the dialog from here.
 */
#include "app/panels/world/PanelRelive.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Text.h"

#include <string>

namespace {

void reliveSend(const char* action) {
    nlohmann::ordered_json body{{"actionid", action}};
    NetClient.PushScriptTable(PanelRelive::kPath, util::encode(body));
}

std::string reliveSeconds(int seconds) {
    return std::to_string(seconds) + "秒";
}

} // namespace

// The count is reset on each build, so a dialog opened again starts from the full time.
host::WidgetPtr PanelRelive::initView(const NotifyEvent& record) {
    m_left = kCountdownSeconds;
    const nlohmann::json data = record.fields.value("mParam", nlohmann::json());
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    // The buttons neither close the dialog nor stop the countdown: the server's answer does.
    if (auto town = HudPart::find<host::Widget>(m_root, "Button1"))
        GameEvent::addClickEventListener(town, [](host::Widget&) { reliveSend("huicheng"); });
    if (auto spot = HudPart::find<host::Widget>(m_root, "Button2"))
        GameEvent::addClickEventListener(spot, [](host::Widget&) { reliveSend("yuandi"); });
    // A field the record has replaces the layout's text.
    if (ScriptPanel::flagPresent(data, "gold"))
        if (auto label = HudPart::find<host::Text>(m_root, "gold"))
            label->setString(ScriptPanel::text(data, "gold"));
    if (ScriptPanel::flagPresent(data, "name"))
        if (auto label = HudPart::find<host::Text>(m_root, "name"))
            label->setString("【" + ScriptPanel::text(data, "name") + "】");
    // The label carries the countdown: a layout without it never ticks, and so never sends the
    // request by itself.
    if (auto time = HudPart::find<host::Text>(m_root, "time")) {
        time->setString(reliveSeconds(m_left));
        // The label's own action: it ends with the dialog.
        time->runAction(host::RepeatForever::create(
            host::Sequence::create({host::DelayTime::create(1), host::CallFunc::create([this] { tick(); })})));
    }
    return m_root;
}

void PanelRelive::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    reliveSend("reqData");
}

// From 10, the first tick shows 9 and the ninth shows 1; the tenth brings m_left to 0, which is
// never shown, and goes on to the request and the close.
void PanelRelive::tick() {
    auto time = HudPart::find<host::Text>(m_root, "time");
    if (--m_left >= 1) {
        if (time)
            time->setString(reliveSeconds(m_left));
        return;
    }
    if (time)
        time->stopAllActions();
    reliveSend("huicheng");
    // Closing ends this screen: nothing of it is touched afterwards.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}
