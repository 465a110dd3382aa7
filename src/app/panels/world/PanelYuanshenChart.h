// The spirit-tower ranking: the places with their players, floors and rewards, the player's own
// best floor and place, and the claim of the daily ranking reward. Floors are written as a
// difficulty name and a floor within it.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <string>

class PanelYuanshenChart : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelYuanshenChart";
    static constexpr const char* kModule = "PanelYuanshenChart";
    static constexpr const char* kPath = "gui.PanelRiChang.onPanelData";
    static constexpr const char* kAnswerType = "updateChartStr";
    static constexpr const char* kAction = "yuanshen";
    static constexpr const char* kFreePlace = "暂无";
    static constexpr int kFloorsPerDifficulty = 12;
    // The places that show a medal.
    static constexpr int64_t kMedals = 3;
    static constexpr int64_t kReturnTab = 3;
    static const std::array<const char*, 7> kDifficulties;

    PanelYuanshenChart();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The floor name of a floor count (absent: a null value): "0层" for 0 or what is no number,
    // the difficulty's name and the floor within it for 1 to 84, the count itself beyond them.
    static std::string convert2chinese(const nlohmann::json& count);
    // Draws one row of the list; its place is the row's 1-based number.
    void update(host::Widget& row, int64_t place);
    const nlohmann::json& charts() const { return m_charts; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void draw(const nlohmann::json& answer);

    nlohmann::json m_charts = nlohmann::json::array();
};
