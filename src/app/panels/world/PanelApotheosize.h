// The entry screen of the dice dungeon: its rules, the tokens held and the free entries used
// today, up to six rewards, the enter button (which asks and closes at once) and the packs
// button. Tokens, free entries and whether the entry succeeds are the server's to decide.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

class PanelApotheosize : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_Apotheosize";
    static constexpr const char* kModule = "PanelApotheosize";
    static constexpr const char* kPath = "gui.PanelApotheosize.handlePanelData";
    static constexpr const char* kPacksKey = "Panel_ApotheosizeExtend";
    static constexpr std::size_t kRewards = 6;

    PanelApotheosize();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The reward type ids of the last answer, slot by slot; nothing where the slot is empty.
    const std::array<std::optional<int32_t>, kRewards>& rewards() const { return m_rewards; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void takeAnswer(const nlohmann::json& body);
    void initData();
    void enter();

    std::array<std::optional<int32_t>, kRewards> m_rewards{};
};
