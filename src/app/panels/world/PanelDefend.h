// The guard challenge: twenty levels as tabs with red dots, the chosen level's boss, rewards and
// state, the rules while a label is held, and the challenge, sweep and first-reward actions. The
// server owns every rule and count: the screen draws what it pushes and sends the level acted on.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelDefend : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelDefend";
    static constexpr const char* kModule = "PanelDefend";
    static constexpr const char* kPath = "gui.PanelDefend.onPanelData";
    static constexpr int64_t kLevels = 20;
    static constexpr std::size_t kAwardCells = 4;
    static constexpr const char* kHalo = "btn_normal_light3";
    static constexpr const char* kTabNormal = "img_mojidi_nor";
    static constexpr const char* kTabSelected = "img_mojidi";
    // The boss sprite: its name, where it stands on the root and how often its animation runs.
    static constexpr const char* kBossName = "defendBoss";
    static constexpr float kBossX = 560, kBossY = 300;
    static constexpr int kBossLoops = 10'000;
    // The further arguments the animation manager is asked with.
    static constexpr int kBossAnimParam = 4, kBossAnimExtra = 12;
    // From the scroll of the tab list to the quiet selection of the record's level.
    static constexpr double kQuietDelay = 0.2;
    static constexpr int kQuietTag = 0xdef1;
    static constexpr const char* kGemLabel = "openGemTips";

    // The first-clear reward and challenge states as the server numbers them (NULL itself is a
    // macro of the C library).
    struct FIRSTAWARD_STATE {
        static constexpr int64_t NULL_AWARD = 0, UNCOLLECTED = 1, COLLECTED = 2;
    };
    struct CHALLENGE_STATE {
        static constexpr int64_t PASSED = 0, ABLE = 1, DISABLE = 2;
    };

    // "一重天" .. "二十重天", by level from 1.
    static const std::array<std::string, kLevels>& levelNames();
    static const std::vector<std::string>& ruleLines();

    PanelDefend();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The level shown and acted on.
    int64_t curLevel() const { return m_nCurLevel; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void drawTab(host::Widget& cell, int64_t level);
    void tapTab(int64_t level);
    // Selects the tab without asking the server.
    void selectLevel(int64_t level);
    void drawLevel(const nlohmann::json& record);
    void drawBoss(int64_t monId);
    void drawFirstAward(std::optional<int64_t> state);
    void drawChallenge(std::optional<int64_t> state);
    void drawGem(const nlohmann::json& record);
    void scrollToLevel(int64_t level);
    void takeRedDots(const nlohmann::json& body);

    int64_t m_nCurLevel = 1;
    std::unique_ptr<RowSelection> m_selection;
    // Levels that carry a red dot, at their number; none until the server sends a list.
    std::optional<std::bitset<kLevels + 1>> m_redDots;
    host::NodeWeak m_boss;
};
