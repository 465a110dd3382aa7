// Answering a friend's summons, with a 30-second countdown that answers "noOperate" by itself.
#pragma once
#include "app/tips/TipsModule.h"

class TipsGotCallFriend : public TipsModule {
public:
    static constexpr int kCountdown = 30;
    void initView(TipRecord& self, const NotifyEvent& event) override;
    bool hasCloseCall() const override { return true; }
    void closeCall(TipRecord&) override {}
};
