// The cultivation road: the demon body and the immortal body, each bought for a price the server
// names; the switch of the road's effects; the character in its worn cloth and weapon beside an
// effect the server places; and up to five attribute rows the road gives. Every button sends at
// once; the server checks and answers.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class PanelXXZL : public ScriptPanel {
public:
    static constexpr const char* kModule = "PanelXXZL";
    static constexpr const char* kPath = "gui.PanelXXZL.handlePanelData";
    static constexpr int kAttrRows = 5;
    static constexpr const char* kEffectSprite = "mspriteEffect";

    PanelXXZL();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void init(const nlohmann::json& body);
    void update();
    void hasMotiStatus(bool has);
    void hasXiantiStatus(bool has);
    void xiuxianBrief(const nlohmann::json& propertyTable);
    void drawPrices(const nlohmann::json& body);
    void drawEffect(const nlohmann::json& effectinfo);
    void switchEffects();
    void fbnaikanDynamic();

    bool m_bHasMoti = false;
    bool m_bHasXianti = false;
    int64_t m_bSwitchOnOrOff = 1;
};
