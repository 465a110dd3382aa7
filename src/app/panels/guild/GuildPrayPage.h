// The guild stones page: twelve stones on two pages of a page view, each with its level, bonus
// and lock; a tap chooses the stone that the pray button raises, a press shows its tip.
#pragma once
#include "app/panels/guild/PanelGuild.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIRichLabel;

class GuildPrayPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelGuild_pray.uif";
    static constexpr int kStones = 12;
    static constexpr int64_t kUnlockEffect = 65402;

    explicit GuildPrayPage(std::shared_ptr<GuildState> state);
    void initPagePray(host::Widget& page);
    void openPagePray();

    void onPrays(const nlohmann::json& body);
    void onContribute(const nlohmann::json& body);
    void onNeedDonate(const nlohmann::json& body);

    // The tip of one stone (1-12) from the last push; "" before the first push.
    std::string stoneTip(int stone) const;
    std::string summaryTip() const;
    // The tip on show, "" when hidden.
    const std::string& shownTip() const { return m_shownTip; }
    // The stones whose unlock effect the last push started.
    const std::vector<int>& lastUnlocks() const { return m_lastUnlocks; }

private:
    void select(int stone);
    void showTip(const std::string& markup);
    void hideTip();
    void drawArrows(size_t page);

    std::shared_ptr<GuildState> m_state;
    host::WidgetPtr m_root;
    std::array<host::WidgetPtr, kStones> m_stones{};
    std::vector<nlohmann::json> m_entries;
    std::optional<std::array<bool, kStones>> m_locked;
    std::vector<int> m_lastUnlocks;
    std::shared_ptr<UIRichLabel> m_tip;
    std::string m_shownTip;
};
