// The luck refinement screen: the worn necklace now and after the next step, each with its luck
// level, the current and next luck and critical points, the step's success rate and up to two
// materials. The refine button sends once and waits for the server's answer before it sends again;
// the server decides the step, its cost and its outcome.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <memory>

namespace host {
class TextBMFont;
}

class PanelLucky : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelLucky";
    static constexpr const char* kModule = "PanelLucky";
    static constexpr const char* kPath = "gui.PanelLucky.handlePanelData";
    static constexpr const char* kLevelFont = "fonts/xingyun.fnt";
    static constexpr int kEffectId = 1140016;
    // The level labels on the two necklace pictures, and the icons they show.
    static constexpr const char* kLevelNow = "dqeve";
    static constexpr const char* kLevelNext = "xjeve";
    static constexpr const char* kIcon = "icon";

    PanelLucky();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Whether the refine button sends.
    bool armed() const { return m_isbutton; }
    // The data of the last drawn answer (null before one).
    const nlohmann::json& lastData() const { return m_recdata; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void addEffects();
    void addLevelLabels();
    void refine();
    void draw(const nlohmann::json& data);
    void drawNecklace();

    bool m_isbutton = true;
    nlohmann::json m_recdata;
    std::weak_ptr<host::TextBMFont> m_dqeve, m_xjeve;
};
