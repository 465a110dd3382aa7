// The gameplay schedule: the timed activities of one weekday with their hours and states, the
// rewards and description of the selected one, and the button that asks the server to enter it.
// The server sends the day's list; the client works out each row's state from the clock when the
// list arrives (on the server's first day from the seconds since its opening, later from today's
// device-local clock) and orders the rows by state, then by opening. The main screen's entry cards
// share the channel with commands of their own, which this screen leaves alone.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RowSelection;

class PanelWanfa : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelWanfa";
    static constexpr const char* kModule = "PanelWanfa";
    static constexpr const char* kPath = "gui.PanelWanfa.onPanelData";
    static constexpr int kWeekdays = 7;
    static constexpr int kItemSlots = 6;
    static constexpr int kInfoLines = 6;
    // How long before its opening a row of the daily rule counts as starting soon.
    static constexpr int64_t kSoonSeconds = 600;
    static constexpr float kDetailFont = 22;

    enum State : int { kRunning = 0, kSoon = 1, kEnded = 2, kClosed = 3 };

    PanelWanfa();
    ~PanelWanfa() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The device-local weekday of an instant: Monday 1 to Sunday 7.
    static int localWeekday(int64_t unixSeconds);
    // The instant of the instant's local date at the hours and minutes of an "hh:mm" text, seconds
    // 0; nothing for anything else (hours 0 to 24, minutes 0 to 59, one or two digits each).
    static std::optional<int64_t> todayAt(int64_t unixSeconds, const nlohmann::json& hhmm);

    int selectedWeekday() const { return m_weekday; }
    const nlohmann::ordered_json& selectedId() const { return m_selectedId; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    struct Row { // NOLINT(bugprone-exception-escape): its JSON member only holds a push's value
        nlohmann::json record;
        int state = kClosed;
        double opening = 0; // the sort key within a state
    };

    void takeList(const nlohmann::json& body, bool fresh);
    Row rowOf(const nlohmann::json& record, int64_t now, bool today) const;
    void wireWeekdays();
    void drawWeekdays();
    void tapWeekday(int day);
    void fillRow(host::Widget& cell, int64_t row);
    void touchRow(int64_t row);
    void fillDetail(const nlohmann::json& record);
    const Row* rowAt(int64_t row) const;

    int m_weekday = 1;
    nlohmann::ordered_json m_selectedId = 0;
    double m_seconds = 0; // since the server's opening
    double m_timeday = 0;
    std::vector<Row> m_rows;
    std::unique_ptr<RowSelection> m_selection;
};
