// The general alert: a message sized by its character count and one button, with the same
// "do not show again" box as the confirmation.
#pragma once
#include "app/tips/TipsModule.h"

class TipsAlert : public TipsModule {
public:
    static constexpr float kCharWidth = 21;
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
