/*
 * Shows the store's offers and takes a purchase from the tapped cell to the request. Choosing a
 * tab sends "fresh"; the answer replaces m_offers and reloads the grid, and a tap on a cell sets
 * m_selected and fills the buy dialog. The text in the quantity box is the one record of the
 * quantity: minus, plus and typing change it, and updateTotals and clickBuy parse it anew. Offers
 * are looked up by row number from 1 at each use, since a later "fresh" replaces the whole list.
 */
#include "app/panels/recharge/PanelStore.h"

#include "app/GameEvent.h"
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/Text.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kStoreBoxWidth = 100;
constexpr float kStoreBoxHeight = 45;
constexpr float kStoreBoxFont = 25;
const host::Color4B kStoreUnderLimit{0x00, 0xff, 0x00, 255};
const host::Color4B kStoreAtLimit{0xff, 0x00, 0x00, 255};

// The same list serves the first drawing in initView and the later updates set up in onScreenOpen.
// The node numbers don't follow the order of the fields: goldnum3 is the bound game money and
// goldnum2 the VCoin.
const std::vector<MoneyLabel>& storeMoneyLabels() {
    static const std::vector<MoneyLabel> labels{{"goldnum1", MoneyField::GameMoney},
                                                {"goldnum3", MoneyField::GameMoneyBind},
                                                {"goldnum2", MoneyField::VCoin},
                                                {"goldnum4", MoneyField::VCoinBind}};
    return labels;
}

// The daily limit of an offer: present only with `xiangounum`; a missing `purchasenum` counts as
// a limit of 0, so such an offer cannot be bought.
struct StoreLimit {
    int64_t bought = 0;
    int64_t limit = 0;
    // Never negative: a limit of 10 with 3 bought leaves 7, with 12 bought 0. If the subtraction
    // overflows, a negative bought count means the true result is too large, so the maximum is
    // returned; otherwise it is far below zero and becomes 0.
    int64_t left() const {
        int64_t d = 0;
        if (__builtin_sub_overflow(limit, bought, &d))
            return bought < 0 ? std::numeric_limits<int64_t>::max() : 0;
        return std::max<int64_t>(d, 0);
    }
    bool reached() const { return bought >= limit; }
};

// Mind the keys: xiangounum carries the count already bought and purchasenum the limit.
std::optional<StoreLimit> storeLimit(const nlohmann::json& offer) {
    const auto bought = ScriptPanel::integer(offer, "xiangounum");
    if (!bought)
        return std::nullopt;
    return StoreLimit{*bought, ScriptPanel::integer(offer, "purchasenum").value_or(0)};
}

std::optional<int64_t> storeCurrency(const nlohmann::json& offer) {
    return ScriptPanel::integer(offer, "currency");
}

// Fills the slot of a grid cell or of the dialog. Without a readable itemID the type stays 0, and
// count and bind flag are not read.
void storeSlot(const host::WidgetPtr& slot, const nlohmann::json& offer) {
    if (host::Node::isNull(slot))
        return;
    ItemSlotParam p;
    p.parent = slot;
    p.typeId = 0;
    if (auto it = offer.find("itemID"); it != offer.end())
        if (auto id = ScriptPanel::int32(*it)) {
            p.typeId = *id;
            if (auto num = ScriptPanel::number(offer, "itemnum"))
                p.num = ItemCount(*num);
            // Only the bind bit of 2 - bind is read, and it equals bind's own low bit; taking it
            // directly spares the subtraction that a hostile flag would overflow.
            p.bind = static_cast<int32_t>(ScriptPanel::integer(offer, "bind").value_or(0) & 0x1);
        }
    UIItem::getItem(p);
}

} // namespace

PanelStore::PanelStore()
    : ScriptPanel({kModule, kPath, {kModule}}), m_dialog({PurchaseDialog::SplitBy::Cover, kCheckKey, "store"}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelStore::initView(const NotifyEvent& record) {
    (void)record;
    // Tab 0 matches no button, so the selectTabIndex(1) of onScreenOpen passes its "same tab" test
    // and sends the first request.
    m_tab = 0;
    m_selected = 1;
    m_offers = nlohmann::json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kTabs; ++i)
        if (auto tab = find("Button_store" + std::to_string(i)))
            GameEvent::addClickEventListener(tab, [this, i](host::Widget&) { tapTab(i); });
    m_dialog.attach(find("sort_mainitemgm"));
    if (auto close = find("sort_itemclose"))
        GameEvent::addClickEventListener(close, [this](host::Widget&) { hideDialog(); });
    m_dialog.bindButtons([this] { minus(); }, [this] { plus(); }, [this] { clickBuy(); });
    if (auto holder = m_dialog.part("sort_numbg")) {
        util::EditBoxParams p;
        p.image = std::string();
        p.size = {kStoreBoxWidth, kStoreBoxHeight};
        p.name = kQuantityBox;
        p.fontSize = kStoreBoxFont;
        const host::Size area = holder->getContentSize();
        p.x = area.width / 2;
        p.y = area.height / 2;
        // Typing redraws the totals through this listener; minus and plus call updateTotals
        // themselves after writing to the box.
        p.listener = [this](const std::string& event, host::EditBox&) {
            if (event == "changed" || event == "return")
                updateTotals();
        };
        auto edit = util::newEditBox(p);
        edit->setText("1");
        holder->addChild(edit);
        // Held weakly because the box belongs to the node tree; box() checks that it still exists.
        m_box = edit;
    }
    drawMoneyLabels(root, storeMoneyLabels());
    return root;
}

void PanelStore::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    followMoneyLabels(events(), view(), storeMoneyLabels());
    selectTabIndex(1);
}

// Null once the box is gone, in which case boxText reads as empty and setBox does nothing.
std::shared_ptr<host::EditBox> PanelStore::box() const {
    auto b = m_box.lock();
    return host::Node::isNull(b) ? nullptr : b;
}

std::string PanelStore::boxText() const {
    auto b = box();
    return b ? b->getText() : std::string();
}

void PanelStore::setBox(const std::string& text) const {
    if (auto b = box())
        b->setText(text);
}

// Resetting to 1 here lets the next offer start at one piece, since tapOffer doesn't touch the
// box.
void PanelStore::hideDialog() {
    setBox("1");
    m_dialog.setShown(false);
}

// The dialog closes on any tab tap. A tap on the current tab redraws the highlights but sends no
// request.
void PanelStore::tapTab(int tab) {
    hideDialog();
    if (tab == m_tab) {
        drawTabs();
        return;
    }
    selectTabIndex(tab);
}

void PanelStore::selectTabIndex(int tab) {
    if (tab == m_tab)
        return;
    m_tab = tab;
    drawTabs();
    send("fresh", {{"tab", tab}});
}

void PanelStore::drawTabs() const {
    for (int i = 1; i <= kTabs; ++i)
        if (auto tab = find("Button_store" + std::to_string(i)))
            tab->setHighlighted(i == m_tab);
}

void PanelStore::fresh(const nlohmann::json& body) {
    const nlohmann::json* offers = list(body, "storeData");
    // Copied into the member because cells and the dialog read the offers long after this push has
    // been handled. A push without the list empties the store.
    m_offers = offers ? *offers : nlohmann::json::array();
    auto grid = find<UITableView>("sort_itembglist");
    if (!grid)
        return;
    grid->setAnimateEnabled(true);
    reloadList(*grid, static_cast<int64_t>(m_offers.size()),
               [this](host::Widget& cell, int64_t row) { fillOffer(cell, row); });
}

void PanelStore::fillOffer(host::Widget& cell, int64_t row) {
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json* entry = at(m_offers, row);
    // An entry that is no object is drawn as an empty offer. kNone is static so that the reference
    // stays valid.
    const nlohmann::json& offer = entry && entry->is_object() ? *entry : kNone;
    auto self = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    storeSlot(HudPart::find<host::Widget>(self, "sort_itembgbox"), offer);
    CellParts::setText(self, "itemname", text(offer, "Name"));
    CellParts::setText(self, "price", text(offer, "currencynum"));
    PurchaseDialog::showRowIcon(self, storeCurrency(offer));
    // A missing value equals neither 1 nor 2, so both marks are then hidden.
    const auto salable = integer(offer, "salable");
    TimeLimitedOffer::show(HudPart::find<host::Widget>(self, "sort_remai"), salable == 1);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(self, "sort_xiangou"), salable == 2);
    const auto limit = storeLimit(offer);
    if (auto bought = HudPart::find<host::Text>(self, "xiangouname")) {
        bought->setVisible(limit.has_value());
        if (limit) {
            // Reads as bought/limit: "3/10" in the under-limit colour, "10/10" in the at-limit
            // colour.
            bought->setString(util::numberText(limit->bought) + "/" + util::numberText(limit->limit));
            bought->setTextColor(limit->reached() ? kStoreAtLimit : kStoreUnderLimit);
        }
    }
    TimeLimitedOffer::show(HudPart::find<host::Widget>(self, "sort_zhekou"), !limit);
    cell.setTouchEnabled(true);
    UIRedPoint::addUIPoint(self, [this](host::Widget& sender, host::TouchEventType) { tapOffer(sender); });
}

void PanelStore::tapOffer(host::Widget& cell) {
    // The row is asked of the cell at the time of the tap rather than captured when the cell was
    // filled.
    const int64_t row = UITableView::entryIndexOf(cell);
    const nlohmann::json* offer = at(m_offers, row);
    if (!offer || !offer->is_object())
        return;
    // Set before initPurchase, which finds its offer through selected().
    m_selected = row;
    initPurchase();
    m_dialog.setShown(true);
}

// The pointer leads into m_offers and is good until the next "fresh", so callers fetch it again
// rather than keep it.
const nlohmann::json* PanelStore::selected() const {
    const nlohmann::json* offer = at(m_offers, m_selected);
    return offer && offer->is_object() ? offer : nullptr;
}

void PanelStore::initPurchase() {
    const nlohmann::json* offer = selected();
    if (!offer)
        return;
    storeSlot(m_dialog.part("sort_itembg"), *offer);
    CellParts::setText(m_dialog.dialog(), "itemname", text(*offer, "Name"));
    CellParts::setText(m_dialog.dialog(), "goumainum_sortxuan", text(*offer, "currencynum"));
    m_dialog.showCurrency(storeCurrency(*offer));
    updateTotals();
}

void PanelStore::updateTotals() const {
    const auto q = PurchaseDialog::quantityOf(boxText());
    // A quantity that is missing or out of range blanks all the totals, so no cost of an earlier
    // quantity stays on show.
    if (!PurchaseDialog::inRange(q)) {
        m_dialog.showTotals(std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    const nlohmann::json* offer = selected();
    if (!offer)
        return;
    m_dialog.showTotals(q, storeCurrency(*offer), number(*offer, "currencynum"));
}

// 5 becomes 4; 1 stays 1 with an alert; a text that gives no quantity becomes 1 without one.
void PanelStore::minus() {
    const auto q = PurchaseDialog::quantityOf(boxText());
    if (!q) {
        setBox("1");
    } else if (*q < 2) {
        NetClient.alertLocalMsg("已达到最小底限!", "alert");
        setBox("1");
    } else {
        setBox(util::numberText(*q - 1));
    }
    updateTotals();
}

void PanelStore::plus() {
    const auto q = PurchaseDialog::quantityOf(boxText());
    const nlohmann::json* offer = selected();
    const auto limit = offer ? storeLimit(*offer) : std::nullopt;
    // The cap is what the daily limit leaves, or kMaxQuantity for an offer without one. With a
    // limit of 10 and 7 bought it is 3: a quantity of 2 steps to 3, and at 3 the alert appears and
    // the box is set to 3.
    const int64_t cap = limit ? limit->left() : PurchaseDialog::kMaxQuantity;
    if (!q) {
        setBox("1");
    } else if (limit ? *q >= cap : *q > cap - 1) {
        NetClient.alertLocalMsg("已达到最大上限!", "alert");
        setBox(util::numberText(cap));
    } else {
        setBox(util::numberText(*q + 1));
    }
    updateTotals();
}

void PanelStore::clickBuy() {
    const nlohmann::json* offer = selected();
    if (!offer)
        return;
    if (const auto limit = storeLimit(*offer)) {
        if (limit->reached()) {
            NetClient.alertLocalMsg("今日该物品已达到限购次数!", "alert");
            return;
        }
        // A quantity above the remainder is lowered rather than refused: 9 typed with 3 left
        // continues as 3. The box is therefore read again below.
        if (const auto q = PurchaseDialog::quantityOf(boxText()); q && *q > limit->left())
            setBox(util::numberText(limit->left()));
    }
    const auto q = PurchaseDialog::quantityOf(boxText());
    const auto cost = m_dialog.check(q, storeCurrency(*offer), number(*offer, "currencynum"));
    // No cost ends the purchase here. The request dereferences q, so this relies on check giving
    // no cost for an empty quantity.
    if (!cost)
        return;
    // The tip may outlive the screen, so the confirmation carries its own values.
    const nlohmann::ordered_json request{{"actionid", "buy"}, {"id", m_selected}, {"tab", m_tab}, {"num", *q}};
    // Weak, so a tip still open doesn't keep the widgets of a closed screen alive.
    std::weak_ptr<host::EditBox> quantity = m_box;
    std::weak_ptr<host::Widget> dialog = m_dialog.dialog();
    m_dialog.confirm(*cost, text(*offer, "Name"), [request, quantity, dialog] {
        if (auto b = quantity.lock(); !host::Node::isNull(b))
            b->setText("1");
        if (auto d = dialog.lock(); !host::Node::isNull(d))
            d->setVisible(false);
        // Sent even when the box and dialog are gone; the path is a class constant, so the
        // callback needs no panel.
        NetClient.PushScriptTable(kPath, util::encode(request));
    });
}
