// Answering a friend application.
#pragma once
#include "app/tips/TipsModule.h"

class TipsAddFriend : public TipsModule {
public:
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
