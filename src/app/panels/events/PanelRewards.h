// The reward pop-up: the items just received, in up to ten item slots, drawn from the open record's
// "rewards" (or a later "fresh" push); a tap anywhere but on an item closes it. It asks the server
// for nothing.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <optional>

class PanelRewards : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_Rewards";
    static constexpr const char* kModule = "PanelRewards";
    static constexpr int kCells = 10;
    // Where a single reward sits, in the middle of the two rows.
    static constexpr float kSingleX = 240, kSingleY = 167;
    // The tap-to-close layer: across the whole of Sprite, which spans far past the screen around
    // the pop-up, behind the body that holds the cells.
    static constexpr const char* kCloseLayer = "rewards_close_layer";
    static constexpr float kLayerSide = 2024, kLayerAt = 1024;

    PanelRewards();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void draw(const nlohmann::json* rewards);

    std::optional<host::Vec2> m_firstHome;
};
