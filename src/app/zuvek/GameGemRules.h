// Gems: ranges of type ids, the eight gem types with their display priority, and the sorted bag gems.
#pragma once
#include "app/zuvek/GameMirror.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Strictly inside the range; false for an absent id.
bool IsGem(std::optional<int> typeId);
bool IsHolyGem(std::optional<int> typeId);
bool IsCriProbGem(std::optional<int> typeId);
bool IsCriGem(std::optional<int> typeId);
bool IsAttackGem(std::optional<int> typeId);
bool IsACkGem(std::optional<int> typeId);
bool IsMACkGem(std::optional<int> typeId);
bool IsHpGem(std::optional<int> typeId);
bool IsMpGem(std::optional<int> typeId);
bool IsSpecialGem(std::optional<int> typeId);

std::optional<int> getGemPriority(int typeId);
std::optional<int> getGemType(int typeId); // a Const::GEM_TYPE_* value

// Bag positions holding gems (of any type, of one type, or of a list of types), in display order: lower
// priority first, then the higher type id; gems of no typed range come last.
std::vector<int> getGemsAndSort(const ItemMirrorView& mirror);
std::vector<int> getGemsAndSort(const ItemMirrorView& mirror, int gemType);
std::vector<int> getGemsAndSort(const ItemMirrorView& mirror, const std::vector<int>& gemTypes);

// Over NetClient.mGemItems (position -> item with mTypeID): its items in reverse walking order.
template <class GemMap> auto getTypeGems(const GemMap& mGemItems) {
    std::vector<typename GemMap::mapped_type> out;
    out.reserve(mGemItems.size());
    for (const auto& [pos, item] : mGemItems)
        out.push_back(item);
    std::reverse(out.begin(), out.end());
    return out;
}
// Type id (as text) -> number of items of that type in NetClient.mGemItems.
template <class GemMap> std::map<std::string, int> getGemNums(const GemMap& mGemItems) {
    std::map<std::string, int> nums;
    for (const auto& [pos, item] : mGemItems)
        ++nums[std::to_string(item.mTypeID)];
    return nums;
}
// Sorts the given gems by ascending type id and returns a copy of the result.
template <class Item> std::vector<Item> sortGemAscend(std::vector<Item>& gemTable) {
    std::stable_sort(gemTable.begin(), gemTable.end(),
                     [](const Item& a, const Item& b) { return a.mTypeID < b.mTypeID; });
    return gemTable;
}
} // namespace game
