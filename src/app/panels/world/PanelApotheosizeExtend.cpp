#include "app/panels/world/PanelApotheosizeExtend.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"

#include <cmath>
#include <optional>

namespace {

template <class T = host::Widget> std::shared_ptr<T> apotheosizeCardPart(host::Widget& card, const std::string& name) {
    return std::dynamic_pointer_cast<T>(card.findByName(name));
}

// What the recharge pop-up is handed of a pay id or a price: the number, or 0 for anything that
// is none (the pop-up refuses 0). Whole numbers stay whole.
nlohmann::json apotheosizePopUpNumber(const nlohmann::json* v) {
    const std::optional<double> n = v ? ScriptPanel::number(*v) : std::nullopt;
    if (!n)
        return 0;
    if (v->is_number_integer())
        return *v;
    if (*n == std::trunc(*n) && std::fabs(*n) < 9.0e15)
        return static_cast<int64_t>(*n);
    return *n;
}

// A pack counts as sent when any of its lists reaches it.
bool apotheosizeHasPack(const nlohmann::json& body, int64_t i) {
    for (const char* key : {"payid", "prize", "isBuyed", "items"})
        if (const nlohmann::json* l = ScriptPanel::list(body, key); l && ScriptPanel::at(*l, i))
            return true;
    return false;
}

// One content cell: its old slot goes, then entry {type id, count} makes a new one. An entry
// without a usable type id leaves the cell empty.
void apotheosizeFillCell(const host::WidgetPtr& cell, const nlohmann::json* entry) {
    if (!cell)
        return;
    cell->removeAllChildren();
    if (!entry || !entry->is_array())
        return;
    const nlohmann::json* id = ScriptPanel::at(*entry, 1);
    const std::optional<int32_t> typeId = id ? ScriptPanel::int32(*id) : std::nullopt;
    if (!typeId)
        return;
    ItemSlotParam p;
    p.parent = cell;
    p.typeId = typeId;
    if (const nlohmann::json* count = ScriptPanel::at(*entry, 2))
        if (auto n = ScriptPanel::number(*count))
            p.num = ItemCount(*n);
    UIItem::getItem(p);
}

} // namespace

PanelApotheosizeExtend::PanelApotheosizeExtend() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const nlohmann::json& body) { update(body); });
}

host::WidgetPtr PanelApotheosizeExtend::initView(const NotifyEvent& record) {
    (void)record;
    return loadView();
}

void PanelApotheosizeExtend::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelApotheosizeExtend::update(const nlohmann::json& body) {
    for (int64_t i = 1; i <= kPacks; ++i)
        if (auto card = find("apotheosize_bg" + std::to_string(i)))
            drawCard(*card, i, body);
}

void PanelApotheosizeExtend::drawCard(host::Widget& card, int64_t i, const nlohmann::json& body) {
    auto button = apotheosizeCardPart<host::Button>(card, "apotheosize_btn");
    auto price = apotheosizeCardPart(card, "apotheosize_prize");
    auto bought = apotheosizeCardPart(card, "apotheosize_ygm");
    const bool sent = apotheosizeHasPack(body, i);
    const auto entryOf = [&](const char* key) -> const nlohmann::json* {
        const nlohmann::json* l = list(body, key);
        return l ? at(*l, i) : nullptr;
    };

    if (button) {
        if (sent) {
            nlohmann::json open{{"str", kRechargeKey},
                                {"key", apotheosizePopUpNumber(entryOf("payid"))},
                                {"num", apotheosizePopUpNumber(entryOf("prize"))}};
            GameEvent::addClickEventListener(button, [open = std::move(open)](host::Widget&) {
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, open));
            });
        } else {
            button->addClickEventListener(nullptr);
        }
    }
    // Only a 0 leaves a pack to buy; a pack without its flag counts as bought.
    const nlohmann::json* flag = entryOf("isBuyed");
    const std::optional<double> buyed = flag ? ScriptPanel::numberOnly(*flag) : std::nullopt;
    const bool forSale = !sent || (buyed && *buyed == 0);
    if (price)
        price->setVisible(sent && forSale);
    if (bought)
        bought->setVisible(sent && !forSale);
    if (button)
        button->setEnabled(forSale);

    const nlohmann::json* contents = entryOf("items");
    for (int64_t j = 1; j <= kPackItems; ++j)
        apotheosizeFillCell(apotheosizeCardPart(card, "apotheosize_item" + std::to_string(j)),
                            contents && contents->is_array() ? at(*contents, j) : nullptr);
}
