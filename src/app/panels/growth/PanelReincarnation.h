// The reincarnation: the level and the next one, the attributes, the cultivation bar and two
// daily-limited purchases, one paid in gold and one in ingots. Each purchase's count is set with
// minus and plus or typed into its box; a buy is checked against the player's money first, the
// rest is the server's.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include "host/EditBox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PanelReincarnation : public ScriptPanel {
public:
    static constexpr const char* kModule = "PanelReincarnation";
    static constexpr const char* kPath = "gui.PanelReincarnation.handlePanelData";
    static constexpr int kAttrRows = 4;
    static constexpr const char* kGoldBox = "m_account";
    static constexpr const char* kIngotBox = "m_accountls";
    static constexpr const char* kEffectSprite = "effectSprite";
    static constexpr int kEffectId = 1140014;

    PanelReincarnation();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The count a typed text makes: a whole number of at least 0, else 0.
    static int64_t typedCount(const std::string& text);
    // Whether the player's money covers num units of purchase index (1 gold, 2 ingots); says so
    // when it does not. Nothing is covered before the first data.
    bool isMaterialsEnough(int index, int64_t num) const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    struct Purchase;
    static const Purchase& purchase(int index);
    int64_t& countOf(int index) { return index == 1 ? m_zsnum : m_lsnum; }
    host::EditBoxPtr boxOf(int index) const;

    void initInterface();
    void drawLimits(int index);
    void buy(int index);
    void minus(int index);
    void plus(int index);
    void showCount(int index);
    void onEdit(int index, const std::string& event, host::EditBox& box);
    void addBox(int index);
    void playEffect();

    int64_t m_zsnum = 0;
    int64_t m_lsnum = 0;
    std::optional<nlohmann::json> m_data;
    std::weak_ptr<host::EditBox> m_account, m_accountls;
};
