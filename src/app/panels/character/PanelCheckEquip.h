// The inspection screen: the worn equipment of another player (mOthersItems) on two pages, the
// equipment page with its figure and tap areas and the treasure page with its own figure. It sends
// nothing; its slots open the item tips, compared with the own pieces, and do nothing else.
#pragma once
#include "app/panels/base/InnerLook.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"

#include <cstdint>
#include <optional>
#include <string>

class PanelCheckEquip : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_checkequip";
    static constexpr int kRows = 20;
    // Rows 1-14 stand on the equipment page, 15-20 on the treasure page.
    static constexpr int kEquipPageRows = 14;
    static constexpr const char* kFlagName = "img_equip_flag";

    // The worn-slot table: row i is the box "item_box<i>".
    static WornSlotTable equipInfo();
    // The empty-slot picture of a row's position; nothing for a position outside the table.
    static std::optional<std::string> equipFlagRes(int32_t pos);
    // How the figures draw: no bare body, a missing piece leaves its layer as it is, a still look
    // stops and takes its place without a picture.
    static InnerLook::Defaults figureDefaults();

    PanelCheckEquip();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Whether the treasure page is the one on show.
    bool onTreasurePage() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void showPage(bool treasure);
    void initbiaoqian();
    void refreshPanel();
    void naikanDynamic();
    void fbnaikanDynamic();
    void drawFigure(const char* holderName);
    // Removes the figure layers of both pages; drawing a page makes its empty body again.
    void clearFigures();
};
