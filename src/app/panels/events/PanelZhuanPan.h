// The lucky wheel: eight prize slots round a pointer, the draws left, the cost of a draw, the
// server-wide record of wins, a ten-draw box and the way to recharging. The server decides every
// draw and names the slot won; the pointer spins there and the screen tells the server when it
// rests.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/events/WheelSpin.h"

#include <cstddef>

class PanelZhuanPan : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelZhuanPan";
    static constexpr const char* kModule = "PanelZhuanPan";
    static constexpr const char* kPath = "gui.PanelZhuanPan.handlePanelData";
    static constexpr int kSlots = 8;
    static constexpr std::size_t kRecords = 30;

    PanelZhuanPan();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    bool isTen() const { return m_isTen; }
    double pointerAngle() const { return m_spin.angle(); }
    double drawsLeft() const { return m_yuTimes; }
    // How far each slot's picture is turned, by slot.
    static float slotTurn(int slot);

private:
    void draw();
    void toggleTen();
    void showItems(const nlohmann::json& body);
    void records(const nlohmann::json& body);
    void drawsLeftFrom(const nlohmann::json& body);
    void rotate(const nlohmann::json& body);
    void setDrawEnabled(bool on) const;

    bool m_isTen = false;
    double m_yuTimes = 0;
    WheelSpin m_spin{WheelSpin::Wheel::Slots};
};
