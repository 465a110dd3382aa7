// The level-breakthrough NPC: on its first page it offers to break the player's level through for
// two material costs at a chance; on its second page it composes level pills, one row per recipe.
// The server keeps every requirement and outcome; the screen shows its two lists, read by position.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class PanelGradeBreach : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_Grade_Breach";
    static constexpr const char* kModule = "PanelGradeBreach";
    static constexpr const char* kPath = "npc.gradeBreach.onPanelData";
    // The size of text outside font tags in the requirement, cost and chance lines.
    static constexpr float kLineSize = 15;

    PanelGradeBreach();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    bool onComposePage() const { return m_compose; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void postData(const nlohmann::json& body);
    void pushBagButton(const std::string& name);
    void heCheng();
    void fanHui();
    void dianJi(int64_t row);
    void drawRecipe(host::Widget& cell, int64_t row);
    // The compose switch: on the breakthrough page, shown while a recipe is held.
    void followRecipes();
    void rich(const std::string& name, const std::string& markup, float size) const;
    void show(const std::string& name, bool shown) const;
    // The required level of the last data, as the lines name it.
    std::string level() const;

    nlohmann::json m_data = nlohmann::json::array();
    nlohmann::json m_recipes = nlohmann::json::array();
    // The recipes the compose rows were filled from; a later push leaves the rows as they are.
    nlohmann::json m_shownRecipes = nlohmann::json::array();
    bool m_compose = false;
};
