// A finished achievement: its name, time, points, badge and reward; goes after 7 seconds, or to
// the achievement screen on its button.
#pragma once
#include "app/tips/TipsModule.h"

class TipsAchieveComplete : public TipsModule {
public:
    static constexpr const char* kKey = "achieveComplete";
    static constexpr double kSeconds = 7;
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
