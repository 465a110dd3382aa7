/*
 * Decodes character, transfer, item-definition and upgrade records from a byte array, advancing
 * its position field by field. The first two list their fields by hand; the other two expand the
 * header's field lists, which also declare the members and the minimum sizes, so these stay in
 * step.
 */
#include "app/zuvek/NetRecords.h"

#include "core/ByteArray.h"

// Pastes the letter into a reader name: X(l, mPrice) becomes r.mPrice = netfield::read_l(ba). It
// needs locals named r and ba.
#define NET_RECORD_READ(kind, name) r.name = netfield::read_##kind(ba);

NetChar NetChar::read(core::ByteArray& ba) {
    NetChar r;
    r.mLevel = ba.readInt();
    r.mJob = ba.readInt();
    r.mGender = ba.readInt();
    r.mSvrid = ba.readInt();
    r.mOnline = ba.readInt();
    r.mName = ba.readString();
    r.mSeedName = ba.readString();
    r.mCloth = ba.readInt();
    r.mWeapon = ba.readInt();
    r.mFashionCloth = ba.readInt();
    r.mFashionWeapon = ba.readInt();
    r.mWing = ba.readInt();
    return r;
}

KuaFuInfo KuaFuInfo::read(core::ByteArray& ba) {
    KuaFuInfo r;
    r.ticket = ba.readString();
    r.loginid = ba.readString();
    r.charname = ba.readString();
    r.kuafuip = ba.readString();
    // Ports travel as strings; ticketseed is the one int in this record.
    r.kuafuport = ba.readString();
    r.kuafuparam = ba.readString();
    r.ticketseed = ba.readInt();
    r.localip = ba.readString();
    r.localport = ba.readString();
    r.localPTID = ba.readString();
    r.localServerID = ba.readString();
    r.localArea = ba.readString();
    return r;
}

// Read field by field: the same bytes as one getValues run of kRunFormat followed by the single ints.
ItemDesp ItemDesp::read(core::ByteArray& ba) {
    ItemDesp r;
    ITEM_DESP_FIELDS(NET_RECORD_READ)
    return r;
}

UpgradeDesp UpgradeDesp::read(core::ByteArray& ba) {
    UpgradeDesp r;
    UPGRADE_DESP_FIELDS(NET_RECORD_READ)
    return r;
}

#undef NET_RECORD_READ
