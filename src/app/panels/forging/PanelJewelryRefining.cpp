/*
 * Draws the server's answer for the chosen slot and offers a confirmed clearing of that slot's
 * refining. The slot table goes to the SlotForgeScreen base through the constructor, and slotList
 * hands out the same rows. redraw fills the lines and cost cells, then leaves the attribute label
 * to drawAttr. Clearing goes through a confirmation tip whose callback sends the request by
 * itself, without touching the screen object.
 */
#include "app/panels/forging/PanelJewelryRefining.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/AttrList.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace {

// Gloves and rings take two rows each with the same tag, so only the position tells left from
// right; code that looks up a slot by tag alone would find two.
constexpr std::array<WornSlotRow, 8> kJewelrySlots{{
    {Const::ITEM_HAT_POSITION, {}, Const::EQUIP_TAG::HAT, false, {}},
    {Const::ITEM_NICKLACE_POSITION, {}, Const::EQUIP_TAG::NECKLACE, false, {}},
    {Const::ITEM_BELT_POSITION, {}, Const::EQUIP_TAG::BELT, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, Const::EQUIP_TAG::BOOT, false, {}},
    {Const::ITEM_GLOVE1_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_RING1_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_RING2_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
}};

} // namespace

WornSlotTable PanelJewelryRefining::slotList() {
    return kJewelrySlots;
}

PanelJewelryRefining::PanelJewelryRefining()
    : SlotForgeScreen("PanelJewelryRefining", kJewelrySlots,
                      {"jewelry_refining_equip_item", "jewelry_refining_selected", "jewelry_refining_now_item",
                       "jewelry_refining_btn", "refining"}) {}

host::WidgetPtr PanelJewelryRefining::initView(const NotifyEvent& record) {
    auto root = SlotForgeScreen::initView(record);
    if (!root)
        return nullptr;
    // The base has to build the view first, since the clear button is looked up in it; a failed
    // load returns before this.
    UIRedPoint::addUIPoint(find("jewelry_refining_btn_clear"),
                           [this](host::Widget&, host::TouchEventType) { askClear(); });
    return root;
}

void PanelJewelryRefining::askClear() {
    // The button titled "确定" is the tip's cancel button: it carries the clearing. The tip may
    // outlive the screen, so it keeps the slot state rather than the screen.
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS,
                    {{"str", "confirm"}, {"lblConfirm", kClearAsk}, {"btnConfirm", "取消"}, {"btnCancel", "确定"}});
    // The callback copies the path and the handle to the slot state and does not capture the
    // screen. The slot is read when the button is pressed, not when the tip opens, and with no
    // slot chosen the request goes out without selectedId.
    ask.setRef("cancelCallBack", std::function<void()>([path = scriptPath(), current = m_current] {
                   nlohmann::ordered_json body{{"actionid", "clear"}};
                   if (*current)
                       body["selectedId"] = **current;
                   NetClient.PushScriptTable(path, util::encode(body));
               }));
    NetClient.dispatchEvent(ask);
}

void PanelJewelryRefining::redraw(const nlohmann::json& body) {
    if (const nlohmann::json* row = object(body, "data_row")) {
        // A slot's lines and cost replace the last slot's: places past them are emptied.
        const nlohmann::json* info = list(*row, "info");
        // Entry i fills place i, counted from 1: with two lines in info, tips 1 and 2 get text and
        // tips 3 and 4 get an empty string. A missing info list empties all four.
        for (int i = 1; i <= kInfoLines; ++i) {
            const nlohmann::json* line = info ? at(*info, i) : nullptr;
            const std::string shown = line ? text(*line) : std::string();
            setText("jewelry_refining_attr_tip" + std::to_string(i), shown);
        }
        const nlohmann::json* items = list(*row, "items");
        for (int i = 1; i <= kCostCells; ++i)
            costCell(find("jewelry_refining_need_item" + std::to_string(i)), items ? at(*items, i) : nullptr);
    }
    // Runs even when the body has no data_row, so an answer without cur_attr hides the attribute
    // label while the lines and costs stay as they were.
    drawAttr(body);
}

void PanelJewelryRefining::drawAttr(const nlohmann::json& body) {
    auto label = find<host::Text>("jewelry_refining_attr_now");
    if (!label)
        return;
    const std::string key = text(body, "cur_attr");
    std::optional<util::AttrRow> row;
    if (!key.empty()) {
        if (auto n = number(body, "cur_attr_value")) {
            // The formatter takes a list of key and value pairs, so the single attribute is
            // wrapped twice, as [[key, value]], and only the first row of the result is used.
            auto rows = util::BUffAttclearup(nlohmann::json::array({nlohmann::json::array({key, *n})}));
            if (rows && !rows->empty())
                row = rows->front();
        }
    }
    // An attribute the formatter does not know has no line to show.
    if (row)
        label->setString(row->first + row->second);
    label->setVisible(row.has_value());
}
