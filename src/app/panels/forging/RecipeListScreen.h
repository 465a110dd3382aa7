// The recipe-list screens: categories on the left, the recipes of the chosen category beside them
// and the chosen recipe's detail (what goes in, what comes out, what is used up, the success rate).
// The compound screen composes once or ten times, with a must-succeed option and red dots from the
// server; the promotion screen shows the same lists for viewing only. The server decides recipes,
// success and costs: the screens send list positions and the must-succeed flag.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RecipeListScreen : public ScriptPanel {
public:
    enum class Kind { Compound, Promotion };

    static constexpr const char* kCompoundKey = "Panel_Compound";
    static constexpr const char* kCompoundModule = "PanelCompound";
    static constexpr const char* kCompoundPath = "gui.PanelCompound.handlePanelData";
    static constexpr const char* kPromotionKey = "PanelTiSheng";
    static constexpr const char* kPromotionModule = "PanelTiSheng";
    static constexpr const char* kPromotionPath = "gui.PanelTiSheng.handlePanelData";
    static constexpr const char* kRatePrefix = "合成成功几率：";

    static PanelFactory factory(Kind kind);

    explicit RecipeListScreen(Kind kind);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The selected recipe, a 1-based position.
    int64_t recipeIndex() const { return m_listShop1Index; }
    bool mustSucceed() const { return m_chenggogn; }
    // True while a compose request waits for the server's next push.
    bool composeLocked() const { return !m_isbutton; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    void onUnreadablePush(const std::string& type) override;

private:
    void takeAll(const nlohmann::json& body);
    void takeRecipes(const nlohmann::json& body);
    void fillCategories();
    void fillRecipes();
    void drawCategory(host::Widget& cell, int64_t row);
    void drawRecipe(host::Widget& cell, int64_t row);
    void tapRecipe(int64_t row);
    void showDetail();
    void showOption(bool shown);
    void setTicked(bool ticked);
    void compose(const char* action);
    // The category's red-dot flags, or nothing when red_data has no list for it.
    const nlohmann::json* categoryFlags(int64_t category) const;
    bool anyFlag(int64_t category) const;

    Kind m_kind;
    nlohmann::json m_dataconf = nlohmann::json::array();
    std::vector<std::string> m_datanameconf;
    nlohmann::json m_redData; // null: none
    // The category rows' red dots, drawn from the flags of the last full answer; a recipe answer
    // only ever takes the selected category's dot away.
    std::vector<bool> m_categoryDots;
    int64_t m_listShopIndex = 1;
    int64_t m_listShop1Index = 1;
    bool m_chenggogn = false;
    bool m_isbutton = true;
    std::unique_ptr<RowSelection> m_categoryMark, m_recipeMark;
};
