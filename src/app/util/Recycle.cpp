#include "app/util/Recycle.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"

#include <algorithm>
#include <vector>

namespace util {

namespace {
std::optional<double> levelBound(const nlohmann::json& v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return toNumber(v.get<std::string>());
    return std::nullopt;
}
} // namespace

bool isRecItem(int64_t itemId, int64_t sellType, int64_t sellLevel, const RecycleSource& source) {
    if (!source.groups || !source.groups->is_array() || !source.setting || sellType < 1 ||
        sellType > static_cast<int64_t>(source.groups->size()))
        return false;
    const nlohmann::json& groups = (*source.groups)[static_cast<size_t>(sellType - 1)];
    if (!groups.is_array())
        return false;
    for (size_t i = 0; i < groups.size(); ++i) {
        const nlohmann::json& group = groups[i];
        if (!group.is_object())
            continue;
        auto it = group.find("levellist");
        if (it == group.end() || !it->is_array() || it->size() < 2)
            continue;
        auto lo = levelBound((*it)[0]), hi = levelBound((*it)[1]);
        if (!lo || !hi || sellLevel < *lo || sellLevel > *hi)
            continue;
        // The first group that covers the level decides.
        if (!source.setting("RECYCCLE_" + numberText(sellType) + "_" + numberText(int64_t(i + 1))))
            return false;
        return source.setting(numberText(itemId) + "rec");
    }
    return false;
}

void GetRecItemList(const RecycleSource& source) {
    if (!source.bagTypeAt || !source.push)
        return;
    auto config = source.config ? source.config : [](int64_t id) { return ItemConfig.GetConfig(id); };
    std::vector<int64_t> found;
    for (int pos = Const::ITEM_BAG_BEGIN; pos < source.bagEnd; ++pos) {
        auto typeId = source.bagTypeAt(pos);
        if (!typeId)
            continue;
        if (std::find(found.begin(), found.end(), *typeId) != found.end())
            continue;
        const ItemCfg* cfg = config(*typeId);
        if (!cfg)
            continue;
        if (isRecItem(*typeId, cfg->SellType, cfg->SellLevel, source))
            found.push_back(*typeId);
    }
    if (found.empty())
        return;
    nlohmann::ordered_json request;
    request["actionid"] = "Recitem";
    request["recdata"] = found;
    source.push(std::string(kRecycleScript), encode(request));
}

} // namespace util
