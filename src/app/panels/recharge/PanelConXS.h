// The time-limited recharge pages of a merged server, one class for the four of them: direct
// purchase, accumulated-recharge tiers, the repeat-claim step and daily-recharge tiers. Each is a
// member row (its key, module, activity number and the path of its claims) with its own drawing.
// All ask the activity container for their data and hear the answer on their own push type; all
// count down on the days since the merge, restarted at each answer. Prices, states and totals are
// the server's: a purchase only opens the recharge pop-up and a claim only sends its request.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PanelConXS : public ScriptPanel {
public:
    using Draw = void (PanelConXS::*)(const nlohmann::json& body);
    struct Member {
        std::string key;       // panel key
        std::string module;    // module name: push type and layout
        int64_t actType = 0;   // the activity's number on the time-limited line
        std::string claimPath; // where its own actions go
        Draw draw = nullptr;   // draws a "fresh" answer
    };

    static constexpr const char* kListPath = "gui.PanelConList.handlePanelData";
    static constexpr const char* kEffectName = "mspriteEffect";
    static constexpr const char* kRedDot = "redPoint";

    static const std::vector<Member>& members();
    static const Member* member(std::string_view key);
    // Makes the screen of the member with that key; nothing for another key.
    static PanelFactory factory(std::string_view key);

    explicit PanelConXS(const Member& member);

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    const TimeLimitedRechargePage::PageTimer& timer() const { return m_timer; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    // The countdown of the push's window into label, restarted; none without a window.
    void countDown(const nlohmann::json& body, const host::WidgetPtr& label);

    // --- direct purchase
    void drawPurchase(const nlohmann::json& body);
    void drawBonus(const host::WidgetPtr& view, const nlohmann::json& bonus);
    // A row beside the bonus, a card of the other view.
    void update1(host::Widget& cell, int64_t row) const;
    void update2(host::Widget& cell, int64_t row) const;
    void btnLogic(host::Widget& cell, const nlohmann::json& row) const;

    // --- repeat claim
    void drawRepeat(const nlohmann::json& body);

    // --- tiers
    void drawAccumulated(const nlohmann::json& body);
    void drawDaily(const nlohmann::json& body);
    void orderTiers(const nlohmann::json& body);
    // A card of accumulated tiers, a row of daily ones.
    void update(host::Widget& cell, int64_t row);
    void updateList(host::Widget& cell, int64_t row);
    void fillTier(host::Widget& cell, const nlohmann::json& tier, int slots, bool daily);

    Member m_member;
    nlohmann::json m_rows = nlohmann::json::array();
    int64_t m_times = 0;
    double m_total = 0; // accumulated or today's recharge, as the tiers compare it
    TimeLimitedRechargePage::PageTimer m_timer;
};
