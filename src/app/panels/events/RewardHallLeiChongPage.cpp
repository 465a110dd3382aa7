/*
 * Turns each "updateLeiChongData" push into a list of recharge tiers and sends the claims back.
 * openPage asks for the data, onPush passes it to draw, and draw stores the sorted tiers in
 * m_tiers, which the list reads again for each cell it fills. A tier's flag decides both its place
 * in the list and whether its cell offers the claim button or a stamp.
 */
#include "app/panels/events/RewardHallLeiChongPage.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/panels/events/RewardHallSlot.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <string>

namespace {

constexpr const char* kLeiChongHalo = "btn_normal_light3";
constexpr int64_t kLeiChongUnfinished = 1, kLeiChongClaimable = 2, kLeiChongClaimed = 3;

// A missing or non-integer flag becomes 0, which is none of the three states: the tier sorts with
// the unclaimed ones and gets no claim button.
int64_t leiChongFlag(const nlohmann::json& tier) {
    return ScriptPanel::integer(tier, "flag").value_or(0);
}

const nlohmann::json& leiChongEntry(const nlohmann::json* list, std::size_t i) {
    // Static because the function returns a reference, which has to outlive the call. With three
    // ids and two nums, the third slot receives this null and so shows its item without a count.
    static const nlohmann::json kNone;
    return list && i < list->size() ? (*list)[i] : kNone;
}

} // namespace

void RewardHallLeiChongPage::initPage(host::Widget& page) {
    m_page = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
}

void RewardHallLeiChongPage::openPage() {
    // The explicit object() sends "params" as {}; bare braces would make it null.
    HudPart::sendScript(kPath, {{"actionid", "reqLeiChongData"}, {"params", nlohmann::ordered_json::object()}});
}

void RewardHallLeiChongPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateLeiChongData")
        draw(body);
}

nlohmann::json RewardHallLeiChongPage::ordered(const nlohmann::json& tiers) {
    nlohmann::json out = nlohmann::json::array();
    if (!tiers.is_array())
        return out;
    // Two passes keep the server's order within each group: tiers A to D with flags 3, 1, 3, 2
    // come out as B, D, A, C.
    for (const auto& t : tiers)
        if (leiChongFlag(t) != kLeiChongClaimed)
            out.push_back(t);
    for (const auto& t : tiers)
        if (leiChongFlag(t) == kLeiChongClaimed)
            out.push_back(t);
    return out;
}

void RewardHallLeiChongPage::draw(const nlohmann::json& body) {
    const nlohmann::json* tiers = ScriptPanel::list(body, "dataTable");
    // Stored even when the list widget is not found, and always before the reload, as the row
    // count and the filler both depend on it.
    m_tiers = ordered(tiers ? *tiers : nlohmann::json::array());
    auto view = HudPart::find<UITableView>(m_page.lock(), "list_daily");
    if (!view)
        return;
    std::weak_ptr<int> alive = m_alive;
    ScriptPanel::reloadList(*view, static_cast<int64_t>(m_tiers.size()),
                            [this, alive](host::Widget& cell, int64_t row) {
                                if (!alive.lock())
                                    return;
                                if (const nlohmann::json* tier = ScriptPanel::at(m_tiers, row))
                                    fill(cell, *tier);
                            });
}

void RewardHallLeiChongPage::fill(host::Widget& cell, const nlohmann::json& tier) {
    if (auto title = std::dynamic_pointer_cast<host::Text>(cell.findByName("lbl_daily_title_cell"))) {
        title->setString("累计充值" + ScriptPanel::text(tier, "needNum") + "金币");
        title->enableOutline({0, 0, 0, 255}, 1);
    }
    const nlohmann::json* ids = ScriptPanel::list(tier, "ids");
    const nlohmann::json* nums = ScriptPanel::list(tier, "nums");
    const nlohmann::json* effects = ScriptPanel::list(tier, "effectRes");
    for (int i = 1; i <= kSlots; ++i) {
        auto slot = std::dynamic_pointer_cast<host::Widget>(cell.findByName("model_item_box_" + std::to_string(i)));
        if (!slot)
            continue;
        const auto k = static_cast<std::size_t>(i - 1);
        // The ids alone decide how many slots show: two ids leave slots 3 to 5 hidden. Visibility
        // is set both ways since a reused cell may come from a tier with more rewards.
        const bool shown = ids && k < ids->size();
        slot->setVisible(shown);
        if (shown)
            rewardhall::fillSlot(slot, (*ids)[k], leiChongEntry(nums, k), leiChongEntry(effects, k));
    }

    const int64_t flag = leiChongFlag(tier);
    auto button = std::dynamic_pointer_cast<host::Widget>(cell.findByName("btnLing"));
    auto state = std::dynamic_pointer_cast<host::ImageView>(cell.findByName("img_daily_state"));
    if (flag == kLeiChongClaimable) {
        if (button) {
            button->setVisible(true);
            util::addHaloToButton(button, kLeiChongHalo);
        }
        if (state)
            state->setVisible(false);
    } else {
        if (button) {
            button->setVisible(false);
            // A reused cell may still carry the halo of a claimable tier, so it is taken off as
            // well as hidden.
            util::removeHaloFromButton(button);
        }
        if (state) {
            state->setVisible(true);
            if (flag == kLeiChongUnfinished)
                state->loadTexture("img_wwc", host::TextureResType::Plist);
            else if (flag == kLeiChongClaimed)
                state->loadTexture("img_ylq", host::TextureResType::Plist);
        }
    }
    if (button) {
        // A tier without a whole index cannot be named in a claim.
        const auto index = ScriptPanel::integer(tier, "index");
        UIRedPoint::addUIPoint(button, [index](host::Widget&, host::TouchEventType) {
            if (index)
                HudPart::sendScript(kPath, {{"actionid", "lingLeiChongData"}, {"params", {{"index", *index}}}});
        });
    }
}
