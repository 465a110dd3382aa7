// Typing the name of a new guild; the caller's callback decides what happens with it.
#pragma once
#include "app/tips/TipsModule.h"

class TipsCreateGuild : public TipsModule {
public:
    using Callback = std::function<void(const std::string& name)>; // "confirmCallBack" in the event refs
    void initView(TipRecord& self, const NotifyEvent& event) override;
};
