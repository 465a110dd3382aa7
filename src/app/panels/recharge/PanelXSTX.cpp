/*
 * Runs the expedition page between server answers. Opening sends "fresh", whose answer is sorted
 * into draw records, reward tiers and a ticket price; a tap on a draw then either sends
 * "getReward" or opens the buy dialog for the tickets that are short. The dialog's quantity lives
 * in m_quantity, in the hidden label goumainum and in the typed field, and showQuantity copies the
 * first into the other two. Totals and the order are worked out from m_quantity, while plus and
 * minus start from the label's text.
 */
#include "app/panels/recharge/PanelXSTX.h"

#include "app/GameEvent.h"
#include "app/config/ItemConfig.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Log.h"
#include "host/Text.h"

#include <algorithm>

namespace {

const host::Size kXstxFieldSize{100, 45};
constexpr float kXstxFieldFont = 20;
constexpr int kXstxFieldChars = 100;
const host::Vec2 kXstxFieldAt{78, 15};

void xstxOutline2(const host::WidgetPtr& label) {
    if (auto t = std::dynamic_pointer_cast<host::Text>(label); t && !t->isReleased())
        t->enableOutline({0, 0, 0, 255}, 2);
}

// The item type of an entry [item type id, count], or nothing.
std::optional<int32_t> xstxEntryType(const nlohmann::json* entry) {
    // The first element is read below, so an empty array has to stop here.
    if (!entry || !entry->is_array() || entry->empty())
        return std::nullopt;
    return ScriptPanel::int32((*entry)[0]);
}

// The pointer leads into the record itself, so it holds only while that record is neither replaced
// nor destroyed.
const nlohmann::json* xstxFirstItem(const nlohmann::json& record) {
    const nlohmann::json* items = ScriptPanel::list(record, "items");
    return items ? ScriptPanel::at(*items, 1) : nullptr;
}

} // namespace

PanelXSTX::PanelXSTX()
    : ScriptPanel({kModule, kPath, {kModule}}), m_dialog({PurchaseDialog::SplitBy::Bound, kCheckKey, "expedition"}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
    on("getReward", [this](const nlohmann::json& body) { getReward(body); });
}

host::WidgetPtr PanelXSTX::initView(const NotifyEvent& record) {
    (void)record;
    // State from an earlier opening is dropped first, so a tap before the next "fresh" answer
    // finds no draw record and sends nothing.
    m_drawSize = 1;
    m_draws.clear();
    m_price.reset();
    m_quantity = 1;
    m_ticketName.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto b = find("Button_dh"))
        UIRedPoint::addUIPoint(b, [](host::Widget&, host::TouchEventType) { HudPart::openPanel("timelimit_txdh"); });
    // The size is captured by value, so each button keeps its own 1 or 10 after the loop ends.
    for (int64_t size : {1, 10})
        if (auto b = find("Button_tx" + std::to_string(size)))
            UIRedPoint::addUIPoint(b, [this, size](host::Widget&, host::TouchEventType) { tapDraw(size); });
    xstxOutline2(find("Label_tip"));
    for (const char* name : {"Label_dh", "Label_yyytxq", "Label_txqNum"})
        TimeLimitedOffer::outline(find(name));

    m_dialog.attach(find("sort_mainitemgm"));
    if (auto close = find("sort_itemclose"))
        GameEvent::addClickEventListener(close, [this](host::Widget&) { m_dialog.setShown(false); });
    m_dialog.bindButtons([this] { minus(); }, [this] { plus(); }, [this] { clickBuy(); });
    // Hidden but still in use: showQuantity writes the quantity into this label, and minus and
    // plus read it back from there.
    if (auto label = m_dialog.part("goumainum"))
        label->setVisible(false);
    if (auto holder = m_dialog.part("sort_numbg")) {
        util::TextFieldParams p;
        p.size = kXstxFieldSize;
        p.x = kXstxFieldAt.x;
        p.y = kXstxFieldAt.y;
        p.fontSize = kXstxFieldFont;
        p.maxlen = kXstxFieldChars;
        p.anchor = host::Vec2{0.5f, 0.5f};
        p.text = "1";
        p.listener = [this](host::TextField& f, host::TextFieldEventType type) { onField(f, type); };
        auto f = util::newTextField(p);
        f->setName(kQuantityField);
        holder->addChild(f);
        // Only a weak reference: once the field is gone, field() yields nothing and showQuantity
        // writes the label alone.
        m_field = f;
    }
    return root;
}

void PanelXSTX::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

std::shared_ptr<host::TextField> PanelXSTX::field() const {
    auto f = m_field.lock();
    return host::Node::isNull(f) ? nullptr : f;
}

// Nothing of the previous answer is merged in. When two records share a draw size, or two are
// prices, the later one wins.
void PanelXSTX::fresh(const nlohmann::json& body) {
    m_draws.clear();
    m_price.reset();
    nlohmann::json tiers = nlohmann::json::array();
    if (const nlohmann::json* data = list(body, "itemData"))
        for (const auto& record : *data) {
            const auto type = integer(record, "type");
            if (type == 1) {
                const auto size = integer(record, "num");
                // Only sizes that have a button are kept: a num of 5 is dropped, so m_draws holds
                // at most the keys 1 and 10.
                if (size == 1 || size == 10)
                    m_draws[*size] = record;
            } else if (type == 2) {
                if (tiers.size() < static_cast<std::size_t>(kTiers))
                    tiers.push_back(record);
            } else if (type == 3) {
                m_price = record;
            }
        }
    drawTiers(tiers);
    for (const auto& [size, draw] : m_draws)
        TimeLimitedOffer::fillSlot(find("box_tx" + std::to_string(size)), xstxFirstItem(draw));
    // The ticket count comes from the record of the size tapped last, or of the single draw before
    // any tap; without that record the label keeps its text.
    if (auto it = m_draws.find(m_drawSize); it != m_draws.end())
        setText("Label_txqNum", util::numberText(integer(it->second, "txMaterialNUm").value_or(0)));
    // A new answer also ends the lock that a draw has set.
    lockDraws(false);
}

void PanelXSTX::drawTiers(const nlohmann::json& tiers) const {
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        auto tier = find("PanelXSTX_di" + std::to_string(i + 1));
        if (!tier)
            continue;
        const nlohmann::json& record = tiers[i];
        CellParts::setText(tier, "Label", text(record, "num") + "%");
        TimeLimitedOffer::outline(HudPart::find<host::Widget>(tier, "Label"));
        const nlohmann::json* items = list(record, "items");
        for (int k = 1; k <= 4; ++k) {
            auto slot = HudPart::find<host::Widget>(tier, "reward" + std::to_string(k));
            if (!slot)
                continue;
            // With two items, reward1 and reward2 show while reward3 and reward4 are hidden and
            // given no entry.
            const nlohmann::json* entry = items ? at(*items, k) : nullptr;
            slot->setVisible(entry != nullptr);
            TimeLimitedOffer::fillSlot(slot, entry);
        }
    }
}

void PanelXSTX::getReward(const nlohmann::json& body) {
    const nlohmann::json* rewards = list(body, "rewards");
    if (rewards && !rewards->empty())
        HudPart::openPanel("extend_Rewards", {{"rewards", *rewards}});
    // Outside the condition, so that an answer without rewards gives the buttons back too.
    lockDraws(false);
}

void PanelXSTX::lockDraws(bool locked) const {
    // Both buttons change together, so a ten-draw can't be started while a single draw waits for
    // its answer.
    for (const char* name : {"Button_tx1", "Button_tx10"})
        if (auto b = find(name))
            util::btnSetEnable(b.get(), !locked);
}

void PanelXSTX::tapDraw(int64_t size) {
    // Remembered even when the draw doesn't go through: the purchase sends it as its index, and
    // the next "fresh" picks the ticket count by it.
    m_drawSize = size;
    auto it = m_draws.find(size);
    if (it == m_draws.end()) {
        host::log("expedition: no draw record of size " + std::to_string(size));
        return;
    }
    const nlohmann::json& draw = it->second;
    // A record without a num costs as many tickets as the draw has size.
    const int64_t needed = integer(draw, "num").value_or(size);
    // Clamped so that a hostile count cannot overflow the subtraction below.
    const int64_t owned =
        std::clamp<int64_t>(integer(draw, "txMaterialNUm").value_or(0), 0, std::max<int64_t>(needed, 0));
    // With 10 needed and 3 owned, the dialog opens for 7. A stock of 25 has been clamped to 10, so
    // nothing is short and the draw is sent.
    if (needed > owned) {
        if (!m_price) {
            host::log("expedition: no ticket price, no purchase dialog");
            return;
        }
        m_quantity = std::max<int64_t>(needed - owned, 1);
        // Label and field are filled before the dialog shows, so the first press on plus counts on
        // from the missing number, 7 to 8.
        showQuantity();
        setUpDialog(draw);
        m_dialog.setShown(true);
        return;
    }
    send("getReward", {{"index", size}});
    lockDraws(true);
}

// The price entry is read as [currency, amount]. One element is enough for the currency, the
// amount needs two; both are nothing while no price record is held.
std::optional<int64_t> PanelXSTX::priceCurrency() const {
    const nlohmann::json* entry = m_price ? xstxFirstItem(*m_price) : nullptr;
    if (!entry || !entry->is_array() || entry->empty())
        return std::nullopt;
    return ScriptPanel::integer((*entry)[0]);
}

std::optional<double> PanelXSTX::unitPrice() const {
    const nlohmann::json* entry = m_price ? xstxFirstItem(*m_price) : nullptr;
    if (!entry || !entry->is_array() || entry->size() < 2)
        return std::nullopt;
    return ScriptPanel::number((*entry)[1]);
}

void PanelXSTX::setUpDialog(const nlohmann::json& draw) {
    // An entry without a readable type leaves 0 in the slot and an empty name, and the dialog is
    // still set up with its totals.
    const auto ticket = xstxEntryType(xstxFirstItem(draw));
    if (auto slot = m_dialog.part("sort_itembg")) {
        ItemSlotParam p;
        p.parent = slot;
        p.typeId = ticket.value_or(0);
        p.isshowtip = true;
        UIItem::getItem(p);
    }
    const ItemCfg* cfg = ticket ? ItemConfig.GetConfig(*ticket) : nullptr;
    // Kept beyond this call because clickBuy passes it to the confirmation.
    m_ticketName = cfg ? cfg->Name : std::string();
    CellParts::setText(m_dialog.dialog(), "itemname", m_ticketName);
    const auto price = unitPrice();
    CellParts::setText(m_dialog.dialog(), "goumainum_sortxuan", price ? util::numberText(*price) : std::string());
    updateTotals();
    m_dialog.showCurrency(priceCurrency());
}

void PanelXSTX::updateTotals() const {
    m_dialog.showTotals(m_quantity, priceCurrency(), unitPrice());
}

void PanelXSTX::showQuantity() const {
    const std::string shown = util::numberText(m_quantity);
    CellParts::setText(m_dialog.dialog(), "goumainum", shown);
    if (auto f = field())
        f->setString(shown);
}

void PanelXSTX::minus() {
    const auto label = std::dynamic_pointer_cast<host::Text>(m_dialog.part("goumainum"));
    const auto n = label ? PurchaseDialog::quantityOf(label->getString()) : std::nullopt;
    // The floor is 1: 5 becomes 4, while 1, 0 and a text without a whole number all give 1.
    m_quantity = !n || *n < 2 ? 1 : *n - 1;
    showQuantity();
    updateTotals();
}

void PanelXSTX::plus() {
    const auto label = std::dynamic_pointer_cast<host::Text>(m_dialog.part("goumainum"));
    const auto n = label ? PurchaseDialog::quantityOf(label->getString()) : std::nullopt;
    // An empty label holds no number, so the first press gives 1; after that 4 gives 5.
    m_quantity = n ? *n + 1 : 1;
    showQuantity();
    updateTotals();
}

void PanelXSTX::onField(host::TextField& f, host::TextFieldEventType event) {
    auto label = m_dialog.part("goumainum");
    switch (event) {
    case host::TextFieldEventType::AttachWithIME:
        if (label)
            label->setVisible(false);
        // Editing starts from nothing, so the totals below are worked out for 0 until a digit is
        // typed.
        m_quantity = 0;
        f.setString("");
        CellParts::setText(m_dialog.dialog(), "goumainum", "");
        break;
    case host::TextFieldEventType::InsertText:
    case host::TextFieldEventType::DeleteBackward:
        // The field isn't written back while the player types; the label catches up when editing
        // ends.
        m_quantity = PurchaseDialog::quantityOf(f.getString()).value_or(0);
        break;
    case host::TextFieldEventType::DetachWithIME:
        m_quantity = PurchaseDialog::quantityOf(f.getString()).value_or(0);
        showQuantity();
        break;
    }
    updateTotals();
}

void PanelXSTX::clickBuy() {
    const int64_t q = m_quantity;
    // Without a cost no confirmation is asked for and the dialog stays as it is.
    const auto cost = m_dialog.check(q, priceCurrency(), unitPrice());
    if (!cost)
        return;
    // The tip may outlive the page: the request carries its own values, the page's part runs only
    // while the page lives.
    const nlohmann::ordered_json request{{"actionid", "buy"}, {"index", m_drawSize}, {"num", q}};
    // m_alive is destroyed with the page, which makes this weak copy expire; the callback touches
    // members only after testing it.
    std::weak_ptr<char> alive = m_alive;
    m_dialog.confirm(*cost, m_ticketName, [this, alive, request] {
        if (!alive.expired()) {
            // The request already carries the old quantity, so an order for 7 goes out as 7 after
            // this reset.
            m_quantity = 1;
            showQuantity();
            m_dialog.setShown(false);
        }
        NetClient.PushScriptTable(kPath, util::encode(request));
    });
}
