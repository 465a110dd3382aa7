// Face-to-face trade: the invitation, the mirror of both offers, the trade screen's opening and
// closing, the requests, and the local record of finished trades.
#include "app/GlobalDef.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <ctime>

using nlohmann::json;

namespace {

// The side values of a trade item change. The face slots take just these two; in the chat slots
// whatever is not 101 is kept as own.
constexpr int32_t kSideOwn = 100;
constexpr int32_t kSidePartner = 101;
constexpr int32_t kFaceSlots = 12;
// Both ends belong to the range, so there are ten chat slots. Face slots run from 0 to 11, with
// kFaceSlots itself outside.
constexpr int32_t kChatSlotFirst = 4000;
constexpr int32_t kChatSlotLast = 4009;

// "%Y-%m-%d %H:%M" of the local time.
std::string localMinute(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    // localtime_r fills this local tm instead of a shared static one. When it fails the result is
    // "" and the record is written without a time.
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return {};
    char buf[32];
    // strftime returns the length without the terminating zero, and 0 when the text does not fit,
    // so only written characters are copied.
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return std::string(buf, n);
}

// One side of the record: its items in slot order as "name*count", then its yuanbao, joined by
// "、"; "" when the side gave nothing recorded.
std::string recordLine(const char* head, const std::map<int32_t, TradeItem>& items, int64_t vcoin) {
    std::vector<std::string> parts;
    for (const auto& [slot, item] : items) {
        // An item whose type has no configuration is left out; the rest of the side is still
        // listed.
        const ItemCfg* cfg = ItemConfig.GetConfig(item.mTypeID);
        if (!cfg)
            continue;
        // The record is rich text, so the name is escaped first. A name Sword with mNumber 3 gives
        // Sword*3.
        parts.push_back(util::escapeRichText(cfg->Name) + "*" + std::to_string(item.mNumber));
    }
    if (vcoin > 0)
        parts.push_back(std::to_string(vcoin) + "元宝");
    if (parts.empty())
        return {};
    std::string line = head;
    for (size_t i = 0; i < parts.size(); ++i)
        line += (i ? "、" : "") + parts[i];
    return line + "<br>";
}

} // namespace

// ---------------------------------------------------------------- requests

void NetClientObject::TradeInvite(const std::string& name) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTradeInvite);
    ba.writeString(name);
    sendMsg(ba);
}

void NetClientObject::AgreeTradeInvite(const std::string& inviter) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqAgreeTradeInvite);
    ba.writeString(inviter);
    sendMsg(ba);
}

// The receiver gets values without field names, so this order and these widths are the message
// format; price alone takes 64 bits.
void NetClientObject::TradeAddItem(int32_t pos, int32_t typeId, int64_t price, int32_t flag) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTradeAddItem);
    ba.writeInt(pos);
    ba.writeInt(typeId);
    ba.writeInt64(price);
    ba.writeInt(flag);
    sendMsg(ba);
}

// Removal travels as the add request with price 0 and flag 2.
void NetClientObject::TradeSubItem(int32_t pos, int32_t typeId) {
    TradeAddItem(pos, typeId, 0, 2);
}

void NetClientObject::TradeBuyItem(const std::string& chrName, int32_t pos, int32_t typeId, int32_t lock,
                                   int32_t flag) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTradeBuyItem);
    ba.writeString(chrName);
    ba.writeInt(pos);
    ba.writeInt(typeId);
    ba.writeInt(lock);
    ba.writeInt(flag);
    sendMsg(ba);
}

void NetClientObject::TradeAddVcoin(int64_t amount) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTradeAddVcoin);
    ba.writeInt64(amount);
    sendMsg(ba);
}

void NetClientObject::TradeAddGameMoney(int64_t amount) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTradeAddGameMoney);
    ba.writeInt64(amount);
    sendMsg(ba);
}

void NetClientObject::TradeSubmit() {
    sendMsg(BuildBA(NetProtocol::cReqTradeSubmit));
}

// Empties the local mirror, then tells the server. mTradeLocalRecord stays, and so does
// m_tradeRecorded: a late repeat of result 1 therefore builds no second record from the emptied
// values.
void NetClientObject::CloseTrade() {
    // Taken out before the reset because the request still needs the name. The clear() follows
    // because a moved-from string has no specified value.
    std::string inviter = std::move(mTradeInviter);
    mTradeInviter.clear();
    mThisChangeItems.clear();
    mDesChangeItems.clear();
    mThisTradeItems.clear();
    mDesTradeItems.clear();
    // The result outlives the reset, so it can still be read after the trade is closed.
    const int32_t result = mTradeInfo.mTradeResult;
    mTradeInfo = TradeInfo{};
    mTradeInfo.mTradeResult = result;
    mTradeRecord = TradeRecordValues{};
    core::ByteArray& ba = BuildBA(NetProtocol::cReqCloseTrade);
    ba.writeString(inviter);
    sendMsg(ba);
}

// Writes the whole record list under one key, replacing what was stored there. Without a name the
// key comes from game::seedName, which needs a main role. True means that both set and flush
// succeeded.
bool NetClientObject::storeTradeRecord(const std::optional<std::string>& name) {
    std::string key;
    if (name) {
        key = *name;
    } else if (game::GetMainRole()) {
        key = game::seedName;
    } else {
        return false;
    }
    // The name becomes part of a store key: it is refused unless it is a plain record name.
    if (!isRecordName(key)) {
        host::log("net: trade record not stored under a refused name");
        return false;
    }
    // An empty encoding ends the call before the store is touched, so an earlier stored list
    // survives.
    std::string text = util::encode(json(mTradeLocalRecord));
    if (text.empty())
        return false;
    host::KeyValueStore& store = keyValueStore();
    if (!store.set(kTradeRecordKey + key, util::ToBase64(text)))
        return false;
    return store.flush();
}

// ---------------------------------------------------------------- decoders

netmsg::NotifyTradeInfo netmsg::NotifyTradeInfo::decode(core::ByteArray& ba) {
    NotifyTradeInfo m;
    m.gameMoney = ba.readInt64();
    m.vcoin = ba.readInt64();
    m.submit = ba.readInt();
    m.target = ba.readString();
    m.desGameMoney = ba.readInt64();
    m.desVcoin = ba.readInt64();
    m.desSubmit = ba.readInt();
    m.desLevel = ba.readInt();
    m.result = ba.readInt();
    return m;
}

netmsg::NotifyTradeItemChange netmsg::NotifyTradeItemChange::decode(core::ByteArray& ba) {
    NotifyTradeItemChange m;
    m.side = ba.readInt();
    TradeItem& t = m.item;
    t.position = ba.readInt();
    t.mTypeID = ba.readInt();
    t.mDuraMax = ba.readInt();
    t.mDuration = ba.readInt();
    t.mItemFlags = ba.readInt();
    t.mLevel = ba.readInt();
    t.mNumber = ba.readInt();
    t.mAddAC = ba.readShort();
    t.mAddMAC = ba.readShort();
    // 64 bits wide among 16-bit neighbours, as is mUpdDC below; reading it as a short would shift
    // everything after it by six bytes.
    t.mAddDC = ba.readInt64();
    t.mAddMC = ba.readShort();
    t.mAddSC = ba.readShort();
    t.mUpdAC = ba.readShort();
    t.mUpdMAC = ba.readShort();
    t.mUpdDC = ba.readInt64();
    t.mUpdMC = ba.readShort();
    t.mUpdSC = ba.readShort();
    t.mLuck = ba.readShort();
    // The read has to stay although its value is dropped: without it mProtect and the fields after
    // it would come from the wrong bytes.
    ba.readInt(); // show flag: not kept
    t.mProtect = ba.readShort();
    t.mAddHp = ba.readInt64();
    t.mAddMp = ba.readInt64();
    t.mCreateTime = ba.readInt();
    t.mSellPrice = ba.readInt64();
    t.mZLevel = ba.readInt();
    t.mLock = ba.readInt();
    return m;
}

// ---------------------------------------------------------------- apply

void NetClientObject::onNotifyTradeInvite(netmsg::Text&& m) {
    if (!isRecordName(m.text))
        return;
    mTradeInviter = m.text;
    if (G_CloseTrade < 1) {
        // The newest invitation goes first and the resize cuts the oldest from the end. Entries
        // are plain strings, which removeTipNamed skips because it matches objects only.
        std::vector<json>& list = tipsMsg["tip_trade"];
        list.insert(list.begin(), m.text);
        if (list.size() > socialcap::kMaxTipEntries)
            list.resize(socialcap::kMaxTipEntries);
        notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_trade"}});
        return;
    }
    PrivateChat(m.text, "我已关闭交易，请不要再烦我！");
}

// Takes the message as the full state of the trade: its totals replace the old ones and nothing is
// added up. An empty target means that no trade is running.
void NetClientObject::onNotifyTradeInfo(netmsg::NotifyTradeInfo&& m) {
    TradeInfo& t = mTradeInfo;
    t.mTradeGameMoney = m.gameMoney;
    t.mTradeVcoin = m.vcoin;
    t.mTradeSubmit = m.submit;
    t.mTradeTarget = std::move(m.target);
    t.mTradeDesGameMoney = m.desGameMoney;
    t.mTradeDesVcoin = m.desVcoin;
    t.mTradeDesSubmit = m.desSubmit;
    t.mTradeDesLevel = m.desLevel;
    t.mTradeResult = m.result;

    // The record keeps the last positive amount, so a closing message with zeroed offers does not
    // wipe it: 500 followed by 0 leaves 500.
    if (t.mTradeVcoin > 0)
        mTradeRecord.mTradeVcoin = t.mTradeVcoin;
    if (t.mTradeDesVcoin > 0)
        mTradeRecord.mTradeDesVcoin = t.mTradeDesVcoin;
    if (!t.mTradeTarget.empty())
        mTradeRecord.mTradeTarget = t.mTradeTarget;

    // The server may repeat the result in several messages; one trade gives one record.
    if (t.mTradeResult == 1) {
        // Results 1, 1, 0, 1 give two calls: the second 1 is held back and the 0 arms the flag
        // again.
        if (!m_tradeRecorded)
            buildTradeRecord();
        m_tradeRecorded = true;
    } else {
        m_tradeRecorded = false;
    }

    // Open and close events go out only when the panel differs from what the target asks for; the
    // money event below follows every message.
    if (!t.mTradeTarget.empty() && !game::panelTradeOpen)
        notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_trade"}});
    else if (t.mTradeTarget.empty() && game::panelTradeOpen)
        notify(Notify::EVENT_CLOSE_PANEL, {{"str", "panel_trade"}});
    notify(Notify::EVENT_TRADE_MONEYCHANGE, {{"str", "panel_trade"}});
}

// Needs the item maps and mTradeRecord as the trade left them, so it has to run before CloseTrade
// clears them. A trade with nothing to list on either side leaves no entry.
void NetClientObject::buildTradeRecord() {
    std::string lost = recordLine("失去:", mThisTradeItems, mTradeRecord.mTradeVcoin);
    std::string got = recordLine("获得:", mDesTradeItems, mTradeRecord.mTradeDesVcoin);
    if (lost.empty() && got.empty())
        return;
    std::string record = "<font color=#00FF00>" + localMinute(netHost::wallSeconds()) +
                         "</font><br>对象:<font color=#FF0000>" + util::escapeRichText(mTradeRecord.mTradeTarget) +
                         "</font><br>" + lost + got;
    // Newest first, so the resize drops the oldest. The list is only in memory until
    // storeTradeRecord writes it.
    mTradeLocalRecord.insert(mTradeLocalRecord.begin(), std::move(record));
    if (mTradeLocalRecord.size() > socialcap::kMaxTradeRecords)
        mTradeLocalRecord.resize(socialcap::kMaxTradeRecords);
}

// Sorts by slot first and by side second. Slots such as 12 or 4010 belong to neither range and are
// dropped without an event.
void NetClientObject::onNotifyTradeItemChange(netmsg::NotifyTradeItemChange&& m) {
    const int32_t slot = m.item.position;
    if (slot >= 0 && slot < kFaceSlots) {
        if (m.side == kSideOwn) {
            mThisChangeItems[slot] = true;
            mThisTradeItems[slot] = m.item;
        } else if (m.side == kSidePartner) {
            mDesChangeItems[slot] = true;
            mDesTradeItems[slot] = m.item;
        }
        notify(Notify::EVENT_TRADE_ITEMCHANGE, {{"mType", "faceTrade"}});
    } else if (slot >= kChatSlotFirst && slot <= kChatSlotLast) {
        // The partner's chat item is not stored; the event itself carries it. An own one goes into
        // mChatTradeItemList, and its event only says that the list changed.
        if (m.side == kSidePartner) {
            notify(Notify::EVENT_TRADE_ITEMCHANGE, {{"mType", "showItemDef"}, {"nItem", m.item}});
        } else {
            mChatTradeItemList[slot] = m.item;
            notify(Notify::EVENT_TRADE_ITEMCHANGE, {{"mType", "chatTrade"}});
        }
    }
}
