/*
 * Shows a ranking that is requested once and drawn from each "updateDailyRecharge" push. initPage
 * has to run before a push can reach the widgets, since draw finds them through m_page. draw
 * stores the places in m_places, and the list reads them from there whenever it fills a cell.
 */
#include "app/panels/events/RewardHallDailyPage.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/panels/events/RewardHallSlot.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <string>

namespace {

void dailySetText(const host::WidgetPtr& root, const std::string& name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

} // namespace

void RewardHallDailyPage::initPage(host::Widget& page) {
    m_page = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
}

void RewardHallDailyPage::openPage() {
    if (m_asked)
        return;
    // Set on sending, not on the answer, so a second showing while the answer is still under way
    // sends nothing.
    m_asked = true;
    HudPart::sendScript(kPath, {{"actionid", "updateDailyRecharge"}});
}

void RewardHallDailyPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateDailyRecharge")
        draw(body);
}

void RewardHallDailyPage::draw(const nlohmann::json& body) {
    const nlohmann::json* places = ScriptPanel::list(body, "awards");
    // Replaced before the reload, because the filler reads this member. A push without an "awards"
    // list leaves an empty array and a list of no rows.
    m_places = places ? *places : nlohmann::json::array();
    // The filler holds the token weakly: a shared copy inside the list would keep it alive and
    // defeat the test that guards `this`.
    std::weak_ptr<int> alive = m_alive;
    auto page = m_page.lock();
    if (auto view = HudPart::find<UITableView>(page, "list_rank"))
        ScriptPanel::reloadList(*view, static_cast<int64_t>(m_places.size()),
                                [this, alive](host::Widget& cell, int64_t row) {
                                    if (alive.lock())
                                        fill(cell, row);
                                });

    // A missing or non-integer rank counts as 0 and reads as unranked, while 3 reads "第3名".
    const auto rank = ScriptPanel::integer(body, "myRank").value_or(0);
    dailySetText(page, "labMyRank", rank > 0 ? "第" + std::to_string(rank) + "名" : "未上榜");
    dailySetText(page, "labName1_0_0_1", "充值满20万金币");
    dailySetText(page, "labMyXiaoFei", util::numberText(ScriptPanel::number(body, "dailyRecharge").value_or(0)));
}

void RewardHallDailyPage::fill(host::Widget& cell, int64_t row) {
    const nlohmann::json* place = ScriptPanel::at(m_places, row);
    if (!place)
        return;
    const nlohmann::json* rewards = ScriptPanel::list(*place, "awards");
    for (int j = 1; j <= kSlots; ++j) {
        auto slot = std::dynamic_pointer_cast<host::Widget>(cell.findByName("icon1_" + std::to_string(j)));
        if (!slot)
            continue;
        const nlohmann::json* reward = rewards ? ScriptPanel::at(*rewards, j) : nullptr;
        // Without a reward the cell keeps the layout's look: empty, the last one hidden.
        if (reward) {
            slot->setVisible(true);
            rewardhall::fillReward(slot, *reward);
        }
    }
    // The name label and "img1" exclude each other: a place without a holder shows only the image.
    // Both are set each time because the cell may have shown another place.
    const std::string name = ScriptPanel::text(*place, "name");
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName("labName1"))) {
        label->setString(name);
        label->setVisible(!name.empty());
    }
    if (auto empty = cell.findByName("img1"))
        empty->setVisible(name.empty());
    // The number picture follows the position in the list, row 2 taking "seven_Num_2", so the
    // server's order of places is the ranking shown.
    if (auto digit = std::dynamic_pointer_cast<host::ImageView>(cell.findByName("img_rank")))
        digit->loadTexture("seven_Num_" + std::to_string(row), host::TextureResType::Plist);
}
