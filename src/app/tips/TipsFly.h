// The teleport countdown: counts the seconds down once a second and teleports at 0, or at once
// on its button.
#pragma once
#include "app/tips/TipsModule.h"

#include <optional>

class TipsFly : public TipsModule {
public:
    static constexpr const char* kKey = "taskFly";
    void initView(TipRecord& self, const NotifyEvent& event) override;

private:
    void fly();
    std::optional<nlohmann::json> m_flyId; // as it came: text or number
    int64_t m_time = 0;
    bool m_flown = false;
};
