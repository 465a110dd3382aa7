// The bag: the carried items on five pages of forty cells (positions 0 to 199), the tidy button with
// its cool-down, gold and ingots, the depot and online-recycling buttons, and the recycle marks that
// show, while the recycle screen is open, which cells the player's recycle choices would take. The
// cells are item slots that draw, follow and move their items themselves.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/character/ItemPageGrid.h"
#include "app/util/Recycle.h"
#include "host/Types.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

class PanelBag : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_bag";
    static constexpr const char* kModule = "PanelBag";
    static constexpr const char* kPath = "gui.PanelBag.handlePanelData";
    static constexpr const char* kDepotKey = "panel_depot";
    static constexpr float kMarkScale = 1.1f;
    // Where the bag stands beside the depot (right half) and beside the recycle screen (left half).
    static constexpr host::Vec2 kBesideDepot{1350, 535};
    static constexpr host::Vec2 kBesideRecycle{630, 535};

    PanelBag();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The band lists received, the k-th for sell type k.
    const nlohmann::json& bands() const { return m_bands.lists(); }
    // The mark rule over the band lists received and the stored recycle choices.
    bool isRecItem(int64_t typeId, int64_t sellType, int64_t sellLevel) const;
    const ItemPageGrid* grid() const { return m_grid.get(); }

    // The depot is opened from the bag and stores from its cells: it closes with the bag.
    void onPanelClose() override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void updateGameMoney();
    void initDaGou();
    void hideMarks();
    void moveTo(host::Vec2 centre);

    std::unique_ptr<ItemPageGrid> m_grid;
    util::RecycleLists m_bands{"bag recycle bands"};
};
