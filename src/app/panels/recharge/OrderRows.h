// The order of a pushed list of rows that a screen regroups: every row first takes its 1-based
// place in the push under the screen's field name (claims name the row by it), then the rows are
// grouped by a rank the screen gives, lower ranks first, each group keeping the pushed order.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The rank of one row (a JSON object); rows of equal rank stay in the pushed order.
using RowRank = std::function<int(const nlohmann::json& row)>;

// The rows of a pushed list, each with `positionField` set to its place in the push (a field of
// that name from the server is replaced), grouped by rank; without a rank the pushed order stays.
// Entries that are no objects are left out (their places are not given to others); anything but a
// list gives an empty list.
nlohmann::json orderRows(nlohmann::json rows, const std::string& positionField, const RowRank& rank = nullptr);
