// The escort screen: the grade of the captive target out of four, the time limit, the rewards and
// the escorts left, with the refresh and start buttons. The server runs the escort and decides
// every outcome; the screen draws its "updateDart" pushes and sends one request per button.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <optional>

class PanelDart : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_escort";
    static constexpr const char* kModule = "PanelDart";
    static constexpr const char* kPath = "gui.PanelDart.handlePanelData";
    static constexpr const char* kHelpKey = "PanelDartHelp";
    static constexpr int kGrades = 4;
    static constexpr float kHelpFont = 16;

    PanelDart();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void update(const nlohmann::json& body);
    // Shows the four grades, the given one marked; none, or one outside 1..4, marks no cell.
    void drawGrades(std::optional<int64_t> grade);
};
