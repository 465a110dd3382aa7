// The buy dialog of the store and of the expedition's ticket purchase: the four spendable
// currencies with their names, balances and icons, the total of a quantity split into the part
// paid from unbound and from bound money, the quantity and balance checks, and the confirm tip.
// Each screen keeps its own quantity widget, caps and limits and calls the parts in its own order.
#pragma once
#include "app/zuvek/NetClient.h"
#include "host/Widget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct MoneyKind {
    int id;
    const char* name;       // shown in notices and in the confirm tip
    const char* rowIcon;    // the icon of a store list row
    const char* dialogIcon; // the icon in the dialog
    const char* block;      // the dialog's total block
    // The character's bound and unbound balances; an unbound-only currency has no bound one.
    std::optional<int64_t> NetCharacter::*bound;
    std::optional<int64_t> NetCharacter::*unbound;
};

class PurchaseDialog {
public:
    static constexpr int64_t kMaxQuantity = 9999;
    static constexpr const char* kQuantityNotice = "输入数量错误最大9999！";
    static constexpr const char* kConfirmText = "你确定要花费%d%s购买%s？";

    // What a split currency's bound part is measured against: the whole balance that a purchase
    // must cover (bound plus unbound, the store) or the bound balance alone (the expedition).
    enum class SplitBy { Cover, Bound };
    struct Settings {
        SplitBy splitBy = SplitBy::Cover;
        std::string checkKey; // the confirm tip's "do not show again" key
        std::string logName;  // names the screen in log lines
    };
    struct Cost {
        double total = 0; // whole when the unit price is
        const MoneyKind* kind = nullptr;
    };

    static const std::array<MoneyKind, 4>& moneyKinds();
    // The currency of an id 101 to 104, or nothing.
    static const MoneyKind* moneyKind(std::optional<int64_t> id);
    // Bound plus unbound (unbound alone for 102 and 104); absent balances count as 0.
    static int64_t coverBalance(const MoneyKind& kind);
    static int64_t boundBalance(const MoneyKind& kind);

    // A quantity text: a whole number (blanks around allowed); fractions and anything else give nothing.
    static std::optional<int64_t> quantityOf(std::string_view text);
    static bool inRange(std::optional<int64_t> quantity) {
        return quantity && *quantity >= 1 && *quantity <= kMaxQuantity;
    }
    // quantity x price when the quantity is in range and the price a finite number of at least 0,
    // and the product is held exactly; nothing otherwise.
    static std::optional<double> costOf(std::optional<int64_t> quantity, std::optional<double> price);
    // The (unbound, bound) parts of a cost in a currency; both 0 for a currency outside the table.
    static std::pair<double, double> split(double cost, std::optional<int64_t> currency, SplitBy by);

    explicit PurchaseDialog(Settings settings);

    // The dialog node (sort_mainitemgm); it takes the touches on it.
    void attach(const host::WidgetPtr& dialog);
    host::WidgetPtr dialog() const;
    // A node of the dialog by name, or nothing.
    host::WidgetPtr part(const std::string& name) const;
    void setShown(bool shown) const;
    bool shown() const;
    // Binds the quantity's minus and plus buttons and the buy button.
    void bindButtons(std::function<void()> minus, std::function<void()> plus, std::function<void()> buy) const;

    // Shows the currency's icon and total block and hides the others; nothing for an unknown id.
    void showCurrency(std::optional<int64_t> currency) const;
    // In a list cell: the currency's row icon shown, the other three hidden; nothing for an unknown id.
    static void showRowIcon(const host::WidgetPtr& cell, std::optional<int64_t> currency);
    // totalpricesnum and totalpricesnumbind for the quantity at the unit price.
    void showTotals(std::optional<int64_t> quantity, std::optional<int64_t> currency,
                    std::optional<double> price) const;

    // The quantity, price, currency and balance checks in that order: a refusal shows its notice
    // (the quantity, the balance) or logs one line (the price, the currency) and gives nothing.
    std::optional<Cost> check(std::optional<int64_t> quantity, std::optional<int64_t> currency,
                              std::optional<double> price) const;
    // The confirm tip for the cost and the item's name; onConfirm runs on the confirm button or at
    // once when the tip's key was remembered.
    void confirm(const Cost& cost, const std::string& itemName, std::function<void()> onConfirm) const;

private:
    Settings m_settings;
    std::weak_ptr<host::Widget> m_dialog;
};
