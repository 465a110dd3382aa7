/*
 * Shows the trade state that NetClient holds and turns taps and typed amounts into requests to it.
 * Offers are not stored here: trade events make updateMoney and updateItem read NetClient again. A
 * tapped bag item travels through tradePutIn as an EVENT_SET_TARGET event and comes back in
 * setTargetInfo, which asks NetClient to add it. The shared m_tradeNum is both the count of own
 * offers and a life token that callbacks hold weakly. An amount box being edited holds back the
 * closing of the window, and endEditing catches up on it afterwards.
 */
#include "app/panels/guild/PanelTrade.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/util/Capped.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetRecordsSocial.h"
#include "app/zuvek/game.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/Text.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace {

util::CapLog& tradeCapLog() {
    static util::CapLog log;
    return log;
}

void tradeClose() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelTrade::kKey}}));
}

// The cancel tip's "是": it may be pressed after this window has gone, even with a later one open.
void tradeCancelConfirmed(const std::weak_ptr<int>& window) {
    // The window's m_tradeNum is the lasting strong owner of this token, so a failed lock means
    // that very window is destroyed. A later window has a token of its own and is not closed by an
    // old tip.
    if (window.lock())
        tradeClose();
}

// Gives null both when the name is missing and when the widget has another type, so callers need
// one check for either case.
template <class T> std::shared_ptr<T> tradePart(host::Widget& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

// The offered item of a slot, or nothing for an empty slot.
const TradeItem* tradeOffer(const std::map<int32_t, TradeItem>& items, int32_t slot) {
    // A stored entry with type id 0 counts as empty, just like a missing one. The drawn rows and
    // the count in updateItem both go through here and so agree on what is offered.
    auto it = items.find(slot);
    return it == items.end() || it->second.mTypeID == 0 ? nullptr : &it->second;
}

// One row of an offer list: the item's name and its slot, or an empty name and an empty slot.
void tradeDrawOffer(host::Widget& row, const TradeItem* item, bool own) {
    // An item without a config entry gets a blank name, but its slot is still filled from the item
    // below.
    const ItemCfg* cfg = item ? ItemConfig.GetConfig(item->mTypeID) : nullptr;
    if (auto label = tradePart<host::Text>(row, own ? "lbl_name_self" : "lbl_name_other"))
        label->setString(cfg ? cfg->Name : "");
    auto cell = tradePart<host::ImageView>(row, own ? "self_item" : "other_item");
    if (!cell)
        return;
    // The empty-slot picture is for the player's own side. The other side's rows keep the
    // offered-cell picture even when they hold nothing.
    cell->loadTexture(item || !own ? PanelTrade::kOfferedCell : PanelTrade::kEmptyOwnCell, host::TextureResType::Plist);
    ItemSlotParam p;
    p.parent = cell;
    if (item) {
        p.typeId = item->mTypeID;
        p.mZLevel = item->mZLevel;
        p.mLevel = item->mLevel;
        p.num = static_cast<double>(item->mNumber);
        // The own offers are only shown: a tap opens no tips.
        if (own)
            p.iconType = Const::ICONTYPE::DEPOT;
    }
    UIItem::getItem(p);
}

void tradeReloadOffers(const std::shared_ptr<UITableView>& table, bool own) {
    if (!table)
        return;
    // Read at every draw: the offers the network client holds now.
    table->reloadData(PanelTrade::kOfferRows, [own](host::Widget& row) {
        CellLayout::prepare(row);
        // Entry indexes start at 1 and offer slots at 0: entry 1 shows slot 0 and entry 5 shows
        // slot 4. An index outside 1 to kOfferRows is drawn as an empty row instead of being
        // looked up.
        const int64_t n = UITableView::entryIndexOf(row);
        const auto& items = own ? NetClient.mThisTradeItems : NetClient.mDesTradeItems;
        const bool inRange = n >= 1 && n <= PanelTrade::kOfferRows;
        tradeDrawOffer(row, inRange ? tradeOffer(items, static_cast<int32_t>(n - 1)) : nullptr, own);
    });
}

// The put-in step of a bag item; nothing once the window has gone or holds five offers.
void tradePutIn(const std::weak_ptr<int>& tradeNum, int32_t pos) {
    // The count is the one updateItem last wrote through the shared pointer, so a tip opened
    // earlier still sees the present number and not the one from when it was made.
    auto n = tradeNum.lock();
    if (!n || *n >= PanelTrade::kMaxOffered)
        return;
    // Sent as an event rather than a direct call, so the tip needs no pointer to the window. The
    // listener set in initView takes it to setTargetInfo.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SET_TARGET, {{"pos", pos}}));
}

} // namespace

// Both shared objects exist from construction on, so bagList() and tradeNum() can dereference them
// before a view is loaded.
PanelTrade::PanelTrade() : m_tradeNum(std::make_shared<int>(0)), m_bagList(std::make_shared<std::vector<int32_t>>()) {}

PanelTrade::~PanelTrade() {
    // A window dropped without its closing (the panel layer torn down) must not block the next one.
    if (m_setOpen)
        game::panelTradeOpen = false;
}

template <class T> std::shared_ptr<T> PanelTrade::find(const std::string& name) const {
    return HudPart::find<T>(m_root, name);
}

std::optional<int64_t> PanelTrade::typedAmount(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes no leading plus, so one is removed here: "+5" gives 5. In "+-5" the plus
    // stays, so the parse fails instead of reading -5. A lone "+" fails too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be used up: "12a" stops at the "a" and gives nothing, and a number too
    // large for 64 bits reports an error. "-5" does parse, and it is endAmount that turns it away.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

host::WidgetPtr PanelTrade::initView(const NotifyEvent& record) {
    (void)record;
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    util::asyncload(m_root, "bg", kBackground);
    // Set only after the layout has loaded, so a failed load leaves the global flag alone.
    // m_setOpen remembers that this window raised it, which is what the destructor goes by.
    game::panelTradeOpen = true;
    m_setOpen = true;
    for (const char* mark : {"Image_HighLight", "Image_HighLight_2"})
        if (auto w = find(mark))
            w->setVisible(false);
    // The listeners capture this and are added only once there is a root. A failed load returns
    // before this point and registers nothing.
    events()
        .addEventListener(std::string(Notify::EVENT_TRADE_MONEYCHANGE), [this](const NotifyEvent&) { updateMoney(); })
        .addEventListener(std::string(Notify::EVENT_TRADE_ITEMCHANGE), [this](const NotifyEvent&) { updateItem(); })
        .addEventListener(std::string(Notify::EVENT_SET_TARGET), [this](const NotifyEvent& e) { setTargetInfo(e); });
    return m_root;
}

void PanelTrade::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    const NetCharacter& me = NetClient.mCharacter;
    if (auto t = find<host::Text>("my_vcoin"))
        t->setString(util::numberText(me.mVCoin.value_or(0)));
    if (auto t = find<host::Text>("my_money"))
        t->setString(util::numberText(me.mGameMoney.value_or(0)));
    if (auto b = find("btnConfirm")) {
        b->setTouchEnabled(true);
        GameEvent::addClickEventListener(b, [this](host::Widget&) { pressConfirm(); });
    }
    if (auto b = find("btnCancel")) {
        b->setTouchEnabled(true);
        // The click handler and the tip's callback carry only this weak token, not the window
        // itself, because the tip can be answered after the window is destroyed.
        std::weak_ptr<int> window = m_tradeNum;
        GameEvent::addClickEventListener(b, [window](host::Widget&) {
            NotifyEvent ask(
                Notify::EVENT_SHOW_TIPS,
                {{"str", "confirm"}, {"lblConfirm", kCancelAsk}, {"btnConfirm", "是"}, {"btnCancel", "否"}});
            ask.setRef("confirmCallBack", std::function<void()>([window] { tradeCancelConfirmed(window); }));
            NetClient.dispatchEvent(ask);
        });
    }
    addAmountBox("self_vcoin_bg", kVcoinBox, true);
    addAmountBox("self_money_bg", kMoneyBox, false);
    buildBagList();
    getLocalRecord();
    // Draws offers NetClient may already hold and sets the count, so the put-in limit is right
    // before the first item event comes.
    updateItem();
    setPanelText();
}

bool PanelTrade::checkPanelClose() {
    // The wish to close is kept even when the answer is no. While an amount is being edited this
    // returns false, and endEditing later sends the close event because of this flag.
    m_needClose = true;
    return m_closeEnabled;
}

void PanelTrade::onPanelClose() {
    game::panelTradeOpen = false;
    // Cleared together with the global flag. Otherwise the destructor, running later, could lower
    // the flag that a newer window has raised meanwhile.
    m_setOpen = false;
    NetClient.storeTradeRecord();
    NetClient.CloseTrade();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "hint"}, {"visible", false}}));
}

void PanelTrade::getLocalRecord() {
    // A reference to NetClient's own list, so the clear below and the final move change the shared
    // records directly.
    std::vector<std::string>& records = NetClient.mTradeLocalRecord;
    // A list loaded for another character of this run is not this one's.
    if (NetClient.mTradeRecordSeed != game::seedName) {
        records.clear();
        NetClient.mTradeRecordSeed = game::seedName;
    }
    // A list that already has entries is kept, so the store never overwrites records held in
    // memory.
    if (!records.empty() || !isRecordName(game::seedName))
        return;
    const auto stored = NetClient.keyValueStore().get(NetClient.kTradeRecordKey + game::seedName);
    if (!stored || stored->empty())
        return;
    // The stored text is Base64 around an encoded list. If either step fails, or the result is no
    // array, the record list simply stays empty.
    const auto bytes = util::FromBase64(*stored);
    const auto list = bytes ? util::decode(*bytes) : std::nullopt;
    if (!list || !list->is_array())
        return;
    // Collected in a local list first, so a bad entry halfway through leaves the shared records
    // untouched.
    std::vector<std::string> read;
    for (const auto& entry : *list) {
        if (!entry.is_string())
            return; // not a list of texts: nothing of it is taken
        read.push_back(entry.get<std::string>());
    }
    if (read.size() > socialcap::kMaxTradeRecords) {
        tradeCapLog().dropped("stored trade records", read.size() - socialcap::kMaxTradeRecords, util::Dropped::Newest);
        // Keeps the front of the list and cuts its tail: with two entries over the cap, the last
        // two go. The log line is written first, while the surplus can still be computed from the
        // size.
        read.resize(socialcap::kMaxTradeRecords);
    }
    records = std::move(read);
}

void PanelTrade::showTradeRecord() {
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "hint"},
                                                   {"lblAlert1", std::string(Const::str_trade_record)},
                                                   {"lblAlert2", NetClient.mTradeLocalRecord},
                                                   {"alertTitle", std::string(Const::str_close)},
                                                   {"visible", true}}));
}

void PanelTrade::addAmountBox(const std::string& hostName, const char* name, bool vcoin) {
    auto hostWidget = find(hostName);
    if (!hostWidget)
        return;
    util::EditBoxParams p;
    p.image = std::string(kBoxBackground);
    p.size = hostWidget->getContentSize();
    p.name = name;
    p.fontSize = kBoxFont;
    p.color = host::Color4B{169, 169, 169, 255};
    p.inputMode = host::EditBox::InputMode::Numeric;
    p.anchor = host::Vec2{0, 0};
    p.x = 0;
    p.y = 0;
    p.listener = [this, vcoin](const std::string& event, host::EditBox& box) { onAmountEdit(vcoin, event, box); };
    // Puts the box one level above the host's highest child: children at 0 and 3 give 4. With no
    // children it is 0.
    int top = 0;
    for (const auto& child : hostWidget->getChildren())
        top = std::max(top, child->getLocalZOrder() + 1);
    hostWidget->addChild(util::newEditBox(p), top);
}

void PanelTrade::buildBagList() {
    m_bagList->clear();
    for (int32_t pos = 0; pos < kBagCells; ++pos) {
        // The list holds bag positions, not items. With position 1 empty or bound and 0 and 2
        // free, it becomes 0, 2, and the second cell shows position 2.
        const NetItem* item = NetClient.getNetItem(pos);
        if (item && !(item->mItemFlags & Const::ITEM_FLAG_BIND))
            m_bagList->push_back(pos);
    }
    auto table = find<UITableView>("list_bag");
    if (!table)
        return;
    std::weak_ptr<int> tradeNum = m_tradeNum;
    // The table always has kBagCells rows, so those beyond the list are drawn without an item. The
    // callback shares ownership of the list but holds the count weakly, so the table does not
    // prolong the window's life token.
    table->reloadData(kBagCells, [list = m_bagList, tradeNum](host::Widget& cell) {
        CellLayout::prepare(cell);
        const int64_t n = UITableView::entryIndexOf(cell);
        auto parent = tradePart<host::Widget>(cell, "bag_cell");
        if (!parent)
            return;
        ItemSlotParam p;
        p.parent = parent;
        if (n >= 1 && static_cast<size_t>(n) <= list->size()) {
            const int32_t pos = (*list)[static_cast<size_t>(n - 1)];
            p.pos = pos;
            // The item is looked up again at each draw, because the position may have been emptied
            // since the list was built. The type and number are then left unset.
            if (const NetItem* item = NetClient.getNetItem(pos)) {
                p.typeId = item->mTypeID;
                p.num = static_cast<double>(item->mNumber);
            }
            p.tipsType = Const::TIPS_TYPE::TRADE;
            p.customCallFunc = [tradeNum, pos] { tradePutIn(tradeNum, pos); };
        }
        UIItem::getItem(p);
    });
}

void PanelTrade::updateMoney() {
    const TradeInfo& t = NetClient.mTradeInfo;
    // The partner's mark is only switched on here. initView hides it at the start, and no later
    // event in this class hides it again.
    if (t.mTradeDesSubmit == 1)
        if (auto mark = find("Image_HighLight_2"))
            mark->setVisible(true);
    if (auto box = find<host::EditBox>(kVcoinBox))
        box->setText(util::numberText(t.mTradeVcoin));
    if (auto box = find<host::EditBox>(kMoneyBox))
        box->setText(util::numberText(t.mTradeGameMoney));
    const NetCharacter& me = NetClient.mCharacter;
    const std::pair<const char*, int64_t> rows[] = {{"my_vcoin", me.mVCoin.value_or(0)},
                                                    {"my_money", me.mGameMoney.value_or(0)},
                                                    {"other_vcoin", t.mTradeDesVcoin},
                                                    {"other_money", t.mTradeDesGameMoney}};
    for (const auto& [name, value] : rows)
        if (auto label = find<host::Text>(name))
            label->setString(util::numberText(value));
}

void PanelTrade::updateItem() {
    tradeReloadOffers(find<UITableView>("other_list"), false);
    tradeReloadOffers(find<UITableView>("self_list"), true);
    int offered = 0;
    for (int32_t slot = 0; slot < kOfferRows; ++slot)
        if (tradeOffer(NetClient.mThisTradeItems, slot))
            ++offered;
    *m_tradeNum = offered;
}

void PanelTrade::setTargetInfo(const NotifyEvent& event) {
    // A missing "pos", or one that is no 32-bit integer, is ignored. The item is fetched now and
    // not when its tip was opened, so a position emptied in between sends nothing.
    auto it = event.fields.find("pos");
    const auto pos = it == event.fields.end() ? std::nullopt : util::jsonInt32(*it);
    if (!pos)
        return;
    if (const NetItem* item = NetClient.getNetItem(*pos))
        NetClient.TradeAddItem(*pos, item->mTypeID, 0, 0);
}

void PanelTrade::setPanelText() {
    if (auto t = find<host::Text>("title_other_trade"))
        t->setString(NetClient.mTradeInfo.mTradeTarget);
    if (auto t = find<host::Text>("title_self_trade"))
        t->setString(game::chrName);
    if (auto b = find<host::Button>("btnConfirm"))
        b->setTitleText("确认");
    if (auto b = find<host::Button>("btnCancel"))
        b->setTitleText(std::string(Const::str_cancel));
}

void PanelTrade::pressConfirm() {
    // The mark and the button text change right after sending, without waiting for an answer.
    NetClient.TradeSubmit();
    if (auto mark = find("Image_HighLight"))
        mark->setVisible(true);
    if (auto b = find<host::Button>("btnConfirm"))
        b->setTitleText(kConfirmed);
}

void PanelTrade::onAmountEdit(bool vcoin, const std::string& event, host::EditBox& box) {
    // Each box has its own state. The usual path is "began" to Editing, "ended" to Ended, then
    // "return" to Idle with the amount handled. Without a "return", the queued leftWithoutReturn
    // finds Ended and restores the offer. A "return" that comes while Idle is ignored, so an
    // amount is not handled twice.
    Edit& state = m_edit[vcoin ? 0 : 1];
    if (event == "began") {
        state = Edit::Editing;
        m_closeEnabled = false;
    } else if (event == "return" && state != Edit::Idle) {
        // Must come before endAmount, which finishes in endEditing: a box still marked as busy
        // there would keep the window from closing.
        state = Edit::Idle;
        endAmount(vcoin, box.getText());
    } else if (event == "ended" && state == Edit::Editing) {
        state = Edit::Ended;
        // Dies with the root, so it never outlives this window.
        m_root->runAction(host::CallFunc::create([this, vcoin] { leftWithoutReturn(vcoin); }));
    }
}

void PanelTrade::leftWithoutReturn(bool vcoin) {
    Edit& state = m_edit[vcoin ? 0 : 1];
    if (state != Edit::Ended)
        return; // its "return" came, or editing began again
    state = Edit::Idle;
    const TradeInfo& t = NetClient.mTradeInfo;
    // Leaving the box without "return" does not submit: the typed text is replaced by the offer
    // NetClient holds.
    if (auto box = find<host::EditBox>(vcoin ? kVcoinBox : kMoneyBox))
        box->setText(util::numberText(vcoin ? t.mTradeVcoin : t.mTradeGameMoney));
    endEditing();
}

void PanelTrade::endEditing() {
    // The other box may have taken the keyboard meanwhile: its own end finishes.
    for (Edit e : m_edit)
        if (e != Edit::Idle)
            return;
    // Reached only when both boxes are idle. If the player moves straight from ingots to gold, the
    // end of the ingots edit returns above and the gold edit unlocks the close.
    m_closeEnabled = true;
    // Last: the close ends this window.
    if (m_needClose)
        tradeClose();
}

void PanelTrade::endAmount(bool vcoin, const std::string& typed) {
    const TradeInfo& t = NetClient.mTradeInfo;
    const std::optional<int64_t> n = typedAmount(typed);
    const int64_t offer = vcoin ? t.mTradeVcoin : t.mTradeGameMoney;
    // Zero, negative or unreadable input, and input after the partner has confirmed, is not sent.
    // The box goes back to the present offer.
    if (n && *n > 0 && t.mTradeDesSubmit == 0) {
        const NetCharacter& me = NetClient.mCharacter;
        const int64_t own = (vcoin ? me.mVCoin : me.mGameMoney).value_or(0);
        int64_t increase = 0;
        // Only a negative offer from the server can make the increase overflow: it is then beyond any purse.
        const bool beyond = __builtin_sub_overflow(*n, offer, &increase);
        // The typed number is the wanted total, but only the difference is sent. With 100 offered,
        // typing 150 sends 50 if the player has at least 50. Typing 80 gives -20, which is not
        // sent, and updateMoney puts 100 back.
        if (!beyond && increase > 0 && increase <= own) {
            if (vcoin)
                NetClient.TradeAddVcoin(increase);
            else
                NetClient.TradeAddGameMoney(increase);
        } else {
            const bool short_ = vcoin ? beyond || increase > own : *n > own;
            if (short_)
                NetClient.alertLocalMsg(vcoin ? kNoVcoin : kNoMoney, "alert");
            updateMoney();
        }
    } else if (auto box = find<host::EditBox>(vcoin ? kVcoinBox : kMoneyBox)) {
        box->setText(util::numberText(offer));
    }
    // Stays last, as it may send the close event for this window.
    endEditing();
}
