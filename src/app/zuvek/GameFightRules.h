// Equipment comparison by fight points: is an owned item better than what the own character wears?
#pragma once
#include "app/zuvek/GameMirror.h"

#include <cstdint>
#include <optional>
#include <vector>

struct ItemCfg;

// A comparison code (Const::ITEM_*_SELF) and, with ITEM_BETTER_SELF, the worn slot or slots it is better for.
struct CompareResult {
    int code = 0;
    std::vector<int> positions;
    bool operator==(const CompareResult&) const = default;
};

namespace game {

// The rules table's own kind tags (not Const::EQUIP_TAG).
struct EQUIP_TAG {
    static constexpr int WEAPON = 1, CLOTH = 2, HAT = 3, RING = 4, GLOVE = 5, NECKLACE = 6, BELT = 7, BOOT = 8,
                         WING = 9, FASHION = 10, SOUL = 11, ALL = 12, VOSKTEJIE1 = 13, VOSKTEJIE2 = 14, FACE_CLOTH = 15,
                         JADE_PENDANT = 16, DRAGON_HEART = 17, SHIELD = 18, DRAGON_BONE = 19, CATILLA = 20,
                         WOLFANG = 21, MIRROR_ARMOUR = 22, VOSKSHENBING = 23, VOSKSHENJIA = 24, VOSKFABAO = 25,
                         VOSKKUANGBAO = 26;
    // NEW1..NEW23 are 101..123 and have no predicate.
    static constexpr int NEW(int n) { return 100 + n; }
};

// The weighed sum of a definition or character record; an upgrade level above 0 adds its upgrade bonus.
int64_t getFightPoint(const FightRecord& rec, int job, std::optional<int> mUpdLevel, const ItemMirrorView& mirror);

// The candidate is the item at posBag when one lies there, else itemCfg's type without a level.
CompareResult CompareItem(const ItemMirrorView& mirror, std::optional<int> posBag, int posAvatar,
                          const ItemCfg* itemCfg);
CompareResult CompareItem(const ItemMirrorView& mirror, const RuleItem& item, int posAvatar,
                          const ItemCfg* itemCfg = nullptr);

// Against the slot (or the couple of ring or bracelet slots) its kind is worn in.
CompareResult isBetterInAvatar(const ItemMirrorView& mirror, int pos);
CompareResult isBetterInAvatar(const ItemMirrorView& mirror, const RuleItem& item);

// The tag of the item's equipment kind; nothing when it is no equipment or no kind matches.
std::optional<int> getEquipmentType(int typeId);
} // namespace game
