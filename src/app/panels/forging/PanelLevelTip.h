// The experience pop-up: an amount whose digits roll into place, units first, and a level. It pops
// to full size when it opens and stays until tapped anywhere. The open record's mParam and the
// push "recycleUpLevel" both carry the amount in `exp` and the level in `upLevel`.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>

class PanelLevelTip : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_levelTip";
    static constexpr const char* kModule = "PanelLevelTip";
    static constexpr int kPlaces = 10;
    // The largest amount the ten places hold; a larger one shows as this.
    static constexpr int64_t kMostShown = 9999999999;
    static constexpr int kRollTag = 0x1e71;

    // An amount as the places show it: a number or numeric text, cut to a whole number; negative,
    // non-numeric or missing gives 0, more than ten digits kMostShown.
    static int64_t shownAmount(const nlohmann::json* value);
    // The level's text: read as an amount is; 1 when it is missing or not a number.
    static std::string shownLevel(const nlohmann::json* value);

    PanelLevelTip();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    // Shows exp and upLevel of a record and rolls the amount.
    void show(const nlohmann::json& fields);
    void roll(int64_t amount, const std::string& level);
};
