#include "app/panels/events/PanelOptional.h"

#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"

#include <string>

PanelOptional::PanelOptional() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("update", [this](const nlohmann::json& body) {
        // A push without its list empties every place.
        const nlohmann::json* data = list(body, "data");
        m_data = data ? *data : nlohmann::json::array();
        draw();
    });
}

host::WidgetPtr PanelOptional::initView(const NotifyEvent& record) {
    (void)record;
    m_data = nullptr;
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int n = 1; n <= kPlaces; ++n)
        if (auto button = find("Button_" + std::to_string(n)))
            // Sent for an empty place too: the server knows what each place holds.
            UIRedPoint::addUIPoint(button, [this, n](host::Widget&, host::TouchEventType) {
                send("Optional", {{"index", n}});
            });
    return root;
}

void PanelOptional::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("update");
}

void PanelOptional::draw() {
    for (int n = 1; n <= kPlaces; ++n) {
        auto box = find("itembox_" + std::to_string(n));
        if (!box)
            continue;
        ItemSlotParam p;
        p.parent = box;
        // A missing entry, or one whose item id is no number, leaves an empty slot.
        if (const nlohmann::json* entry = at(m_data, n); entry && entry->is_object()) {
            const auto it = entry->find("itemid");
            if (const auto id = it != entry->end() ? ScriptPanel::int32(*it) : std::nullopt; id && *id > 0) {
                p.typeId = *id;
                p.num = ItemCount(number(*entry, "num").value_or(0));
            }
        }
        UIItem::getItem(p);
    }
}
