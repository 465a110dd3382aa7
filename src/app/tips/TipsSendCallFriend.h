// Summoning a friend: refused locally within the interval after the last confirmed summons.
#pragma once
#include "app/tips/TipsModule.h"

class TipsSendCallFriend : public TipsModule {
public:
    static constexpr int64_t kInterval = 120; // seconds
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
