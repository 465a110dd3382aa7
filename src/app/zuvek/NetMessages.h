// Server messages as the client decodes them. Each decode() reads the whole message in wire order
// and marks the byte array bad when it is short or inconsistent; the dispatcher then drops it, so
// the client's apply step only ever sees a message read whole. Decoders see nothing but the bytes.
#pragma once
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core {
class ByteArray;
}

namespace netmsg {

// ---------------------------------------------------------------- shared shapes

// A bare result code.
struct Result {
    int32_t result = 0;
    static Result decode(core::ByteArray& ba);
};

// One text.
struct Text {
    std::string text;
    static Text decode(core::ByteArray& ba);
};

// Nothing after the id.
struct Empty {
    static Empty decode(core::ByteArray&) { return {}; }
};

// ---------------------------------------------------------------- session and character

struct ResListCharacter {
    int32_t error = 0;
    std::vector<NetChar> entries;
    static ResListCharacter decode(core::ByteArray& ba);
};

struct ResCreateCharacter {
    int32_t result = 0;
    std::string seedname;
    static ResCreateCharacter decode(core::ByteArray& ba);
};

struct NotifyKuafuInfo {
    KuaFuInfo info;
    static NotifyKuafuInfo decode(core::ByteArray& ba);
};

struct NotifyKuafuEnterMainServer {
    std::string ticket;
    std::string result;
    static NotifyKuafuEnterMainServer decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- server-script channel

struct NotifyPushScriptTable {
    std::string type;
    std::string body; // inflated when the server zipped it
    static NotifyPushScriptTable decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- item configuration and definitions

struct ItemConfigList {
    std::vector<ItemCfg> records;
    static ItemConfigList decode(core::ByteArray& ba);
};

struct AttrConfigList {
    std::vector<AttrCfg> records;
    static AttrConfigList decode(core::ByteArray& ba);
};

struct ItemDespList {
    std::vector<ItemDesp> records;
    static ItemDespList decode(core::ByteArray& ba);
};

struct NotifyItemDesp {
    ItemDesp desp;
    static NotifyItemDesp decode(core::ByteArray& ba);
};

struct UpgradeDespList {
    std::vector<UpgradeDesp> records;
    static UpgradeDespList decode(core::ByteArray& ba);
};

// Extra-attribute records: read through so a broken one is noticed; nothing of them is kept.
struct ItemPlusDespGroup {
    static ItemPlusDespGroup decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- notices

struct NotifyAlert {
    int32_t kinds = 0;
    int32_t flags = 0;
    std::string text;
    static NotifyAlert decode(core::ByteArray& ba);
};

struct NotifyBlackBoard {
    int32_t flags = 0;
    std::string title;
    std::string text;
    static NotifyBlackBoard decode(core::ByteArray& ba);
};

// Read through; the client shows nothing of it.
struct NotifyLableInfo {
    static NotifyLableInfo decode(core::ByteArray& ba);
};

} // namespace netmsg
