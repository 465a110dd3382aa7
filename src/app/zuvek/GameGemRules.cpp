/*
 * Classifies gems by type id range and lists the bag positions that hold them. kGemConf links each
 * typed range to its type and priority, and confOf searches it for both getters. The
 * getGemsAndSort overloads differ only in the filter they hand to sortedBagGems, which scans,
 * filters and sorts.
 */
#include "app/zuvek/GameGemRules.h"

#include "app/Const.h"

#include <tuple>

namespace {

// Both begin and end lie outside the range, as inside() tests them strictly.
struct GemConf {
    int type;
    int priority;
    int begin;
    int end;
};

// gemConf, in ascending gem type.
const GemConf kGemConf[] = {
    {Const::GEM_TYPE_HOLY, 1, Const::ITEM_GEM_HOLY_BEGIN, Const::ITEM_GEM_HOLY_END},
    {Const::GEM_TYPE_CRI_PROB, 2, Const::ITEM_GEM_CRI_PROB_BEGIN, Const::ITEM_GEM_CRI_PROB_END},
    {Const::GEM_TYPE_CRI, 3, Const::ITEM_GEM_CRI_BEGIN, Const::ITEM_GEM_CRI_END},
    {Const::GEM_TYPE_ATTACK, 4, Const::ITEM_GEM_ATTACK_BEGIN, Const::ITEM_GEM_ATTACK_END},
    {Const::GEM_TYPE_AC, 5, Const::ITEM_GEM_AC_BEGIN, Const::ITEM_GEM_AC_END},
    {Const::GEM_TYPE_MAC, 6, Const::ITEM_GEM_MAC_BEGIN, Const::ITEM_GEM_MAC_END},
    {Const::GEM_TYPE_HP, 7, Const::ITEM_GEM_HP_BEGIN, Const::ITEM_GEM_HP_END},
    {Const::GEM_TYPE_MP, 8, Const::ITEM_GEM_MP_BEGIN, Const::ITEM_GEM_MP_END},
};

// With begin 100 and end 200 the ids 101 to 199 pass. An absent id fails without being
// dereferenced.
bool inside(std::optional<int> id, int begin, int end) {
    return id && *id > begin && *id < end;
}

// The first matching row wins, so the ranges should not overlap. Null means the id lies in none of
// the typed ranges, which can hold for an id that IsGem accepts.
const GemConf* confOf(int typeId) {
    for (const GemConf& c : kGemConf)
        if (inside(typeId, c.begin, c.end))
            return &c;
    return nullptr;
}

// Keep receives the optional gem type and must cope with an empty one, since gems outside the
// typed ranges reach it too.
template <class Keep> std::vector<int> sortedBagGems(const ItemMirrorView& mirror, Keep keep) {
    struct Entry {
        int pos;
        int typeId;
        int priority; // untyped gems after every typed one
    };
    std::vector<Entry> kept;
    for (int pos = Const::ITEM_BAG_BEGIN; pos < mirror.bagScanEnd(); ++pos) {
        auto item = mirror.itemAt(pos);
        // The overall gem range is tested first: an id in a typed range but outside this one is
        // never listed.
        if (!item || !game::IsGem(item->mTypeID))
            continue;
        auto type = game::getGemType(item->mTypeID);
        if (!keep(type))
            continue;
        kept.push_back({pos, item->mTypeID, game::getGemPriority(item->mTypeID).value_or(INT32_MAX)});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        // Crossing a and b in the second element turns that key round: priority rises while type
        // id falls. At equal priority, id 125 comes before 120. Items equal in both keep their bag
        // order, as the sort is stable.
        return std::tie(a.priority, b.typeId) < std::tie(b.priority, a.typeId);
    });
    std::vector<int> out;
    out.reserve(kept.size());
    for (const Entry& e : kept)
        out.push_back(e.pos);
    return out;
}

} // namespace

bool game::IsGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_BEGIN, Const::ITEM_GEM_END);
}
bool game::IsHolyGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_HOLY_BEGIN, Const::ITEM_GEM_HOLY_END);
}
bool game::IsCriProbGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_CRI_PROB_BEGIN, Const::ITEM_GEM_CRI_PROB_END);
}
bool game::IsCriGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_CRI_BEGIN, Const::ITEM_GEM_CRI_END);
}
bool game::IsAttackGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_ATTACK_BEGIN, Const::ITEM_GEM_ATTACK_END);
}
bool game::IsACkGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_AC_BEGIN, Const::ITEM_GEM_AC_END);
}
bool game::IsMACkGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_MAC_BEGIN, Const::ITEM_GEM_MAC_END);
}
bool game::IsHpGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_HP_BEGIN, Const::ITEM_GEM_HP_END);
}
bool game::IsMpGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_MP_BEGIN, Const::ITEM_GEM_MP_END);
}
bool game::IsSpecialGem(std::optional<int> id) {
    return inside(id, Const::ITEM_GEM_SPECIAL_BEGIN, Const::ITEM_GEM_SPECIAL_END);
}

std::optional<int> game::getGemPriority(int typeId) {
    const GemConf* c = confOf(typeId);
    return c ? std::optional<int>(c->priority) : std::nullopt;
}

std::optional<int> game::getGemType(int typeId) {
    const GemConf* c = confOf(typeId);
    return c ? std::optional<int>(c->type) : std::nullopt;
}

std::vector<int> game::getGemsAndSort(const ItemMirrorView& mirror) {
    return sortedBagGems(mirror, [](std::optional<int>) { return true; });
}

std::vector<int> game::getGemsAndSort(const ItemMirrorView& mirror, int gemType) {
    // An empty optional never equals a plain int, so untyped gems drop out.
    return sortedBagGems(mirror, [gemType](std::optional<int> type) { return type == gemType; });
}

std::vector<int> game::getGemsAndSort(const ItemMirrorView& mirror, const std::vector<int>& gemTypes) {
    return sortedBagGems(mirror, [&gemTypes](std::optional<int> type) {
        // The list only filters; its order does not affect the result, and an empty list gives no
        // positions.
        return type && std::find(gemTypes.begin(), gemTypes.end(), *type) != gemTypes.end();
    });
}
