// Mail with its order and red dot, the consignment market, rankings and the inspection of another
// player.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/AnnounceText.h"
#include "app/util/Format.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"

#include <algorithm>

using nlohmann::json;

namespace {

// Sends the requests for mail, the market, rankings and player inspection, decodes the answers and
// applies them to the client's state. Each list decoder reads a bounded number of entries and
// keeps the count of those left unread, which the matching handler logs as dropped before it uses
// the rest. Handlers store their data first and then raise events, so listeners find the new state
// in place. The mail list is shared by its handlers and the red dot check, which has to run again
// after the list or its flags change. An inspection starts by noting the wanted name, and the
// answer is matched against that name to decide whether the panel opens.
constexpr int kMailRedDot = 2051;

// Notice of a market buy answer; nothing for an unlisted code.
const char* buyResultText(int32_t result) {
    switch (result) {
    case -1:
        return "该物品不存在";
    case 0:
        return "购买成功";
    case 1:
        return "背包剩余空间不足";
    case 2:
        return "元宝不足";
    default:
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------- requests

void NetClientObject::getMails() {
    sendMsg(BuildBA(NetProtocol::cReqGetMails));
}

// The mail's isOpen flag is not changed here, so the recheck judges the list with the flags it
// holds at this moment.
void NetClientObject::readMail(const std::string& id) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqOpenMail);
    ba.writeString(id);
    sendMsg(ba);
    checkMailRedPoint();
}

void NetClientObject::getMailAward(const std::string& id) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqReceiveMailItems);
    ba.writeString(id);
    sendMsg(ba);
}

void NetClientObject::deleteMail(const std::string& id) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqDeleteMail);
    ba.writeInt(1);
    ba.writeString(id);
    sendMsg(ba);
}

// A mail with items keeps the dot lit until they are received, even when it has been opened; a
// mail without items counts while it is unopened. With isOpen 1 and isReceive 0, a mail holding
// one item lights the dot and an empty one does not.
void NetClientObject::checkMailRedPoint() {
    bool on = std::any_of(mails.begin(), mails.end(),
                          [](const singleMail& m) { return m.item.empty() ? m.isOpen == 0 : m.isReceive == 0; });
    // One of the two events goes out on every call, so the same check also takes the dot away once
    // no mail qualifies.
    notify(on ? Notify::EVENT_SHOW_REDPOINT : Notify::EVENT_REMOVE_REDPOINT, {{"lv", kMailRedDot}, {"index", 1}});
}

void NetClientObject::consignItem(const ConsignOrder& result) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqConsignItem);
    ba.writeInt(result.pos);
    ba.writeInt(result.num);
    // The price is the one 64-bit field of this message; width and order have to match what the
    // receiver reads.
    ba.writeInt64(result.price);
    ba.writeInt(result.time);
    sendMsg(ba);
}

void NetClientObject::reqConsignableItems(const ConsignQuery& result) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqGetConsignableItems);
    ba.writeInt(result.type);
    ba.writeInt(result.index);
    ba.writeInt(result.job);
    ba.writeInt(result.level);
    ba.writeString(result.filter);
    sendMsg(ba);
}

void NetClientObject::reqBuyConsignItem(const ConsignItem& result) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqBuyConsignableItem);
    ba.writeInt(result.mSeedId);
    sendMsg(ba);
}

void NetClientObject::reqTakeBackConsignableItem(const ConsignItem& result) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTakeBackConsignableItem);
    ba.writeInt(result.mSeedId);
    sendMsg(ba);
}

void NetClientObject::reqTakeBackVcoin() {
    sendMsg(BuildBA(NetProtocol::cReqTakeBackVCoin));
}

void NetClientObject::GetChartInfo(int32_t type, int32_t page) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqGetChartInfo);
    ba.writeInt(type);
    ba.writeInt(page);
    sendMsg(ba);
}

// A known name is reset to a blank record, so a screen cannot show the previous answer while the
// new one is under way. At the cap a new name gets no record: the request still goes out, but
// onResInfoPlayer then finds nowhere to store the data.
void NetClientObject::InfoPlayer(const std::string& name) {
    if (m_PlayerEquip.count(name) || m_PlayerEquip.size() < socialcap::kMaxInspected)
        m_PlayerEquip[name] = playerEquip{};
    core::ByteArray& ba = BuildBA(NetProtocol::cReqInfoPlayer);
    ba.writeString(name);
    sendMsg(ba);
}

// The name is noted before the request goes out because onResInfoPlayer opens the panel just for
// this name. The item list is emptied so that nothing of the player inspected before remains.
void NetClientObject::CheckPlayerEquip(const std::string& name) {
    mOthersItems.clear();
    checkTargetName = name;
    InfoPlayer(name);
}

// ---------------------------------------------------------------- decoders

netmsg::ResGetMails netmsg::ResGetMails::decode(core::ByteArray& ba) {
    ResGetMails m;
    // The layout string mirrors the fields read for each mail below: three strings, then date,
    // isOpen, isReceive and the item count. Adding a field to the loop means adding it here too.
    const ListCount count = readListCount(ba, size_t(socialcap::kMaxMails), wireBytesOf("zzziiii"));
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i) {
        singleMail mail;
        mail.id = ba.readString();
        mail.title = ba.readString();
        mail.content = ba.readString();
        mail.date = ba.readInt();
        mail.isOpen = ba.readInt();
        mail.isReceive = ba.readInt();
        mail.itemCount = ba.readCount(socialcap::kMaxMailItems, wireBytesOf("il"));
        // A count of zero or less leaves the item list empty, which checkMailRedPoint takes as a
        // mail without an award.
        for (int32_t k = 0; k < mail.itemCount && ba.ok(); ++k) {
            MailItem item;
            item.id = ba.readInt();
            item.count = ba.readInt64();
            mail.item.push_back(item);
        }
        m.mails.push_back(std::move(mail));
    }
    skipUnread(ba, count);
    return m;
}

netmsg::ResGetConsignableItems netmsg::ResGetConsignableItems::decode(core::ByteArray& ba) {
    ResGetConsignableItems m;
    m.type = ba.readInt();
    m.job = ba.readInt();
    m.condition = ba.readInt();
    const ListCount count = readListCount(ba, size_t(socialcap::kMaxConsignItems), ConsignItem::kMinWireBytes);
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i)
        m.items.push_back(ConsignItem::read(ba));
    skipUnread(ba, count);
    return m;
}

netmsg::ConsignAnswer netmsg::ConsignAnswer::decode(core::ByteArray& ba) {
    ConsignAnswer m;
    m.result = ba.readInt();
    m.seedId = ba.readInt();
    return m;
}

netmsg::ResTakeBackVCoin netmsg::ResTakeBackVCoin::decode(core::ByteArray& ba) {
    return {ba.readDouble()};
}

netmsg::ResGetChartInfo netmsg::ResGetChartInfo::decode(core::ByteArray& ba) {
    ResGetChartInfo m;
    m.chartType = ba.readInt();
    m.page = ba.readInt();
    const ListCount count = readListCount(ba, size_t(socialcap::kMaxChartRows), ChartRow::kMinWireBytes);
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i)
        m.rows.push_back(ChartRow::read(ba));
    skipUnread(ba, count);
    return m;
}

netmsg::ResInfoPlayer netmsg::ResInfoPlayer::decode(core::ByteArray& ba) {
    ResInfoPlayer m;
    playerEquip& p = m.info;
    p.player_id = ba.readInt();
    p.name = ba.readString();
    p.loverName = ba.readString();
    p.guild = ba.readString();
    p.job = ba.readInt();
    p.gender = ba.readInt();
    p.fightpoint = ba.readInt();
    p.level = ba.readInt();
    p.vipLv = ba.readInt();
    // Two values share one number: the hundreds and above go to mountJie, the last two digits to
    // mountXing. 1207 gives 12 and 7.
    int32_t mount = ba.readInt();
    p.mountJie = mount / 100;
    p.mountXing = mount % 100;
    p.wingLv = ba.readInt();
    return m;
}

// ---------------------------------------------------------------- apply: mail

void NetClientObject::onResGetMails(netmsg::ResGetMails&& m) {
    if (m.unread)
        m_capLog.dropped("mail list", m.unread, util::Dropped::Newest);
    const int32_t count = int32_t(m.mails.size());
    // Has to be taken before the list is cleared; afterwards it would be true every time.
    const bool need2SelectFirst = mails.empty();
    // The first list has no earlier count and so is no change. Going from 3 to 4 or from 4 to 3 is
    // one, while swapping one mail for another at the same count is not.
    const bool countChanged = mailCount && *mailCount != count;
    mails.clear();
    std::vector<json>& tips = tipsMsg["tip_mail"];
    tips.clear();
    for (singleMail& mail : m.mails) {
        // Server text is escaped before it is stored, so that its marks are not read as rich text.
        // Each list arrives fresh, so no text is escaped twice.
        mail.title = util::escapeRichText(mail.title);
        mail.content = util::escapeRichText(mail.content);
        if (util::checkMailPriority(mail) == 1 && countChanged && tips.size() < socialcap::kMaxTipEntries)
            tips.push_back(mail.id);
        mails.push_back(std::move(mail));
    }
    // Newest on the wire last: the list starts reversed (inserting each at the front costs the
    // square of the count).
    std::reverse(mails.begin(), mails.end());
    // Unopened mails come first, then those not yet received, then the later date: an unopened
    // mail dated 100 stands before an opened one dated 300. The sort is stable, so mails equal in
    // all three keep the reversed order, last on the wire first.
    std::stable_sort(mails.begin(), mails.end(), [](const singleMail& a, const singleMail& b) {
        if ((a.isOpen == 0) != (b.isOpen == 0))
            return a.isOpen == 0;
        if ((a.isReceive == 0) != (b.isReceive == 0))
            return a.isReceive == 0;
        return a.date > b.date;
    });
    notify(Notify::EVENT_GET_MAILS, {{"need2SelectFirst", need2SelectFirst}});
    if (countChanged)
        notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_mail"}});
    mailCount = count;
    checkMailRedPoint();
    notify(Notify::EVENT_CHECK_MAIL_FULL);
}

// The number in the notice is ignored; the whole list is fetched again and onResGetMails works out
// the change.
void NetClientObject::onNotifyMailNum(netmsg::Result&&) {
    getMails();
}

// The flag is set on the local copy without a new request, and the list is not sorted again. The
// dot is checked after the flag has changed, or it would still count this mail.
void NetClientObject::onNotifyMailReceiveSuccess(netmsg::Text&& m) {
    for (singleMail& mail : mails)
        if (mail.id == m.text)
            mail.isReceive = 1;
    notify(Notify::EVENT_GET_MAILS);
    checkMailRedPoint();
}

// ---------------------------------------------------------------- apply: market

void NetClientObject::onResConsignItem(netmsg::Result&& m) {
    notify(Notify::EVENT_CONSIGN_RESULT, {{"ret", m.result}});
}

void NetClientObject::onResGetConsignableItems(netmsg::ResGetConsignableItems&& m) {
    if (m.unread)
        m_capLog.dropped("market list", m.unread, util::Dropped::Newest);
    // The count is that of the items kept, so it is smaller than the server's list when the cap
    // has cut it.
    json param = {
        {"mType", m.type}, {"job", m.job}, {"condition", m.condition}, {"count", m.items.size()}, {"items", m.items}};
    notify(Notify::EVENT_CONSIGN_LIST, {{"param", std::move(param)}});
}

void NetClientObject::onResBuyConsignableItem(netmsg::ConsignAnswer&& m) {
    // An unlisted code shows no notice, but the event below still reports it.
    if (const char* text = buyResultText(m.result))
        alertLocalMsg(text, "alert");
    notify(Notify::EVENT_CONSIGN_BUY_RESULT, {{"ret", m.result}, {"mSeedId", m.seedId}});
}

void NetClientObject::onResTakeBackConsignableItem(netmsg::ConsignAnswer&&) {
    notify(Notify::EVENT_TAKE_CONSIGN_RESULT);
}

void NetClientObject::onResTakeBackVCoin(netmsg::ResTakeBackVCoin&& m) {
    notify(Notify::EVENT_TAKE_VCOIN_RESULT, {{"ret", m.amount}});
}

// ---------------------------------------------------------------- apply: rankings and inspection

void NetClientObject::onResGetChartInfo(netmsg::ResGetChartInfo&& m) {
    if (m.unread)
        m_capLog.dropped("chart rows", m.unread, util::Dropped::Newest);
    // A new chart type at the cap pushes out the first entry of the map; a type already held is
    // replaced without losing another.
    if (!mChartData.count(m.chartType) && mChartData.size() >= socialcap::kMaxChartTypes)
        mChartData.erase(mChartData.begin());
    ChartList list;
    list.rows = std::move(m.rows);
    // Ranks start at 1: the own name at index 4 gives rank 5. An empty own name is skipped, as it
    // would match a row without a name. Without a match the rank keeps its default.
    for (size_t i = 0; i < list.rows.size(); ++i)
        if (!game::chrName.empty() && list.rows[i].name == game::chrName)
            list.chartRank = int32_t(i + 1);
    mChartData[m.chartType] = std::move(list);
    mChartType = m.chartType;
    notify(Notify::EVENT_REQCHART_LIST, {{"page", m.page}});
}

void NetClientObject::onResInfoPlayer(netmsg::ResInfoPlayer&& m) {
    // Copied because the record is moved away below while the name is still needed.
    const std::string name = m.info.name;
    // Looked up instead of inserted: an answer without a record from InfoPlayer adds none, which
    // keeps the map within its cap.
    auto it = m_PlayerEquip.find(name);
    if (it != m_PlayerEquip.end())
        it->second = std::move(m.info);
    // An open inspection screen redraws on the player-information event below; opening it again
    // would close it.
    const bool shown = links.isPanelOpen && links.isPanelOpen("panel_checkequip");
    // Answers to a plain InfoPlayer call for another name update the record without opening the
    // panel. The empty check keeps a nameless answer from matching when no inspection was asked
    // for.
    if (!checkTargetName.empty() && checkTargetName == name && !shown)
        notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_checkequip"}, {"pName", name}});
    notify(Notify::EVENT_PLAYER_INFO);
}
