// Messages as the server sends them and the session reset, for tests and for the benchmarks and
// fuzzers that share the screens' samples (no test framework here).
#pragma once
#include "app/NetProtocol.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nettest {

inline core::ByteArray msg(uint16_t id) {
    core::ByteArray b;
    b.writeUShort(id);
    return b;
}

// The money change as the server sends it: gold, bound gold, ingots and bound ingots (the other
// totals and the five changes 0).
inline core::ByteArray moneyChange(int64_t gold, int64_t goldBind, int64_t vcoin, int64_t vcoinBind) {
    core::ByteArray b = msg(NetProtocol::cNotifyGameMoneyChange);
    for (int64_t v : {gold, goldBind, vcoin, vcoinBind})
        b.writeInt64(v);
    for (int i = 0; i < 6; ++i)
        b.writeInt64(0);
    return b;
}

// A chat line as the server sends it on a channel's message id: source id, name, level, gender,
// job, VIP level, guild and text.
struct ChatLine {
    int source = 9;
    std::string name;
    int level = 30, gender = 0, job = 0, vip = 2;
    std::string guild = "g";
    std::string text;
};
inline core::ByteArray chatMessage(uint16_t id, const ChatLine& c) {
    core::ByteArray b = msg(id);
    b.writeInt(c.source).writeString(c.name).writeInt(c.level).writeInt(c.gender).writeInt(c.job).writeInt(c.vip);
    b.writeString(c.guild).writeString(c.text);
    return b;
}
// A notice of that kind (cNotifyAlert) with its text.
inline core::ByteArray alertMessage(int kind, const std::string& text) {
    core::ByteArray b = msg(NetProtocol::cNotifyAlert);
    b.writeInt(kind).writeInt(0).writeString(text);
    return b;
}

// Writes one value per letter: int k*10, int64 k*10^10, short k, string "v<k>" for position k (1-based),
// starting the positions at `first`.
inline void writeRun(core::ByteArray& b, std::string_view letters, int first = 1) {
    int k = first;
    for (char c : letters) {
        switch (c) {
        case 'i':
            b.writeInt(k * 10);
            break;
        case 'l':
            b.writeInt64(int64_t(k) * 10'000'000'000LL);
            break;
        case 's':
            b.writeShort(int16_t(k));
            break;
        case 'z':
            b.writeString("v" + std::to_string(k));
            break;
        }
        ++k;
    }
}

// One owned item on the wire (the item change and the full list), with its show flag; the other
// values are small and distinct. With `randomValues` the 25 random floats follow.
inline void writeNetItem(core::ByteArray& b, int32_t pos, int32_t typeId, int32_t number, int32_t showFlags = 0,
                         bool randomValues = false) {
    b.writeInt(pos).writeInt(typeId).writeInt(50).writeInt(40).writeInt(1).writeInt(3).writeInt(number);
    b.writeShort(1).writeShort(2).writeInt64(3).writeShort(4).writeShort(5);
    b.writeShort(6).writeShort(7).writeInt64(8).writeShort(9).writeShort(10);
    b.writeShort(11).writeShort(12).writeShort(13);
    b.writeInt(showFlags);
    b.writeShort(14).writeShort(15).writeInt64(16).writeInt64(17).writeInt64(18);
    b.writeInt(1700000000).writeInt(0).writeInt(2).writeInt(0);
    b.writeString("role").writeString("from").writeString("map");
    b.writeShort(1).writeInt(2).writeInt(7).writeInt(70).writeInt(8).writeInt(80);
    b.writeShort(randomValues ? 1 : 0);
    if (randomValues)
        for (int k = 0; k < 25; ++k)
            b.writeFloat(float(k) / 2);
}

// One inspected player's item on the wire.
inline void writeOtherItem(core::ByteArray& b, uint32_t owner, int32_t pos, int32_t typeId) {
    b.writeUInt(owner).writeInt(pos).writeInt(typeId).writeInt(50).writeInt(40).writeInt(0).writeInt(3).writeInt(1);
    b.writeInt(1).writeShort(1).writeShort(2).writeInt64(3).writeShort(4).writeShort(5).writeShort(6).writeShort(7);
    b.writeInt64(8).writeShort(9).writeShort(10).writeShort(11).writeShort(12).writeInt64(13).writeInt64(14);
    b.writeInt(1700000000).writeString("role").writeString("from").writeString("map");
    b.writeShort(0).writeInt(0).writeShort(0);
}

// One skill description on the wire: id, name, then the other fields by position.
inline void writeSkillDesp(core::ByteArray& b, int32_t id, const std::string& name, int32_t consumeMp = 0,
                           int32_t skillCD = 0, int32_t publicCD = 0, int32_t needExp = 0) {
    b.writeInt(id).writeString(name).writeString("desp");
    // icon, level, level max, shortcut, effect type, effect res, base spell, spell
    for (int32_t v : {1, 1, 3, 0, 7, 8, 0, 0})
        b.writeInt(v);
    b.writeInt(consumeMp);
    // use range, min and max distance, sound, shown, cast way, select way
    for (int32_t v : {1, 0, 5, 0, 1, 1, 1})
        b.writeInt(v);
    b.writeInt(skillCD).writeInt(publicCD).writeInt(1).writeInt(1).writeInt(needExp);
    for (int k = 0; k < 8; ++k)
        b.writeString("t" + std::to_string(k));
    b.writeInt(0);
}

// A script-table push: the type, the plain flag, then the body.
inline core::ByteArray push(const std::string& type, const std::string& body, int flagForPlain = 0) {
    core::ByteArray m = msg(NetProtocol::cNotifyPushScriptTable);
    m.writeString(type).writeInt(flagForPlain).writeString(body);
    return m;
}

// A script-table push with a zipped body.
inline core::ByteArray zippedPush(const std::string& type, const std::string& body) {
    core::ByteArray m = msg(NetProtocol::cNotifyPushScriptTable);
    m.writeString(type);
    m.writeStringByZip(body); // the int count, then the stream
    return m;
}

inline void resetGameState() {
    game::resetSession();
    zuvekKuaFu = ZuvekKuaFu{};
}

} // namespace nettest
