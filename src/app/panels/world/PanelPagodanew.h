// The dice screen of the tower: the floor and the cost of a move, the return to town, and one roll
// per opening. The client draws the die (a face every tick from the client's random source, the
// sixteenth kept), reports the value once and closes itself after a short wait, a longer one with
// the far view when the roll would pass the top floor. What the move does is the server's.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <optional>

class PanelPagodanew : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_PanelPagodanew";
    static constexpr const char* kModule = "PanelPagodanew";
    static constexpr const char* kPath = "gui.PanelApotheosize.handlePanelData";
    static constexpr const char* kTownPath = "gui.PanelBag.handlePanelData";
    static constexpr const char* kFace = "PanelPagodanew_sz";
    static constexpr int64_t kTopFloor = 88;
    static constexpr double kTick = 0.1;
    // The tick counter's bounds: the roll is kept on the tick past kRollTicks, the screen closes
    // on the tick past kCloseTicks, or past kFarCloseTicks when the far view shows.
    static constexpr int64_t kRollTicks = 15, kCloseTicks = 25, kFarCloseTicks = 45;

    PanelPagodanew();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The roll, the tick of the roll and the two wait ticks.
    void roll();
    void initsmallmapGhosts();
    void initsmallmapGhosts1();
    void initsmallmapGhosts2();

    int64_t timenum() const { return m_timenum; }
    std::optional<int64_t> count() const { return m_count; }
    double floorNumber() const { return m_number; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void takeData(const nlohmann::json& body);
    void waitThen(void (PanelPagodanew::*tick)());
    void waitTick(int64_t bound);

    host::WidgetPtr m_panel1, m_panel2, m_panel3, m_dice;
    int64_t m_timenum = 0;
    std::optional<int64_t> m_count;
    double m_number = 0;
    nlohmann::json m_data;
};
