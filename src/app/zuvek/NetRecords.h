// Records of the session, character and item-definition messages, read in wire order.
#pragma once
#include "core/ByteArray.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Smallest wire size of a run of fields by getValues letters (a string is at least its length prefix).
constexpr size_t wireBytesOf(std::string_view letters) {
    size_t n = 0;
    for (char c : letters)
        n += c == 'l' ? 8 : c == 's' ? 2 : 4;
    return n;
}

// The count of a list that becomes rows, as its decoder reads it. A negative count, or one the
// remaining bytes cannot hold at minRecordBytes each, marks the array bad; a count above keep
// is read as keep, and the entries past it stay unread (skipUnread) so that a long list costs
// what its cap allows.
struct ListCount {
    int32_t read = 0;
    size_t unread = 0;
};
inline ListCount readListCount(core::ByteArray& ba, size_t keep, size_t minRecordBytes) {
    const int32_t sent = ba.readInt();
    if (!ba.checkCount(sent, INT32_MAX, minRecordBytes))
        return {};
    const size_t n = size_t(sent);
    return n > keep ? ListCount{int32_t(keep), n - keep} : ListCount{sent, 0};
}
// After the read entries of a list cut short, the rest of the message is not read: the list's
// tail and whatever follows it are skipped whole.
inline void skipUnread(core::ByteArray& ba, const ListCount& count) {
    if (count.unread > 0 && ba.ok())
        ba.setPosition(ba.length());
}

// Readers of one field by its getValues letter, for the records' field lists.
namespace netfield {
inline int16_t read_s(core::ByteArray& ba) {
    return ba.readShort();
}
inline int32_t read_i(core::ByteArray& ba) {
    return ba.readInt();
}
inline int64_t read_l(core::ByteArray& ba) {
    return ba.readInt64();
}
inline uint8_t read_b(core::ByteArray& ba) {
    return ba.readByte();
}
inline std::string read_z(core::ByteArray& ba) {
    return ba.readString();
}
} // namespace netfield

// One character of the account, as the character list carries it.
struct NetChar {
    int32_t mLevel = 0;
    int32_t mJob = 0;
    int32_t mGender = 0;
    int32_t mSvrid = 0;
    int32_t mOnline = 0;
    std::string mName;
    std::string mSeedName;
    int32_t mCloth = 0;
    int32_t mWeapon = 0;
    int32_t mFashionCloth = 0;
    int32_t mFashionWeapon = 0;
    int32_t mWing = 0;

    static constexpr size_t kMinWireBytes = wireBytesOf("iiiiizziiiii");
    static NetChar read(core::ByteArray& ba);
};

// Where the cross-server transfer goes and how to come back.
struct KuaFuInfo {
    std::string ticket;
    std::string loginid;
    std::string charname;
    std::string kuafuip;
    std::string kuafuport;
    std::string kuafuparam;
    int32_t ticketseed = 0;
    std::string localip;
    std::string localport;
    std::string localPTID;
    std::string localServerID;
    std::string localArea;

    static constexpr size_t kMinWireBytes = 12 * 4;
    static KuaFuInfo read(core::ByteArray& ba);
};

// Item definition: 116 values of one run, then 14 single ints. Letters: i int, l int64, z string.
// clang-format off
#define ITEM_DESP_FIELDS(X) \
    X(z, mName) X(z, mDesp) X(i, mTypeID) X(i, mIconID) X(l, mPrice) X(i, mWeight) X(i, mLastTime) \
    X(i, mDurationMax) X(i, mNeedType) X(i, mNeedParam) X(i, mReinLv) X(i, mColor) X(i, mNotips) X(i, mResMale) \
    X(i, mResFemale) X(i, mAC) X(i, mACMax) X(i, mMAC) X(i, mMACMax) X(l, mDC) X(l, mDCMax) X(i, mMC) \
    X(i, mMCMax) X(i, mSC) X(i, mSCMax) X(i, mLuck) X(i, mCurse) X(i, mAccuracy) X(i, mDodge) X(i, mAntiMagic) \
    X(i, mAntiPoison) X(i, mHpRecover) X(i, mMpRecover) X(i, mPoisonRecover) X(i, SubType) X(l, HPChange) \
    X(l, MPChange) X(i, ZipType) X(i, ZipNumber) X(i, mMabiProb) X(i, mMabiDura) X(i, mDixiaoPres) \
    X(i, mFuyuanCd) X(i, mFuyuanPres) X(l, mMaxHp) X(l, mMaxMp) X(i, mMaxHpPres) X(i, mMaxMpPres) \
    X(i, mNeedZsLevel) X(i, mEquipLevel) X(i, mEquipComp) X(i, mEquipGroup) X(i, mEquipContribute) \
    X(i, mShowDest) X(i, mAddPower) X(i, mJob) X(i, mGender) X(i, mBaoji) X(i, mDropluck) X(i, mStackMax) \
    X(i, mEquipType) X(i, mXishouprob) X(i, mXishoupres) X(i, mFantanprob) X(i, mFantanpres) X(i, mBaojiProb) \
    X(i, mBaojiPres) X(i, mXixueProb) X(i, mXixuePres) X(i, mRandAC) X(i, mRandMAC) X(i, mRandDC) X(i, mRandMC) \
    X(i, mRandSC) X(i, mItemBg) X(i, mRecycleExp) X(i, mRecycleXuefu) X(i, mCanUse) X(i, mCanDestroy) \
    X(i, mCanDepot) X(i, mCanPush) X(i, mBagShow) X(i, mTimesLimit) X(z, mSource) X(i, mDropEffect) \
    X(i, mbeigongprob) X(i, mbeigongdura) X(i, mqiegeprob) X(i, mqiegedura) X(i, mMovespeed) X(i, mlvduprob) \
    X(i, mlvdudura) X(i, mlvdudiaoxuedura) X(i, mdingshenprob) X(i, mdingshendura) X(i, mbingshangprob) \
    X(i, mbingshangdura) X(i, mhuoyanprob) X(i, mhuoyandura) X(i, mpojiaprob) X(i, mpojiadura) \
    X(i, mchengmoprob) X(i, mchengmodura) X(i, mAtkSpeedprob) X(i, mAtkSpeeddura) X(i, mBurstRate) \
    X(i, mjiansuprob) X(i, mjiansudura) X(i, mBeiJing) X(i, mBeiJing2) X(i, mBeiJing3) X(i, mPreventQiege) \
    X(i, mPreventBaoji) X(i, mPreventMabi) X(i, mBaojiPercentage) X(i, mHolyPercentage) X(i, mRecycleMoney) \
    X(i, mRecycleVcionBind) X(i, mIconDesc) X(i, mUserCon) X(i, eqEffect) X(i, mTzdc) X(i, mTzac) X(i, mTzhp) \
    X(i, mTzbaoji) X(i, mTzdamage) X(i, mTzacjian) X(i, mTzaccuracy) X(i, mTzdodge) X(i, mTzluck)

#define UPGRADE_DESP_FIELDS(X) \
    X(i, mJob) X(i, mEquipType) X(i, mLevel) X(l, mDC) X(l, mDCMax) X(i, mMC) X(i, mMCMax) X(i, mSC) \
    X(i, mSCMax) X(i, mAC) X(i, mACMax) X(i, mMAC) X(i, mMACMax)
// clang-format on

#define NET_RECORD_TYPE_i int32_t
#define NET_RECORD_TYPE_l int64_t
#define NET_RECORD_TYPE_z std::string
#define NET_RECORD_FIELD(kind, name) NET_RECORD_TYPE_##kind name{};
#define NET_RECORD_LETTER(kind, name) #kind

struct ItemDesp {
    ITEM_DESP_FIELDS(NET_RECORD_FIELD)

    // The getValues format of the first run, and how many single ints follow it.
    static constexpr std::string_view kRunFormat = "zziiliiiiiiiiiiiiiilliiiiiiiiiiiiiilliiiiiiilliiiiiiiiiiiiiiiiiiiii"
                                                   "iiiiiiiiiiiiiiiiziiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii";
    static constexpr size_t kTailInts = 14;
    static constexpr std::string_view kAllLetters = ITEM_DESP_FIELDS(NET_RECORD_LETTER);
    static constexpr size_t kMinWireBytes = wireBytesOf(kAllLetters);
    static ItemDesp read(core::ByteArray& ba);
};

struct UpgradeDesp {
    UPGRADE_DESP_FIELDS(NET_RECORD_FIELD)

    static constexpr std::string_view kFormat = "iiilliiiiiiii";
    static constexpr std::string_view kAllLetters = UPGRADE_DESP_FIELDS(NET_RECORD_LETTER);
    static constexpr size_t kMinWireBytes = wireBytesOf(kAllLetters);
    static UpgradeDesp read(core::ByteArray& ba);
    // Key of the upgrade table: job * 10000 + equipment type * 100 + level.
    int64_t key() const { return int64_t(mJob) * 10000 + int64_t(mEquipType) * 100 + mLevel; }
};

static_assert(ItemDesp::kRunFormat.size() == 116 && ItemDesp::kAllLetters.size() == 116 + ItemDesp::kTailInts);
static_assert(ItemDesp::kAllLetters.substr(0, 116) == ItemDesp::kRunFormat);
static_assert(UpgradeDesp::kAllLetters == UpgradeDesp::kFormat);

// Extra-attribute record: read through and not kept.
namespace ItemPlusDesp {
inline constexpr std::string_view kFormat = "iiiiiiiiiiiilliiiiiiiiiiiiiiiiiilliii";
inline constexpr size_t kMinWireBytes = wireBytesOf(kFormat);
static_assert(kFormat.size() == 37);
} // namespace ItemPlusDesp

#undef NET_RECORD_FIELD
#undef NET_RECORD_LETTER

// The getValues formats of the two configuration records.
inline constexpr std::string_view kItemCfgFormat = "iziiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiizzz";
inline constexpr std::string_view kAttrCfgFormat =
    "illiiiiiiiilliiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii";
static_assert(kItemCfgFormat.size() == 38 && kAttrCfgFormat.size() == 80);
