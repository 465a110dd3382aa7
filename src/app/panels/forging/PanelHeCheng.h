// The composition screen: tabs of composition kinds; on the first three tabs the products sit under
// group buttons that open and close like an accordion, later tabs list every product flat. A tapped
// product shows its materials, the pieces owned and the product; the amount runs from 1 to the
// server's maximum and the compose request carries it. Materials, fees and success are the server's.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelHeCheng : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelHeCheng";
    static constexpr const char* kModule = "PanelHeCheng";
    static constexpr const char* kPath = "gui.PanelHeCheng.handlePanelData";
    // Tabs 1 to 5 have group panels; the first three open their groups.
    static constexpr int kGroupTabs = 5;
    static constexpr int kOpeningTabs = 3;

    // The held help's lines.
    static std::vector<std::string> despTable();
    // The group a product is listed under: its type2 as a whole number, from a number or a text of
    // decimal digits; nothing for anything else.
    static std::optional<int64_t> groupOf(const nlohmann::json& product);

    PanelHeCheng();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int tabIndex() const { return m_tabIndex; }
    int64_t targetKey() const { return m_targetKey; }
    std::optional<int64_t> maxNum() const { return m_maxNum; }
    int64_t amount() const { return m_amount; }
    // The open group of a tab from 1 to 5, or nothing while all are closed.
    std::optional<int> openGroup(int tab) const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    // A product list and the row tapped last in it.
    struct ProductList {
        std::string name;
        nlohmann::json rows = nlohmann::json::array();
        std::unique_ptr<RowSelection> selection;
    };

    void selectTab(int tab);
    void clearRight();
    void answerData(const nlohmann::json& body);
    void answerItem(const nlohmann::json& body);
    void tapGroup(int tab, int group);
    void placeGroups(int tab, std::optional<int> open);
    void setFlag(int tab, int group, bool open);
    ProductList* listNamed(const std::string& name);
    // Rows show the label of the tab whose groups or answer asked for them.
    void fillList(ProductList& list, nlohmann::json rows, int tab);
    void drawRow(ProductList& list, host::Widget& cell, int64_t row);
    void tapRow(ProductList& list, int64_t row);
    void showProduct(const nlohmann::json& product, int64_t id);
    void setAmount(int64_t amount);
    void plus();
    void minus();
    void toMax();
    void compose();

    int m_tabIndex = 1;
    nlohmann::json m_hechengData = nlohmann::json::array();
    int64_t m_targetKey = 0;
    nlohmann::json m_itemData;
    std::optional<int64_t> m_maxNum;
    std::array<std::optional<int>, kGroupTabs> m_open{};
    int64_t m_amount = 1;
    std::vector<ProductList> m_lists;
};
