// The item and attribute configuration lists, item definitions and upgrade descriptions.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Log.h"

namespace {

// Caps on list lengths: far above any real table, low enough that a forged count cannot make us
// reserve or loop without end (the remaining bytes bound it as well).
constexpr int32_t kMaxConfigRecords = 200000;
constexpr int32_t kMaxDespRecords = 200000;

ConfigValues toConfigValues(const core::WireValues& v) {
    ConfigValues out;
    out.reserve(v.size());
    for (size_t pos = 1; pos <= v.size(); ++pos) {
        if (v.kind(pos) == 'z')
            out.emplace_back(v.z(pos));
        else
            out.emplace_back(v.number(pos));
    }
    return out;
}

template <class Record>
bool readConfigList(core::ByteArray& ba, std::string_view format, std::string_view what, std::vector<Record>& out) {
    int32_t count = ba.readCount(kMaxConfigRecords, wireBytesOf(format));
    out.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        core::WireValues values = ba.getValues(format);
        if (ba.isBad())
            break;
        std::optional<Record> rec = Record::fromValues(toConfigValues(values));
        if (!rec) {
            ba.markBad();
            break;
        }
        out.push_back(std::move(*rec));
    }
    if (ba.ok())
        return true;
    host::log("net: dropped malformed " + std::string(what));
    return false;
}

} // namespace

void NetClientObject::onNotifyItemConfigList(core::ByteArray& ba) {
    std::vector<ItemCfg> records;
    if (!readConfigList(ba, kItemCfgFormat, "cNotifyItemConfigList", records))
        return;
    for (const ItemCfg& cfg : records)
        ItemConfig.LoadConfig(cfg);
}

void NetClientObject::onNotifyAttrConfigList(core::ByteArray& ba) {
    std::vector<AttrCfg> records;
    if (!readConfigList(ba, kAttrCfgFormat, "cNotifyAttrConfigList", records))
        return;
    for (const AttrCfg& cfg : records)
        AttrConfig.LoadConfig(cfg);
}

void NetClientObject::onNotifyListItemDesp(core::ByteArray& ba) {
    int32_t count = ba.readCount(kMaxDespRecords, ItemDesp::kMinWireBytes);
    std::vector<ItemDesp> records;
    records.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        records.push_back(ItemDesp::read(ba));
    if (!readOk(ba, "cNotifyListItemDesp"))
        return;
    for (ItemDesp& d : records)
        putItemDesp(std::move(d));
}

void NetClientObject::onNotifyItemDesp(core::ByteArray& ba) {
    ItemDesp d = ItemDesp::read(ba);
    if (!readOk(ba, "cNotifyItemDesp"))
        return;
    int32_t id = d.mTypeID;
    putItemDesp(std::move(d));
    notify(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", id}});
}

void NetClientObject::onNotifyListUpgradeDesp(core::ByteArray& ba) {
    int32_t count = ba.readCount(kMaxDespRecords, UpgradeDesp::kMinWireBytes);
    std::vector<UpgradeDesp> records;
    records.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        records.push_back(UpgradeDesp::read(ba));
    if (!readOk(ba, "cNotifyListUpgradeDesp"))
        return;
    for (const UpgradeDesp& d : records)
        util::putCapped(
            mUpgradeDesp, mUpgradeDespOrder, d.key(), d,
            {Const::CAP::upgradeDespEntries, Const::CAP::upgradeDespEntries * sizeof(UpgradeDesp)},
            [](const UpgradeDesp&) { return sizeof(UpgradeDesp); }, m_capLog, "mUpgradeDesp");
}

void NetClientObject::onNotifyItemPlusDespGroup(core::ByteArray& ba) {
    // Read through so a broken one is noticed; nothing of it is kept.
    int32_t count = ba.readCount(kMaxDespRecords, ItemPlusDesp::kMinWireBytes);
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        ba.getValues(ItemPlusDesp::kFormat);
    readOk(ba, "cNotifyItemPlusDespGroup");
}

void NetClientObject::putItemDesp(ItemDesp d) {
    const int32_t id = d.mTypeID;
    util::putCapped(
        mItemDesp, mItemDespOrder, id, std::move(d), {Const::CAP::itemDespEntries, Const::CAP::itemDespBytes},
        [](const ItemDesp& r) { return sizeof(ItemDesp) + r.mName.size() + r.mDesp.size() + r.mSource.size(); },
        m_capLog, "mItemDesp");
}

void NetClientObject::GetItemDesp(int32_t typeId, const std::string& itemName) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqGetItemDesp);
    ba.writeInt(typeId);
    ba.writeString(itemName);
    sendMsg(ba);
}

const ItemDesp* NetClientObject::getItemDefByID(int32_t typeId) {
    auto it = mItemDesp.find(typeId);
    if (it != mItemDesp.end())
        return &it->second;
    GetItemDesp(typeId, "");
    return nullptr;
}

const ItemDesp* NetClientObject::getItemDefByName(const std::string& name) {
    for (const auto& [id, d] : mItemDesp)
        if (d.mName == name)
            return &d;
    GetItemDesp(-1, name);
    return nullptr;
}
