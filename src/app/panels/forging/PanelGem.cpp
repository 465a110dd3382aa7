/*
 * Draws the gem screen and turns taps into requests to the server. Opening the screen chooses worn
 * slot 1; chooseSlot sends that slot, and the bare list that comes back goes through drawHoles
 * into m_holes, which the upgrade dialog reads later. reloadLists takes the player's gems into
 * m_gemTable, which feeds both the bag cells and the dialog's count, so it has to run before
 * either is drawn. Double taps send an insert or a removal and take the icon away at once, ahead
 * of the next hole list. The quantity box works on its own copies of price and balance taken when
 * it opens.
 */
#include "app/panels/forging/PanelGem.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/config/ItemConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/TipsRequest.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameGemRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Text.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// The order matters: a row's place, counted from 1, is the index that goes to the server and that
// cellName gets. Only the position is filled in.
constexpr std::array<WornSlotRow, 10> kGemSlots{{
    {Const::ITEM_WEAPON_POSITION, {}, {}, false, {}},
    {Const::ITEM_GLOVE1_POSITION, {}, {}, false, {}},
    {Const::ITEM_RING1_POSITION, {}, {}, false, {}},
    {Const::ITEM_BELT_POSITION, {}, {}, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, {}, false, {}},
    {Const::ITEM_RING2_POSITION, {}, {}, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, {}, false, {}},
    {Const::ITEM_NICKLACE_POSITION, {}, {}, false, {}},
    {Const::ITEM_HAT_POSITION, {}, {}, false, {}},
    {Const::ITEM_CLOTH_POSITION, {}, {}, false, {}},
}};
const WornSlotOptions& gemSlotNames() {
    static const WornSlotOptions o = [] {
        WornSlotOptions r;
        r.cellPrefix = "equip_";
        return r;
    }();
    return o;
}

// Ranges of fifteen levels: the first type id's base and the hole of the range.
constexpr struct {
    // The base itself is not a gem: level 1 is base + 1, so the first range runs from 25010001 to
    // 25010015.
    int64_t base;
    int hole;
} kGemRanges[] = {{25010000, 2}, {25040000, 3}, {25050000, 4}, {25030000, 5}, {25020000, 6}};
constexpr int64_t kGemRangeLevels = 15;
// These three ids belong to hole 1 and carry no level, so gemKind reports level 0 for them.
constexpr int64_t kHoleOneGems[] = {25060001, 25070001, 25080001};

// The gem count in the upgrade dialog.
constexpr float kCountX = 30, kCountY = 110, kCountW = 300, kCountH = 30, kCountFont = 20;

std::shared_ptr<host::Widget> gemFindIn(const host::NodePtr& root, const std::string& name) {
    return HudPart::find<host::Widget>(root, name);
}

void gemSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

// A hole entry as a type id: a whole 32-bit number above 0, else an empty hole.
int32_t gemHoleEntry(const nlohmann::json& v) {
    // The range is checked on the wide number before the cast: 2147483648 gives 0 instead of a
    // wrapped negative id.
    auto whole = ScriptPanel::whole(v);
    if (!whole || *whole <= 0 || *whole > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(*whole);
}

// An absent typeId is passed on as absent, which is how the dialog asks for a slot without a next
// gem.
void gemShowType(const host::WidgetPtr& slot, std::optional<int32_t> typeId) {
    if (!slot)
        return;
    ItemSlotParam p;
    p.parent = slot;
    p.typeId = typeId;
    UIItem::getItem(p);
}

// Takes a weak pointer because it runs from tap callbacks, which may fire after the cell has gone;
// then it does nothing.
void gemRemoveSlot(const std::weak_ptr<host::Widget>& parent) {
    auto p = parent.lock();
    if (host::Node::isNull(p))
        return;
    if (auto slot = p->getChildByName(UIItem::kSlotName))
        slot->removeFromParent();
}

} // namespace

// The result comes from the id alone. For example 25040012 lies 12 above 25040000, so it is a
// level 12 gem of hole 3. An id outside the list and the ranges gives hole 0, level 0.
PanelGem::GemKind PanelGem::gemKind(int64_t typeId) {
    if (std::find(std::begin(kHoleOneGems), std::end(kHoleOneGems), typeId) != std::end(kHoleOneGems))
        return {1, 0};
    for (const auto& r : kGemRanges)
        if (typeId > r.base && typeId <= r.base + kGemRangeLevels)
            return {r.hole, static_cast<int>(typeId - r.base)};
    return {};
}

int64_t PanelGem::missingGems(int64_t count, int level) {
    // Returning here keeps the difference below from going to zero or negative when more than
    // three gems are at hand.
    if (count >= kUpgradeGems)
        return 0;
    int64_t each = 1;
    if (level > 1)
        for (int i = 0; i < level; ++i)
            each *= 3;
    return (kUpgradeGems - count) * each;
}

// A row's place, counted from 1, is the number openBuyBox receives, so the order here must match
// the order in which reloadLists builds the shop list.
const std::array<PanelGem::ShopRow, 5>& PanelGem::shopRows() {
    static const std::array<ShopRow, 5> rows{{
        {25010001, "攻击宝石", 100},
        {25020001, "物防宝石", 100},
        {25030001, "魔防宝石", 100},
        {25040001, "生命宝石", 100},
        {25050001, "魔法宝石", 100},
    }};
    return rows;
}

WornSlotTable PanelGem::wornSlots() {
    return kGemSlots;
}

namespace {

BuyPageOptions gemShopOptions(std::function<void(int64_t)> onBuy) {
    BuyPageOptions o;
    o.priceKey = "price";
    // Only the row number is passed on; openBuyBox looks the offer up in shopRows, so the price it
    // charges with is the number there and not the text shown in the list.
    o.onBuy = [onBuy = std::move(onBuy)](int64_t index, const nlohmann::json&) { onBuy(index); };
    return o;
}

} // namespace

PanelGem::PanelGem()
    : ScriptPanel({kModule, kPath, {kHolesType, kNeedType}}),
      m_shop(gemShopOptions([this](int64_t index) { openBuyBox(index); })) {
    // The holes come as a bare list, which has no cmd to dispatch on.
    onBody(kHolesType, [this](const nlohmann::json& body) { drawHoles(body); });
    // The type is registered with an empty handler: such a message is accepted and changes nothing
    // on this screen.
    onBody(kNeedType, [](const nlohmann::json&) {});
}

// Puts all state back to its start before the layout is loaded, so nothing of an earlier view
// shows through. The two weak pointers are dropped so that the quantity box and the count label
// are built again inside the new view. Returns null when the layout does not load.
host::WidgetPtr PanelGem::initView(const NotifyEvent& record) {
    (void)record;
    m_selectPos = 0;
    m_curIndex.reset();
    m_holes.fill(0);
    m_gemTable.clear();
    m_geNum = 1;
    m_price = 0;
    m_vcoin = 0;
    m_btnCheckBool = false;
    m_needGemNum = 0;
    m_xmlAlertBuy.reset();
    m_countLabel.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    for (const char* name : {"selectImg", "imgMask", "upGemPanel"})
        if (auto w = find(name))
            w->setVisible(false);
    // The marker lies over the chosen cell, so it must let touches through for that cell to stay
    // tappable.
    if (auto sel = find("selectImg"))
        sel->setTouchEnabled(false);

    // Starts at 2 because hole 1 has no upgrade button; its gems have no levels.
    for (int hole = 2; hole <= kHoles; ++hole)
        UIRedPoint::addUIPoint(find("uplevel" + std::to_string(hole)),
                               [this, hole](host::Widget&, host::TouchEventType) { toggleUpgrade(hole); });
    UIRedPoint::addUIPoint(find("btnGuanBi"), [this](host::Widget&, host::TouchEventType) {
        for (const char* name : {"upGemPanel", "imgMask"})
            if (auto w = find(name))
                w->setVisible(false);
    });
    GameEvent::addClickEventListener(find("btnCheck"), [this](host::Widget&) { flipCheck(); });
    return root;
}

void PanelGem::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    const WornSlotTable slots = wornSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto cell = find(WornSlots::cellName(slots[i], i + 1, gemSlotNames()));
        if (!cell)
            continue;
        // Captured by value below, so each cell's handler keeps its own number after the loop has
        // moved on.
        const int index = static_cast<int>(i + 1);
        cell->setTouchEnabled(true);
        cell->setUserValue("index", index);
        cell->setUserValue("pos", slots[i].pos);
        UIRedPoint::addUIPoint(cell, [this, index](host::Widget&, host::TouchEventType) { chooseSlot(index); });
    }
    // initView clears m_curIndex, so a new view starts on slot 1, while a choice already made is
    // kept.
    if (!m_curIndex)
        chooseSlot(1);
    // The buttons stay hidden until drawHole finds a gem in the hole that can still go up.
    for (int hole = 2; hole <= kHoles; ++hole)
        if (auto b = find("uplevel" + std::to_string(hole)))
            b->setVisible(false);
    reloadLists();
}

void PanelGem::chooseSlot(int index) {
    const WornSlotTable slots = wornSlots();
    if (index < 1 || static_cast<std::size_t>(index) > slots.size())
        return;
    const WornSlotRow& row = slots[static_cast<std::size_t>(index - 1)];
    // The choice is stored and sent even if the layout lacks the cell or the marker; only the
    // drawing below depends on them.
    m_selectPos = row.pos;
    m_curIndex = index;
    auto cell = find(WornSlots::cellName(row, static_cast<std::size_t>(index), gemSlotNames()));
    auto sel = find("selectImg");
    if (cell && sel && sel->getParent()) {
        const host::Size s = cell->getContentSize();
        // The cell and the marker may have different parents, so the cell's centre goes to world
        // space first and from there into the space of the marker's parent.
        sel->setPosition(sel->getParent()->convertToNodeSpace(cell->convertToWorldSpace({s.width / 2, s.height / 2})));
        sel->setVisible(true);
    }
    send("itemPos", {{"params", {{"pos", row.pos}, {"index", index}}}});
}

void PanelGem::drawHoles(const nlohmann::json& body) {
    if (!body.is_array())
        return;
    // Entries past the sixth are ignored.
    const std::size_t n = std::min<std::size_t>(body.size(), kHoles);
    // All entries are checked before the first hole is drawn, so one bad entry leaves the whole
    // screen as it was instead of half updated.
    for (std::size_t i = 0; i < n; ++i)
        if (!ScriptPanel::number(body[i]))
            return;
    // A hole the list does not reach is empty: what it showed belonged to the piece before.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kHoles); ++i)
        drawHole(static_cast<int>(i + 1), i < n ? gemHoleEntry(body[i]) : 0);
    reloadLists();
}

void PanelGem::drawHole(int hole, int32_t typeId) {
    // Stored before drawing and even when the layout has no such cell, because toggleUpgrade reads
    // the gem from here.
    m_holes[static_cast<std::size_t>(hole - 1)] = typeId;
    if (auto cell = find("gem" + std::to_string(hole))) {
        ItemSlotParam p;
        p.parent = cell;
        if (typeId > 0) {
            p.typeId = typeId;
            p.iconType = Const::ICONTYPE::DEPOT;
            // A strong pointer in the callback would keep the cell alive for as long as the
            // callback exists.
            std::weak_ptr<host::Widget> weak = cell;
            p.doubleCall = [this, hole, weak] {
                send("gemRemove", {{"params", {{"index", m_curIndex.value_or(0)}, {"kongIndex", hole}}}});
                // The hole is emptied without waiting for the answer, so an upgrade tap in between
                // finds no gem and does nothing.
                m_holes[static_cast<std::size_t>(hole - 1)] = 0;
                gemRemoveSlot(weak);
            };
        }
        UIItem::getItem(p);
    }
    if (hole >= 2)
        if (auto b = find("uplevel" + std::to_string(hole)))
            b->setVisible(typeId > 0 && gemKind(typeId).level < kTopLevel);
}

void PanelGem::reloadLists() {
    // Comes first, since the cell callback below reads this table by row number.
    m_gemTable = game::getTypeGems(NetClient.mGemItems);
    // The list has 32 cells whatever the number of gems; cells past the end of the table are drawn
    // empty, and gems past the 32nd get no cell.
    if (auto bag = find<UITableView>("listBag"))
        reloadList(*bag, kBagCells, [this](host::Widget& cell, int64_t row) { fillBagCell(cell, row); });
    if (auto shop = find<UITableView>("listShop")) {
        nlohmann::json rows = nlohmann::json::array();
        for (const ShopRow& r : shopRows())
            rows.push_back({{"name", r.name}, {"price", "元宝:" + util::numberText(r.price)}, {"id", r.typeId}});
        m_shop.show(*shop, rows);
    }
}

void PanelGem::fillBagCell(host::Widget& cell, int64_t row) {
    host::WidgetPtr icon = gemFindIn(cell.shared_from_this(), "icon");
    // A cell without an icon child serves as the icon's parent itself.
    if (!icon)
        icon = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    ItemSlotParam p;
    p.parent = icon;
    if (row >= 1 && static_cast<std::size_t>(row) <= m_gemTable.size()) {
        // Position and type are copied out because the callbacks outlive this call and reloadLists
        // replaces the whole table.
        const int32_t pos = m_gemTable[static_cast<std::size_t>(row - 1)].position;
        const int32_t typeId = m_gemTable[static_cast<std::size_t>(row - 1)].mTypeID;
        const bool known = ItemConfig.GetConfig(typeId) != nullptr;
        p.pos = pos;
        p.iconType = Const::ICONTYPE::DEPOT;
        if (known)
            p.callBack = [pos, typeId] {
                TipsRequest r;
                r.visible = true;
                r.itemPos = pos;
                r.typeId = typeId;
                NetClient.dispatchEvent(r.toEvent());
            };
        // Always set, so that a double tap never falls back to moving the item.
        std::weak_ptr<host::Widget> weak = icon;
        p.doubleCall = [this, known, pos, typeId, weak] {
            if (!known)
                return;
            // The hole is worked out from the gem's type and not chosen by the player: 25030004
            // goes to hole 5.
            send("insertGem", {{"params",
                                {{"pos", pos},
                                 {"index", m_curIndex.value_or(0)},
                                 {"typeId", typeId},
                                 {"kongIndex", gemKind(typeId).hole}}}});
            // Only the picture goes; m_gemTable still lists the gem until the next reloadLists.
            gemRemoveSlot(weak);
        };
    }
    UIItem::getItem(p);
}

// The same tap opens and closes the dialog. The contents are refilled either way, but the price
// line is redrawn only on opening.
void PanelGem::toggleUpgrade(int hole) {
    if (hole < 1 || hole > kHoles)
        return;
    const int32_t typeId = m_holes[static_cast<std::size_t>(hole - 1)];
    if (typeId <= 0)
        return;
    auto panel = find("upGemPanel");
    if (!panel)
        return;
    const bool shown = !panel->isVisible();
    panel->setVisible(shown);
    if (auto mask = find("imgMask")) {
        mask->setVisible(shown);
        mask->setTouchEnabled(shown);
        mask->setSwallowTouches(true);
    }
    // Cleared first because it is set again below only when gems are missing; otherwise the last
    // gem's shortage would stay in the price.
    m_needGemNum = 0;
    gemShowType(HudPart::find<host::Widget>(panel, "item_1"), typeId);
    // The next level is the following id. At the largest 32-bit value adding 1 would overflow, so
    // the slot is left without a type.
    gemShowType(HudPart::find<host::Widget>(panel, "item_2"),
                typeId < std::numeric_limits<int32_t>::max() ? std::optional<int32_t>(typeId + 1) : std::nullopt);
    gemSetText(panel, "labUpName", "");

    // The leading 1 is the gem set in the hole, which is counted apart from the table. Two table
    // entries of the same type therefore give 3, enough for an upgrade.
    const int64_t count = 1 + std::count_if(m_gemTable.begin(), m_gemTable.end(),
                                            [typeId](const NetItem& g) { return g.mTypeID == typeId; });
    auto label = m_countLabel.lock();
    // The label is made once and then reused through the weak pointer; the panel owns it.
    if (host::Node::isNull(label)) {
        UIRichLabel::Options o;
        o.size = {kCountW, kCountH};
        o.name = kCountLabel;
        o.anchor = {0, 0.5f};
        label = UIRichLabel::create(o);
        label->setPosition(kCountX, kCountY);
        panel->addChild(label);
        m_countLabel = label;
    }
    const char* colour = count >= kUpgradeGems ? "#00ff00" : "#ff0000";
    label->setRichLabel("<font color=#FFA500>需要个数：</font><font color=" + std::string(colour) + ">3/" +
                            util::numberText(count) + "</font>",
                        std::nullopt, kCountFont);
    if (count < kUpgradeGems)
        m_needGemNum = missingGems(count, gemKind(typeId).level);
    if (shown)
        drawNeedVcoin();
}

void PanelGem::drawNeedVcoin() {
    // With the box ticked, one level-1 gem at hand leaves two missing and shows 200; unticked it
    // shows 0 whatever is missing.
    setText("labNeedVcion", "需要元宝:" + util::numberText(m_btnCheckBool ? m_needGemNum * kGemVcoin : 0));
}

void PanelGem::flipCheck() {
    m_btnCheckBool = !m_btnCheckBool;
    if (auto box = find<host::Button>("btnCheck"))
        box->loadTextureNormal(m_btnCheckBool ? kCheckOn : kCheckOff, host::TextureResType::Plist);
    drawNeedVcoin();
}

void PanelGem::openBuyBox(int64_t row) {
    const auto& rows = shopRows();
    if (row < 1 || static_cast<std::size_t>(row) > rows.size())
        return;
    const ShopRow& offer = rows[static_cast<std::size_t>(row - 1)];
    auto root = view();
    if (host::Node::isNull(root))
        return;
    auto box = m_xmlAlertBuy.lock();
    // The box is loaded on the first purchase of a view and afterwards only hidden and shown
    // again, so its handlers are bound once.
    if (host::Node::isNull(box)) {
        box = UILayoutLoader::load(kBuyLayout);
        if (!box)
            return;
        const host::Size s = root->getContentSize();
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(s.width / 2, s.height / 2);
        root->addChild(box);
        m_xmlAlertBuy = box;
        // The box itself takes its touches, so they never reach the screen beneath.
        if (auto bg = gemFindIn(box, "confirmBg")) {
            bg->setTouchEnabled(true);
            bg->setSwallowTouches(true);
        }
        // These handlers belong to children of the box, so holding the box strongly in them would
        // form a cycle that never frees it.
        std::weak_ptr<host::Widget> weak = box;
        for (const char* name : {"btnCancel", "layer_close", "imgBg"}) {
            auto w = gemFindIn(box, name);
            if (!w)
                continue;
            w->setTouchEnabled(true);
            UIRedPoint::addUIPoint(w, [weak](host::Widget&, host::TouchEventType) {
                if (auto b = weak.lock(); !host::Node::isNull(b))
                    b->setVisible(false);
            });
        }
        UIRedPoint::addUIPoint(gemFindIn(box, "btnSub"),
                               [this](host::Widget&, host::TouchEventType) { changeBuyNum(-1); });
        UIRedPoint::addUIPoint(gemFindIn(box, "btnAdd"),
                               [this](host::Widget&, host::TouchEventType) { changeBuyNum(1); });
        UIRedPoint::addUIPoint(gemFindIn(box, "btnMax"), [this](host::Widget&, host::TouchEventType) { maxBuyNum(); });
    }
    box->setVisible(true);
    // Each opening starts again at one piece. The balance is read here once, so the limits below
    // do not follow a change while the box stays open.
    m_geNum = 1;
    m_price = offer.price;
    m_vcoin = NetClient.mCharacter.mVCoin.value_or(0);
    gemSetText(box, "lableName", offer.name);
    gemSetText(box, "lablePrice", util::numberText(offer.price) + "元宝");
    gemShowType(gemFindIn(box, "icon"), offer.typeId);
    drawBuyNum();
}

// Only the sign of step counts; the number moves by one. At price 100 and balance 250, going from
// 1 to 2 needs 200 and works, while 3 would need 300 and leaves it at 2.
void PanelGem::changeBuyNum(int64_t step) {
    if (step < 0) {
        if (m_geNum > 1)
            --m_geNum;
    } else if (m_geNum < kMaxBuy && m_vcoin >= (m_geNum + 1) * m_price) {
        ++m_geNum;
    }
    drawBuyNum();
}

void PanelGem::maxBuyNum() {
    // The price test guards the division. When one more piece cannot be paid for, the number
    // stays, so it never drops below 1. At price 100 a balance of 750 gives 7 and one of 150000 is
    // cut from 1500 to 999.
    if (m_price > 0 && m_vcoin >= (m_geNum + 1) * m_price)
        m_geNum = std::min(m_vcoin / m_price, kMaxBuy);
    drawBuyNum();
}

void PanelGem::drawBuyNum() {
    auto box = m_xmlAlertBuy.lock();
    if (host::Node::isNull(box))
        return;
    gemSetText(box, "text_buyNum", util::numberText(m_geNum));
    gemSetText(box, "text_needMoney", util::numberText(m_geNum * m_price));
}
