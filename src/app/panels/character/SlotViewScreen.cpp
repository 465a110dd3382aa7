/*
 * Loads the layout and binds each table row to its cell as a worn slot; binding works on view(),
 * so it follows a successful loadView, and a failed load yields null.
 */
#include "app/panels/character/SlotViewScreen.h"

#include "app/Const.h"

#include <utility>

SlotViewScreen::SlotViewScreen(std::string module, WornSlotTable table)
    : ScriptPanel({std::move(module), "", {}}), m_table(table) {}

host::WidgetPtr SlotViewScreen::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    initEquipBox();
    return root;
}

void SlotViewScreen::initEquipBox() {
    WornSlotOptions o;
    o.cellPrefix = kCellPrefix;
    o.iconType = Const::ICONTYPE::AVATAR;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    o.showEquipFlag = true;
    WornSlots::bind(view(), m_table, o);
}
