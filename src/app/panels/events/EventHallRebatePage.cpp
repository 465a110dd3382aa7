/*
 * One page class serves two rebate events, told apart by a flag that picks the texts, pictures and
 * request names. take copies the tiers into the page and reloads the list, whose rows are then
 * drawn by drawTier from that copy. A claim sends the tier's position in the server's list, not
 * its row on screen.
 */
#include "app/panels/events/EventHallRebatePage.h"

#include "app/panels/events/EventHallPageReads.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "host/ImageView.h"
#include "host/Text.h"

namespace {

// Searches inside the one list cell, because the same widget names occur in each row; null when
// the name is absent or the widget is of another type.
template <class T = host::Widget> std::shared_ptr<T> rebateIn(host::Widget& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

// An empty slot in the frame; the frame itself stays as the layout shows it.
void rebateEmpty(const host::WidgetPtr& frame) {
    // With neither item id nor count set, the frame gets a slot without an item.
    ItemSlotParam p;
    p.parent = frame;
    UIItem::getItem(p);
}

} // namespace

EventHallRebatePage::EventHallRebatePage(EventHallScreen& hall, const host::WidgetPtr& root, bool wolfFang)
    : EventHallPage(hall, root), m_wolfFang(wolfFang) {}

EventHallWolfFangPage::EventHallWolfFangPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallRebatePage(hall, root, true) {}

EventHallDragonHeartPage::EventHallDragonHeartPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallRebatePage(hall, root, false) {}

void EventHallRebatePage::chosen() {
    if (auto title = find<host::ImageView>("imgTitleBg"))
        title->loadTexture(m_wolfFang ? "img_langya" : "img_longxin", host::TextureResType::Plist);
    // This tip does not depend on the record, so it is set before the answer arrives.
    if (hall().hall() == EventHallScreen::kHeQu)
        if (auto tip = find<host::Text>("labDesp"))
            tip->setString(m_wolfFang ? "温馨提示：活动期间内使用相应狼牙碎片后，可领取狼牙碎片"
                                      : "温馨提示：活动期间内使用相应龙心碎片后，可领取龙心碎片");
    hall().request(m_wolfFang ? "updateLangYaData" : "updateLongXinData");
}

void EventHallRebatePage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    const EventHallScreen::Hall which = hall().hall();
    if (which == EventHallScreen::kJingCai) {
        if (auto tip = find<host::Text>("LabDesp"))
            tip->setString(m_wolfFang ? "温馨提示：活动期间内获取相应魂珠碎片后，可领取魂珠碎片"
                                      : "温馨提示：活动期间内获取相应龙心碎片后，可领取龙心碎片");
        if (auto column = find<host::Text>("labDesp2"))
            column->setString("获取数量");
    }
    m_allUse = eventhall::amountOf(body, "allUse");
    const nlohmann::json* tiers = ScriptPanel::list(body, "dataTable");
    // Copied because the list's draw callback reads the tiers after this call, when the record may
    // be gone.
    m_tiers = tiers ? *tiers : nlohmann::json::array();
    // Holds pointers into m_tiers, so it must be rebuilt whenever m_tiers is assigned, and before
    // the list reloads.
    m_shown = eventhall::recordsOf(&m_tiers);
    auto view = find<UITableView>("awardsList");
    if (!view)
        return;
    ScriptPanel::reloadList(*view, static_cast<int64_t>(m_shown.size()),
                            [this](host::Widget& cell, int64_t row) { drawTier(cell, row); });
    // The celebration hall hides the slider; every hall's list scrolls, so tiers past the view can
    // be reached and claimed.
    const bool slider = which == EventHallScreen::kJingCai || (which == EventHallScreen::kHeQu && m_wolfFang);
    view->setSliderVisible(slider);
    view->setTouchEnabled(true);
}

void EventHallRebatePage::drawTier(host::Widget& cell, int64_t row) const {
    // Rows count from 1; a row outside the current tiers draws nothing.
    if (row < 1 || static_cast<size_t>(row) > m_shown.size())
        return;
    // Row and index can differ: if the second of three entries is no record, row 2 shows the third
    // and claims with index 3.
    const auto& [index, tierPtr] = m_shown[static_cast<size_t>(row - 1)];
    const nlohmann::json& tier = *tierPtr;
    const EventHallScreen::Hall which = hall().hall();

    if (auto desp = rebateIn<host::Text>(cell, "labDesp"))
        desp->setString((which == EventHallScreen::kJingCai ? "获取" : "使用") + ScriptPanel::text(tier, "name") + "x" +
                        eventhall::amountText(tier, "useNum"));
    // Layouts without a fragment cell draw no fragment.
    if (auto fragment = m_wolfFang ? rebateIn(cell, "icon") : nullptr; fragment && !eventhall::putItem(fragment, tier))
        rebateEmpty(fragment);

    // A cell shows the tier it stands for now only: reward frames past the tier's rewards are
    // emptied of what an earlier tier put there.
    const nlohmann::json* rewards = ScriptPanel::list(tier, "awards");
    for (int n = 1; n <= kMaxRewardCells; ++n) {
        auto slot = rebateIn(cell, "icon" + std::to_string(n));
        // Frames are numbered without gaps, so the first missing one ends the row.
        if (!slot)
            break;
        const nlohmann::json* reward = rewards ? ScriptPanel::at(*rewards, n) : nullptr;
        if (!reward || !eventhall::putItem(slot, *reward))
            rebateEmpty(slot);
    }

    auto claim = rebateIn<host::Widget>(cell, "btnLing");
    auto claimed = rebateIn(cell, "imgYLQ");
    const bool done = eventhall::stateOf(tier, "ling") > 0;
    if (claimed)
        claimed->setVisible(done);
    if (!claim)
        return;
    claim->setVisible(!done);
    // With 30 used, a tier that needs 20 is reached and one that needs 50 is not; a missing
    // requirement reads as 0 and counts as reached.
    const bool reached = m_allUse >= eventhall::amountOf(tier, "useNum");
    // Both branches are needed, since a cell may still carry the halo of the tier it showed
    // before.
    if (!done && reached)
        util::addHaloToButton(claim, kHalo);
    else
        util::removeHaloFromButton(claim);
    // The celebration hall leaves the button enabled: an early press goes to the server.
    claim->setEnabled(which == EventHallScreen::kCelebration || done || reached);
    // The index is copied into the handler, because the binding refers to an element of m_shown
    // that the next record replaces.
    UIRedPoint::addUIPoint(claim, [this, index = index](host::Widget&, host::TouchEventType) {
        hall().request(m_wolfFang ? "reqLangYaAwards" : "reqLongXinAwards", {{"params", {{"index", index}}}});
    });
}
