// The imperial-city war: when the war opens, the guild that owns the city, the figures of the
// three office holders (king, vice admin, first vice), the four ways to the city, and the rules
// while a finger rests on the info label. The server decides who may go where: a press sends the
// destination and closes the screen.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>
#include <vector>

class PanelImpericalCity : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_kingWar";
    static constexpr const char* kModule = "PanelImpericalCity";
    static constexpr const char* kPath = "npc.huangcheng.onPanelData";
    static constexpr int kSeats = 3;
    // The holder's own record of the weapon id whose picture it shows.
    static constexpr const char* kWeaponKey = "curWeaponId";
    static constexpr const char* kWingEffect = "wingEffect";
    // Wing values are animation ids offset by this much; values at or below it carry no wing.
    static constexpr int64_t kWingBase = 19001;
    static constexpr int64_t kMaleGender = 200;
    static constexpr int64_t kMaleBody = 10000000, kFemaleBody = 10000001;
    // Body and weapon stand this far above the holder's origin; the empty-seat mark this far left
    // of it and below it.
    static constexpr float kLookLift = 32, kEmptyMarkOffset = 20;

    static const std::vector<std::string>& ruleLines();

    PanelImpericalCity();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Sends the destination of the pressed button and closes the screen.
    void pushBagButton(const std::string& button);
    void freshPanel(const nlohmann::json& body);
    // Seat n (1 to 3) from one holder record; anything but a record draws an empty seat.
    void updateInnerLooks(const nlohmann::json* seat, int n);

protected:
    void onScreenOpen(const NotifyEvent& record) override;
};
