// The rankings: three server charts of players (level, fight power, reincarnation level), each
// with the player's own place. A chosen row shows that player's clothes and weapon on a figure and
// offers to inspect the player's equipment. The charts are the network client's: the screen asks
// for the first page of the current tab's chart and draws what the client holds, once per tab on
// the first answer after it.
#pragma once
#include "app/layers/LayerPanel.h"
#include "app/zuvek/NetRecordsSocial.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RowSelection;
class UITableView;

class PanelRanking : public PanelModule {
public:
    static constexpr const char* kKey = "extend_Ranking";
    static constexpr const char* kLayout = "uilayout/PanelRanking.uif";
    static constexpr const char* kOutside = "未上榜";
    static constexpr float kCloseScale = 1.3f;
    static constexpr int kTabs = 3;

    struct Tab {
        const char* button;
        int32_t chartType;
        const char* valueTitle;
    };
    static const std::array<Tab, kTabs> kTabTable;

    PanelRanking();
    ~PanelRanking() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    // The own place as the screen writes it: "第<n>名", or "未上榜" outside the chart.
    static std::string placeText(std::optional<int32_t> rank);
    // The value a row shows on a tab (1 to 3): level, fight power or reincarnation level.
    static std::string valueOf(const ChartRow& row, int tab);

    int currentTab() const { return m_index; }
    int64_t selectedRow() const;

private:
    // Draws the current tab from the held chart and asks for it.
    void initButton();
    // The chart answer.
    void updata();
    void pushTab(int tab);
    void updateListShop(host::Widget& cell, int64_t row) const;
    void chose(int64_t row);
    void fbnaikanDynamic(int64_t row);
    void examine();
    host::WidgetPtr root() const;

    int m_index = 1;
    int m_type = 0; // the tab whose answer has been taken; 0: none yet
    // A copy of the current tab's chart as drawn: a later answer replaces the client's list, not
    // what the rows show.
    std::vector<ChartRow> m_rows;
    std::optional<int32_t> m_rank;
    std::weak_ptr<host::Widget> m_root;
    std::weak_ptr<UITableView> m_list;
    std::unique_ptr<RowSelection> m_selection;
};
