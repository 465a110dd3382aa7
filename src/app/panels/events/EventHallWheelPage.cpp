/*
 * Runs a prize wheel whose results come from the server. Pushes arrive in take, which hands them
 * on by command: prizes fill the segments, records extend the list of wins, and startRotate turns
 * the pointer to the segment named. A draw goes out first, the spin follows on the server's push,
 * and its end sends rotateStop and enables the button again. m_isTen and m_yuTimes decide whether
 * the button is disabled in the meantime.
 */
#include "app/panels/events/EventHallWheelPage.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/base/RecordList.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <utility>

namespace {

RecordListOptions wheelHallRecordOptions() {
    RecordListOptions o;
    o.width = 236;
    o.height = 30;
    o.lineSpace = 2;
    o.fontSize = 18;
    o.margin = 2;
    // Pushes append to the list and do not replace it, so this cap is what bounds it.
    o.cap = EventHallWheelPage::kRecords;
    return o;
}

} // namespace

EventHallWheelPage::EventHallWheelPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

void EventHallWheelPage::built() {
    auto page = root();
    util::asyncload(page, "img_bg", "needload/Cjingcai_zhuanpan/CZHK_zhuanpanDT.png");
    util::asyncload(page, "img_bd", "needload/Cjingcai_zhuanpan/CZHK_zhuanpan.png");
    util::asyncload(page, "img_bc", "needload/Cjingcai_zhuanpan/CZHK_zhongjiang.png");
    if (auto get = find("btnGet"))
        UIRedPoint::addUIPoint(get, [this](host::Widget&, host::TouchEventType) { draw(); });
    onClick("btn_ten", [this] { toggleTen(); });
    // The full panel data is asked for here; chosen asks for the draws left alone.
    hall().requestTo(kPath, "getPanelData", nlohmann::ordered_json::object());
}

void EventHallWheelPage::chosen() {
    hall().requestTo(kPath, "updateYuTimes", nlohmann::ordered_json::object());
}

void EventHallWheelPage::take(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateShowItems")
        prizes(body);
    else if (cmd == "updateRecord") {
        // This push carries both the new wins and the draws left, so it feeds two methods.
        records(body);
        drawsLeft(body);
    } else if (cmd == "updateYuTimes")
        drawsLeft(body);
    else if (cmd == "startRotate")
        rotate(body);
    else if (cmd == "openStartBtn")
        setDrawEnabled(true);
}

void EventHallWheelPage::draw() {
    hall().requestTo(kPath, "choujiang", {{"param", m_isTen}});
    // Only a draw the draws left cover waits for its spin; the server answers the others.
    if ((m_yuTimes > 0 && !m_isTen) || (m_yuTimes >= 10 && m_isTen))
        setDrawEnabled(false);
}

void EventHallWheelPage::toggleTen() {
    m_isTen = !m_isTen;
    if (auto box = find<host::Button>("btn_ten"))
        box->loadTextureNormal(m_isTen ? "btn_checkbox_big_sel" : "btn_checkbox_big", host::TextureResType::Plist);
}

void EventHallWheelPage::drawsLeft(const nlohmann::json& body) {
    m_yuTimes = ScriptPanel::number(body, "yuTimes").value_or(0);
    if (auto label = find<host::Text>("labYuTimes"))
        label->setString("剩余次数：" + util::numberText(m_yuTimes) + "次,每天免费赠送1次");
    // Several pushes end up here, and one without a time leaves the page's count alone.
    if (ScriptPanel::number(body, "time"))
        count(body);
}

void EventHallWheelPage::prizes(const nlohmann::json& body) {
    const nlohmann::json* table = ScriptPanel::list(body, "dataTable");
    if (!table)
        return;
    std::size_t skipped = 0;
    for (const auto& entry : *table) {
        const auto index = ScriptPanel::integer(entry, "index");
        // A prize is placed by its own index and not by its position in the table: index 3 goes to
        // icon3, while 0 or 11 has no segment and is counted as skipped.
        auto cell = index && *index >= 1 && *index <= kSegments ? find("icon" + std::to_string(*index)) : nullptr;
        if (!cell) {
            ++skipped;
            continue;
        }
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = ScriptPanel::int32(entry.value("id", nlohmann::json()));
        if (auto num = ScriptPanel::number(entry, "num"))
            p.num = ItemCount(*num);
        UIItem::getItem(p);
    }
    if (skipped)
        host::log("wheel: " + std::to_string(skipped) + " prizes without a segment skipped");
    // Covers all the segments and not just the table's entries, so a segment without a prize in
    // this push glows too.
    for (int n = 1; n <= kSegments; ++n) {
        auto cell = find("icon" + std::to_string(n));
        if (!cell)
            continue;
        // A new glow replaces the last one, so that every push does not add one more.
        if (auto old = cell->getChildByName(kGlowName))
            old->removeFromParent(true);
        auto glow = host::Sprite::create();
        glow->setName(kGlowName);
        glow->setAnchorPoint({0.5f, 0.5f});
        glow->setPosition(23, 23);
        glow->setScale(1);
        cell->addChild(glow);
        core::AnimationManager::getInstance().loadAnimationAsync(glow, AVATAR_RES::EFFECT, kGlowEffect, 4, 0, 5, true);
    }
}

void EventHallWheelPage::records(const nlohmann::json& body) {
    const nlohmann::json* texts = ScriptPanel::list(body, "curWorldRecord");
    if (!texts)
        return;
    if (auto view = find<host::ListView>("worldList"))
        RecordList(view, wheelHallRecordOptions()).appendFrom(*texts);
}

void EventHallWheelPage::rotate(const nlohmann::json& body) {
    const auto index = ScriptPanel::integer(body, "index");
    // No segment named: no spin, as the server meant none.
    if (!index || *index <= 0)
        return;
    // The spin can end after the page is gone, so the callback tests the weak pointer before it
    // uses this.
    m_spin.spin(find("boxPoint"), *index, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        // Reported only once the pointer has stopped; the button follows, so a press cannot start
        // another draw in mid-spin.
        hall().requestTo(kPath, "rotateStop", nlohmann::ordered_json::object());
        setDrawEnabled(true);
    });
}

void EventHallWheelPage::setDrawEnabled(bool on) const {
    if (auto get = find("btnGet"))
        get->setEnabled(on);
}
