#include "app/panels/events/PanelRewards.h"

#include "app/Notify.h"
#include "app/panels/growth/RepairStageScreen.h"
#include "app/ui/UIItem.h"
#include "app/zuvek/NetClient.h"
#include "host/Log.h"

#include <string>

namespace {

std::string rewardsCell(int n) {
    return "cellbox" + std::to_string(n);
}

// The rewards of an opening: the record's own, else those of the server's open push, which hands
// its extra fields on as "mParam".
const nlohmann::json* rewardsOfOpening(const NotifyEvent& record) {
    if (const nlohmann::json* own = ScriptPanel::list(record.fields, "rewards"))
        return own;
    if (const nlohmann::json* param = ScriptPanel::object(record.fields, "mParam"))
        return ScriptPanel::list(*param, "rewards");
    return nullptr;
}

} // namespace

PanelRewards::PanelRewards() : ScriptPanel({kModule, "", {kModule}}) {
    on("fresh", [this](const nlohmann::json& body) { draw(list(body, "rewards")); });
}

host::WidgetPtr PanelRewards::initView(const NotifyEvent& record) {
    (void)record;
    m_firstHome.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto sprite = find("Sprite")) {
        auto layer = host::Widget::create();
        layer->setName(kCloseLayer);
        layer->setContentSize({kLayerSide, kLayerSide});
        layer->setAnchorPoint({0.5f, 0.5f});
        layer->setPosition(kLayerAt, kLayerAt);
        layer->setTouchEnabled(true);
        layer->setSwallowTouches(true);
        layer->addClickEventListener([](host::Widget&) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
        });
        sprite->addChild(layer, -1);
    }
    if (auto close = find("panel_close"))
        close->setVisible(false);
    if (auto first = find(rewardsCell(1)))
        m_firstHome = first->getPosition();
    return root;
}

void PanelRewards::onScreenOpen(const NotifyEvent& record) {
    draw(rewardsOfOpening(record));
}

void PanelRewards::draw(const nlohmann::json* rewards) {
    const std::size_t entries = rewards ? rewards->size() : 0;
    if (entries > static_cast<std::size_t>(kCells))
        host::log("PanelRewards: " + std::to_string(entries - kCells) + " rewards past the tenth not shown");
    // A single reward sits in the middle; a redraw with more puts the first cell back.
    if (auto first = find(rewardsCell(1))) {
        if (entries == 1)
            first->setPosition(kSingleX, kSingleY);
        else if (m_firstHome)
            first->setPosition(*m_firstHome);
    }
    for (int n = 1; n <= kCells; ++n) {
        auto cell = find(rewardsCell(n));
        if (!cell)
            continue;
        // An entry that is no [type id, count] shows nothing, and the ones after it keep their cells.
        const auto entry = RepairStageScreen::costAt(rewards, n);
        cell->setVisible(entry.has_value());
        if (!entry)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = entry->first;
        p.num = entry->second;
        UIItem::getItem(p);
    }
}
