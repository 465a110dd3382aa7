// The city lord's privileges: three fixed rows, shown while the worship screen's stamp button is
// held.
#pragma once
#include "app/tips/TipsModule.h"

class TipsKingCityStamp : public TipsModule {
public:
    static constexpr const char* kKey = "kingcity";
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
