/*
 * Turns server replies into a four-page screen and turns taps into requests. Choosing a page, by a
 * tab or by the screen itself, ends in selectPage, which sets m_tp and asks for "fresh"; the
 * answer comes back through reply, which stores the body and lets freshLabelAndIcon redraw from
 * that copy. The body is drawn with the labels and shop list of whatever page m_tp holds at that
 * moment. Callbacks that may outlive the panel hold m_alive weakly and touch the panel after a
 * successful lock.
 */
#include "app/panels/looks/PanelFurnace.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Text.h"

#include <array>
#include <limits>
#include <set>
#include <utility>

namespace {

struct FurnacePage {
    int32_t slot;
    const char* label;
    const char* title;
    const char* line;
    const char* shop; // the reply's shop list of the page; nullptr: none
};

// Indexed by page minus one, so the order here is the page numbering. The entries with a shop list
// are pages 3 and 4, which selectPage names by number when it shows the shop container; the two
// must change together.
constexpr std::array<FurnacePage, PanelFurnace::kPages> kFurnacePages{{
    {Const::ITEM_JADE_PENDANT_POSITION, "神魔の力", "青龍の力说明", "神魔の力可以增加角色元素屬性。", nullptr},
    {Const::ITEM_SHIELD_POSITION, "先天の力", "朱雀の心说明", "先天の心可以增加角色元素屬性。", nullptr},
    {Const::ITEM_DRAGON_HEART_POSITION, "洪荒の力", "玄武の印说明", "洪荒の印可以增加角色元素屬性。", "longxinShop"},
    {Const::ITEM_WOLFANG_POSITION, "封印の力", "白虎の影说明", "封印の影可以增加角色元素屬性。", "langyaShop"},
}};

// These follow the page's own line in the help, so the first one here is numbered 2.
constexpr std::array<const char*, 3> kFurnaceSharedLines{
    "怪物掉落碎片，或商城购买方式获得。",
    "淬体等级提升至4级，触发神魔附体BUFF",
    "淬体等级提升至8级，触发神魔附Max超强BUFF",
};

constexpr int64_t kFurnaceShort = 0xEF2F00;
constexpr int64_t kFurnaceEnough = 0x30FF00;
constexpr int kFurnaceLadderEffect = 65079;
constexpr int kFurnaceScreenEffect = 80060;
constexpr int kFurnaceFragmentEffect = 11080;
constexpr int kFurnaceUpgradeEffect = 50024;
constexpr const char* kFurnaceEffectChild = "spriteEffect";
constexpr const char* kFurnaceHalo = "btn_red3";
constexpr const char* kFurnaceShopPicture = "needload/img_furnace_buy_bg.png";
// Fixed spots of the one-shot effects on the root: over the owned count and over the preview.
constexpr host::Vec2 kFurnaceFragmentSpot{700, 150};
constexpr host::Vec2 kFurnaceUpgradeSpot{620, 400};
// The piece whose preview shows instead of the current one must be a real item id.
constexpr int64_t kFurnacePreviewFloor = 10000;
// Tags the preview slot's redraw that waits for the upgrade effect to end.

const FurnacePage* furnacePage(int page) {
    // The range is checked before the subtraction: page 0 would otherwise turn into a huge index.
    // Page 1 gives entry 0, page 4 entry 3, and 0 or 5 give nullptr.
    return page >= 1 && page <= PanelFurnace::kPages ? &kFurnacePages[static_cast<size_t>(page - 1)] : nullptr;
}

// Replies carry 64-bit numbers while item slots and the config lookup take 32-bit ids. Zero,
// negative and too large values become no id, so 2147483648 is dropped instead of wrapping to a
// negative number.
std::optional<int32_t> furnaceTypeId(int64_t id) {
    if (id <= 0 || id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(id);
}

std::optional<int32_t> furnaceTypeId(const nlohmann::json& entry) {
    auto id = ScriptPanel::integer(entry, "id");
    return id ? furnaceTypeId(*id) : std::nullopt;
}

// Ignores a null node, so callers can pass the result of a lookup straight in even when the layout
// lacks the widget.
void furnaceShow(const host::NodePtr& node, bool visible) {
    if (node)
        node->setVisible(visible);
}

// The colour rules give three channels and the label wants four, so alpha is set to fully opaque.
void furnaceColour(const host::NodePtr& root, const std::string& name, host::Color3B c) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setTextColor({c.r, c.g, c.b, 255});
}

// A page number from a tab's name ("tab" and its number).
std::optional<int> furnaceTabPage(const std::string& name) {
    // Exactly one character may follow "tab". "tab3" gives 3; "tab0" and "tab9" pass this test but
    // are turned away by furnacePage, as is a letter in the last place.
    if (name.size() != 4 || !name.starts_with("tab"))
        return std::nullopt;
    const int page = name.back() - '0';
    return furnacePage(page) ? std::optional<int>(page) : std::nullopt;
}

// The field may be one number or a list of them. The set sorts the pages and drops repeats, and
// numbers outside the pages are skipped: [4, 2, 2, 9] gives 2 and 4.
std::vector<int> furnaceHiddenTabs(const nlohmann::json& body) {
    std::set<int> pages;
    auto add = [&](const nlohmann::json& v) {
        if (auto n = ScriptPanel::integer(v); n && *n >= 1 && *n <= PanelFurnace::kPages)
            pages.insert(static_cast<int>(*n));
    };
    if (auto it = body.find("openFunc"); it != body.end()) {
        if (it->is_array())
            for (const auto& v : *it)
                add(v);
        else
            add(*it);
    }
    return {pages.begin(), pages.end()};
}

} // namespace

// One filling of the shop list: its entries and the last buy it sent.
struct PanelFurnace::BuyState {
    // Held by shared pointer in the callbacks of one filling, so the entries stay valid for a buy
    // click after the reply itself is gone.
    nlohmann::json entries = nlohmann::json::array();
    std::optional<int64_t> lastBuy;
};

PanelFurnace::PanelFurnace() : ScriptPanel({kModule, kPath, {}}) {
    // Every push of the screen's type is kept; only "fresh" is drawn.
    onBody(kModule, [this](const nlohmann::json& body) { reply(body); });
}

std::optional<int32_t> PanelFurnace::slotOf(int page) {
    const FurnacePage* p = furnacePage(page);
    return p ? std::optional<int32_t>(p->slot) : std::nullopt;
}

std::vector<std::string> PanelFurnace::explanation(int page) {
    const FurnacePage* p = furnacePage(page);
    if (!p)
        return {};
    std::vector<std::string> lines{std::string("<font color=#E7BA52 size=18>") + p->title + "</font>",
                                   std::string("1.\t") + p->line};
    for (size_t i = 0; i < kFurnaceSharedLines.size(); ++i)
        lines.push_back(std::to_string(i + 2) + ".\t" + kFurnaceSharedLines[i]);
    return lines;
}

host::WidgetPtr PanelFurnace::initView(const NotifyEvent& record) {
    (void)record;
    // Cleared before the layout loads, so a rebuilt view starts without the pieces and reply of
    // the earlier one. The page is replaced further down when the first page is selected.
    m_tp = 1;
    m_curId = m_nextId = 0;
    m_shopShow = false;
    m_panelData.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    // The caption depends on the piece owned, so it stays blank until the first reply is drawn.
    if (auto button = find<host::Button>("btn_upgrade"))
        button->setTitleText("");
    if (auto image = find("Image_3"))
        image->setScale(0.88f);
    std::weak_ptr<int> alive = m_alive;
    // Rows that had to wait for an item's config are looked at again when its description arrives;
    // see getItemDesp.
    NetClient.proxy(root).addEventListener(std::string(Notify::EVENT_NOTIFY_GETITEMDESP),
                                           [this, alive](const NotifyEvent& e) {
                                               if (alive.lock())
                                                   getItemDesp(e);
                                           });
    // The listener has to be in place before the first tab is selected: with a tab bar, selectPage
    // is reached through this listener and pushBtns, and that is what requests the page's data.
    // Without a bar the page is selected directly.
    if (auto tabs = find<UITab>("tabList")) {
        tabs->setTabRes("tab2_nor", "tab2_sel");
        tabs->setItemMargin(16);
        // The bar itself plays nothing: a tapped tab clicks like a click-bound button, the
        // screen's own choice of a tab does not.
        tabs->addTabEventListener([this, alive](host::Button& tab) {
            if (!alive.lock())
                return;
            if (!m_openingTab && GameEvent::links.playEffect)
                GameEvent::links.playEffect("sound/click.mp3");
            pushBtns(tab);
        });
        selectTabQuietly(*tabs, kFirstPage);
    } else {
        selectPage(kFirstPage);
    }
    furnaceShow(find("shopcontainer"), false);
    if (auto shop = find("LayerShop"))
        shop->setPositionY(kShopClosedY);
    initPageFurnace();
    // The picture sits deep in the shop layer; the loader looks among its parent's children.
    if (auto bg = find("shop_bg"); bg && bg->getParent())
        util::asyncload(bg->getParent()->shared_from_this(), "shop_bg", kFurnaceShopPicture);
    util::addEffect(root, kFurnaceEffectChild, AVATAR_RES::EFFECT, kFurnaceScreenEffect);
    return root;
}

// All four click buttons share pushBtns, which tells them apart by widget name, so a renamed
// button has to be changed in both places.
void PanelFurnace::initPageFurnace() {
    std::weak_ptr<int> alive = m_alive;
    for (const char* name : {"btn_upgrade", "Button_jihuo", "btn_buy", "btn_charge"})
        GameEvent::addClickEventListener(find(name), [this, alive](host::Widget& sender) {
            if (alive.lock())
                pushBtns(sender);
        });
    // The help lines are built from m_tp when the callback runs, so they follow the current page
    // instead of staying with the one shown at binding.
    bindHoldTips(find("btn_hint"),
                 HoldLines([this, alive] { return alive.lock() ? explanation(m_tp) : std::vector<std::string>{}; }));
    for (const char* name : {"btn_upgrade", "btn_hint", "btn_buy", "btn_charge"})
        furnaceShow(find(name), true);
    // The claim button stays hidden until a reply shows that the page's piece is not owned.
    furnaceShow(find("Button_jihuo"), false);
}

void PanelFurnace::onScreenOpen(const NotifyEvent& record) {
    // Tab 3 opens page 3; a missing tab, 0 or 7 opens kFirstPage.
    const std::optional<int64_t> tab = integer(record.fields, "tab");
    // Checked before narrowing, so a huge number cannot wrap onto a page.
    const int page = tab && *tab >= 1 && *tab <= kPages ? static_cast<int>(*tab) : kFirstPage;
    if (auto tabs = find<UITab>("tabList"))
        selectTabQuietly(*tabs, page);
    else
        selectPage(page);
}

// The flag covers a listener call made inside setSelectedTab. It must be lowered right after, or
// the player's own taps would be silent too.
void PanelFurnace::selectTabQuietly(UITab& tabs, int page) {
    m_openingTab = true;
    tabs.setSelectedTab(page);
    m_openingTab = false;
}

// Dropping the stored reply also makes getItemDesp do nothing, so a late item description cannot
// touch the rows emptied here. The tab bar stays hidden until the next drawn reply shows it again.
void PanelFurnace::onPanelClose() {
    m_tp = 1;
    m_panelData.reset();
    setAttrRows("lblcurattr", "curattr", false, true);
    setAttrRows("lblnextattr", "nextattr", false, true);
    furnaceShow(find<UITab>("tabList"), false);
}

void PanelFurnace::pushBtns(host::Widget& sender) {
    const std::string& name = sender.getName();
    if (auto page = furnaceTabPage(name)) {
        selectPage(*page);
    } else if (name == "btn_upgrade" || name == "Button_jihuo") {
        // Claiming a first piece and upgrading an owned one are the same request; the page number
        // is all it carries.
        send("upgrade", {{"param", nlohmann::ordered_json::array({m_tp})}});
    } else if (name == "btn_buy") {
        slideShop();
    } else if (name == "btn_charge") {
        NetClient.PushScriptTable(kChargePath, util::encode(nlohmann::json::object()));
    }
}

// The page is set before the request goes out because the reply is drawn by m_tp, not by a page
// number read from the body.
void PanelFurnace::selectPage(int page) {
    m_tp = page;
    furnaceShow(find("shopcontainer"), page == 3 || page == 4);
    // A slide under way runs on; the layer only starts again from closed.
    if (auto shop = find("LayerShop"))
        shop->setPositionY(kShopClosedY);
    m_shopShow = false;
    send("fresh", {{"tab", page}});
}

// The target comes from m_shopShow: false slides to kShopOpenY, true back to kShopClosedY. The
// flag flips in the last callback handed to slideDrawer, not here, so until that runs it still
// describes the old position.
void PanelFurnace::slideShop() {
    auto button = find("btn_buy");
    CellParts::slideDrawer(
        find("LayerShop"), button, m_shopShow ? kShopClosedY : kShopOpenY, kSlideSeconds,
        [](host::Widget& b, bool on) { b.setTouchEnabled(on); }, m_alive, [this] { m_shopShow = !m_shopShow; });
}

void PanelFurnace::reply(const nlohmann::json& body) {
    // A body that is no object is dropped and the previously stored reply stays.
    if (!body.is_object())
        return;
    m_panelData = body;
    if (text(body, "cmd") == "fresh")
        freshLabelAndIcon();
}

void PanelFurnace::freshLabelAndIcon() {
    auto root = view();
    if (!root || !m_panelData)
        return;
    // This refers into m_panelData, so nothing called below may replace or reset that member while
    // the drawing runs.
    const nlohmann::json& data = *m_panelData;
    // The bar is shown again here because onPanelClose hides it.
    if (auto tabs = find<UITab>("tabList")) {
        tabs->setVisible(true);
        tabs->hideTab(furnaceHiddenTabs(data));
    }
    const FurnacePage* page = furnacePage(m_tp);
    if (!page)
        return;
    // A missing id counts as 0. For the current piece that means none is owned, for the next one
    // that the ladder has ended. Both must be set before the list, the preview and the attribute
    // rows are drawn from them.
    m_curId = integer(data, "curId").value_or(0);
    m_nextId = integer(data, "nextId").value_or(0);

    const nlohmann::json* ids = list(data, "ids");
    freshTableView(ids ? *ids : nlohmann::json::array(), m_curId);
    // A reply without the page's shop list empties the shop instead of leaving the other page's
    // goods in it.
    if (page->shop) {
        const nlohmann::json* shop = list(data, page->shop);
        freshShopLayer(shop ? *shop : nlohmann::json::array());
    }

    // Everything that compares or upgrades a piece needs one to start from, so without one these
    // widgets give way to the claim button.
    const bool owned = m_curId != 0;
    for (const char* name : {"nextSprit", "Image_3", "btn_upgrade", "curAttr", "nextAttr"})
        furnaceShow(find(name), owned);
    furnaceShow(find("Button_jihuo"), !owned);
    // A next id of 10001 is previewed; with 0 or 10000 the slot shows the current piece instead.
    // The "up" flag asks for the upgrade effect.
    if (owned)
        resetSprit(m_nextId > kFurnacePreviewFloor ? m_nextId : m_curId, flagPresent(data, "up"));

    drawMoneyLabels(root, {{"lblcoin", MoneyField::VCoin}, {"lblbindcoin", MoneyField::VCoinBind}});

    // Both numbers must be present. Owning 10 with 10 needed is enough; if either is missing, the
    // count takes the short colour and no effect plays.
    const std::optional<double> need = number(data, "needNum");
    const std::optional<double> has = number(data, "stonePool");
    const bool enough = need && has && *has >= *need;
    if (enough)
        if (auto effect = util::playEffectOnce(root, kFurnaceFragmentEffect, kFurnaceFragmentSpot))
            effect->setName(kFragmentEffectName);
    CellParts::setText(root, "lblusepiece", "升级需消耗碎片:");
    CellParts::setText(root, "lblhaspiece", "当前已拥有碎片:");
    CellParts::setText(root, "text_yulan", std::string(page->label) + "预览");
    CellParts::setText(root, "usepiece", text(data, "needNum"));
    CellParts::setText(root, "haspiece", text(data, "stonePool"));
    furnaceColour(root, "haspiece", game::getColor(enough ? kFurnaceEnough : kFurnaceShort));

    // The arrow joins two pieces, so it needs both an owned and a next one.
    furnaceShow(find("img_arrow"), m_nextId > 0 && owned);
    if (auto button = find<host::Button>("btn_upgrade")) {
        // Without a piece the caption offers to claim; with one it offers the upgrade, or says the
        // top is reached when no next id came.
        button->setTitleText(!owned ? "领取" : m_nextId > 0 ? "升级" : "已满级");
        // The button outlives the reply, so a halo from an earlier reply has to be taken off
        // explicitly.
        if (flagPresent(data, "breath"))
            util::addHaloToButton(button, kFurnaceHalo);
        else
            util::removeHaloFromButton(button);
    }
    updateCurrentAttr();
    updateNextAttr();
}

void PanelFurnace::freshTableView(const nlohmann::json& ids, int64_t curId) {
    auto listView = find<UITableView>("ListView");
    if (!listView)
        return;
    // The row callback is handed to the list itself; a strong pointer in it could keep the list
    // alive through its own callback.
    std::weak_ptr<UITableView> weakList = listView;
    // A shared copy, because rows may be filled after the reply that brought the ids has been
    // replaced.
    auto entries = std::make_shared<const nlohmann::json>(ids);
    listView->setSliderVisible(false);
    reloadList(*listView, static_cast<int64_t>(ids.size()),
               [entries, curId, weakList](host::Widget& cell, int64_t row) {
                   const nlohmann::json* entry = at(*entries, row);
                   const nlohmann::json none;
                   // A row without a usable id still goes through the slot and name calls, which
                   // then get no item and an empty name.
                   const std::optional<int32_t> id = furnaceTypeId(entry ? *entry : none);
                   host::NodePtr c = cell.shared_from_this();
                   CellParts::itemSlot(HudPart::find<host::Widget>(c, "modelimg"), id);
                   const ItemCfg* cfg = id ? ItemConfig.GetConfig(*id) : nullptr;
                   CellParts::setText(c, "modelname", cfg ? cfg->Name : std::string());
                   if (cfg) {
                       furnaceColour(c, "modelname", game::getItemColor(cfg->Color));
                       if (auto list = weakList.lock(); list && !list->isReleased())
                           util::addEffect(list, kFurnaceEffectChild, AVATAR_RES::EFFECT, kFurnaceLadderEffect);
                   }
                   // Reached is a plain comparison of ids, so it relies on ids rising along the
                   // ladder: with current piece 20003, rows 20001 to 20003 are marked and 20004 is
                   // not. Without a piece the current id is 0 and no row is marked.
                   furnaceShow(HudPart::find<host::Widget>(c, "modelget"), id && curId >= *id);
               });
}

void PanelFurnace::freshShopLayer(const nlohmann::json& entries) {
    auto listView = find<UITableView>("listshop");
    if (!listView)
        return;
    // Each filling makes a new state that all its buy buttons share, so a row number is looked up
    // in the list it was drawn from.
    auto state = std::make_shared<BuyState>();
    state->entries = entries;
    std::weak_ptr<int> alive = m_alive;
    listView->setSliderVisible(false);
    reloadList(*listView, static_cast<int64_t>(entries.size()), [this, alive, state](host::Widget& cell, int64_t row) {
        const nlohmann::json* found = at(state->entries, row);
        const nlohmann::json entry = found ? *found : nlohmann::json();
        host::NodePtr c = cell.shared_from_this();
        CellParts::itemSlot(HudPart::find<host::Widget>(c, "modelimg"), furnaceTypeId(entry));
        CellParts::setText(c, "modelname", text(entry, "name"));
        CellParts::setText(c, "modellblcoin", text(entry, "money"));
        CellParts::showMoneyFrame(c, "modelcoin", entry);
        if (auto button = HudPart::find<host::Widget>(c, "modelbtnbuy")) {
            UILayoutLoader::attachEffect(button, "outline(0e0600,1)");
            GameEvent::addClickEventListener(button, [this, alive, state, row](host::Widget&) {
                if (alive.lock())
                    buy(row, *state);
            });
        }
    });
}

void PanelFurnace::buy(int64_t index, BuyState& state) {
    // An entry without a store id ends here, before the throttle, so it does not delay the next
    // valid click.
    const nlohmann::json* storeId = CellParts::storeId(at(state.entries, index));
    if (!storeId)
        return;
    const int64_t now = host::Clock::millis();
    // The throttle belongs to this filling of the list: its cells share it, a refill starts afresh.
    std::optional<int64_t>& last = state.lastBuy;
    // A click exactly kBuyGapMs later is still dropped: after a buy at 1000, one at 1250 is
    // ignored and one at 1251 is sent. Dropped clicks leave the time alone, so constant tapping
    // does not extend the wait.
    if (last && now - *last <= kBuyGapMs)
        return;
    last = now;
    send("buy", {{"param", nlohmann::ordered_json::array({m_tp, *storeId})}});
}

void PanelFurnace::resetSprit(int64_t typeId, bool up) {
    auto slot = find("nextSprit");
    // A newer piece replaces the last upgrade's effect and with it its pending redraw, so neither an
    // old id comes back nor do effects pile up.
    if (auto root = view())
        while (auto running = root->getChildByName(kUpgradeEffectName))
            running->removeFromParent();
    const std::optional<int32_t> id = furnaceTypeId(typeId);
    // The slot is drawn at once, and drawn again with the same id when the upgrade effect ends.
    CellParts::itemSlot(slot, id);
    if (!up)
        return;
    // The effect may finish after the slot is gone, so its callback holds the slot weakly and also
    // checks that it has not been released. The id is copied in, so the redraw does not depend on
    // later replies.
    std::weak_ptr<host::Widget> weakSlot = slot;
    auto effect = util::playEffectOnce(view(), kFurnaceUpgradeEffect, kFurnaceUpgradeSpot, [weakSlot, id] {
        if (auto s = weakSlot.lock(); s && !s->isReleased())
            CellParts::itemSlot(s, id);
    });
    // The removal loop above finds a running effect by this name; without it the effect could not
    // be cancelled by the next piece.
    if (effect)
        effect->setName(kUpgradeEffectName);
}

// Goes through label and value pairs numbered from 1, such as "lblcurattr1" and "curattr1". Hiding
// and clearing are independent, so a caller can empty the texts without changing visibility.
void PanelFurnace::setAttrRows(const char* label, const char* value, bool hide, bool clear) {
    for (int n = 1; n <= kAttrRows; ++n)
        for (const char* prefix : {label, value}) {
            const std::string name = prefix + std::to_string(n);
            if (hide)
                furnaceShow(find(name), false);
            if (clear)
                setText(name, "");
        }
}

void PanelFurnace::updateCurrentAttr() {
    const std::optional<int32_t> slot = slotOf(m_tp);
    if (!slot)
        return;
    const NetItem* worn = NetClient.getNetItem(*slot);
    // A worn item whose config is known hides the rows, and an empty position clears their texts.
    // A worn item without config leaves them untouched until getItemDesp runs this again.
    if (worn && ItemConfig.GetConfig(worn->mTypeID))
        setAttrRows("lblcurattr", "curattr", true, false);
    else if (!worn)
        setAttrRows("lblcurattr", "curattr", false, true);
}

void PanelFurnace::updateNextAttr() {
    // Uses the same three cases as the current piece, but decided by the id from the reply, since
    // the next piece is not worn yet.
    if (m_nextId > 0 && ItemConfig.GetConfig(m_nextId))
        setAttrRows("lblnextattr", "nextattr", true, false);
    else if (m_nextId <= 0)
        setAttrRows("lblnextattr", "nextattr", false, true);
}

void PanelFurnace::getItemDesp(const NotifyEvent& event) {
    if (!m_panelData)
        return;
    const std::optional<int64_t> id = integer(event.fields, "type_id");
    if (!id)
        return;
    // The two ids are tested separately, so a description that matches both refreshes both sides.
    if (*id == m_curId)
        updateCurrentAttr();
    if (*id == m_nextId)
        updateNextAttr();
}
