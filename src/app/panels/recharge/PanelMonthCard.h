// The month-card screen: two cards side by side. A card not owned is bought through the recharge
// pop-up; an owned one shows its days left and claims its daily ingots. The server keeps ownership,
// days and claims; a greyed button still sends its claim and the server refuses what is not due.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <optional>

class PanelMonthCard : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_monthcard";
    static constexpr const char* kModule = "PanelMonthCard";
    static constexpr const char* kPath = "gui.PanelMonthCard.handlePanelData";
    static constexpr int kCards = 2;
    static constexpr int kBriefs = 7; // brief labels per card

    PanelMonthCard();

    host::WidgetPtr initView(const NotifyEvent& record) override;

private:
    // NOLINTNEXTLINE(bugprone-exception-escape): its JSON members only hold a push's values
    struct Card {
        std::optional<int64_t> status; // days left, 0 not owned; nothing before a push gave it
        double claimed = 0;            // above 0: today's ingots taken
        nlohmann::json payId;          // null until "init" gives one
        nlohmann::json price;
    };

    void onScreenOpen(const NotifyEvent& record) override;
    void takeInit(const nlohmann::json& body);
    void takeStatus(const nlohmann::json& body);
    void takeClaims(const nlohmann::json& body);
    void fillBriefs(const nlohmann::json& body);
    void redraw();
    void drawCard(int card);
    void tapCard(int card);

    std::array<Card, kCards> m_cards;
    bool m_ready = false; // the first "init" has come
};
