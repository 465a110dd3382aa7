// The welcome card of a new character: its start button continues the first task; the step
// guide's first level points at that button, so its name stays.
#pragma once
#include "app/tips/TipsModule.h"

class TipsWelcome : public TipsModule {
public:
    static constexpr const char* kKey = "welcome";
    static constexpr const char* kGuidePath = "gui.constraintGuidance.handlePanelData";
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
