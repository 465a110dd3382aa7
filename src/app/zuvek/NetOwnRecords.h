// Records of the own character's mirror: owned items, skills, shortcuts, buffs and the fight tables,
// each read in wire order. Reads mark the byte array bad on a short or inconsistent record.
#pragma once
#include "app/zuvek/NetRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace core {
class ByteArray;
}

// Re-roll pairs (attribute id -> value) and the optional 25 random attribute values of an item.
struct ItemExtras {
    int16_t mXLId = 0;
    std::map<int32_t, int32_t> mXilianAttr;
    std::optional<std::array<float, 25>> rand;

    static constexpr size_t kMinWireBytes = 2 + 4 + 2;
    static ItemExtras read(core::ByteArray& ba);
};

// The fields both item layouts carry (the own items and an inspected player's).
struct ItemFields {
    int32_t mTypeID = 0;
    int32_t mDuraMax = 0;
    int32_t mDuration = 0;
    int32_t mItemFlags = 0;
    int32_t mLevel = 0;
    int32_t mZLevel = 0;
    int32_t mNumber = 0;
    int16_t mAddAC = 0;
    int16_t mAddMAC = 0;
    int64_t mAddDC = 0;
    int16_t mAddMC = 0;
    int16_t mAddSC = 0;
    int16_t mUpdAC = 0;
    int16_t mUpdMAC = 0;
    int64_t mUpdDC = 0;
    int16_t mUpdMC = 0;
    int16_t mUpdSC = 0;
    int16_t mLuck = 0;
    int16_t mProtect = 0;
    int64_t mAddHp = 0;
    int64_t mAddMp = 0;
    std::string role;
    std::string from;
    std::string map;
    ItemExtras extras;
};

// One item the character owns, at its position.
struct NetItem : ItemFields {
    int32_t position = 0;
    int16_t mUpdMaxCount = 0;
    int16_t mUpdFailedCount = 0;
    int16_t mSellPriceType = 0;
    int64_t mSellPrice = 0;
    int32_t mCreateTime = 0;
    int32_t mLastTime = 0;
    int32_t mLock = 0;

    static constexpr std::string_view kRunFormat = "iiiiiiisslsssslsssssissllliiii";
    // show_flags value of a change the player is not told about.
    static constexpr int32_t kSilent = 100;
    static constexpr size_t kMinWireBytes = wireBytesOf(kRunFormat) + 3 * 4 + ItemExtras::kMinWireBytes;
    // The record and its show flag, which is not kept in the record.
    static NetItem read(core::ByteArray& ba, int32_t* showFlags = nullptr);
};
static_assert(NetItem::kRunFormat.size() == 30);

// An item of an inspected player (its own layout: no sale, lifetime or lock fields).
struct NetOtherItem : ItemFields {
    int32_t mPosition = 0;
    int32_t create_time = 0;

    static NetOtherItem read(core::ByteArray& ba);
};

// The description of a skill.
struct SkillDesp {
    int32_t skill_id = 0;
    std::string mName;
    std::string mDesp;
    int32_t mIconID = 0, mLevel = 0, mLevelMax = 0, mShortcut = 0, mEffectType = 0, mEffectResID = 0, mBaseSpell = 0,
            mSpell = 0, mConsumeMp = 0, mUseRange = 0, mMinDis = 0, mMaxDis = 0, mSoundID = 0, mIsShow = 0,
            mCastWay = 0, mSeletWay = 0, mSKillCD = 0, mPublicCD = 0, mOrderID = 0, mNeedLevel = 0, mNeedExp = 0;
    std::string mDamageDesp, mRangeDesp, mCDDesp, mExtEffectDesp, mDamageDespNext, mRangeDespNext, mCDDespNext,
        mExtEffectDespNext;
    int32_t mDamageEffect = 0;

    static SkillDesp read(core::ByteArray& ba);
};

// A learned skill.
struct netSkill {
    int32_t mTypeID = 0;
    int32_t mLevel = 0;
    int32_t mExp = 0;
    int32_t mParam1 = 0;
};

// One slot of the shortcut bar.
struct ShortCut {
    int32_t cut_id = 0;
    int32_t type = 0; // 1 item, 2 skill
    int32_t param = 0;
    int32_t itemnum = 1;
};

// A buff definition as the native core keeps it.
struct NetBuffDef {
    int id = 0;
    int ui = 0;
    int uisort = 0;
    std::string name, desp, icon;
};

// A buff on a ghost.
struct NetBuff {
    int32_t buffId = 0;
    double timeRemain = 0; // seconds left when the message arrived
    NetBuffDef buffdef;
    bool enable = true;
    int64_t starttime = 0; // host wall-clock seconds at arrival
    // Seconds left at wall-clock second `now`.
    double remaining(int64_t now) const { return timeRemain - double(now - starttime); }
};

// A status definition of one level.
struct StatusDef {
    int32_t mStatusID = 0, mLv = 0, mIcon = 0, mAC = 0, mACmax = 0, mMAC = 0, mMACmax = 0;
    int64_t mDC = 0, mDCmax = 0;
    int32_t mMC = 0, mMCmax = 0, mSC = 0, mSCmax = 0;
    int64_t mHPmax = 0, mMPmax = 0;
    int32_t mNodef = 0;
    int64_t mFightPoint = 0;
    int32_t baoji = 0, baoprob = 0;
    std::string mName;

    static constexpr size_t kMinWireBytes = wireBytesOf("iiiiiilliiiilliliiz");
    // The record after its status id, which the message carries once for all levels.
    static StatusDef read(core::ByteArray& ba);
};

// A total-attribute row of the character.
struct TotalAttr {
    int32_t mJob = 0, mLevel = 0;
    int64_t mDC = 0, mDCmax = 0;
    int32_t mMC = 0, mMCmax = 0, mSC = 0, mSCmax = 0, mAC = 0, mACmax = 0, mMAC = 0, mMACmax = 0;
    int64_t mHPmax = 0, mMPmax = 0;
    int32_t mAccuary = 0, mDodge = 0, mLuck = 0, mDropProb = 0, mDoubleAttProb = 0;

    static constexpr size_t kMinWireBytes = wireBytesOf("iilliiiiiiiilliiiii");
    static TotalAttr read(core::ByteArray& ba);
};

// Game-wide parameters.
struct GameParam {
    int32_t mMaxMagicAnti = 0, mWalkSpeedWarriorClientParam = 0;
    int64_t mStandRelivePrice = 0;
    int32_t mChartOpenLimitLevel = 0;
    int64_t mAddDepotPrice = 0;
    int32_t mDieDropBagProb = 0, mDieDropLoadProb = 0;
    int64_t mProtectItemPrice = 0;
    int32_t mProtectItemProbMax = 0, mProtectItemProb = 0, mProtectItemAdd = 0, mPKConfirm = 0, mGuildMemberMax = 0,
            mTotalAttrLevelLimit = 0;

    static GameParam read(core::ByteArray& ba);
};

// Which player a monster's experience goes to.
struct MonsterOwner {
    uint32_t srcid = 0;
    uint32_t hiterid = 0;
    std::string name;
};

// An escort cart of the cart list.
struct ChargeDart {
    std::string charName;
    int32_t icon = 0, remainTime = 0, duration = 0, fightForce = 0, stolenTimes = 0, totalAwards = 0, remainAward = 0,
            state = 0;
    std::string robName;

    static constexpr size_t kMinWireBytes = wireBytesOf("ziiiiiiiiz");
    static ChargeDart read(core::ByteArray& ba);
};
