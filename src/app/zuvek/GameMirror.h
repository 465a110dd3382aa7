// The read-only view of the network client's mirror that the shared rules read, so they stay pure and testable.
// The network client fills it from its own tables; the rules never see the client itself.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

// What the rules read of an owned item (NetItem).
struct RuleItem {
    int mTypeID = 0;
    int mLevel = 0;
};

// The weighed attributes of an item definition (ItemDesp) or of the character record; absent ones add nothing.
struct FightRecord {
    // clang-format off
#define FIGHT_RECORD_FIELDS(X) \
    X(mAddPower) X(mMaxHp) X(mMaxMp) X(mDC) X(mDCMax) X(mMC) X(mMCMax) X(mSC) X(mSCMax) X(mAC) X(mACMax) X(mMAC) \
    X(mMACMax) X(mBaojiProb) X(critProb) X(mBaojiPres) X(critPoint) X(mAccuracy) X(mDodge) X(mLuck) X(tenacity)
    // clang-format on
#define FIGHT_RECORD_DECLARE(name) std::optional<int64_t> name;
    FIGHT_RECORD_FIELDS(FIGHT_RECORD_DECLARE)
#undef FIGHT_RECORD_DECLARE
    std::optional<int64_t> mEquipType;
    std::optional<int64_t> mNeedParam;
};

// One upgrade description (NetClient.mUpgradeDesp entry): the bonus of an item upgraded to a level.
struct UpgradeBonus {
#define UPGRADE_BONUS_FIELDS(X) X(mDC) X(mDCMax) X(mMC) X(mMCMax) X(mSC) X(mSCMax) X(mAC) X(mACMax) X(mMAC) X(mMACMax)
#define UPGRADE_BONUS_DECLARE(name) int64_t name = 0;
    UPGRADE_BONUS_FIELDS(UPGRADE_BONUS_DECLARE)
#undef UPGRADE_BONUS_DECLARE
};

// One past the last bag position that scans look at: the bag size plus the added slots, kept below the depot
// however many slots the server claims to have added.
int bagScanEnd(int64_t bagSlotAdd);

struct ItemMirrorView {
    // NetClient.getNetItem(): the item at a position, or nothing.
    std::function<std::optional<RuleItem>(int pos)> getNetItem;
    // NetClient.getItemDefByID(): the definition of a type id, or nothing (the client may then ask the
    // server for it).
    std::function<std::optional<FightRecord>(int typeId)> getItemDefByID;
    // NetClient.mUpgradeDesp by key job * 10000 + equipment type * 100 + level.
    std::function<std::optional<UpgradeBonus>(int64_t key)> getUpgradeDesp;
    // NetClient.mBagSlotAdd.
    int mBagSlotAdd = 0;
    // The job of the own avatar; nothing while there is no avatar.
    std::optional<int> avatarJob;

    std::optional<RuleItem> itemAt(int pos) const { return getNetItem ? getNetItem(pos) : std::nullopt; }
    int bagScanEnd() const { return ::bagScanEnd(mBagSlotAdd); }
};

namespace mirror_detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class V> std::optional<int64_t> number(const V& v) {
    if constexpr (IsOptional<V>::value) {
        if (!v)
            return std::nullopt;
        return static_cast<int64_t>(*v);
    } else {
        return static_cast<int64_t>(v);
    }
}
} // namespace mirror_detail

// Any record carrying some of the weighed fields (ItemDesp, the character record) as a FightRecord; fields the
// record lacks, or holds as an empty optional, stay absent.
template <class R> FightRecord toFightRecord(const R& r) {
    FightRecord out;
#define FIGHT_RECORD_COPY(name)                                                                                        \
    if constexpr (requires { r.name; })                                                                                \
        out.name = mirror_detail::number(r.name);
    FIGHT_RECORD_FIELDS(FIGHT_RECORD_COPY)
    FIGHT_RECORD_COPY(mEquipType)
    FIGHT_RECORD_COPY(mNeedParam)
#undef FIGHT_RECORD_COPY
    return out;
}
