#include "app/panels/events/PanelUniformSelect.h"

#include "app/panels/growth/RepairStageScreen.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"

#include <string>

PanelUniformSelect::PanelUniformSelect() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("init", [this](const nlohmann::json& body) { draw(list(body, "items")); });
}

host::WidgetPtr PanelUniformSelect::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kChoices; ++i)
        if (auto button = find("uniformselect_btn" + std::to_string(i)))
            // Every button sends, whatever its slot shows: the server decides what the index holds.
            UIRedPoint::addUIPoint(button, [this, i](host::Widget&, host::TouchEventType) {
                send("select", {{"index", i}});
            });
    return root;
}

void PanelUniformSelect::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelUniformSelect::draw(const nlohmann::json* items) {
    for (int i = 1; i <= kChoices; ++i) {
        auto slot = find("uniformselect_item" + std::to_string(i));
        if (!slot)
            continue;
        slot->removeAllChildren();
        // An entry that is no [type id, count] leaves its slot empty; the ones after it keep theirs.
        const auto entry = RepairStageScreen::costAt(items, i);
        if (!entry)
            continue;
        ItemSlotParam p;
        p.parent = slot;
        p.typeId = entry->first;
        p.num = entry->second;
        UIItem::getItem(p);
    }
}
