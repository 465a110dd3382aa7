/*
 * Decides which item types in the bag are ticked for recycling and sends their ids in one request.
 * GetRecItemList walks the bag positions through the callbacks of a RecycleSource and asks
 * isRecItem about the types it finds, which reads the group lists and the player's settings.
 * RecycleLists gathers such lists in arrival order, so a list's place gives its sale type.
 */
#include "app/util/Recycle.h"

#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <algorithm>
#include <vector>

namespace util {

// The callbacks hold net by reference and groups is a bare pointer, so both must outlive the
// source. bagEnd is read once, here; config stays empty, which makes GetRecItemList use the
// registry.
RecycleSource ownBagSource(NetClientObject& net, const nlohmann::json* groups) {
    RecycleSource source;
    source.groups = groups;
    source.setting = [](const std::string& key) { return UserConfig::confOn(key); };
    source.bagTypeAt = [&net](int pos) -> std::optional<int64_t> {
        const NetItem* item = net.getNetItem(pos);
        return item ? std::optional<int64_t>(item->mTypeID) : std::nullopt;
    };
    source.push = [&net](const std::string& path, const std::string& payload) { net.PushScriptTable(path, payload); };
    source.bagEnd = net.bagEnd();
    return source;
}

std::optional<std::pair<double, double>> groupLevels(const nlohmann::json& group) {
    if (!group.is_object())
        return std::nullopt;
    auto it = group.find("levellist");
    if (it == group.end() || !it->is_array() || it->size() < 2)
        return std::nullopt;
    auto lo = jsonNumber((*it)[0]), hi = jsonNumber((*it)[1]);
    if (!lo || !hi)
        return std::nullopt;
    // The order of the two is not checked: [50, 10] is returned as it stands and then matches no
    // level.
    return std::make_pair(*lo, *hi);
}

// Both ticks are needed, the group's and the item's own. With sale type 2, level 35 and groups [1,
// 30] and [31, 60], the second group matches, so RECYCCLE_2_2 must be set, and then the item's own
// rec key.
bool isRecItem(int64_t itemId, int64_t sellType, int64_t sellLevel, const RecycleSource& source) {
    if (!source.groups || !source.groups->is_array() || !source.setting || sellType < 1 ||
        sellType > static_cast<int64_t>(source.groups->size()))
        return false;
    const nlohmann::json& groups = (*source.groups)[static_cast<size_t>(sellType - 1)];
    if (!groups.is_array())
        return false;
    for (size_t i = 0; i < groups.size(); ++i) {
        auto range = groupLevels(groups[i]);
        if (!range || sellLevel < range->first || sellLevel > range->second)
            continue;
        // The first group that covers the level decides.
        if (!source.setting("RECYCCLE_" + numberText(sellType) + "_" + numberText(int64_t(i + 1))))
            return false;
        return source.setting(numberText(itemId) + "rec");
    }
    return false;
}

bool GetRecItemList(const RecycleSource& source) {
    if (!source.bagTypeAt || !source.push)
        return false;
    auto config = source.config ? source.config : [](int64_t id) { return ItemConfig.GetConfig(id); };
    std::vector<int64_t> found;
    for (int pos = Const::ITEM_BAG_BEGIN; pos < source.bagEnd; ++pos) {
        auto typeId = source.bagTypeAt(pos);
        if (!typeId)
            continue;
        // Only ticked types are remembered, so several stacks of one type still give one id.
        if (std::find(found.begin(), found.end(), *typeId) != found.end())
            continue;
        const ItemCfg* cfg = config(*typeId);
        if (!cfg)
            continue;
        if (isRecItem(*typeId, cfg->SellType, cfg->SellLevel, source))
            found.push_back(*typeId);
    }
    if (found.empty())
        return false;
    nlohmann::ordered_json request;
    request["actionid"] = "Recitem";
    request["recdata"] = found;
    source.push(std::string(kRecycleScript), encode(request));
    return true;
}

void RecycleLists::add(const nlohmann::json* data) {
    nlohmann::json entry = data && data->is_array() ? *data : nlohmann::json::array();
    const std::size_t bytes = jsonBytes(entry);
    if (m_lists.size() >= Const::CAP::recycleGroups || m_bytes + bytes > Const::CAP::recycleBytes) {
        m_capLog.dropped(m_name, 1, util::Dropped::Newest);
        return;
    }
    m_bytes += bytes;
    m_lists.push_back(std::move(entry));
}

void RecycleLists::clear() {
    m_lists = nlohmann::json::array();
    // The byte total must fall with the lists, or add would go on refusing pushes.
    m_bytes = 0;
}

// The pointer leads into m_lists, so a later add or clear can leave it dangling.
const nlohmann::json* RecycleLists::of(int64_t sellType) const {
    if (sellType < 1 || sellType > static_cast<int64_t>(m_lists.size()))
        return nullptr;
    return &m_lists[static_cast<std::size_t>(sellType - 1)];
}

} // namespace util
