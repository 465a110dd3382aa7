// A synthesis product: name, type, level, picture and description rows; a tap beside it closes it.
#pragma once
#include "app/tips/TipsModule.h"

class TipsCompose : public TipsModule {
public:
    static constexpr const char* kKey = "compose";
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
