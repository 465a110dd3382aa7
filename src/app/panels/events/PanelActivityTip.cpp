/*
 * Shows one activity notice and lets the player ask to be taken there. Opening copies the front
 * entry of the client's pending list under kTipKey into m_curData and draws it; the go button and
 * the closing step then work from that copy. Closing removes the notice from the pending list by
 * name, so the next opening can show another.
 */
#include "app/panels/events/PanelActivityTip.h"

#include "app/panels/events/PanelActivityGuide.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/ListView.h"

#include <string>

PanelActivityTip::PanelActivityTip() : ScriptPanel({kModule, kPath, {kModule}}) {}

host::WidgetPtr PanelActivityTip::initView(const NotifyEvent& record) {
    (void)record;
    m_curData.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "imgBg", "needload/bg_max1.png");
    util::asyncload(root, "imgBg2", "needload/3.png");
    if (auto button = find("btnGo"))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { go(); });
    return root;
}

void PanelActivityTip::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Notices that arrive later wait for the next opening.
    auto it = NetClient.tipsMsg.find(kTipKey);
    if (it == NetClient.tipsMsg.end() || it->second.empty())
        return;
    // Held as a copy: changes to the pending list while the screen is open alter neither what is
    // drawn nor the name that is sent.
    m_curData = it->second.front();
    updatePanel(*m_curData);
}

void PanelActivityTip::onPanelClose() {
    if (!m_curData)
        return;
    const nlohmann::json notice = std::move(*m_curData);
    // Emptied before the removal, so a second close finds nothing held and returns at once.
    m_curData.reset();
    // A notice without a name cannot be told from the others, so it stays pending.
    if (const std::string name = text(notice, "name"); !name.empty())
        NetClient.removeTipNamed(kTipKey, name);
}

void PanelActivityTip::updatePanel(const nlohmann::json& notice) {
    static const nlohmann::json kNone = nlohmann::json::object();
    // A notice that is no object is drawn as an empty one, which clears the texts and the reward
    // slots of an earlier notice.
    const nlohmann::json& n = notice.is_object() ? notice : kNone;
    if (auto desc = find<UIRichLabel>("richLabel_labDesp"))
        desc->setRichLabel("<font color=#fddfae>" + text(n, "explain") + "</font>", std::string(kLinkContext),
                           kDescFont);
    // Laid out after the description is set, so the layout works with the new text.
    if (auto scroll = find<host::ListView>("list_base_attr"))
        scroll->doLayout();
    setText("labName", text(n, "name"));
    PanelActivityGuide::drawRewards(view(), list(n, "awards"));
}

void PanelActivityTip::go() {
    if (!m_curData)
        return;
    // Without a name the server could not tell which activity is meant.
    const std::string name = text(*m_curData, "name");
    if (name.empty())
        return;
    send("btnGo", {{"nameIndex", name}});
}
