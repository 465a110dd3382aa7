// The daily sign-in pop-up: today's awards with their glow, the days signed and one sign-in
// button, hidden once today is signed. The server answers a sign-in with "UpDayItemData", which
// opens the seven-day screen (or closes it when it is already open); the pop-up stays.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class Panelmeiriqiandao1 : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panelmeiriqiandao1";
    static constexpr const char* kModule = "Panelmeiriqiandao1";
    static constexpr const char* kPath = "npc.meiriqiandao1.onPanelData";
    // The two glows each award slot plays, and the names of their sprites.
    static constexpr int kGlowFront = 65078, kGlowBack = 65076;
    static constexpr const char* kGlowFrontName = "signinGlow1";
    static constexpr const char* kGlowBackName = "signinGlow2";
    static constexpr float kGlowAt = 32;
    static constexpr int kGlowOrder = 10;

    Panelmeiriqiandao1();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void draw(const nlohmann::json& body);
};
