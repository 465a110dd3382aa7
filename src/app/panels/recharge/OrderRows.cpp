/*
 * Numbers the rows of a list by their place, then groups them by rank with a stable sort, so a
 * row's number survives the regrouping.
 */
#include "app/panels/recharge/OrderRows.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

nlohmann::json orderRows(nlohmann::json rows, const std::string& positionField, const RowRank& rank) {
    nlohmann::json out = nlohmann::json::array();
    if (!rows.is_array())
        return out;
    struct Ranked {
        int rank;
        nlohmann::json row;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(rows.size());
    int64_t position = 0;
    for (auto& row : rows) {
        // Counted before the object test: in [A, 5, B] row A gets 1 and B gets 3.
        ++position;
        if (!row.is_object())
            continue;
        row[positionField] = position;
        // The rank is asked once per row, after the position is in: a rank may read it.
        const int r = rank ? rank(row) : 0;
        ranked.push_back({r, std::move(row)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    for (auto& r : ranked)
        out.push_back(std::move(r.row));
    return out;
}
