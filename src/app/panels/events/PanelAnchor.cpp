/*
 * Draws the red-packet state from the server's "reqData" push and sends claims back by number.
 * Opening sends "reqData"; the push of the same name fills the claim buttons and the reward cells
 * in one pass. Until it arrives the buttons have no click listeners from here.
 */
#include "app/panels/events/PanelAnchor.h"

#include "app/GameEvent.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"

#include <string>
#include <utility>

PanelAnchor::PanelAnchor() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("reqData", [this](const nlohmann::json& body) { updataMiaoshu(body); });
}

host::WidgetPtr PanelAnchor::initView(const NotifyEvent& record) {
    (void)record;
    m_data = nlohmann::json::array();
    return loadView();
}

void PanelAnchor::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

void PanelAnchor::updataMiaoshu(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "data");
    m_data = data ? *data : nlohmann::json::array();

    // A missing or non-numeric "lingqu" counts as 0, so the first reward shows as unclaimed.
    // Button2 and Button1 swap places: 1 shows Button2, 0 shows Button1.
    const bool firstTaken = number(body, "lingqu").value_or(0) > 0;
    if (auto taken = find("Button2"))
        taken->setVisible(firstTaken);
    if (auto first = find("Button1"))
        first->setVisible(!firstTaken);

    // A taken packet's button is greyed but still sends: the server decides.
    const std::pair<const char*, const char*> packets[] = {
        {"Button", "lingqu2"}, {"Button3", "lingqu3"}, {"Button4", "lingqu4"}};
    for (const auto& [name, field] : packets)
        if (auto button = find(name))
            button->setBright(!(number(body, field).value_or(0) > 0));

    // The claim numbers do not all follow the node names: plain "Button" is claim 2. The number is
    // copied into the listener because the loop variable is gone when the click comes.
    const std::pair<const char*, int> claims[] = {{"Button1", 1}, {"Button", 2}, {"Button3", 3}, {"Button4", 4}};
    for (const auto& [name, index] : claims)
        if (auto button = find(name))
            GameEvent::addClickEventListener(button, [this, index = index](host::Widget&) {
                send("draw", {{"index", index}});
            });

    // Entries count from 1 here; the six cells are filled from the "item" list of the first entry.
    const nlohmann::json* first = at(m_data, 1);
    const nlohmann::json* rewards = first ? list(*first, "item") : nullptr;
    for (int n = 1; n <= kRewardCells; ++n) {
        auto cell = find("item_box" + std::to_string(n));
        if (!cell)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        // A reward that is no [type id, count] pair leaves an empty slot.
        const nlohmann::json* reward = rewards ? at(*rewards, n) : nullptr;
        // The type id must be a positive 32-bit integer and the count a number; [1001, 5] fills
        // the cell, [0, 5] leaves it empty.
        if (reward && reward->is_array() && reward->size() >= 2) {
            const auto id = ScriptPanel::int32((*reward)[0]);
            const auto num = ScriptPanel::number((*reward)[1]);
            if (id && *id > 0 && num) {
                p.typeId = *id;
                p.num = ItemCount(*num);
            }
        }
        // Called for an empty parameter too, so a cell whose reward has gone does not keep the old
        // item.
        UIItem::getItem(p);
    }
}
