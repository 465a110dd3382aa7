// A screen whose whole content is item slots over worn positions, one slot in each cell "sx_<n>".
// The slots draw, redraw and take their taps themselves; the screen sends nothing.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"

#include <string>

class SlotViewScreen : public ScriptPanel {
public:
    static constexpr const char* kCellPrefix = "sx_";

    SlotViewScreen(std::string module, WornSlotTable table);
    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    // Each row's cell becomes a worn slot of the player: general tips, the empty-slot mark, a
    // double tap takes the item off.
    void initEquipBox();

private:
    WornSlotTable m_table;
};
