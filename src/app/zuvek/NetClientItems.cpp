// The item and attribute configuration lists, item definitions and upgrade descriptions.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"

namespace {

// Caps on list lengths: far above any real table, low enough that a forged count cannot make us
// reserve or loop without end (the remaining bytes bound it as well).
constexpr int32_t kMaxConfigRecords = 200000;
constexpr int32_t kMaxDespRecords = 200000;

ConfigValues toConfigValues(const core::WireValues& v) {
    ConfigValues out;
    out.reserve(v.size());
    // WireValues counts positions from 1, so the loop runs up to and including size(); three
    // values are read at 1, 2 and 3. Kind 'z' is read through z(), the other kinds as numbers.
    for (size_t pos = 1; pos <= v.size(); ++pos) {
        if (v.kind(pos) == 'z')
            out.emplace_back(v.z(pos));
        else
            out.emplace_back(v.number(pos));
    }
    return out;
}

// Reads a counted list of configuration records; a record whose values do not fit marks the
// message bad.
template <class Record> std::vector<Record> readConfigList(core::ByteArray& ba, std::string_view format) {
    std::vector<Record> out;
    int32_t count = ba.readCount(kMaxConfigRecords, wireBytesOf(format));
    // A negative count cast to size_t would become a huge reservation, hence the floor at 0.
    out.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        core::WireValues values = ba.getValues(format);
        // The stream is checked before the conversion, so values from a failed read never reach
        // fromValues. Records read earlier stay in the returned list; the bad mark on the stream
        // is what tells the caller that the message failed.
        if (ba.isBad())
            break;
        std::optional<Record> rec = Record::fromValues(toConfigValues(values));
        if (!rec) {
            ba.markBad();
            break;
        }
        out.push_back(std::move(*rec));
    }
    return out;
}

// For records that read themselves from the stream. They may vary in length, so the count is
// bounded with the smallest size a record can have.
template <class Record> std::vector<Record> readDespList(core::ByteArray& ba) {
    std::vector<Record> out;
    int32_t count = ba.readCount(kMaxDespRecords, Record::kMinWireBytes);
    out.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        out.push_back(Record::read(ba));
    return out;
}

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::ItemConfigList netmsg::ItemConfigList::decode(core::ByteArray& ba) {
    return {readConfigList<ItemCfg>(ba, kItemCfgFormat)};
}

netmsg::AttrConfigList netmsg::AttrConfigList::decode(core::ByteArray& ba) {
    return {readConfigList<AttrCfg>(ba, kAttrCfgFormat)};
}

netmsg::ItemDespList netmsg::ItemDespList::decode(core::ByteArray& ba) {
    return {readDespList<ItemDesp>(ba)};
}

netmsg::NotifyItemDesp netmsg::NotifyItemDesp::decode(core::ByteArray& ba) {
    return {ItemDesp::read(ba)};
}

netmsg::UpgradeDespList netmsg::UpgradeDespList::decode(core::ByteArray& ba) {
    return {readDespList<UpgradeDesp>(ba)};
}

// The records are read and thrown away, which moves the stream past them and still detects a
// broken message. The result is empty, and its handler has nothing to apply.
netmsg::ItemPlusDespGroup netmsg::ItemPlusDespGroup::decode(core::ByteArray& ba) {
    int32_t count = ba.readCount(kMaxDespRecords, ItemPlusDesp::kMinWireBytes);
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        ba.getValues(ItemPlusDesp::kFormat);
    return {};
}

// ---------------------------------------------------------------- apply

void NetClientObject::onNotifyItemConfigList(netmsg::ItemConfigList&& m) {
    for (const ItemCfg& cfg : m.records)
        ItemConfig.LoadConfig(cfg);
}

void NetClientObject::onNotifyAttrConfigList(netmsg::AttrConfigList&& m) {
    for (const AttrCfg& cfg : m.records)
        AttrConfig.LoadConfig(cfg);
}

void NetClientObject::onNotifyListItemDesp(netmsg::ItemDespList&& m) {
    for (ItemDesp& d : m.records)
        putItemDesp(std::move(d));
}

void NetClientObject::onNotifyItemDesp(netmsg::NotifyItemDesp&& m) {
    // The id is copied first because the description is moved into putItemDesp before the event
    // needs it.
    int32_t id = m.desp.mTypeID;
    putItemDesp(std::move(m.desp));
    notify(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", id}});
}

void NetClientObject::onNotifyListUpgradeDesp(netmsg::UpgradeDespList&& m) {
    // Each entry weighs sizeof(UpgradeDesp) and the byte cap is the entry cap times that size, so
    // both limits are reached at the same entry.
    for (const UpgradeDesp& d : m.records)
        util::putCapped(
            mUpgradeDesp, mUpgradeDespOrder, d.key(), d,
            {Const::CAP::upgradeDespEntries, Const::CAP::upgradeDespEntries * sizeof(UpgradeDesp)},
            [](const UpgradeDesp&) { return sizeof(UpgradeDesp); }, m_capLog, "mUpgradeDesp");
}

void NetClientObject::onNotifyItemPlusDespGroup(netmsg::ItemPlusDespGroup&&) {}

void NetClientObject::putItemDesp(ItemDesp d) {
    // The id is taken before the call because argument evaluation order is not fixed: d could
    // already be moved from when its id is read.
    const int32_t id = d.mTypeID;
    // The weight adds the text lengths to the struct size, so long descriptions use up the byte
    // cap sooner. Texts of 10, 200 and 30 bytes weigh sizeof(ItemDesp) + 240.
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

// Never waits: a miss sends a request and returns null. The reply arrives in onNotifyItemDesp,
// which stores the description and raises EVENT_NOTIFY_GETITEMDESP, and the caller can then ask
// again. The pointer leads into mItemDesp, so do not keep it across a later putItemDesp.
const ItemDesp* NetClientObject::getItemDefByID(int32_t typeId) {
    auto it = mItemDesp.find(typeId);
    if (it != mItemDesp.end())
        return &it->second;
    GetItemDesp(typeId, "");
    return nullptr;
}

// The map is keyed by id, so a name needs a scan of all entries and the first match wins. On a
// miss the request carries the name, with -1 in place of the id.
const ItemDesp* NetClientObject::getItemDefByName(const std::string& name) {
    for (const auto& [id, d] : mItemDesp)
        if (d.mName == name)
            return &d;
    GetItemDesp(-1, name);
    return nullptr;
}
