/*
 * Runs the lucky wheel from the request for a draw to the pointer's rest. A tap sends "choujiang"
 * and disables the button; a "startRotate" push names the slot, the pointer spins there, and the
 * end of the spin sends "rotateStop" and enables the button again. Prizes, cost, records and draws
 * left come in pushes of their own. The count in m_yuTimes decides whether a tap disables the
 * button.
 */
#include "app/panels/events/PanelZhuanPan.h"

#include "app/GameEvent.h"
#include "app/panels/base/RecordList.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/Text.h"

#include <string>

namespace {

// The cap is PanelZhuanPan::kRecords, 30; records() passes these options with each push.
RecordListOptions zhuanPanRecordOptions() {
    RecordListOptions o;
    o.width = 236;
    o.height = 35;
    o.lineSpace = 2;
    o.fontSize = 18;
    o.margin = 2;
    o.cap = PanelZhuanPan::kRecords;
    return o;
}

} // namespace

PanelZhuanPan::PanelZhuanPan() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("updateShowItems", [this](const nlohmann::json& body) { showItems(body); });
    // One push carries both the new records and the draws left, and the count is read even when
    // the body has no record list.
    on("updateRecord", [this](const nlohmann::json& body) {
        records(body);
        drawsLeftFrom(body);
    });
    on("updateYuTimes", [this](const nlohmann::json& body) { drawsLeftFrom(body); });
    on("startRotate", [this](const nlohmann::json& body) { rotate(body); });
    // Enables the button without a spin, for a draw that ends with no "startRotate".
    on("openStartBtn", [this](const nlohmann::json&) { setDrawEnabled(true); });
}

float PanelZhuanPan::slotTurn(int slot) {
    // Slots 2 and 4 turn by 45, slots 6 and 8 by -45; the others stay upright.
    switch (slot) {
    case 2:
    case 4:
        return 45;
    case 6:
    case 8:
        return -45;
    default:
        return 0;
    }
}

host::WidgetPtr PanelZhuanPan::initView(const NotifyEvent& record) {
    (void)record;
    // A new view starts with the ten-draw box off, no draws and a fresh spin, so nothing carries
    // over from an earlier opening.
    m_isTen = false;
    m_yuTimes = 0;
    m_spin = WheelSpin(WheelSpin::Wheel::Slots);
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bg", "needload/bg_max1.png");
    util::asyncload(root, "img_bg", "needload/img_pmh_bg.png");
    if (auto get = find("btnGet")) {
        get->setScale(0.8f);
        UIRedPoint::addUIPoint(get, [this](host::Widget&, host::TouchEventType) { draw(); });
    }
    if (auto ten = find("btn_ten"))
        GameEvent::addClickEventListener(ten, [this](host::Widget&) { toggleTen(); });
    if (auto charge = find("btnChongZhi")) {
        charge->setScale(0.9f);
        UIRedPoint::addUIPoint(charge, [](host::Widget&, host::TouchEventType) { HudPart::openPanel("panel_charge"); });
    }
    send("getPanelData");
    return root;
}

void PanelZhuanPan::draw() {
    // m_yuTimes is not lowered here; the new count comes from the server by push.
    send("choujiang", {{"param", m_isTen}});
    // With no draws left the server answers the refusal; the button stays.
    if (m_yuTimes > 0)
        setDrawEnabled(false);
}

void PanelZhuanPan::toggleTen() {
    m_isTen = !m_isTen;
    if (auto box = find<host::Button>("btn_ten"))
        box->loadTextureNormal(m_isTen ? "btn_checkbox_big_sel" : "btn_checkbox_big", host::TextureResType::Plist);
}

void PanelZhuanPan::showItems(const nlohmann::json& body) {
    if (const nlohmann::json* table = list(body, "dataTable")) {
        std::size_t position = 0, skipped = 0;
        for (const auto& entry : *table) {
            ++position;
            const auto index = integer(entry, "index");
            // The entry's own index picks the slot, not its place in the list. Index 8 fills
            // icon8; 0, 9 or a missing index finds no slot and the entry is counted as skipped.
            auto slot = index && *index >= 1 && *index <= kSlots ? find("icon" + std::to_string(*index)) : nullptr;
            if (!slot) {
                ++skipped;
                continue;
            }
            slot->setScale(0.9f);
            // `position` counts skipped entries too. Entries after the eighth still fill their
            // slot but leave its rotation alone.
            if (position <= kSlots)
                slot->setRotation(slotTurn(static_cast<int>(*index)));
            ItemSlotParam p;
            p.parent = slot;
            p.typeId = ScriptPanel::int32(entry.value("id", nlohmann::json()));
            // Without a "num" the parameter keeps its default count.
            if (auto num = number(entry, "num"))
                p.num = ItemCount(*num);
            UIItem::getItem(p);
        }
        if (skipped)
            host::log("lucky wheel: " + std::to_string(skipped) + " prizes without a slot skipped");
    }
    // Checked by key, so that a push without a cost leaves the label as it was instead of emptying
    // it.
    if (body.is_object() && body.contains("needVcoin"))
        setText("labVcoin", text(body, "needVcoin"));
}

void PanelZhuanPan::records(const nlohmann::json& body) {
    const nlohmann::json* texts = list(body, "curWorldRecord");
    if (!texts)
        return;
    if (auto view = find<host::ListView>("worldList"))
        RecordList(view, zhuanPanRecordOptions()).appendFrom(*texts);
}

void PanelZhuanPan::drawsLeftFrom(const nlohmann::json& body) {
    // A body without "yuTimes" sets the count to 0, and draw() then leaves the button enabled.
    m_yuTimes = number(body, "yuTimes").value_or(0);
    setText("labYuTimes", "剩余次数：" + util::numberText(m_yuTimes) + "次");
}

void PanelZhuanPan::rotate(const nlohmann::json& body) {
    const auto index = integer(body, "index");
    // Slots count from 1, so a missing, zero or negative index starts no spin and sends no
    // "rotateStop".
    if (!index || *index <= 0)
        return;
    // The spin's actions live on the pointer: closing the screen drops them, and with them the end.
    m_spin.spin(find("boxPoint"), *index, [this] {
        send("rotateStop");
        setDrawEnabled(true);
    });
}

void PanelZhuanPan::setDrawEnabled(bool on) const {
    if (auto get = find("btnGet"))
        get->setEnabled(on);
}
