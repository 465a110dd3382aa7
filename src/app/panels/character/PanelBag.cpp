/*
 * Builds the bag screen around a grid of item cells and keeps a recycle mark per cell in step with
 * the page on show. Opening first builds the view and its grid, then asks for the recycle bands,
 * which arrive as messages and pile up in the panel. A page change or a server message recomputes
 * the marks from those bands, the mirror's items and a shared switch. The depot and recycle
 * buttons also shift the bag aside so that both screens fit.
 */
#include "app/panels/character/PanelBag.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Recycle.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Text.h"

#include <string>
#include <utility>

namespace {

// The guide steps the bag reports.
constexpr int64_t kBagGuideBuilt = 9;
constexpr int64_t kBagGuideOpened = 22;
constexpr int64_t kBagGuideClosed = 12;
constexpr int64_t kBagGuideRecycle = 23;

} // namespace

PanelBag::PanelBag() : ScriptPanel({kModule, kPath, {}}) {
    on("sendreqData", [this](const nlohmann::json& body) { m_bands.add(list(body, "data")); });
    on("upDataDaGou", [this](const nlohmann::json&) { initDaGou(); });
    on("CloseDaGou", [this](const nlohmann::json&) { hideMarks(); });
}

host::WidgetPtr PanelBag::initView(const NotifyEvent& record) {
    (void)record;
    // Arriving bands are appended, so lists kept from an earlier opening would push the new ones
    // out of their places, and a band's place is its sell type.
    m_bands.clear();
    auto root = loadView();
    if (!root)
        return nullptr;

    ItemPageGrid::Options grid;
    grid.base = Const::ITEM_BAG_BEGIN;
    grid.iconType = Const::ICONTYPE::BAG;
    grid.tipsType = Const::TIPS_TYPE::BAG;
    grid.compare = true;
    // A mark belongs to a cell and not to an item, so turning the page must work all marks out
    // again.
    grid.pageShown = [this] { initDaGou(); };
    m_grid = std::make_unique<ItemPageGrid>(root, std::move(grid));

    // A record without "flag" gives an empty optional, which differs from 0, so it leaves the grid
    // alone too.
    events()
        .addEventListener(std::string(Notify::EVENT_GAME_MONEY_CHANGE),
                          [this](const NotifyEvent&) { updateGameMoney(); })
        .addEventListener(std::string(Notify::EVENT_FRESH_ITEM_PANEL), [this](const NotifyEvent& e) {
            // Only a finished bag sort: the depot's leaves these cells as they are.
            if (e.fields.is_object() && integer(e.fields, "flag") == std::optional<int64_t>(0))
                m_grid->fill();
        });

    m_grid->bindTidy("button1", "bag_zl", 0);
    auto click = [this](const char* name, std::function<void()> action) {
        if (auto button = find<host::Widget>(name))
            GameEvent::addClickEventListener(button, [action = std::move(action)](host::Widget&) { action(); });
    };
    click("button2", [this] {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kDepotKey}}));
        moveTo(kBesideDepot);
    });
    click("button3", [this] {
        reportGuideStep(kBagGuideRecycle);
        send("flyHuiShou");
        moveTo(kBesideRecycle);
    });

    updateGameMoney();
    reportGuideStep(kBagGuideBuilt);
    return root;
}

void PanelBag::onScreenOpen(const NotifyEvent& record) {
    // The manager's close button, with the guide's report first; it closes and reopens "from" as
    // the manager's own binding does.
    if (auto close = find<host::Widget>("panel_close")) {
        // The origin and its parameter are copied into the handler, because the tap comes long
        // after the opening record was handed in.
        UIRedPoint::addUIPoint(
            close, [from = record.fields.value("from", nlohmann::json()),
                    param = record.fields.value("mParam", nlohmann::json())](host::Widget&, host::TouchEventType) {
                reportGuideStep(kBagGuideClosed);
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
                // The bag is closed before its origin is reopened; an empty "from" reopens
                // nothing.
                if (!ScriptPanel::text(from).empty()) {
                    nlohmann::json fields{{"str", from}};
                    if (!param.is_null())
                        fields["mParam"] = param;
                    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, fields));
                }
            });
    }
    // The bands come back under this same name, to the handler set in the constructor.
    send("sendreqData");
    reportGuideStep(kBagGuideOpened);
    if (m_grid)
        m_grid->initButton();
}

void PanelBag::onPanelClose() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kDepotKey}}));
}

// Also asks for a fresh "upDataDaGou", whose arrival redraws the marks, so each money change
// renews them as well as the two texts.
void PanelBag::updateGameMoney() {
    send("upDataDaGou");
    const NetCharacter& c = NetClient.mCharacter;
    setText("goldnumzhuanshi", moneyText(c.mGameMoney, c.mGameMoneyBind));
    setText("goldnumlingshi", moneyText(c.mVCoin, c.mVCoinBind));
}

bool PanelBag::isRecItem(int64_t typeId, int64_t sellType, int64_t sellLevel) const {
    return util::isRecItem(typeId, sellType, sellLevel, util::ownBagSource(NetClient, &m_bands.lists()));
}

// Follows each cell to its bag position, the item there and that item's config; a gap anywhere in
// this chain hides the mark, so none is left over from the previous page.
void PanelBag::initDaGou() {
    if (!m_grid)
        return;
    for (int i = 1; i <= ItemPageGrid::kCells; ++i) {
        auto mark = find<host::Widget>("dagou" + std::to_string(i));
        if (!mark)
            continue;
        const std::optional<int> pos = m_grid->cellPosition(i);
        const NetItem* item = pos ? NetClient.getNetItem(*pos) : nullptr;
        const ItemCfg* cfg = item ? ItemConfig.GetConfig(item->mTypeID) : nullptr;
        if (cfg && isRecItem(item->mTypeID, cfg->SellType, cfg->SellLevel)) {
            mark->setScale(kMarkScale);
            // A matching item shows its mark only while the shared switch is on.
            mark->setVisible(game::isbagdagou);
        } else {
            mark->setVisible(false);
        }
    }
}

// Leaves the bands and the shared switch untouched, so a later initDaGou can bring the marks back.
void PanelBag::hideMarks() {
    for (int i = 1; i <= ItemPageGrid::kCells; ++i)
        if (auto mark = find<host::Widget>("dagou" + std::to_string(i)))
            mark->setVisible(false);
}

// Moves the holder the panel stands in, and does nothing once that node is gone.
void PanelBag::moveTo(host::Vec2 centre) {
    if (auto h = holder(); h && !host::Node::isNull(h))
        h->setPosition(centre);
}
