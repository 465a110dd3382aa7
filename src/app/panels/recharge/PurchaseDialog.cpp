/*
 * Prices a quantity, splits the cost between unbound and bound money, and guards a purchase up to
 * the confirm tip. The static helpers work from one currency table and the character's current
 * balances; the instance adds the dialog node and the screen's settings. A purchase goes through
 * check, whose Cost is then handed to confirm, and the caller's callback does the buying. Nothing
 * here changes a balance. Totals are display only, so check computes the cost again instead of
 * relying on what showTotals wrote.
 */
#include "app/panels/recharge/PurchaseDialog.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/util/NumberText.h"
#include "host/Log.h"

#include <cmath>
#include <limits>

namespace {

// Costs are kept below the range in which a double holds every whole number.
constexpr double kExactCost = 9e15;

int64_t balanceOf(std::optional<int64_t> NetCharacter::*field) {
    // A null member pointer marks a currency without such a balance; a balance that holds no value
    // counts as 0 as well.
    if (!field)
        return 0;
    return (NetClient.mCharacter.*field).value_or(0);
}

int64_t addSaturated(int64_t a, int64_t b) {
    int64_t sum = 0;
    // Overflow needs both operands to have the same sign, so the sign of b tells which limit to
    // hold: the largest int64_t plus 1 stays the largest.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

const std::array<MoneyKind, 4>& PurchaseDialog::moneyKinds() {
    // Static storage matters: pointers to these entries are handed out by moneyKind, kept in Cost
    // and compared by address. A bound currency also names its unbound partner, since both may pay
    // for it.
    static const std::array<MoneyKind, 4> kinds{{
        {Const::PP_DEFINITION_BINDQUICK, "绑定金币", "LTPart_zuanshi1", "LTPart_zuanshi_sortzs1", "totalprices_zs",
         &NetCharacter::mGameMoneyBind, &NetCharacter::mGameMoney},
        {Const::PP_DEFINITION_QUICK, "金币", "LTPart_zuanshi", "LTPart_zuanshi_sortzs", "totalprices_zs", nullptr,
         &NetCharacter::mGameMoney},
        {Const::PP_DEFINITION_BINDGOLD, "绑定元宝", "LTPart_lingshi1", "LTPart_lingshi_sort1", "totalprices_ls",
         &NetCharacter::mVCoinBind, &NetCharacter::mVCoin},
        {Const::PP_DEFINITION_GOLD, "元宝", "LTPart_lingshi", "LTPart_lingshi_sort", "totalprices_ls", nullptr,
         &NetCharacter::mVCoin},
    }};
    return kinds;
}

const MoneyKind* PurchaseDialog::moneyKind(std::optional<int64_t> id) {
    if (!id)
        return nullptr;
    for (const MoneyKind& k : moneyKinds())
        if (k.id == *id)
            return &k;
    return nullptr;
}

int64_t PurchaseDialog::coverBalance(const MoneyKind& kind) {
    return addSaturated(balanceOf(kind.unbound), balanceOf(kind.bound));
}

int64_t PurchaseDialog::boundBalance(const MoneyKind& kind) {
    return balanceOf(kind.bound);
}

// The range is not judged here: "0" gives 0 and is turned down later by inRange, while "1.5" gives
// nothing.
std::optional<int64_t> PurchaseDialog::quantityOf(std::string_view text) {
    const std::optional<double> n = util::toNumber(text);
    return n ? util::wholeNumber(*n) : std::nullopt;
}

std::optional<double> PurchaseDialog::costOf(std::optional<int64_t> quantity, std::optional<double> price) {
    if (!inRange(quantity) || !price || !std::isfinite(*price) || *price < 0)
        return std::nullopt;
    const double cost = static_cast<double>(*quantity) * *price;
    // The negated test also catches a product that overflowed to infinity, which a huge but finite
    // price can cause.
    if (!(cost <= kExactCost))
        return std::nullopt;
    return cost;
}

// For a cost of 100 with 30 bound and 50 unbound, Cover measures against 80 and gives {20, 80},
// while Bound measures against 30 and gives {70, 30}. For a cost of 25 both give {0, 25}.
std::pair<double, double> PurchaseDialog::split(double cost, std::optional<int64_t> currency, SplitBy by) {
    const MoneyKind* kind = moneyKind(currency);
    if (!kind)
        return {0, 0};
    // An unbound-only currency puts the whole cost in the first part, whatever the balance.
    if (!kind->bound)
        return {cost, 0};
    const double against = static_cast<double>(by == SplitBy::Cover ? coverBalance(*kind) : boundBalance(*kind));
    if (against > cost)
        return {0, cost};
    return {cost - against, against};
}

PurchaseDialog::PurchaseDialog(Settings settings) : m_settings(std::move(settings)) {}

// Held weakly, so the screen's node tree stays the owner; attaching again replaces the dialog.
void PurchaseDialog::attach(const host::WidgetPtr& dialog) {
    m_dialog = dialog;
    if (!host::Node::isNull(dialog))
        dialog->setTouchEnabled(true);
}

// Gives null for a released node as well as for one that isNull rejects, so callers need a single
// test.
host::WidgetPtr PurchaseDialog::dialog() const {
    auto d = m_dialog.lock();
    return host::Node::isNull(d) ? nullptr : d;
}

host::WidgetPtr PurchaseDialog::part(const std::string& name) const {
    return HudPart::find<host::Widget>(dialog(), name);
}

void PurchaseDialog::setShown(bool shown) const {
    TimeLimitedOffer::show(dialog(), shown);
}

bool PurchaseDialog::shown() const {
    auto d = dialog();
    return d && d->isVisible();
}

void PurchaseDialog::bindButtons(std::function<void()> minus, std::function<void()> plus,
                                 std::function<void()> buy) const {
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"stort_jian", std::move(minus)}, {"stort_jia", std::move(plus)}, {"Button", std::move(buy)}};
    // A missing button is skipped. The listener owns a copy of its action, as the array is gone
    // once this returns, and an empty action makes a tap do nothing.
    for (const auto& button : buttons)
        if (auto b = part(button.first))
            GameEvent::addClickEventListener(b, [action = button.second](host::Widget&) {
                if (action)
                    action();
            });
}

void PurchaseDialog::showCurrency(std::optional<int64_t> currency) const {
    const MoneyKind* kind = moneyKind(currency);
    if (!kind)
        return;
    // Matched by table address, so exactly one of the four icons is the chosen one.
    for (const MoneyKind& k : moneyKinds())
        TimeLimitedOffer::show(part(k.dialogIcon), &k == kind);
    // Two currencies share each block, so the blocks are set once after the loop; set inside it,
    // the second currency of a pair would hide what the first had shown. The string_view compares
    // the text, not the pointers.
    TimeLimitedOffer::show(part("totalprices_zs"), std::string_view(kind->block) == "totalprices_zs");
    TimeLimitedOffer::show(part("totalprices_ls"), std::string_view(kind->block) == "totalprices_ls");
}

void PurchaseDialog::showRowIcon(const host::WidgetPtr& cell, std::optional<int64_t> currency) {
    const MoneyKind* kind = moneyKind(currency);
    if (!kind)
        return;
    for (const MoneyKind& k : moneyKinds())
        TimeLimitedOffer::show(HudPart::find<host::Widget>(cell, k.rowIcon), &k == kind);
}

void PurchaseDialog::showTotals(std::optional<int64_t> quantity, std::optional<int64_t> currency,
                                std::optional<double> price) const {
    // Without a usable cost both parts stay 0, and both labels are still written, so totals of an
    // earlier quantity do not linger.
    std::pair<double, double> parts{0, 0};
    if (const auto cost = costOf(quantity, price))
        parts = split(*cost, currency, m_settings.splitBy);
    CellParts::setText(dialog(), "totalpricesnum", util::numberText(parts.first));
    CellParts::setText(dialog(), "totalpricesnumbind", util::numberText(parts.second));
}

std::optional<PurchaseDialog::Cost> PurchaseDialog::check(std::optional<int64_t> quantity,
                                                          std::optional<int64_t> currency,
                                                          std::optional<double> price) const {
    // Must come before costOf, which also rejects a bad quantity: otherwise the player would get
    // no notice and the log would blame the price.
    if (!inRange(quantity)) {
        NetClient.alertLocalMsg(kQuantityNotice, "alert");
        return std::nullopt;
    }
    const std::optional<double> cost = costOf(quantity, price);
    if (!cost) {
        host::log(m_settings.logName + ": no usable price, nothing bought");
        return std::nullopt;
    }
    const MoneyKind* kind = moneyKind(currency);
    if (!kind) {
        host::log(m_settings.logName + ": currency " + (currency ? std::to_string(*currency) : std::string("none")) +
                  " is not sold for, nothing bought");
        return std::nullopt;
    }
    // Measured against bound plus unbound whatever splitBy says, since that setting affects the
    // displayed split alone. Equal is enough: a balance of 80 covers a cost of 80 and not 81.
    if (static_cast<double>(coverBalance(*kind)) < *cost) {
        NetClient.alertLocalMsg(std::string(kind->name) + "不足", "alert");
        return std::nullopt;
    }
    return Cost{*cost, kind};
}

void PurchaseDialog::confirm(const Cost& cost, const std::string& itemName, std::function<void()> onConfirm) const {
    // A default-built Cost has no currency; then no tip appears and onConfirm is dropped.
    if (!cost.kind)
        return;
    const std::string question =
        util::formatText(kConfirmText, {static_cast<int64_t>(cost.total), std::string(cost.kind->name), itemName});
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", question},
                                              {"btnConfirm", "确定"},
                                              {"btnCancel", "取消"},
                                              {"checkBox", m_settings.checkKey}});
    // The callback may run before dispatchEvent returns or much later, so whatever it captures has
    // to stay valid until the tip is answered.
    ask.setRef("confirmCallBack", std::move(onConfirm));
    // Cancelling needs no action here, so the tip gets a callback that does nothing.
    ask.setRef("cancelCallBack", std::function<void()>([] {}));
    NetClient.dispatchEvent(ask);
}
