// The three packs of the dice dungeon, bought with money through the recharge pop-up: each card
// shows its contents and either its price picture and buy button or the bought mark. Every
// "init" answer binds the cards anew; contents, prices and what is bought are the server's.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>

class PanelApotheosizeExtend : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_ApotheosizeExtend";
    static constexpr const char* kModule = "PanelApotheosizeExtend";
    static constexpr const char* kPath = "gui.PanelApotheosizeExtend.handlePanelData";
    static constexpr const char* kRechargeKey = "extend_rechargePop";
    static constexpr int64_t kPacks = 3;
    static constexpr int64_t kPackItems = 3;

    PanelApotheosizeExtend();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void update(const nlohmann::json& body);
    // Card i from the answer, or back to the layout's look when the answer has no pack i.
    void drawCard(host::Widget& card, int64_t i, const nlohmann::json& body);
};
