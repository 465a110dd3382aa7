// The event hall's lucky wheel: ten prize segments, a pointer the server stops on the segment won,
// the draws left (one free draw a day), a ten-draw box and the server-wide record of wins. It talks
// to the wheel's own script, whose pushes the event hall takes besides its own.
#pragma once
#include "app/panels/events/EventHallScreen.h"
#include "app/panels/events/WheelSpin.h"

#include <memory>
#include <string>

class EventHallWheelPage : public EventHallPage {
public:
    static constexpr const char* kPath = "gui.PanelZhuanPan.handlePanelData";
    static constexpr int kSegments = 10;
    static constexpr int kGlowEffect = 65080;
    static constexpr const char* kGlowName = "wheelGlow";
    static constexpr std::size_t kRecords = 30;

    EventHallWheelPage(EventHallScreen& hall, const host::WidgetPtr& root);

    void built() override;
    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

    bool isTen() const { return m_isTen; }
    double curAngle() const { return m_spin.angle(); }
    double yuTimes() const { return m_yuTimes; }

private:
    void draw();
    void toggleTen();
    void drawsLeft(const nlohmann::json& body);
    void prizes(const nlohmann::json& body);
    void records(const nlohmann::json& body);
    void rotate(const nlohmann::json& body);
    void setDrawEnabled(bool on) const;

    bool m_isTen = false;
    double m_yuTimes = 0;
    WheelSpin m_spin{WheelSpin::Wheel::Segments};
    // Held by the page alone: a spin's end checks the page is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
