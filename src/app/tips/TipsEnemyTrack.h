// Locating an enemy (at a currency threshold) and travelling to the place the server answers.
#pragma once
#include "app/tips/TipsModule.h"

class TipsEnemyTrack : public TipsModule {
public:
    static constexpr int64_t kMinVCoin = 200;
    void initView(TipRecord& self, const NotifyEvent& event) override;
    // Forgets the located map and closes the tip.
    void close();

private:
    std::string m_key;
    std::string m_enemyName;
    std::optional<std::string> m_map;
};
