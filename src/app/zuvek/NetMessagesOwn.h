// Server messages of the own character's mirror (items, attributes, skills, combat), decoded whole
// in wire order before anything is applied (see NetMessages.h).
#pragma once
#include "app/zuvek/NetOwnRecords.h"
#include "core/ByteArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netmsg {

// One int.
struct IntValue {
    int32_t value = 0;
    static IntValue decode(core::ByteArray& ba);
};

// A getValues letter format, as a template argument.
template <size_t N> struct Letters {
    // N counts the literal's terminating zero: "lli" gives N = 4, and view() returns three
    // letters. The array has to stay public, since a class used as a template argument may have
    // only public members.
    char s[N];
    // Not explicit, so that a bare string literal can be written as the argument of Skipped.
    constexpr Letters(const char (&a)[N]) { std::copy_n(a, N, s); }
    constexpr std::string_view view() const { return {s, N - 1}; }
};

// A message the client reads through and ignores.
template <Letters F> struct Skipped {
    // The fields are still read, so the format has to match the message even though the values are
    // dropped. The body needs the full ByteArray type, hence its include in this header.
    static Skipped decode(core::ByteArray& ba) {
        ba.getValues(F.view());
        return {};
    }
};

// ---------------------------------------------------------------- own items

struct ListItemChange {
    std::vector<NetItem> items;
    static ListItemChange decode(core::ByteArray& ba);
};

// A single item together with showFlags, which the list form above has no place for.
struct ItemChange {
    NetItem item;
    int32_t showFlags = 0;
    static ItemChange decode(core::ByteArray& ba);
};

struct SlotAdd {
    int32_t depotAdd = 0;
    int32_t bagAdd = 0;
    int32_t bagMaxSlot = 0;
    static SlotAdd decode(core::ByteArray& ba);
};

struct InfoItemChange {
    uint32_t ownerId = 0;
    NetOtherItem item;
    static InfoItemChange decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- attributes, money, experience, level

struct AttributeChange {
    // One element for each letter of kFormat, 40 of both, so the two have to change together.
    // Every value is held as int64_t, whatever its letter.
    std::array<int64_t, 40> values{}; // position p at index p - 1
    static constexpr std::string_view kFormat = "lliiiiiiiiiilliiiiiiiiiliiiiiiiiiiiiiiii";
    static AttributeChange decode(core::ByteArray& ba);
};

struct AttrChange {
    // Seven rows of ten letters and one of nine make the 79 values. A letter added or removed
    // below changes this size too.
    std::array<int64_t, 79> values{};
    static constexpr std::string_view kFormat = "illiiiiiii"
                                                "illiiiiiii"
                                                "iiiiiiiiii"
                                                "iiiiiiiiii"
                                                "iiiiiiiiii"
                                                "iiiiiiiiii"
                                                "iiiiiiiiii"
                                                "iiiiiiiii";
    static AttrChange decode(core::ByteArray& ba);
};

struct TotalAttrParam {
    // Pairs in a vector keep their order and can hold the same id twice, which a map would merge.
    std::vector<std::pair<int32_t, TotalAttr>> rows;
    static TotalAttrParam decode(core::ByteArray& ba);
};

struct ExpChange {
    // A double holds whole numbers exactly up to 2^53, that is 9007199254740992; beyond that,
    // neighbouring amounts can become equal.
    double cur = 0;
    double levelMax = 0;
    int32_t change = 0;
    static ExpChange decode(core::ByteArray& ba);
};

struct GameMoneyChange {
    int64_t gold = 0, goldBind = 0, vcoin = 0, vcoinBind = 0, voucher = 0;
    // Not in the order of the totals above: vcoinChange comes before goldBindChange, while
    // goldBind comes before vcoin. Pair them by name, not by position.
    int64_t goldChange = 0, vcoinChange = 0, goldBindChange = 0, vcoinBindChange = 0, voucherChange = 0;
    static GameMoneyChange decode(core::ByteArray& ba);
};

struct HPMPChange {
    // Unsigned here but signed in PowerChange: the same 32 bits can read 4294967295 here and -1
    // there, so compare the two only after a cast.
    uint32_t srcid = 0;
    int64_t hp = 0, mp = 0, maxhp = 0, maxmp = 0;
    static HPMPChange decode(core::ByteArray& ba);
};

struct PowerChange {
    int32_t srcId = 0;
    int32_t power = 0, maxPower = 0;
    static PowerChange decode(core::ByteArray& ba);
};

struct SetModel {
    uint32_t ghostId = 0;
    int32_t modelId = 0, value = 0;
    static SetModel decode(core::ByteArray& ba);
};

struct ParamData {
    int32_t ghostId = 0;
    std::vector<std::pair<int32_t, std::string>> params;
    static ParamData decode(core::ByteArray& ba);
};

// Has the same fields as ParamData but is a type of its own, so each message keeps its own
// decode() and can be handled separately.
struct ParamDataList {
    int32_t ghostId = 0;
    std::vector<std::pair<int32_t, std::string>> params;
    static ParamDataList decode(core::ByteArray& ba);
};

struct NotifyGameParam {
    GameParam param;
    static NotifyGameParam decode(core::ByteArray& ba);
};

// Read whole and ignored but for its event.
struct AvatarChange {
    static AvatarChange decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- skills and shortcuts

struct NotifySkillDesp {
    SkillDesp desp;
    static NotifySkillDesp decode(core::ByteArray& ba);
};

struct SkillChange {
    netSkill skill;
    static SkillChange decode(core::ByteArray& ba);
};

struct ResUseSkill {
    int32_t result = 0;
    int32_t skillId = 0;
    static ResUseSkill decode(core::ByteArray& ba);
};

struct LoadShortcut {
    std::vector<ShortCut> slots;
    static LoadShortcut decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- combat, buffs and relive

struct Injury {
    uint32_t srcid = 0;
    // 64 bits like the hit points in HPMPChange, while power has only 32; narrowing hp to match
    // would cut large values.
    int64_t hp = 0;
    int32_t power = 0;
    int32_t delay = 0;
    uint32_t attacker = 0;
    static Injury decode(core::ByteArray& ba);
};

struct Die {
    uint32_t srcid = 0;
    static Die decode(core::ByteArray& ba);
};

// The status id stands once for all its level definitions, so an entry of levels has to be used
// together with it.
struct NotifyStatusDef {
    int32_t statusId = 0;
    std::vector<StatusDef> levels;
    static NotifyStatusDef decode(core::ByteArray& ba);
};

struct BuffChange {
    int32_t ghostId = 0;
    int32_t buffId = 0;
    int32_t op = 0;
    double timeRemain = 0;
    static BuffChange decode(core::ByteArray& ba);
};

// Unlike BuffChange, the entries have no op: each is just a buff id and a time.
struct ListBuff {
    int32_t ghostId = 0;
    std::vector<std::pair<int32_t, double>> buffs;
    static ListBuff decode(core::ByteArray& ba);
};

struct CountDown {
    int32_t delay = 0;
    std::string text;
    static CountDown decode(core::ByteArray& ba);
};

struct MonExpHiterChange {
    int32_t monsterId = 0;
    int32_t ownerId = 0;
    std::string name;
    static MonExpHiterChange decode(core::ByteArray& ba);
};

struct ListChargeDart {
    std::vector<ChargeDart> carts;
    static ListChargeDart decode(core::ByteArray& ba);
};

} // namespace netmsg
