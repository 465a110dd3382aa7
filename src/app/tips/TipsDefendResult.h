// The result of a defence battle: won or lost, up to three awards; every close claims the award.
#pragma once
#include "app/tips/TipsModule.h"

#include <optional>

class TipsDefendResult : public TipsModule {
public:
    static constexpr const char* kKey = "defendResult";
    void initView(TipRecord& self, const NotifyEvent& event) override;
    bool hasCloseCall() const override { return true; }
    void closeCall(TipRecord& self) override;

private:
    // Kept from a won battle for the claim; absent after a lost one.
    std::optional<nlohmann::json> m_successType, m_defendLevel;
};
