// The worship of the castle lord: the four multiplier levels with their experience awards, the
// progress bar, the lord's name and statue (two default statues while the castle has none), the
// activity time, the refresh cost and the worships left, and the lord's own daily award. The
// server decides every outcome; the screen redraws from each "worshipPanel" push and changes
// nothing by itself after a tap. Only the refresh to the top level is guarded by the client: at
// the top it is refused with a notice, below it a confirmation (which the player may switch off)
// comes first.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>
#include <vector>

class PanelWorship : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelWorship";
    static constexpr const char* kModule = "PanelWorship";
    static constexpr const char* kPath = "npc.statue.onPanelData";
    static constexpr int kLevels = 4;
    static constexpr const char* kTenCheckKey = "tentimescheckbox";
    static constexpr int kSparkle = 65300;
    static constexpr const char* kSparkleName = "effectSprite";
    // The statue: sprites inside panelbg, at this height; a lone lord stands at kLordX.
    static constexpr float kStatueY = 410, kLordX = 468, kLeftX = 352, kRightX = 552, kWeaponX = 452;
    static constexpr int64_t kMaleGender = 200;
    static constexpr int64_t kMaleBody = 10000000, kFemaleBody = 10000001;
    static constexpr int64_t kDefaultMaleCloth = 11116021, kDefaultFemaleCloth = 11116091;
    static constexpr int64_t kDefaultWeaponItem = 11115011;
    static constexpr int64_t kWingBase = 1000;

    static const std::vector<std::string>& helpLines();

    PanelWorship();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void draw(const nlohmann::json& body);
    void drawStatue(const nlohmann::json& body);
    void tapTen();

    // The current multiplier level, from the last push.
    double m_level = 0;
};
