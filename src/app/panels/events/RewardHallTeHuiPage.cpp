/*
 * Drives the four pack tiers from one chosen tier, m_chosen. setFirstTier has to come before
 * initPage, which binds the buttons and presses that tier at once, so the first request leaves
 * while the page is being built. Each press asks for a pack, each "updateTeHuiData" push redraws
 * the reward slots, and take buys whatever tier was pressed last.
 */
#include "app/panels/events/RewardHallTeHuiPage.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/panels/events/RewardHallSlot.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"

#include <array>
#include <string>

namespace {

struct TeHuiTier {
    const char* picture;
    float selectX;
};

// Entry 0 belongs to tier 1, so tier 3 reads entry 2 and puts the frame at x 453. Raising kTiers
// without adding an entry here would leave a null picture.
const std::array<TeHuiTier, RewardHallTeHuiPage::kTiers> kTeHuiTiers{{
    {"needload/PanelRewardHall/th_shenzhuang.jpg", 100},
    {"needload/PanelRewardHall/th_shengyi.jpg", 276},
    {"needload/PanelRewardHall/th_zhizun.jpg", 453},
    {"needload/PanelRewardHall/th_zhuzai.jpg", 625},
}};

void teHuiSend(const char* action, int index) {
    HudPart::sendScript(RewardHallTeHuiPage::kPath, {{"actionid", action}, {"params", {{"index", index}}}});
}

// Guards the table lookups: tier 0 would otherwise give index -1, which becomes a huge number as
// size_t.
bool teHuiTierValid(int tier) {
    return tier >= 1 && tier <= RewardHallTeHuiPage::kTiers;
}

} // namespace

const char* RewardHallTeHuiPage::tierPicture(int tier) {
    return teHuiTierValid(tier) ? kTeHuiTiers[static_cast<std::size_t>(tier - 1)].picture : "";
}

float RewardHallTeHuiPage::selectX(int tier) {
    return teHuiTierValid(tier) ? kTeHuiTiers[static_cast<std::size_t>(tier - 1)].selectX : 0;
}

void RewardHallTeHuiPage::setFirstTier(int index) {
    // Without a usable tier from the open event the first pack is pressed, so that the take
    // button always names a pack.
    m_firstTier = teHuiTierValid(index) ? index : 1;
}

void RewardHallTeHuiPage::initPage(host::Widget& page) {
    auto root = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    // Has to be set before the first press below, as pressTier finds the picture and the frame
    // through it.
    m_page = root;
    std::weak_ptr<int> alive = m_alive;
    for (int tier = 1; tier <= kTiers; ++tier)
        UIRedPoint::addUIPoint(HudPart::find<host::Widget>(root, "btnTh" + std::to_string(tier)),
                               [this, alive, tier](host::Widget&, host::TouchEventType) {
                                   if (alive.lock())
                                       pressTier(tier);
                               });
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(root, "btnThLing"),
                           [this, alive](host::Widget&, host::TouchEventType) {
                               if (alive.lock())
                                   take();
                           });
    pressTier(m_firstTier);
}

void RewardHallTeHuiPage::openPage() {}

void RewardHallTeHuiPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateTeHuiData")
        draw(body);
}

void RewardHallTeHuiPage::pressTier(int tier) {
    if (!teHuiTierValid(tier))
        return;
    // Picture and frame change at once, while the reward slots and the take button wait for the
    // push. An invalid tier returns earlier and leaves the previous choice standing.
    teHuiSend("reqTeHuiData", tier);
    m_chosen = tier;
    auto page = m_page.lock();
    util::asyncload(page, "teHuiBg2", tierPicture(tier));
    if (auto frame = HudPart::find<host::Widget>(page, "imgSelect"))
        frame->setPositionX(selectX(tier));
}

void RewardHallTeHuiPage::take() {
    // By the time a touch arrives this is 1 to 4: initPage has pressed m_firstTier, and pressTier
    // stores valid tiers only.
    teHuiSend("buyGiftBag", m_chosen);
}

void RewardHallTeHuiPage::draw(const nlohmann::json& body) {
    const nlohmann::json* pack = ScriptPanel::object(body, "dataTable");
    if (!pack)
        return;
    const nlohmann::json* awards = ScriptPanel::list(*pack, "award");
    auto page = m_page.lock();
    // The same eight slots serve every tier, so the unused ones are cleared as well as hidden: a
    // pack of five rewards empties slots 6 to 8, and a pack without an "award" list empties all of
    // them.
    for (int i = 1; i <= kSlots; ++i) {
        auto slot = HudPart::find<host::Widget>(page, "icon" + std::to_string(i));
        if (!slot)
            continue;
        // A reward that names no item type keeps its place as an empty cell.
        const nlohmann::json* reward = awards ? ScriptPanel::at(*awards, i) : nullptr;
        if (reward)
            rewardhall::fillReward(slot, *reward);
        else
            rewardhall::emptySlot(slot);
        slot->setVisible(reward != nullptr);
    }
    if (auto button = HudPart::find<host::Widget>(page, "btnThLing"))
        button->setVisible(ScriptPanel::integer(*pack, "buy").value_or(0) != 1);
}
