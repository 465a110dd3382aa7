/*
 * Runs a frame around one page at a time. initView() resets the state and initTabs() selects the
 * first tabs; showPage() swaps the page, and initEquipList() filters the held items through the
 * page's lists() into curEquips, from which the grid cells are filled. Taps on cells travel back
 * to the page through choose(), pushes through routeToPage(). Screen and page each own an m_alive
 * token that their callbacks hold weakly, so a callback that fires after its owner is gone does
 * nothing.
 */
#include "app/panels/forging/ForgeScreen.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/CostColour.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>

namespace {

void forgeLoopEffect(const host::NodePtr& parent, const std::optional<ForgeScreen::Effect>& effect) {
    if (!effect || host::Node::isNull(parent))
        return;
    util::addEffect(parent, ForgeScreen::kEffectName, AVATAR_RES::EFFECT, effect->id,
                    util::OptionalPos{effect->at.x, effect->at.y});
}

// A shop row whose id is a number but no whole one shows an empty slot; the shop's own fill would
// cut the id to a whole number.
void forgeFillShopRow(const BuyPage& shop, host::Widget& cell, int64_t index) {
    // Runs first, so that the icon it draws can be replaced by the empty slot below.
    shop.fill(cell, index);
    const nlohmann::json& rows = shop.rows();
    if (index < 1 || static_cast<uint64_t>(index) > rows.size())
        return;
    const nlohmann::json& row = rows[static_cast<std::size_t>(index - 1)];
    // An id of 12.5 is a number but not a whole one and goes on to the empty slot; a whole 12
    // keeps what fill() drew.
    if (!ScriptPanel::number(row, "id") || ScriptPanel::whole(row, "id"))
        return;
    if (auto icon = HudPart::find<host::Widget>(cell.shared_from_this(), "icon")) {
        ItemSlotParam p;
        p.parent = icon;
        UIItem::getItem(p);
    }
}

} // namespace

// ---- pages

ForgeScreen::Page::Page(ForgeScreen& screen, host::WidgetPtr root) : m_screen(screen), m_root(std::move(root)) {}

ForgeScreen::Page::~Page() {
    // A page that was made but never added to the frame has no parent to leave.
    if (!host::Node::isNull(m_root) && m_root->getParent())
        m_root->removeFromParent();
}

std::function<void()> ForgeScreen::Page::guard(std::function<void()> fn) const {
    // Only the weak token is captured, so a stored callback does not prolong the token's life and
    // can tell that the page is gone.
    std::weak_ptr<int> alive = m_alive;
    return [alive, fn = std::move(fn)] {
        if (alive.lock() && fn)
            fn();
    };
}

void ForgeScreen::Page::setText(const std::string& name, const std::string& value,
                                std::optional<host::Color3B> colour) const {
    auto label = find<host::Text>(name);
    if (!label)
        return;
    label->setString(value);
    if (colour)
        label->setColor(*colour);
}

void ForgeScreen::Page::setShown(const std::string& name, bool visible) const {
    if (auto w = find(name))
        w->setVisible(visible);
}

void ForgeScreen::Page::setCost(int64_t amount, bool canPay) const {
    setText("labNeedMoney", util::numberText(amount), costColour(canPay));
}

void ForgeScreen::Page::styleBar(UILoadingBar& bar) {
    bar.setFontSize(15);
    bar.enableOutline(host::Color4B{0x00, 0x00, 0x49, 255}, 1);
}

std::optional<std::string> ForgeScreen::Page::lineOf(const nlohmann::json* list, int64_t index) {
    const nlohmann::json* entry = list ? ScriptPanel::at(*list, index) : nullptr;
    std::string shown = entry ? ScriptPanel::text(*entry) : std::string();
    // An empty text counts as none, the same as a missing entry or a null list.
    if (shown.empty())
        return std::nullopt;
    return shown;
}

bool ForgeScreen::Page::canPayGold(int64_t need) {
    // A balance that is not set counts as 0. With 300 gold and 200 bound gold, a need of 500 is
    // covered and one of 501 is not.
    const NetCharacter& c = NetClient.mCharacter;
    // Wide enough that two huge amounts cannot overflow.
    const __int128 have = static_cast<__int128>(c.mGameMoney.value_or(0)) + c.mGameMoneyBind.value_or(0);
    return have >= need;
}

void ForgeScreen::Page::emptySlot(const host::WidgetPtr& slot) {
    if (host::Node::isNull(slot))
        return;
    // A parameter set with a parent and nothing else describes no item, which empties the slot.
    ItemSlotParam p;
    p.parent = slot;
    UIItem::getItem(p);
}

void ForgeScreen::Page::onButton(const std::string& name, std::function<void()> action) const {
    if (auto button = find(name))
        UIRedPoint::addUIPoint(button,
                               [run = guard(std::move(action))](host::Widget&, host::TouchEventType) { run(); });
}

void ForgeScreen::Page::loadPicture(const std::string& name, const std::string& path) const {
    // asyncload() takes a parent and a child's name instead of the picture itself, so a picture
    // without a parent is skipped.
    if (auto picture = find(name); picture && picture->getParent())
        util::asyncload(picture->getParent()->shared_from_this(), name, path);
}

void ForgeScreen::Page::showPiece(const std::string& slotName, int32_t pos) const {
    auto slot = find(slotName);
    if (!slot)
        return;
    ItemSlotParam p;
    p.parent = slot;
    p.pos = pos;
    p.iconType = Const::ICONTYPE::BAG;
    p.tipsType = Const::TIPS_TYPE::BAG;
    UIItem::getItem(p);
}

void ForgeScreen::Page::showTakeOut(const std::string& slotName, int32_t pos, std::function<void()> onTakeOut,
                                    bool showBetter) const {
    auto slot = find(slotName);
    if (!slot)
        return;
    ItemSlotParam p;
    p.parent = slot;
    p.pos = pos;
    p.tipsType = Const::TIPS_TYPE::UPGRADE;
    p.enmuPos = kTakeOutTipsPlace;
    p.showBetter = showBetter;
    // Emptying the slot may replace this very callback, so nothing of it is read after the call.
    p.customCallFunc = guard([screen = &m_screen, onTakeOut = std::move(onTakeOut)] {
        ForgeScreen* frame = screen;
        if (auto take = onTakeOut)
            take();
        frame->rebuildPicker();
    });
    UIItem::getItem(p);
}

void ForgeScreen::Page::requestTransfer(const char* noSource, const char* noTarget) const {
    const Data& d = m_screen.data();
    // The source is tested first: with both pieces missing, the player sees only the noSource
    // notice.
    if (d.oldPos == kEmptyPos) {
        NetClient.alertLocalMsg(noSource, "alert");
        return;
    }
    if (d.newPos == kEmptyPos) {
        NetClient.alertLocalMsg(noTarget, "alert");
        return;
    }
    m_screen.sendAction(
        "startJiCheng",
        {{"oldPos", d.oldPos}, {"oldTypeid", d.oldTypeid}, {"newPos", d.newPos}, {"newTypeid", d.newTypeid}});
}

// ---- the frame

ForgeScreen::ForgeScreen(Config config) : ScriptPanel(config.channel), m_config(std::move(config)) {
    if (m_config.shop)
        on("senderShopData", [this](const nlohmann::json& body) {
            const nlohmann::json* rows = list(body, "data");
            // Stored before the widgets are looked up, so the rows are kept in Data even when
            // there is no list to draw them in.
            m_data.shopData = rows ? *rows : nlohmann::json::array();
            auto view = find<UITableView>("listShop");
            if (!view || !m_shop)
                return;
            m_shop->show(*view, m_data.shopData);
            // The row filler owns this copy and never reaches back through the screen when a cell
            // is filled later. It is taken after show() has been given the new rows.
            const BuyPage shop = *m_shop;
            reloadList(*view, static_cast<int64_t>(shop.rows().size()),
                       [shop](host::Widget& cell, int64_t index) { forgeFillShopRow(shop, cell, index); });
        });
}

ForgeScreen::~ForgeScreen() {
    // The page's root leaves the frame before the frame's state goes.
    m_page.reset();
}

host::WidgetPtr ForgeScreen::initView(const NotifyEvent& record) {
    (void)record;
    m_data = Data{};
    // The page is dropped without removed(), which would have nothing left to clear: Data was
    // replaced on the line before.
    m_page.reset();
    auto root = loadView(m_config.frameLayout);
    if (!root)
        return nullptr;
    if (!m_config.moneyLabels.empty())
        followMoneyLabels(NetClient.proxy(root), root, m_config.moneyLabels);
    initTabs();
    if (m_config.shop)
        initShopInfo();
    return root;
}

host::WidgetPtr ForgeScreen::pageArea() const {
    return find<host::Widget>("tabContent");
}

void ForgeScreen::initTabs() {
    std::weak_ptr<int> alive = m_alive;
    // The listener has to be in place before setSelectedTab(1), because that selection is what
    // makes page 1. A frame without the tab bar calls showPage() directly.
    if (auto tab = find<UITab>("tablistv")) {
        tab->setTabRes(m_config.pageTabNormal, m_config.pageTabSelected);
        tab->setItemMargin(m_config.pageTabMargin);
        tab->addTabEventListener([this, alive](host::Button& sender) {
            if (alive.lock())
                showPage(sender.getTag());
        });
        tab->setSelectedTab(1);
    } else {
        showPage(1);
    }
    // Comes after the page tabs, since the list is filtered by the page on show and stays empty
    // without one.
    if (auto tab = find<UITab>("tablisth")) {
        tab->setTabRes(m_config.listTabNormal, m_config.listTabSelected);
        tab->setItemMargin(m_config.listTabMargin);
        tab->addTabEventListener([this, alive](host::Button& sender) {
            // Tag 2 is the bag tab; every other tag lists the worn pieces.
            if (alive.lock())
                initEquipList(sender.getTag() == 2 ? kBagEquips : kRoleEquips);
        });
        tab->setSelectedTab(1);
    } else {
        initEquipList(kRoleEquips);
    }
}

void ForgeScreen::initShopInfo() {
    m_shop = std::make_unique<BuyPage>(
        BuyPageOptions{{},
                       "vcion",
                       "outline(0e0600,1)",
                       [this, alive = std::weak_ptr<int>(m_alive)](int64_t index, const nlohmann::json&) {
                           if (alive.lock())
                               sendAction("shopBuy", {{"index", index}});
                       }});
    // The box takes the touches that land on it, so that the picker below hears none.
    if (auto bg = find<host::Widget>("imgBg"))
        bg->setTouchEnabled(true);
    std::weak_ptr<int> alive = m_alive;
    if (auto button = find<host::Widget>("btnBuyMoney"))
        UIRedPoint::addUIPoint(button, [this, alive](host::Widget&, host::TouchEventType) {
            if (!alive.lock())
                return;
            // The box opens at once and does not wait for the server; its rows are redrawn
            // whenever "senderShopData" arrives.
            sendAction("reqBuyData");
            showShop(true);
        });
    if (auto button = find<host::Widget>("btnBuyMoneyHide"))
        UIRedPoint::addUIPoint(button, [this, alive](host::Widget&, host::TouchEventType) {
            if (alive.lock())
                showShop(false);
        });
}

void ForgeScreen::showShop(bool visible) {
    if (auto box = find<host::Widget>("fastBuyBox"))
        box->setVisible(visible);
}

bool ForgeScreen::shopShown() const {
    auto box = find<host::Widget>("fastBuyBox");
    return box && box->isVisible();
}

void ForgeScreen::showPage(int tab) {
    // Tabs count from 1 and the vector from 0: with three pages, tabs 0 and 4 stop here before
    // pages[tab - 1] is read.
    if (tab < 1 || static_cast<std::size_t>(tab) > m_config.pages.size() || !m_config.pages[tab - 1])
        return;
    // Pressing the tab of the page on show keeps that page and whatever was placed in it. If the
    // last factory gave no page, m_page is null and a press of the same tab tries the factory
    // again.
    if (m_page && m_data.curTab == tab) {
        m_page->shown();
    } else {
        auto area = pageArea();
        // The new page is made while the old one still exists, so its constructor sees the old
        // page's fields in Data; reading them belongs in init() or later. If the factory fails,
        // the old page goes all the same and the area stays empty.
        std::unique_ptr<Page> next = area ? m_config.pages[tab - 1](*this) : nullptr;
        if (next && host::Node::isNull(next->root()))
            next.reset();
        if (m_page) {
            // Must run before the new page's init(), or the old page would wipe fields of Data
            // that the new one had just set.
            m_page->removed();
            m_page.reset();
        }
        m_data.curTab = tab;
        m_page = std::move(next);
        if (m_page) {
            const host::WidgetPtr& root = m_page->root();
            root->setAnchorPoint({0, 0});
            root->setPosition(0, 0);
            root->setVisible(true);
            area->addChild(root);
            // The root is in the frame and m_page is set by now, so init() may use the page's
            // widgets and call back into the screen.
            m_page->init();
            m_page->shown();
        }
    }
    if (m_config.pageShowsWornList) {
        if (auto list = find<UITab>("tablisth"))
            list->setTabSelected(1);
        initEquipList(kRoleEquips);
    } else {
        // At the first page choice curEquipType is still empty, which initEquipList() takes as the
        // worn list.
        rebuildPicker();
    }
    forgeLoopEffect(find<host::Widget>("contentRight"), m_config.columnEffect);
}

std::vector<int32_t> ForgeScreen::roleEquips(WornSlotTable table, const std::function<bool(const NetItem&)>& keep) {
    std::vector<int32_t> out;
    for (const WornSlotRow& row : table)
        if (const NetItem* item = NetClient.getNetItem(row.pos); item && keep && keep(*item))
            out.push_back(row.pos);
    return out;
}

std::vector<int32_t> ForgeScreen::bagEquips(const std::function<bool(const NetItem&)>& keep, bool needsEquipConfig) {
    std::vector<int32_t> out;
    // The walk goes over the items held, not over the range; the end stops short of the depot.
    const int end = NetClient.bagEnd();
    // Starts at the first held position not below the bag's start. If the bag ran from 100 up to
    // an end of 140, items held at 98, 100, 120 and 140 would give 100 and 120.
    for (auto it = NetClient.mItems.lower_bound(Const::ITEM_BAG_BEGIN); it != NetClient.mItems.end() && it->first < end;
         ++it) {
        const NetItem& item = it->second;
        // The configuration test comes first, so with it on, the page's rule is asked about
        // equipment only.
        if ((!needsEquipConfig || game::IsEquipment(item.mTypeID)) && keep && keep(item))
            out.push_back(it->first);
    }
    return out;
}

void ForgeScreen::initEquipList(const std::string& kind) {
    // rebuildPicker() passes m_data.curEquipType itself by reference, so kind is read once here,
    // before the next line overwrites that field, and not used again.
    const bool bag = kind == kBagEquips;
    m_data.curEquipType = bag ? kBagEquips : kRoleEquips;
    // Without a page nothing passes, and the grid then shows empty cells only.
    auto keep = [this](const NetItem& item) { return m_page && m_page->lists(item); };
    m_data.curEquips = bag ? bagEquips(keep, m_config.bagNeedsEquipConfig) : roleEquips(m_config.roleEquipPos, keep);
    reloadPicker();
    forgeLoopEffect(find<host::Widget>("equipList"), m_config.listEffect);
}

void ForgeScreen::reloadPicker() {
    auto view = find<UITableView>("equipList");
    if (!view)
        return;
    view->setSliderVisible(false);
    std::weak_ptr<int> alive = m_alive;
    // The grid's size comes from the configuration and not from the number of pieces listed; a
    // negative setting gives no cells.
    reloadList(*view, std::max(m_config.pickerCells, 0), [this, alive](host::Widget& cell, int64_t index) {
        if (alive.lock())
            fillCell(cell, index);
    });
}

int32_t ForgeScreen::cellPosition(int64_t cell) const {
    // With 76 cells and 3 pieces listed, cells 1 to 3 give positions and cells 4 to 76 give
    // kEmptyPos. Pieces listed beyond the last cell are not reachable.
    if (cell < 1 || cell > m_config.pickerCells || static_cast<uint64_t>(cell) > m_data.curEquips.size())
        return kEmptyPos;
    return m_data.curEquips[static_cast<std::size_t>(cell - 1)];
}

void ForgeScreen::fillCell(host::Widget& cell, int64_t index) {
    // The other cells get an empty name, so a widget filled first as cell 1 and later as another
    // cell does not keep the guide's name.
    cell.setName(index == 1 ? kFirstCellName : "");
    auto icon = HudPart::find<host::Widget>(cell.shared_from_this(), "icon");
    // In a cell layout without an "icon" widget, the cell itself holds the slot.
    if (!icon)
        icon = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
    const int32_t pos = cellPosition(index);
    ItemSlotParam p;
    p.parent = icon;
    p.pos = pos;
    p.iconType = Const::ICONTYPE::DEPOT;
    std::weak_ptr<int> alive = m_alive;
    // The position is captured by value, so a tap chooses the piece the cell was drawn with even
    // if curEquips has changed since.
    p.callBack = [this, alive, pos] {
        if (alive.lock())
            choose(pos);
    };
    // A double tap would move a depot slot's item: here it does nothing.
    p.doubleCall = [] {};
    UIItem::getItem(p);
}

void ForgeScreen::choose(int32_t pos) {
    if (pos == kEmptyPos || !m_page)
        return;
    m_page->choose(pos);
}

void ForgeScreen::sendAction(std::string_view action, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // Anything but an object, such as null or an array, is sent as an empty object, so "params" is
    // present in every action.
    fields["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    send(action, fields);
}

void ForgeScreen::playOnFrame(int64_t effectId, host::Vec2 at) {
    util::playEffectOnce(view(), effectId, at);
}

void ForgeScreen::routeToPage(const std::string& cmd) {
    on(cmd, [this, cmd](const nlohmann::json& body) {
        // With no page on show the push is dropped; it is not kept for the next page.
        if (m_page)
            m_page->onPush(cmd, body);
    });
}
