// The special equipment stage screen: six special pieces, one per tab. For the chosen piece it
// shows the worn piece beside the piece of its next stage, the stage, the three materials and the
// gold of the next stage and the bonus the piece gives now; "进阶" asks to advance it one stage.
// Every answer is drawn as it comes, whichever tab is current.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class PanelBloodItem : public ScriptPanel {
public:
    struct Piece {
        int tab = 0;
        std::string button;   // the tab button
        std::string label;    // its title
        std::string request;  // the request "type" that asks for its data
        std::string answer;   // the answer's cmd
        std::string prefix;   // of the answer's fields
        std::string bonus;    // after the bonus value while a next stage exists
        std::string bonusTop; // the same at the highest stage
    };

    static constexpr const char* kKey = "Panel_Blood_Item";
    static constexpr const char* kPath = "npc.BloodItem.onPanelData";
    static constexpr const char* kMax = "-------MAX-------";
    static constexpr float kFontSize = 20;

    static const std::vector<Piece>& pieces();

    PanelBloodItem();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int currentTab() const { return m_tab; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void answer(const nlohmann::json& body);
    void draw(const Piece& piece, const nlohmann::json& body);
    void rich(const std::string& name, const std::string& markup);
    void frame(const std::string& name, int32_t typeId);

    int m_tab = 1;
};
