/*
 * Shows the gift's items and sends the typed gift code. Opening requests "init", whose push fills
 * the five cells. The edit box copies its text into m_jhm as it changes, and the claim button
 * sends that copy and then clears both it and the box.
 */
#include "app/panels/events/PanelFestival.h"

#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/EditBox.h"
#include "host/Text.h"

namespace {

constexpr host::Color4B kFestivalWhite{255, 255, 255, 255};
constexpr float kFestivalBoxWidth = 200;
constexpr float kFestivalBoxHeight = 45;
constexpr float kFestivalBoxFont = 25;
constexpr float kFestivalBoxX = 100;
constexpr float kFestivalBoxY = 25;

} // namespace

PanelFestival::PanelFestival() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("init", [this](const nlohmann::json& body) { drawItems(list(body, "items")); });
}

host::WidgetPtr PanelFestival::initView(const NotifyEvent& record) {
    (void)record;
    // A code typed in an earlier view must not be sent from a new one.
    m_jhm.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto caption = find<host::Text>("festival_label")) {
        caption->setTextColor(kFestivalWhite);
        util::EditBoxParams p;
        p.image = std::string("picicon/null.png");
        p.size = {kFestivalBoxWidth, kFestivalBoxHeight};
        p.name = kInputName;
        p.fontSize = kFestivalBoxFont;
        p.color = kFestivalWhite;
        p.x = kFestivalBoxX;
        p.y = kFestivalBoxY;
        // Centred on its position: a width of 200 at x 100 covers 0 to 200 inside the caption.
        p.anchor = host::Vec2{0.5f, 0.5f};
        p.listener = [this](const std::string& event, host::EditBox& box) { onEdit(event, box); };
        auto box = util::newEditBox(p);
        box->setText("");
        // The box is a child of the caption, which is why editing blanks the caption's text and
        // does not hide the node: hiding it would hide the box as well. Without a caption there is
        // no box, and a claim sends an empty code.
        caption->addChild(box);
    }
    if (auto button = find("festival_btn"))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { claim(); });
    return root;
}

void PanelFestival::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelFestival::onEdit(const std::string& event, host::EditBox& box) {
    if (event == "began") {
        // The caption makes way for the typed code and stays away for this opening.
        if (auto caption = find<host::Text>("festival_label"))
            caption->setString("");
        return;
    }
    // Stored on each change, so a claim pressed before "return" still sends the current text.
    if (event == "changed") {
        m_jhm = box.getText();
    } else if (event == "return") {
        m_jhm = box.getText();
        box.setText(m_jhm);
    }
}

void PanelFestival::claim() {
    // Sent as typed, an empty code included; the code is never written to the log.
    send("claim", {{"str", m_jhm}});
    // A second press without new typing sends an empty code, not the same one again.
    m_jhm.clear();
    if (auto box = find<host::EditBox>(kInputName))
        box->setText("");
}

// With no list at all, the five cells are still drawn as empty slots.
void PanelFestival::drawItems(const nlohmann::json* items) {
    for (int n = 1; n <= kItems; ++n) {
        auto cell = find("festival_item" + std::to_string(n));
        if (!cell)
            continue;
        // Cleared first, so a repeated "init" push does not stack slots in the cell.
        cell->removeAllChildren();
        ItemSlotParam p;
        p.parent = cell;
        // A push with fewer entries, or an entry that is not [type id, count], leaves an empty slot.
        if (const nlohmann::json* entry = items ? at(*items, n) : nullptr;
            entry && entry->is_array() && entry->size() >= 2) {
            const auto id = ScriptPanel::int32((*entry)[0]);
            const auto num = ScriptPanel::number((*entry)[1]);
            // [1001, 2] fills the slot; a type id of 0 or a count that is no number leaves it
            // empty.
            if (id && *id > 0 && num) {
                p.typeId = *id;
                p.num = ItemCount(*num);
            }
        }
        UIItem::getItem(p);
    }
}
