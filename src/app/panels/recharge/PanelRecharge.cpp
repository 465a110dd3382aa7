#include "app/panels/recharge/PanelRecharge.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRechargeBoxWidth = 150, kRechargeBoxHeight = 45, kRechargeBoxFont = 25;
constexpr float kRechargeBoxX = 810, kRechargeBoxY = 65;

// One [type id, count] entry of an offer's items into its slot; anything else empties the slot.
void rechargeItemSlot(const host::WidgetPtr& box, const nlohmann::json* entry) {
    if (!box)
        return;
    ItemSlotParam p;
    p.parent = box;
    p.typeId = 0;
    if (entry && entry->is_array() && entry->size() == 2) {
        auto typeId = ScriptPanel::int32((*entry)[0]);
        auto count = ScriptPanel::number((*entry)[1]);
        if (typeId && count) {
            p.typeId = *typeId;
            p.num = *count;
        }
    }
    UIItem::getItem(p);
}

} // namespace

PanelRecharge::PanelRecharge() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) {
        const nlohmann::json* data = list(body, "data");
        m_rows = data ? *data : nlohmann::json::array();
        if (auto view = find<UITableView>("datalist")) {
            // Bound first, so that a later update is compared with these rows; the first list of an
            // opening has no cells yet, so binding draws nothing and the reload fills each cell once.
            view->bindData(m_rows);
            reloadList(*view, static_cast<int64_t>(m_rows.size()),
                       [this](host::Widget& cell, int64_t index) { fillCell(cell, index); });
        }
    });
    on("upreqData", [this](const nlohmann::json& body) {
        const nlohmann::json* data = list(body, "data");
        m_rows = data ? *data : nlohmann::json::array();
        // The shown cells are redrawn, and only when the rows differ from the last ones bound.
        if (auto view = find<UITableView>("datalist"))
            view->bindData(m_rows);
    });
}

host::WidgetPtr PanelRecharge::initView(const NotifyEvent& record) {
    (void)record;
    m_rows = nlohmann::json::array();
    m_amount = 0;
    auto root = loadView();
    if (!root)
        return nullptr;
    auto holder = find("PanelRecharge_bj1");
    if (holder) {
        if (auto button = HudPart::find<host::Widget>(holder, "Button"))
            GameEvent::addClickEventListener(button, [this](host::Widget&) { pay(); });
        util::EditBoxParams p;
        p.image = std::string("picicon/null.png");
        p.size = {kRechargeBoxWidth, kRechargeBoxHeight};
        p.name = kAmountBox;
        p.fontSize = kRechargeBoxFont;
        p.x = kRechargeBoxX;
        p.y = kRechargeBoxY;
        p.anchor = host::Vec2{0.5f, 0.5f};
        p.listener = [this](const std::string& event, host::EditBox& box) { onEdit(event, box); };
        auto box = util::newEditBox(p);
        // The prompt is the box's text, not a placeholder: confirming it untouched pays nothing.
        box->setText(kAmountPrompt);
        holder->addChild(box);
    }
    setText("shuru", "");
    return root;
}

void PanelRecharge::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

double PanelRecharge::typedAmount(const std::string& text) {
    auto value = util::toNumber(text);
    if (!value || !std::isfinite(*value))
        return 0;
    return std::min(*value, kMaxAmount);
}

void PanelRecharge::onEdit(const std::string& event, host::EditBox& box) {
    if (event == "began") {
        setText("shuru", "");
        return;
    }
    if (event != "changed" && event != "return")
        return;
    m_amount = typedAmount(box.getText());
    if (event == "return")
        box.setText(util::numberText(m_amount));
}

void PanelRecharge::pay() {
    if (!(m_amount > 0)) {
        NetClient.alertLocalMsg(kBadAmount, "alert");
        return;
    }
    PlatformTool::doSdkPay(kCustomPayId, m_amount);
}

void PanelRecharge::fillCell(host::Widget& cell, int64_t index) const {
    const nlohmann::json* found = at(m_rows, index);
    if (!found)
        return;
    // A row that is not a record fills the cell as an empty offer whose button does nothing, so a
    // reused cell keeps nothing of the offer it showed before.
    static const nlohmann::json kNoOffer = nlohmann::json::object();
    const bool isOffer = found->is_object();
    const nlohmann::json& row = isOffer ? *found : kNoOffer;
    auto root = cell.shared_from_this();
    auto node = [&](const char* name) { return HudPart::find<host::Widget>(root, name); };
    auto label = [&](const char* name, const std::string& value) {
        if (auto t = HudPart::find<host::Text>(root, name))
            t->setString(value);
    };

    if (auto button = node("Button")) {
        nlohmann::json open = nlohmann::json::object();
        for (const auto& [field, from] : {std::pair{"key", "goldid"}, std::pair{"num", "gold"}})
            if (!text(row, from).empty())
                open[field] = row.at(from);
        // Reused cells: each fill binds the button to its own offer, whatever the offer's state.
        if (isOffer)
            GameEvent::addClickEventListener(
                button, [open](host::Widget&) { HudPart::openPanel(PanelrechargePop::kKey, open); });
        else
            GameEvent::addClickEventListener(button, [](host::Widget&) {});
    }
    if (auto icon = HudPart::find<host::ImageView>(root, "PanelRecharge_icon1"))
        icon->loadTexture(kIconPrefix + std::to_string(index), host::TextureResType::Plist);
    label("gold", "$" + (isOffer ? text(row, "gold") : std::string("0")));

    const nlohmann::json* items = list(row, "item");
    rechargeItemSlot(node("itembox_1"), items ? at(*items, 1) : nullptr);
    rechargeItemSlot(node("itembox_2"), items ? at(*items, 2) : nullptr);

    const std::string info = isOffer ? text(row, "info") : std::string("0");
    const bool noInfo = info == "0";
    if (auto w = node("info"))
        w->setVisible(!noInfo);
    if (auto w = node("info1"))
        w->setVisible(!noInfo);
    if (!noInfo)
        label("info1", info);

    const bool taken = number(row, "lingq").value_or(0) > 0;
    if (auto w = node("chognzhimain"))
        w->setVisible(!taken);
    if (auto w = node("yilingqu"))
        w->setVisible(taken);
}
