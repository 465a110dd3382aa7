// The safe idle maps: the maps where a month-card holder may leave the character fighting. The
// enter button asks the server for the move, or tells a player without the card; the server's
// confirmation starts automatic fighting while the screen is open.
#pragma once
#include "app/panels/world/MapListScreen.h"

class PanelSafeGuaJi : public MapListScreen {
public:
    static constexpr const char* kKey = "PanelSafeGuaJi";
    static constexpr const char* kModule = "PanelSafeGuaJi";
    static constexpr const char* kNoCardNotice = "月卡玩家方可进入!";

    PanelSafeGuaJi();

    bool realRecharge() const { return m_realRecharge; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    void enter() override;
    void takeExtra(const nlohmann::json& body) override;

private:
    bool m_realRecharge = false;
};
