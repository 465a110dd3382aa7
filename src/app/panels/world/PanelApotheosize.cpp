/*
 * Asks the server for the entry state once the screen opens and shows what comes back. The
 * "reqData" answer passes through takeAnswer, which replaces m_rewards and both text lines, and
 * then initData redraws the cells from m_rewards.
 */
#include "app/panels/world/PanelApotheosize.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <string>

PanelApotheosize::PanelApotheosize() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { takeAnswer(body); });
}

host::WidgetPtr PanelApotheosize::initView(const NotifyEvent& record) {
    (void)record;
    m_rewards = {};
    auto root = loadView();
    if (!root)
        return nullptr;
    GameEvent::addClickEventListener(find("Button1"), [this](host::Widget&) { enter(); });
    GameEvent::addClickEventListener(find("Button2"), [](host::Widget&) {
        // The entry screen stays open beneath the packs; a second press closes them again.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kPacksKey}}));
    });
    return root;
}

void PanelApotheosize::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("update");
}

void PanelApotheosize::takeAnswer(const nlohmann::json& body) {
    // Cleared first, so an answer without items, or with fewer than before, leaves no old reward
    // behind.
    m_rewards = {};
    const nlohmann::json* data = object(body, "data");
    const nlohmann::json* items = data ? list(*data, "items") : nullptr;
    for (std::size_t i = 0; i < kRewards && items; ++i)
        if (const nlohmann::json* id = at(*items, static_cast<int64_t>(i + 1)))
            m_rewards[i] = ScriptPanel::int32(*id);
    setText("info11", "当前拥有令牌:" + text(body, "num"));
    // Only the used count comes from the answer, the limit of 3 is fixed text: "1" reads (1/3).
    setText("info12", "每日可免费进入3次: (" + text(body, "num_mf") + "/3)");
    initData();
}

void PanelApotheosize::initData() {
    for (std::size_t i = 0; i < kRewards; ++i) {
        auto cell = find("item_box" + std::to_string(i + 1));
        if (!cell)
            continue;
        // An empty slot is still passed on, without a type id, so that its cell is emptied.
        ItemSlotParam p;
        p.parent = cell;
        if (m_rewards[i]) {
            p.typeId = m_rewards[i];
            p.num = ItemCount(1.0);
        }
        UIItem::getItem(p);
    }
}

void PanelApotheosize::enter() {
    // Tokens and free entries are the server's to check; the screen does not wait for its answer.
    send("into", {{"index", 1}});
    // Closing follows the send, so the request leaves while the panel is still open.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}
