// The use-item card: uses or wears one item of the bag.
#pragma once
#include "app/tips/TipsModule.h"

class TipsUseItem : public TipsModule {
public:
    static constexpr const char* kKey = "useItem";
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
