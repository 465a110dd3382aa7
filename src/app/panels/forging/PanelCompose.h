// The synthesis screen: five quality tabs, the server's categories of the chosen tab and the
// products of the chosen category, each with its material count and its action button, and two
// booster check boxes sent with the action. The server decides every outcome; the screen checks
// nothing before sending. A product's material slot asks for a tip that describes the material
// equipment of the category's kind.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ItemCfg;

class PanelCompose : public ScriptPanel {
public:
    static constexpr const char* kKey = "main_compose";
    static constexpr const char* kModule = "PanelCompose";
    static constexpr const char* kPath = "gui.PanelCompose.handlePanelData";
    static constexpr int kTabs = 5;

    // What the material tip shows.
    struct MaterialTip {
        std::string level, desp, icon;
    };
    // The tip for a material of a kind: the kind's row of the tip table, its level taken from the
    // product's info for the kinds that share one format, the target from the product's item
    // configuration (may be null) when it names a reincarnation level. Nothing for a kind without
    // a row.
    static std::optional<MaterialTip> materialTip(int64_t equipType, const std::string& info, const ItemCfg* product);

    PanelCompose();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override {}

    int tabIndex() const { return m_tabIndex; }
    int64_t pageIndex() const { return m_pageIndex; }
    std::optional<int64_t> equipType() const { return m_equipType; }
    bool openYunTie() const { return m_openYunTie; }
    bool openVcion() const { return m_openVcion; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void selectTab(int tab);
    void fillCategories(const nlohmann::json& entries);
    void drawCategory(host::Widget& cell, int64_t row);
    void tapCategory(int64_t row);
    void categoryChosen(int64_t row);
    void fillProducts(const nlohmann::json& entries);
    void drawProduct(host::Widget& cell, int64_t row);
    void applyNotice(const nlohmann::json& body);
    void showMaterialTip(int64_t row);
    void startCompose(int64_t row);
    void toggle(bool& flag, const std::string& button);

    int m_tabIndex = 1;
    int64_t m_pageIndex = 1;
    std::optional<int64_t> m_equipType;
    bool m_openYunTie = false;
    bool m_openVcion = false;
    nlohmann::json m_categories = nlohmann::json::array();
    nlohmann::json m_products = nlohmann::json::array();
    std::unique_ptr<RowSelection> m_selection;
};
