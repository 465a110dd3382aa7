// The donation ranking: today's three biggest donors on a podium with the bonus each place earns,
// the player's own donations, the cumulative thresholds and a panel of three further bonuses. An
// amount typed into the input panel is donated after three client checks (at least 1, within the
// player's ingots, at least the server's minimum); the server keeps the ranking.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace host {
class EditBox;
}

class PanelDonate : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelDonate";
    static constexpr const char* kModule = "PanelDonate";
    static constexpr const char* kPath = "gui.PanelDonate.handlePanelData";
    static constexpr const char* kAmountBox = "PanelDonate_edit";
    static constexpr double kMaxAmount = 9999999;

    PanelDonate();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The amount a typed text makes: its number (0 for none), at most kMaxAmount.
    static double typedAmount(const std::string& text);
    // The bonus text of a list of [attribute key, value] entries; nothing for no list.
    static std::string bonusText(const nlohmann::json* attrs);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void onEdit(const std::string& event, host::EditBox& box);
    void donate();
    void draw();
    void playEffects();
    // Shows one of the two panels and hides the other, or hides it when it is shown.
    void toggle(const char* shown, const char* other);

    nlohmann::json m_ranking = nlohmann::json::object();
    nlohmann::json m_conf = nlohmann::json::object();
    // The smallest donation, known from the last "reqData"; none before it.
    std::optional<double> m_minimum;
    double m_gold = 0;
};
