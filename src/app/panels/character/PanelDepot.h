// The depot: the stored items (positions 1000 to 1199) on five pages of forty cells, and the
// positions the server adds from 1200 on on further pages, the tidy button with its cool-down and
// the gold. A double tap or a drag of a cell takes its item out to the bag; while the depot is
// open the bag's cells store into it. It sends no script request and takes no push of its own.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/character/ItemPageGrid.h"

#include <memory>

class PanelDepot : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_depot";
    static constexpr const char* kModule = "PanelDepot";
    static constexpr const char* kBackground = "needload/bag_mainpanle.png";

    PanelDepot();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    const ItemPageGrid* grid() const { return m_grid.get(); }

private:
    void updateGameMoney();

    std::unique_ptr<ItemPageGrid> m_grid;
};
