// The discount pack page of the reward hall: four pack tiers, the chosen tier's picture and
// rewards, and one take button. The tier pressed first is pressed when the page is built; later
// choices of the tab only show the kept page.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

class RewardHallTeHuiPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelActivities_tehui.uif";
    static constexpr const char* kPath = "gui.AwardHall_tehui.handlePanelData";
    static constexpr int kTiers = 4;
    static constexpr int kSlots = 8;

    // The tier pressed by initPage; anything outside 1 to 4 presses tier 1.
    void setFirstTier(int index);
    // Binds the buttons and presses the first tier.
    void initPage(host::Widget& page);
    // Nothing: the kept page shows its last pack.
    void openPage();
    void onPush(const std::string& cmd, const nlohmann::json& body);

private:
    // Asks for a tier's pack and shows its picture and selection frame.
    void pressTier(int tier);
    // A tier's picture and the x of its selection frame (tier 1 to 4).
    static const char* tierPicture(int tier);
    static float selectX(int tier);

    void draw(const nlohmann::json& body);
    void take();

    // The hall owns the page's widgets; a closed hall's page is not kept alive here.
    std::weak_ptr<host::Widget> m_page;
    // Listeners and list fills do nothing once the page object is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int m_firstTier = 1;
    int m_chosen = 0; // 0 until a tier is pressed
};
