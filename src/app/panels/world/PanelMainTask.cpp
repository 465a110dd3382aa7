/*
 * Builds a dialog from the NPC talk message held by the network client: award slots in a centred
 * row, the task name, the description and a button. The message's event stays in m_event while it
 * is pending. Opening reports mainTaskOpen to the guide script when an event is held. The button
 * or its timer sends the event to the NPC and asks for the panel to be closed. Closing reports
 * mainTaskClose, with the event if it was not handed over. The arrow sets m_closing, which makes a
 * later confirm do nothing.
 */
#include "app/panels/world/PanelMainTask.h"

#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Json.h"
#include "host/ListView.h"
#include "host/Text.h"

namespace {

constexpr float kMainTaskLabelInset = 10;
constexpr float kMainTaskLineSpace = 10;

void mainTaskGuide(const nlohmann::ordered_json& body) {
    NetClient.PushScriptTable(LayerPanel::kGuidePath, util::encode(body));
}

} // namespace

double PanelMainTask::firstSlotX(double rowWidth, std::size_t n) {
    if (n == 0)
        return 0;
    // A slot and its gap take 85, and the gap after the last slot is given back. Two slots in a
    // row 350 wide: 0.5 * (350 - 170 + 9) = 94.5, which leaves 94.5 on either side of the 161 they
    // cover.
    return 0.5 * (rowWidth - (kSlotWidth + kSlotGap) * static_cast<double>(n) + kSlotGap);
}

host::WidgetPtr PanelMainTask::initView(const NotifyEvent& record) {
    (void)record;
    // Both are cleared before the layout is loaded: a leftover event could be sent again, and a
    // leftover m_closing would make confirm return at once.
    m_event.reset();
    m_closing = false;
    m_root = UILayoutLoader::load(PanelNpcTalk::kLayout);
    if (!m_root)
        return nullptr;
    PanelNpcTalk::loadTalkBackground(m_root, kBackground);
    // Anything but a JSON record counts as no message.
    std::optional<nlohmann::json> decoded = host::decodeJsonCapped(
        NetClient.m_strNpcTalkMsg, {ScriptPanel::kTextCap, ScriptPanel::kRowCap, Const::CAP::screenPushValues});
    // With an empty object the reads below find nothing, so the dialog is still built, without
    // awards, name or event.
    const nlohmann::json msg = decoded && decoded->is_object() ? *decoded : nlohmann::json::object();

    const nlohmann::json* awards = ScriptPanel::list(msg, "award");
    const std::size_t n = awards ? awards->size() : 0;
    auto box = HudPart::find<host::Widget>(m_root, "box_task_award");
    // The layout hides the row for the reply dialog's kinds; here it always holds the slots.
    if (box)
        box->setVisible(true);
    const double first = firstSlotX(box ? box->getContentSize().width : 0, n);
    for (int i = 1; i <= kSlots; ++i) {
        auto icon = HudPart::find<host::Widget>(m_root, "item_icon_" + std::to_string(i));
        if (!icon)
            continue;
        const nlohmann::json* award = awards ? ScriptPanel::at(*awards, i) : nullptr;
        icon->setVisible(award != nullptr);
        if (!award)
            continue;
        PanelNpcTalk::awardSlot(icon, *award, "itemId", true);
        // Slot i stands i - 1 steps of 85 to the right: with two awards in a row 350 wide, at 94.5
        // and 179.5.
        icon->setPositionX(static_cast<float>(first + (kSlotWidth + kSlotGap) * (i - 1)));
    }

    if (auto event = ScriptPanel::textOf(msg, "event"))
        m_event = *event;
    if (const std::string name = ScriptPanel::text(msg, "task_name"); !name.empty())
        if (auto label = HudPart::find<host::Text>(m_root, "lbl_task_name"))
            label->setString(name);

    auto area = HudPart::find<host::ListView>(m_root, "lblList1");
    if (area) {
        area->setContentSize({kAreaWidth, kAreaHeight});
        area->setInnerContainerSize({kAreaWidth, kAreaHeight});
        area->setClippingEnabled(true);
    }

    if (auto button = HudPart::find<host::Button>(m_root, "btn_task_change")) {
        button->setPressedActionEnabled(true);
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { confirm(); });
        // The timer is the button's: it ends with the dialog.
        button->runAction(host::Sequence::create(
            {host::DelayTime::create(kConfirmSeconds), host::CallFunc::create([this] { confirm(); })}));
    }

    if (area) {
        UIRichLabel::Options o;
        o.size = {kAreaWidth - kMainTaskLabelInset, 0};
        o.space = kMainTaskLineSpace;
        o.anchor = {0, 0};
        auto label = UIRichLabel::create(o);
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        const std::string desc = ScriptPanel::text(msg, "desc");
        // The area keeps its size: a short text sits at its bottom, a long one is clipped at its top.
        area->getInnerContainer()->addChild(label);
        label->setRichLabel("     <font color=#dfcdaa>" + desc + "</font>", std::string(kChatOwner), 20.f);
        area->setBounceEnabled(true);
        area->jumpToTop();
    }

    PanelNpcTalk::bindArrowClose(m_root, kKey, [this] { m_closing = true; });
    return m_root;
}

void PanelMainTask::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    if (auto count = HudPart::find<host::Widget>(m_root, "lbl_task_count"))
        count->setVisible(false);
    if (m_event)
        mainTaskGuide({{"actionid", "mainTaskOpen"}});
}

void PanelMainTask::onPanelClose() {
    nlohmann::ordered_json body{{"actionid", "mainTaskClose"}};
    // An event still held here was not confirmed, and the script gets it as param; after confirm
    // the field is left out.
    if (m_event)
        body["param"] = *m_event;
    mainTaskGuide(body);
    m_event.reset();
}

void PanelMainTask::confirm() {
    if (m_closing)
        return;
    if (m_event) {
        const std::string event = *m_event;
        // Emptied before the call, so a second confirm, such as the timer after a press, cannot
        // send the event twice.
        m_event.reset();
        NetClient.NpcTalk(NetClient.m_nNpcTalkId, event);
    }
    // Closing ends this screen: nothing of it is touched afterwards.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}
