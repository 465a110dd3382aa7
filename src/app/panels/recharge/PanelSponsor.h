// The sponsor levels: a strip of level buttons named by the server and, for the selected level, its
// title art, rewards, up to five bonus lines and the recharge it needs, with the two ways to claim
// it (an item or the cumulative recharge). The server chooses the level shown; a tap only asks.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PanelSponsor : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_Sponsor";
    static constexpr const char* kModule = "PanelSponsor";
    static constexpr const char* kPath = "gui.PanelSponsor.handlePanelData";
    static constexpr const char* kStrip = "sponsor_level_strip";
    static constexpr const char* kDot = "redPoint";
    static constexpr int kLines = 5;
    static constexpr int kTitles = 10;
    static constexpr int kRewardHolders = 6;

    static constexpr int64_t kGuideOpened = 13;
    static constexpr int64_t kGuideRechargeClaim = 14;
    static constexpr int64_t kGuideClosed = 15;

    PanelSponsor();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int64_t selected() const { return m_selected; }
    // The level buttons in the strip, by level number from 1.
    const std::vector<host::WidgetPtr>& levelButtons() const { return m_buttons; }

    // The bonus lines of a level, in the order shown: the fortune line, the attributes in the order
    // of the push's text, the level raise; at most kLines.
    struct Line {
        std::string text;
        enum class Kind { Fortune, Attribute, Level } kind;
    };
    static std::vector<Line> bonusLines(const nlohmann::json& body,
                                        const std::vector<std::pair<std::string, nlohmann::json>>& attrs);

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    // The guide's close step, once the manager has closed the screen and reopened "from".
    void onClosedByButton(const std::string& key, const std::string& from) override;

private:
    void init(const nlohmann::json& body);
    void select(const nlohmann::json& body);
    void update(const nlohmann::json& body, const std::vector<std::pair<std::string, nlohmann::json>>& attrs);
    host::WidgetPtr levelButton(int64_t level) const;
    void showUnselected(int64_t level, bool shown) const;

    int64_t m_selected = 0;
    std::vector<host::WidgetPtr> m_buttons;
};
