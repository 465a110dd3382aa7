// The recharge reward hall: six page buttons and seven page containers (page 6 is reached from
// page 3, there is no page 7). Every page is asked of the server and drawn only from its "fresh";
// the client orders the rows (open ones first), decides which claim buttons are enabled from the
// pushed numbers and sends one request per tap. Page 8's rows sell: their button opens the
// recharge pop-up and sends nothing. The red-dot table marks the page buttons, page 3's claim and
// extend buttons and page 2's lottery button by their names.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <optional>
#include <string>

class PanelPayList : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_activity";
    static constexpr const char* kModule = "PanelPayList";
    static constexpr const char* kPath = "gui.PanelPayList.handlePanelData";
    // The field each row carries its 1-based place in the push under; claims name the row by it.
    static constexpr const char* kTaskId = "task_id";
    static constexpr const char* kEffectName = "mspriteEffect";

    PanelPayList();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The page of the last "fresh" (1 before any); nothing after a page that is no whole number.
    std::optional<int64_t> currentPage() const { return m_page; }
    // The current page's rows in the order shown, each with its task id.
    const nlohmann::json& rows() const { return m_rows; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    struct Page;
    static const Page* page(std::optional<int64_t> id);

    void fresh(const nlohmann::json& body);
    void drawHeader(const Page& page, const host::WidgetPtr& container, const nlohmann::json& body);
    void drawSingleSet(const host::WidgetPtr& container, const nlohmann::json& body) const;
    void fillRow(host::Widget& cell, const Page& page, const nlohmann::json& row);
    // Whether an open row's button is enabled, by the page's rule.
    bool enabled(const Page& page, const nlohmann::json& row) const;
    void bindRowButton(const host::WidgetPtr& button, const Page& page, const nlohmann::json& row);

    std::optional<int64_t> m_page = 1;
    double m_schedule = 0;
    std::optional<double> m_canBuy;
    std::optional<double> m_day;
    nlohmann::json m_rows = nlohmann::json::array();
};
