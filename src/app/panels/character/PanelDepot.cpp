#include "app/panels/character/PanelDepot.h"

#include "app/Notify.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"

#include <string>
#include <utility>

// No script path: the depot sends nothing on the script channel.
PanelDepot::PanelDepot() : ScriptPanel({kModule, "", {}}) {}

host::WidgetPtr PanelDepot::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    ItemPageGrid::Options grid;
    grid.base = Const::ITEM_DEPOT_BEGIN;
    grid.iconType = Const::ICONTYPE::DEPOT;
    grid.tipsType = Const::TIPS_TYPE::DEPOT;
    grid.clickSound = false;
    grid.added = [] { return NetClient.mDepotSlotAdd; };
    m_grid = std::make_unique<ItemPageGrid>(root, std::move(grid));
    events()
        .addEventListener(std::string(Notify::EVENT_GAME_MONEY_CHANGE),
                          [this](const NotifyEvent&) { updateGameMoney(); })
        // Positions added while the depot is open get their pages at once.
        .addEventListener(std::string(Notify::EVENT_SOLT_CHANGE), [this](const NotifyEvent&) { m_grid->syncTabs(); });
    util::asyncload(root, "bag_kuangti", kBackground);
    // The redraw at the end of the cool-down is what shows the tidied order.
    m_grid->bindTidy("button1", "bag_ckzl", 1, [this] { m_grid->fill(); });
    m_grid->syncTabs();
    m_grid->initButton();
    updateGameMoney();
    return root;
}

void PanelDepot::updateGameMoney() {
    const NetCharacter& c = NetClient.mCharacter;
    setText("goldnumzhuanshi", moneyText(c.mGameMoney, c.mGameMoneyBind));
}
