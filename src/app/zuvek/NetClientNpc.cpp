// NPC, player and item dialogs, the NPC shops and the task table.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"

namespace {

// Only a change of the task with this id touches the target monster and map in setTask; other
// tasks leave both as they are.
constexpr int32_t kMainTaskId = 1000;

// Fields are told apart by position alone: five integers, two 64-bit prices, then the tag. Each
// read moves the reader on, so the order here is the wire order and must not be changed for looks.
NetShopItem readShopItem(core::ByteArray& ba) {
    NetShopItem g;
    g.pos = ba.readInt();
    g.good_id = ba.readInt();
    g.type_id = ba.readInt();
    g.number = ba.readInt();
    g.price_type = ba.readInt();
    g.price = ba.readInt64();
    g.oldprice = ba.readInt64();
    g.good_tag = ba.readInt();
    return g;
}

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::ResNPCTalk netmsg::ResNPCTalk::decode(core::ByteArray& ba) {
    ResNPCTalk m;
    m.npcId = ba.readUInt();
    // These three values are read only to get past them. Leaving one out would make the text start
    // at the wrong bytes.
    ba.readInt();    // flag
    ba.readInt();    // parameter
    ba.readString(); // title
    m.text = ba.readString();
    return m;
}

netmsg::NotifyPlayerTalk netmsg::NotifyPlayerTalk::decode(core::ByteArray& ba) {
    NotifyPlayerTalk m;
    m.dialogId = ba.readInt();
    m.text = ba.readString();
    return m;
}

netmsg::NotifyItemTalk netmsg::NotifyItemTalk::decode(core::ByteArray& ba) {
    NotifyItemTalk m;
    m.itemId = ba.readInt();
    m.dialogId = ba.readInt();
    ba.readString(); // title
    m.text = ba.readString();
    return m;
}

netmsg::ResNPCShop netmsg::ResNPCShop::decode(core::ByteArray& ba) {
    ResNPCShop m;
    m.shop.srcid = ba.readInt();
    m.shop.msg = ba.readString();
    m.shop.page = ba.readInt();
    // The row cap and the smallest size of a row go in; out come the number of rows to read here
    // and the number to leave.
    const ListCount count = readListCount(ba, Const::CAP::screenRows, NetShopItem::kMinWireBytes);
    m.shop.num = count.read;
    m.unread = count.unread;
    m.goods.reserve(size_t(count.read));
    // A failed read ends the loop early, so a truncated message can leave fewer goods than
    // shop.num says. Code that walks the goods should go by the size of the vector.
    for (int32_t i = 0; i < count.read && ba.ok(); ++i)
        m.goods.push_back(readShopItem(ba));
    // Rows over the limit are passed over after the kept ones are read; their number travels in
    // unread, for onResNPCShop to log.
    skipUnread(ba, count);
    return m;
}

netmsg::ResVcoinShopList netmsg::ResVcoinShopList::decode(core::ByteArray& ba) {
    return {ba.readInt()};
}

netmsg::NotifyTaskChange netmsg::NotifyTaskChange::decode(core::ByteArray& ba) {
    NotifyTaskChange m;
    // A reference into m, so filling t fills the message that is returned. mInfo is not set here;
    // onNotifyTaskChange makes it from mShortDesp.
    NetTask& t = m.task;
    t.mTaskID = ba.readInt();
    t.mFlags = ba.readInt();
    t.mState = ba.readInt();
    t.mParam_1 = ba.readShort();
    t.mParam_2 = ba.readShort();
    t.mParam_3 = ba.readShort();
    t.mParam_4 = ba.readInt();
    t.mName = ba.readString();
    t.mShortDesp = ba.readString();
    return m;
}

// ---------------------------------------------------------------- requests

void NetClientObject::NpcTalk(int64_t npcid, const std::string& param) {
    // Clears the last dialog before asking, so the old text cannot pass for the new answer. If
    // onResNPCTalk then gets an empty text, it returns early and these cleared values stay.
    m_nNpcTalkId = 0;
    m_strNpcTalkMsg.clear();
    core::ByteArray& ba = BuildBA(NetProtocol::cReqNPCTalk);
    // The id goes out as its low 32 bits, unsigned, the same form in which the answer carries
    // npcId.
    ba.writeUInt(uint32_t(npcid));
    ba.writeString(param);
    sendMsg(ba);
}

void NetClientObject::PlayerTalk(int64_t seed, const std::string& param) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqPlayerTalk);
    ba.writeInt(int32_t(seed));
    ba.writeString(param);
    sendMsg(ba);
}

void NetClientObject::ItemTalk(int64_t itemid, int64_t seed, const std::string& param) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqItemTalk);
    ba.writeInt(int32_t(itemid));
    ba.writeInt(int32_t(seed));
    ba.writeString(param);
    sendMsg(ba);
}

void NetClientObject::NpcShop(int64_t npcId, int32_t page) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqNPCShop);
    ba.writeUInt(uint32_t(npcId));
    ba.writeInt(page);
    sendMsg(ba);
}

// id counts from 1, so 1 buys the first row of mShopItemInfo, and 0 or a number past the end sends
// nothing. The request repeats the source id and page of the last shop answer, which onResNPCShop
// stores together with the goods.
void NetClientObject::NpcBuy(size_t id, int32_t num) {
    if (id < 1 || id > mShopItemInfo.size())
        return;
    const NetShopItem& good = mShopItemInfo[id - 1];
    const ItemCfg* cfg = ItemConfig.GetConfig(good.type_id);
    // A stack maximum below 1 counts as 1, so a broken configuration cannot divide by zero.
    int64_t stack = cfg ? std::max<int64_t>(cfg->StackMax, 1) : 1;
    // Rounds up to whole stacks: 25 pieces with a stack maximum of 10 give (25 + 9) / 10 = 3 bag
    // places. The sum is made in 64 bits so that a large num cannot overflow it.
    int64_t need = (int64_t(std::max(num, 0)) + stack - 1) / stack;
    // An item without a configuration ends here too, with the same message as a full bag.
    if (!cfg || getLeftBagNum() < need) {
        alertLocalMsg("背包格子不足！", "alert");
        return;
    }
    core::ByteArray& ba = BuildBA(NetProtocol::cReqNPCBuy);
    ba.writeUInt(uint32_t(mShopNpc.srcid));
    ba.writeInt(mShopNpc.page);
    ba.writeInt(good.pos);
    ba.writeInt(good.good_id);
    ba.writeInt(good.type_id);
    ba.writeInt(num);
    sendMsg(ba);
}

void NetClientObject::VcoinShopList(int32_t shopId, int32_t flags) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqVcoinShopList);
    ba.writeInt(shopId);
    ba.writeInt(flags);
    sendMsg(ba);
}

void NetClientObject::VcoinShopBuy(size_t id, int32_t num) {
    // Buying needs both the shop's NPC id and its goods. While either is missing, the call only
    // asks for the shop list and the purchase is not kept, so the caller has to buy again later.
    if (mVcoinShopItem.empty() || !mVcoinShopNpcID || *mVcoinShopNpcID < 0) {
        VcoinShopList(0, 0);
        return;
    }
    if (id < 1 || id > mVcoinShopItem.size())
        return;
    const NetShopItem& good = mVcoinShopItem[id - 1];
    core::ByteArray& ba = BuildBA(NetProtocol::cReqNPCBuy);
    ba.writeUInt(uint32_t(*mVcoinShopNpcID));
    // The page is fixed at 0 because onResNPCShop copies goods into mVcoinShopItem from page 0
    // only.
    ba.writeInt(0);
    ba.writeInt(good.pos);
    ba.writeInt(good.good_id);
    ba.writeInt(good.type_id);
    ba.writeInt(num);
    sendMsg(ba);
}

void NetClientObject::NPCSell(int32_t npcId, int32_t pos, int32_t typeId, int32_t number, int32_t flag) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqNPCSell);
    ba.writeInt(npcId);
    ba.writeInt(pos);
    ba.writeInt(typeId);
    ba.writeInt(number);
    ba.writeInt(flag);
    sendMsg(ba);
}

// An unknown task gives no value, which differs from a known task in state 0, which gives the pair
// 0 and 0.
std::optional<std::pair<int32_t, int32_t>> NetClientObject::checkTaskState(int32_t taskid) const {
    auto it = mTasks.find(taskid);
    if (it == mTasks.end())
        return std::nullopt;
    // Whole-number division towards minus infinity, as the step rounds down.
    int32_t s = it->second.mState;
    // The remainder therefore stays within 0 to 9 for negative states too: 27 gives 2 and 7, while
    // -3 gives -((3 + 9) / 10) = -1 and -3 + 10 = 7.
    int32_t step = s >= 0 ? s / 10 : -((-int64_t(s) + 9) / 10);
    return std::make_pair(step, s - step * 10);
}

// ---------------------------------------------------------------- apply

void NetClientObject::onResNPCTalk(netmsg::ResNPCTalk&& m) {
    if (m.text.empty())
        return;
    m_nNpcTalkId = m.npcId;
    m_strNpcTalkMsg = std::move(m.text);
    // The text itself picks the panel. The search has to use the member, as m.text has already
    // been moved from.
    bool mainTask = m_strNpcTalkMsg.find("m_tasknpc") != std::string::npos;
    notify(Notify::EVENT_OPEN_PANEL, {{"str", mainTask ? "panel_mainTask" : "panel_npctalk"}});
}

// Writes the same id and text fields as the NPC and item dialogs, so the latest of the three
// messages wins. An empty text still opens this panel.
void NetClientObject::onNotifyPlayerTalk(netmsg::NotifyPlayerTalk&& m) {
    m_nNpcTalkId = m.dialogId;
    m_strNpcTalkMsg = std::move(m.text);
    notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_playertalk"}});
}

void NetClientObject::onNotifyItemTalk(netmsg::NotifyItemTalk&& m) {
    m_nItemTalkId = m.itemId;
    m_nNpcTalkId = m.dialogId;
    m_strNpcTalkMsg = std::move(m.text);
    notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_itemtalk"}});
}

void NetClientObject::onResNPCShop(netmsg::ResNPCShop&& m) {
    if (m.unread)
        m_capLog.dropped("shop goods", m.unread, util::Dropped::Newest);
    mShopNpc = std::move(m.shop);
    mShopItemInfo = std::move(m.goods);
    // Keeps a copy for VcoinShopBuy, taken only while that list is empty and only from page 0 of
    // the shop named by onResVcoinShopList. The shop's id must therefore be known before its goods
    // arrive, and later pages leave the copy alone.
    if (mVcoinShopItem.empty() && mVcoinShopNpcID && mShopNpc.srcid == *mVcoinShopNpcID && mShopNpc.page == 0)
        mVcoinShopItem = mShopItemInfo;
    notify(Notify::EVENT_NET_NPC_SHOP);
}

void NetClientObject::onResVcoinShopList(netmsg::ResVcoinShopList&& m) {
    mVcoinShopNpcID = m.npcId;
}

// Both the binary task message and the taskChange push end here, so the target rules below hold
// for either source.
void NetClientObject::setTask(NetTask task) {
    int32_t id = task.mTaskID;
    if (id == kMainTaskId) {
        // Reset first, so that a main task without a monster target does not keep the target of
        // the step before.
        mTaskTargetMon.reset();
        mTaskTargetMap.reset();
        if (task.mInfo && task.mInfo->is_object()) {
            const nlohmann::json& info = *task.mInfo;
            auto text = [&](const char* key) -> std::optional<std::string> {
                auto it = info.find(key);
                if (it == info.end() || !it->is_string())
                    return std::nullopt;
                return it->get<std::string>();
            };
            std::optional<std::string> name = text("target_name");
            // A missing or non-string field gives an empty optional, which compares unequal to
            // "mon". The excluded name means "any monster", so no single target is stored for it.
            if (text("target_type") == "mon" && name && *name != "任意怪物") {
                mTaskTargetMon = name;
                mTaskTargetMap = text("target_map");
            }
        }
    }
    // The table is updated before the event, so a listener that calls checkTaskState sees the new
    // state. id was copied earlier because task is moved from here.
    mTasks.insert_or_assign(id, std::move(task));
    notify(Notify::EVENT_TASK_CHANGE, {{"cur_id", id}});
}

void NetClientObject::onNotifyTaskChange(netmsg::NotifyTaskChange&& m) {
    // The description carries JSON text. If it does not decode to an object, mInfo is left alone
    // and the task is stored all the same, with the raw text in mShortDesp.
    std::optional<nlohmann::json> info = util::decode(m.task.mShortDesp);
    if (info && info->is_object())
        m.task.mInfo = std::move(*info);
    setTask(std::move(m.task));
}

void NetClientObject::onReqTaskDesp(netmsg::Empty&&) {}
