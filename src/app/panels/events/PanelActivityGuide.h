// The activity calendar: the day's world activities with their hours, level limits and states, a
// go button on each running one, and the details (hours, limit, description, six rewards) of the
// selected row. The server sends the day list and, separately, the details of every activity by
// name; a go button only tells the server which activity the player wants to join.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RowSelection;

class PanelActivityGuide : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelActivityGuide";
    static constexpr const char* kModule = "PanelActivityGuide";
    static constexpr const char* kPath = "gui.PanelActivityGuide.onPanelData";
    static constexpr const char* kLayout = "uilayout/PanelActivityWorld.uif";
    static constexpr const char* kBackground = "needload/bg_max1.png";
    // Links in the descriptions run in this screen's name.
    static constexpr const char* kLinkContext = "PanelActivityGuide";
    static constexpr int kRewardSlots = 6;
    static constexpr float kDescFont = 16;
    static constexpr float kTitleScale = 0.75f;

    PanelActivityGuide();
    ~PanelActivityGuide() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // One time of day written as hours times 100 plus minutes, as "HH:MM"; "--:--" for anything
    // that is not a whole number from 0 to 2359.
    static std::string formatTime(const nlohmann::json& time);
    // The opening and closing times of an activity record, joined by "-".
    static std::string timeSpan(const nlohmann::json& activity);
    // Fills the slots icon1 to icon6 under root with the rewards 1 to 6 ({id, num} each) of the
    // list; a slot without such a reward is an empty slot.
    static void drawRewards(const host::WidgetPtr& root, const nlohmann::json* awards);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initActsList(const nlohmann::json& acts);
    void fillRow(host::Widget& cell, int64_t row);
    void selectRow(int64_t row);
    void updateSelectedInfo(const nlohmann::json* activity);

    nlohmann::json m_acts = nlohmann::json::array();
    // Absent until the details arrive; a details push of the wrong kind keeps what is held.
    std::optional<nlohmann::json> m_allInfo;
    std::unique_ptr<RowSelection> m_selection;
};
