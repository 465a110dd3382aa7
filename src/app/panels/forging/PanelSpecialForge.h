// The special forging screen: four kind tabs, the recipes of the current kind that the server
// offers, and the chosen recipe's product and materials. The server holds the recipes, checks the
// materials and combines; the screen sends the kind and the 1-based recipe number.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>

class PanelSpecialForge : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelSpecialForge";
    static constexpr const char* kModule = "PanelSpecialForge";
    static constexpr const char* kPath = "gui.PanelSpecialForge.handlePanelData";
    static constexpr int kKinds = 4;
    // The name of the material row built in the material panel.
    static constexpr const char* kMaterialRow = "specialForgeMaterials";

    // The gap between material cells: (7 - count) x 10 pixels, at least 10.
    static float materialGap(std::size_t count);

    PanelSpecialForge();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int kind() const { return m_kind; }
    int64_t chosen() const { return m_index; }
    // The row that carries the highlight (0: none).
    int64_t highlighted() const { return m_selection ? m_selection->selected() : 0; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void chooseKind(int kind);
    void styleTabs();
    void takeRecipes(const nlohmann::json& body);
    void updateEquipList(host::Widget& cell, int64_t row);
    void tapRow(int64_t row);
    void refreshPanel();

    int m_kind = 1;
    int64_t m_index = 1;
    // The list the recipe number picks from; null until an answer, and again after an answer
    // without one.
    nlohmann::json m_recipes;
    // The list the table view shows, which an answer without a list leaves on screen.
    nlohmann::json m_shown = nlohmann::json::array();
    std::unique_ptr<RowSelection> m_selection;
    std::weak_ptr<host::Node> m_materials;
};
