// The jewelry refining screen: refines eight worn slots and can clear a slot's refining after a
// confirmation. A "fresh" push draws the current slot's lines, the cost of a refining and the
// attribute that refining has given the slot.
#pragma once
#include "app/panels/forging/SlotForgeScreen.h"

#include <nlohmann/json.hpp>

class PanelJewelryRefining : public SlotForgeScreen {
public:
    // The lines and cost cells of the layout; entries past them have no place.
    static constexpr int kInfoLines = 4;
    static constexpr int kCostCells = 3;
    static constexpr const char* kClearAsk = "确认后祭炼获得属性将全部归零，是否确认清理该部位的祭炼？";

    static WornSlotTable slotList();

    PanelJewelryRefining();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void redraw(const nlohmann::json& body) override;

private:
    void askClear();
    void drawAttr(const nlohmann::json& body);
};
