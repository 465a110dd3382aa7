// The daily recharge ranking page of the reward hall: the rewards and holder of every rank place,
// the player's own place and recharged gold. It asks for the ranking once, at its first showing.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

class RewardHallDailyPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelActivities_sevenday.uif";
    static constexpr const char* kPath = "gui.AwardHall_DailyRecharge.handlePanelData";
    static constexpr int kSlots = 4;

    void initPage(host::Widget& page);
    // Asks for the ranking at the first showing only.
    void openPage();
    void onPush(const std::string& cmd, const nlohmann::json& body);

private:
    void draw(const nlohmann::json& body);
    void fill(host::Widget& cell, int64_t row);

    // The hall owns the page's widgets; a closed hall's page is not kept alive here.
    std::weak_ptr<host::Widget> m_page;
    // Listeners and list fills do nothing once the page object is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_asked = false;
    nlohmann::json m_places = nlohmann::json::array();
};
