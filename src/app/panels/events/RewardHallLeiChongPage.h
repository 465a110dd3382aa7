// The cumulative recharge page of the reward hall: one row per recharge tier with its rewards and
// either its claim button or its state stamp. Claimed tiers go last; each group keeps the server's
// order. The page asks for its tiers every time its tab is chosen.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

class UITableView;

class RewardHallLeiChongPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelActivities_leichong.uif";
    static constexpr const char* kPath = "gui.AwardHall_leichong.handlePanelData";
    static constexpr int kSlots = 5;

    void initPage(host::Widget& page);
    // Asks for the tiers.
    void openPage();
    void onPush(const std::string& cmd, const nlohmann::json& body);

private:
    // The tiers of a tier list in the order they are shown (claimed ones last, both groups stable).
    static nlohmann::json ordered(const nlohmann::json& tiers);
    void draw(const nlohmann::json& body);
    void fill(host::Widget& cell, const nlohmann::json& tier);

    // The hall owns the page's widgets; a closed hall's page is not kept alive here.
    std::weak_ptr<host::Widget> m_page;
    // Listeners and list fills do nothing once the page object is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    nlohmann::json m_tiers = nlohmann::json::array();
};
