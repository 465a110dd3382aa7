// The fragment rebate pages of the three halls: the wolf-fang page and the dragon-heart page, one
// kind of page in two instances. Each lists reward tiers reached by the count of fragments used (the
// event hall: obtained) during the event, each tier with its claim button or claimed mark; the
// wolf-fang page also shows the fragment itself where its cells have room for it.
#pragma once
#include "app/panels/events/EventHallScreen.h"

#include <cstdint>
#include <utility>
#include <vector>

class EventHallRebatePage : public EventHallPage {
public:
    static constexpr int kMaxRewardCells = 10;
    static constexpr const char* kHalo = "btn_normal_light3";

    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

protected:
    EventHallRebatePage(EventHallScreen& hall, const host::WidgetPtr& root, bool wolfFang);

private:
    void drawTier(host::Widget& cell, int64_t row) const;

    bool m_wolfFang;
    nlohmann::json m_tiers = nlohmann::json::array();
    std::vector<std::pair<int64_t, const nlohmann::json*>> m_shown;
    double m_allUse = 0;
};

class EventHallWolfFangPage : public EventHallRebatePage {
public:
    EventHallWolfFangPage(EventHallScreen& hall, const host::WidgetPtr& root);
};

class EventHallDragonHeartPage : public EventHallRebatePage {
public:
    EventHallDragonHeartPage(EventHallScreen& hall, const host::WidgetPtr& root);
};
