// The expedition points exchange: the rewards the player can take for points, three cards to a
// row in a recycling table, and the current points. The server checks the points; a granted
// exchange marks its entry taken, so a card scrolled away and back still shows it.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "host/TableView.h"

#include <cstdint>
#include <map>
#include <memory>

class PanelTXDH : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_txdh";
    static constexpr const char* kModule = "PanelTXDH";
    static constexpr const char* kPath = "gui.PanelTXDH.onPanelData";
    static constexpr const char* kTable = "PanelTXDH_table";
    static constexpr const char* kTemplate = "PanelTXDH_k";
    static constexpr int kPerRow = 3;
    // The user field of a card: the 1-based entry it shows, 0 for none.
    static constexpr const char* kEntryKey = "entry";

    PanelTXDH();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Rows for a number of entries, and the first entry (1-based) of the row at an index counted
    // from the bottom.
    static int64_t rowCount(int64_t entries);
    static int64_t firstEntryOfRow(int64_t rows, int64_t rowFromBottom);

    std::shared_ptr<host::TableView> table() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void getReward(const nlohmann::json& body);
    void setPoints(const nlohmann::json& body);
    host::TableViewCellPtr cellAt(host::TableView& table, size_t idx);
    void fillCard(const host::WidgetPtr& card, int64_t entry);
    void exchange(host::Widget& button);

    nlohmann::json m_entries = nlohmann::json::array();
    std::map<int64_t, std::weak_ptr<host::Widget>> m_cards; // by entry id
    std::weak_ptr<host::TableView> m_table;
    std::weak_ptr<host::Widget> m_template;
};
