// The shop rows of the screens: a list of pushed offers, each cell showing the name, the price, an
// item slot of the offer's type and the outlined buy button; and the currency labels that follow
// the character's money.
#pragma once
#include "app/zuvek/NetClient.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UITableView;

// The widget names of a shop cell.
struct BuyRowNames {
    std::string name = "labName";
    std::string price = "labPrice";
    std::string icon = "icon";
    std::string buy = "btnBuy";
};

struct BuyPageOptions {
    BuyRowNames names;
    std::string priceKey = "vcion";              // the offer's field shown as the price ("money" on some shops)
    std::string buyEffect = "outline(0e0600,1)"; // the layout effect the buy button's title gets; "" none
    // A buy press: the offer's place in the list (from 1) and the offer as pushed.
    std::function<void(int64_t index, const nlohmann::json& row)> onBuy;
};

class BuyPage {
public:
    explicit BuyPage(BuyPageOptions options = {});

    // Keeps the offers (a list; anything else counts as none) and reloads the list with one cell per
    // offer, its slider hidden.
    void show(UITableView& list, const nlohmann::json& rows);
    // Draws offer `index` (from 1) of the offers kept into a cell: name and price as pushed, an item
    // slot of the type `id` with its `num`, and the buy button; every part is set, since cells are
    // reused. A cell past the offers is emptied and its button does nothing.
    void fill(host::Widget& cell, int64_t index) const;
    const nlohmann::json& rows() const;
    // The screen's own parts of a cell, drawn after the shared ones: the offer's place (from 1) and
    // the offer as pushed (null for a cell past the offers).
    using CellExtra = std::function<void(host::Widget& cell, int64_t index, const nlohmann::json& row)>;
    void setCellExtra(CellExtra extra);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The character's amounts that currency labels show.
enum class MoneyField { GameMoney, GameMoneyBind, VCoin, VCoinBind };
struct MoneyLabel {
    std::string name;
    MoneyField field = MoneyField::GameMoney;
};
// Writes each amount (0 while absent) into its label under root; a missing label is skipped.
void drawMoneyLabels(const host::NodePtr& root, const std::vector<MoneyLabel>& labels);
// Draws them now and again on every EVENT_GAME_MONEY_CHANGE heard through events (the screen's
// events(), so the subscription ends with the screen), while root lives.
void followMoneyLabels(NetEventProxy events, const host::NodePtr& root, std::vector<MoneyLabel> labels);
