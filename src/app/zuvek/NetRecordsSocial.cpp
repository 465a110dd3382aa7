/*
 * Decodes guild, market, ranking and red-packet records and turns social records into JSON
 * objects. For three types one field list drives the struct, the reader and the JSON, so a field
 * added to the list reaches all of them. The other converters name their keys by hand and must be
 * extended along with their struct.
 */
#include "app/zuvek/NetRecordsSocial.h"

#include "core/ByteArray.h"

using nlohmann::json;

bool isRecordName(std::string_view name) {
    if (name.empty() || name.size() > socialcap::kMaxNameBytes)
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

#define SOCIAL_READ(kind, name) r.name = netfield::read_##kind(ba);
// The JSON key is the member's own name, so renaming a field in the list also renames its key.
#define SOCIAL_JSON(kind, name) j[#name] = r.name;

GuildMember GuildMember::read(core::ByteArray& ba) {
    GuildMember r;
    GUILD_MEMBER_FIELDS(SOCIAL_READ)
    return r;
}

void to_json(json& j, const GuildMember& r) {
    j = json::object();
    GUILD_MEMBER_FIELDS(SOCIAL_JSON)
}

ConsignItem ConsignItem::read(core::ByteArray& ba) {
    ConsignItem r;
    CONSIGN_ITEM_FIELDS(SOCIAL_READ)
    return r;
}

void to_json(json& j, const ConsignItem& r) {
    j = json::object();
    CONSIGN_ITEM_FIELDS(SOCIAL_JSON)
}

ChartRow ChartRow::read(core::ByteArray& ba) {
    ChartRow r;
    // The state field is a single byte, so the smallest row is 53 bytes; wireBytesOf would count
    // 56.
    CHART_ROW_FIELDS(SOCIAL_READ)
    return r;
}

#undef SOCIAL_READ
#undef SOCIAL_JSON

RedPacketLogEntry RedPacketLogEntry::read(core::ByteArray& ba) {
    RedPacketLogEntry r;
    r.sender = ba.readString();
    r.opCode = ba.readInt();
    r.vcoin = ba.readInt64();
    r.num = ba.readInt();
    return r;
}

void to_json(json& j, const FriendInfo& f) {
    j = {{"name", f.name},   {"title", f.title}, {"online_state", f.online_state}, {"job", f.job}, {"gender", f.gender},
         {"level", f.level}, {"guild", f.guild}};
    // The key is left out when there is no seed name, so readers of the JSON must test for it
    // instead of expecting null.
    if (f.seedName)
        j["seedName"] = *f.seedName;
}

void to_json(json& j, const GuildDepotEntry& e) {
    j = {{"pos", e.pos},       {"typeID", e.typeID}, {"level", e.level},
         {"zlevel", e.zlevel}, {"price", e.price},   {"job", e.job}};
}

void to_json(json& j, const RedPacketLogEntry& e) {
    j = {{"sender", e.sender}, {"opCode", e.opCode}, {"vcoin", e.vcoin}, {"num", e.num}};
}

void to_json(json& j, const GuildItemLogEntry& e) {
    j = {{"name", e.name}, {"itemName", e.itemName}, {"opCode", e.opCode}, {"time", e.time}};
}

void to_json(json& j, const TradeItem& t) {
    // A list made up solely of string-first pairs becomes a JSON object; one entry of another
    // shape would turn it into an array.
    j = {{"mTypeID", t.mTypeID},       {"mDuraMax", t.mDuraMax}, {"mDuration", t.mDuration},
         {"mItemFlags", t.mItemFlags}, {"mLevel", t.mLevel},     {"mNumber", t.mNumber},
         {"mAddAC", t.mAddAC},         {"mAddMAC", t.mAddMAC},   {"mAddDC", t.mAddDC},
         {"mAddMC", t.mAddMC},         {"mAddSC", t.mAddSC},     {"mUpdAC", t.mUpdAC},
         {"mUpdMAC", t.mUpdMAC},       {"mUpdDC", t.mUpdDC},     {"mUpdMC", t.mUpdMC},
         {"mUpdSC", t.mUpdSC},         {"mLuck", t.mLuck},       {"mProtect", t.mProtect},
         {"mAddHp", t.mAddHp},         {"mAddMp", t.mAddMp},     {"mCreateTime", t.mCreateTime},
         {"mSellPrice", t.mSellPrice}, {"mZLevel", t.mZLevel},   {"mLock", t.mLock},
         {"position", t.position}};
}
