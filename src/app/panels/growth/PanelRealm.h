// The realm: the current realm with its level and attributes, the next realm and what the step to
// it costs, the realm's looping animation and the character in its worn cloth and weapon. One
// button asks the server to advance; it stays disarmed from that request until the server answers.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include "host/Layout.h"
#include "host/Sprite.h"

#include <memory>

class PanelRealm : public ScriptPanel {
public:
    static constexpr const char* kModule = "PanelRealm";
    static constexpr const char* kPath = "gui.PanelRealm.handlePanelData";
    static constexpr int kAttrRows = 4;
    static constexpr int kFixedCells = 3;
    // The names of what the screen adds: the cost row under "PanelRealm_db3" and the animation
    // sprite under "role_eff".
    static constexpr const char* kCostRow = "realm_cost_row";
    static constexpr const char* kAnimSprite = "realm_anim";

    PanelRealm();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The gap between the cells of a cost row of n entries.
    static float costSpacing(std::size_t n);

private:
    void reqData(const nlohmann::json& body);
    void initInterface();
    void drawCost(const nlohmann::json& consume);
    void removeCost();
    void drawAnimation(const nlohmann::json& current);
    void fbnaikanDynamic();

    nlohmann::json m_dataList = nlohmann::json::array();
    bool m_truean = true;
    std::weak_ptr<host::Layout> m_itemLayout;
    std::weak_ptr<host::Sprite> m_autoActionSprite;
};
