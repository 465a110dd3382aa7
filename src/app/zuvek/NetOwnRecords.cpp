/*
 * Decodes item, skill, status, attribute, parameter and cart messages into plain records. The read
 * position of the byte array is the shared state, so the order of the statements is the wire
 * format, and moving one shifts what comes after it. Both item layouts are put together from the
 * template helpers, with their own fields read in between, and end in ItemExtras. The readers
 * return no status: after a short message they still hand back a record, and the caller learns of
 * it from the array's ok().
 */
#include "app/zuvek/NetOwnRecords.h"

#include "core/ByteArray.h"

namespace {

// More re-roll pairs than any item carries: a bigger count is a broken record.
constexpr int32_t kMaxRerollPairs = 1000;

// The runs both item layouts share, by field name.
template <class R> void readKind(core::ByteArray& ba, R& r) {
    // The shared run stops at mLevel because the layouts part here: NetItem goes on with mNumber,
    // NetOtherItem with mZLevel.
    r.mTypeID = ba.readInt();
    r.mDuraMax = ba.readInt();
    r.mDuration = ba.readInt();
    r.mItemFlags = ba.readInt();
    r.mLevel = ba.readInt();
}

// DC is 64-bit while its neighbours are shorts, so each half takes 2+2+8+2+2 = 16 bytes. A wrong
// width here misaligns the rest of the item.
template <class R> void readBonuses(core::ByteArray& ba, R& r) {
    r.mAddAC = ba.readShort();
    r.mAddMAC = ba.readShort();
    r.mAddDC = ba.readInt64();
    r.mAddMC = ba.readShort();
    r.mAddSC = ba.readShort();
    r.mUpdAC = ba.readShort();
    r.mUpdMAC = ba.readShort();
    r.mUpdDC = ba.readInt64();
    r.mUpdMC = ba.readShort();
    r.mUpdSC = ba.readShort();
}

template <class R> void readOrigin(core::ByteArray& ba, R& r) {
    r.role = ba.readString();
    r.from = ba.readString();
    r.map = ba.readString();
    r.extras = ItemExtras::read(ba);
}

} // namespace

// With no pairs and no random values this consumes 2+4+2 = 8 bytes, which is kMinWireBytes.
ItemExtras ItemExtras::read(core::ByteArray& ba) {
    ItemExtras r;
    r.mXLId = ba.readShort();
    // The 8 is the wire size of one pair, two ints.
    int32_t pairs = ba.readCount(kMaxRerollPairs, 8);
    // The ok() test ends the loop after the first pair that runs past the data.
    for (int32_t i = 0; i < pairs && ba.ok(); ++i) {
        int32_t id = ba.readInt();
        int32_t value = ba.readInt();
        // A repeated id overwrites the earlier value, so the map can hold fewer entries than
        // pairs.
        r.mXilianAttr[id] = value;
    }
    // With another flag value no floats are consumed and rand stays empty, which keeps "none"
    // distinct from 25 zeros.
    if (ba.readShort() == 1) {
        std::array<float, 25> values{};
        for (float& v : values)
            v = ba.readFloat();
        r.rand = values;
    }
    return r;
}

NetItem NetItem::read(core::ByteArray& ba, int32_t* showFlags) {
    NetItem r;
    r.position = ba.readInt();
    readKind(ba, r);
    r.mNumber = ba.readInt();
    readBonuses(ba, r);
    r.mUpdMaxCount = ba.readShort();
    r.mUpdFailedCount = ba.readShort();
    r.mLuck = ba.readShort();
    // Read into a local even when the caller passes no pointer, since its bytes must be consumed
    // to reach mProtect.
    int32_t flags = ba.readInt();
    if (showFlags)
        *showFlags = flags;
    r.mProtect = ba.readShort();
    r.mSellPriceType = ba.readShort();
    r.mSellPrice = ba.readInt64();
    r.mAddHp = ba.readInt64();
    r.mAddMp = ba.readInt64();
    r.mCreateTime = ba.readInt();
    r.mLastTime = ba.readInt();
    r.mZLevel = ba.readInt();
    r.mLock = ba.readInt();
    readOrigin(ba, r);
    return r;
}

// Fills the whole ItemFields base, but mZLevel comes before mNumber here, whereas NetItem has it
// near the end.
NetOtherItem NetOtherItem::read(core::ByteArray& ba) {
    NetOtherItem r;
    r.mPosition = ba.readInt();
    readKind(ba, r);
    r.mZLevel = ba.readInt();
    r.mNumber = ba.readInt();
    readBonuses(ba, r);
    r.mLuck = ba.readShort();
    r.mProtect = ba.readShort();
    r.mAddHp = ba.readInt64();
    r.mAddMp = ba.readInt64();
    r.create_time = ba.readInt();
    readOrigin(ba, r);
    return r;
}

SkillDesp SkillDesp::read(core::ByteArray& ba) {
    SkillDesp r;
    r.skill_id = ba.readInt();
    r.mName = ba.readString();
    r.mDesp = ba.readString();
    // The list is walked in order, so it spells out the wire order of these 21 ints; a new field
    // must go at its wire place.
    for (int32_t* f :
         {&r.mIconID,  &r.mLevel,     &r.mLevelMax, &r.mShortcut, &r.mEffectType, &r.mEffectResID, &r.mBaseSpell,
          &r.mSpell,   &r.mConsumeMp, &r.mUseRange, &r.mMinDis,   &r.mMaxDis,     &r.mSoundID,     &r.mIsShow,
          &r.mCastWay, &r.mSeletWay,  &r.mSKillCD,  &r.mPublicCD, &r.mOrderID,    &r.mNeedLevel,   &r.mNeedExp})
        *f = ba.readInt();
    for (std::string* f : {&r.mDamageDesp, &r.mRangeDesp, &r.mCDDesp, &r.mExtEffectDesp, &r.mDamageDespNext,
                           &r.mRangeDespNext, &r.mCDDespNext, &r.mExtEffectDespNext})
        *f = ba.readString();
    r.mDamageEffect = ba.readInt();
    return r;
}

// Leaves mStatusID at 0 for the caller to fill in. The smallest record is 13 ints, 5 int64 and an
// empty name: 52+40+4 = 96 bytes.
StatusDef StatusDef::read(core::ByteArray& ba) {
    StatusDef r;
    r.mLv = ba.readInt();
    r.mIcon = ba.readInt();
    r.mAC = ba.readInt();
    r.mACmax = ba.readInt();
    r.mMAC = ba.readInt();
    r.mMACmax = ba.readInt();
    r.mDC = ba.readInt64();
    r.mDCmax = ba.readInt64();
    r.mMC = ba.readInt();
    r.mMCmax = ba.readInt();
    r.mSC = ba.readInt();
    r.mSCmax = ba.readInt();
    r.mHPmax = ba.readInt64();
    r.mMPmax = ba.readInt64();
    r.mNodef = ba.readInt();
    r.mFightPoint = ba.readInt64();
    r.baoji = ba.readInt();
    r.baoprob = ba.readInt();
    r.mName = ba.readString();
    return r;
}

TotalAttr TotalAttr::read(core::ByteArray& ba) {
    TotalAttr r;
    r.mJob = ba.readInt();
    r.mLevel = ba.readInt();
    r.mDC = ba.readInt64();
    r.mDCmax = ba.readInt64();
    // AC and MAC follow MC and SC here, the reverse of StatusDef, so the two readers can't share a
    // run.
    for (int32_t* f : {&r.mMC, &r.mMCmax, &r.mSC, &r.mSCmax, &r.mAC, &r.mACmax, &r.mMAC, &r.mMACmax})
        *f = ba.readInt();
    r.mHPmax = ba.readInt64();
    r.mMPmax = ba.readInt64();
    for (int32_t* f : {&r.mAccuary, &r.mDodge, &r.mLuck, &r.mDropProb, &r.mDoubleAttProb})
        *f = ba.readInt();
    return r;
}

// The prices are 64-bit and sit between ints, so those fields are read singly up to the closing
// run of six ints.
GameParam GameParam::read(core::ByteArray& ba) {
    GameParam r;
    r.mMaxMagicAnti = ba.readInt();
    r.mWalkSpeedWarriorClientParam = ba.readInt();
    r.mStandRelivePrice = ba.readInt64();
    r.mChartOpenLimitLevel = ba.readInt();
    r.mAddDepotPrice = ba.readInt64();
    r.mDieDropBagProb = ba.readInt();
    r.mDieDropLoadProb = ba.readInt();
    r.mProtectItemPrice = ba.readInt64();
    for (int32_t* f : {&r.mProtectItemProbMax, &r.mProtectItemProb, &r.mProtectItemAdd, &r.mPKConfirm,
                       &r.mGuildMemberMax, &r.mTotalAttrLevelLimit})
        *f = ba.readInt();
    return r;
}

ChargeDart ChargeDart::read(core::ByteArray& ba) {
    ChargeDart r;
    r.charName = ba.readString();
    for (int32_t* f :
         {&r.icon, &r.remainTime, &r.duration, &r.fightForce, &r.stolenTimes, &r.totalAwards, &r.remainAward, &r.state})
        *f = ba.readInt();
    // The second name follows the ints, so the smallest cart is 4 + 8*4 + 4 = 40 bytes.
    r.robName = ba.readString();
    return r;
}
