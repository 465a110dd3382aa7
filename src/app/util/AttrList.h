// Attribute display lists: rows for buff, title and reward lists, and the floating gain lines shown
// when the character's attributes rise.
#pragma once
#include "host/Node.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace util {

struct AttrLabel {
    std::string_view key;
    std::string_view label;
    bool listPercent; // shown as value / 100 "%" in lists
    bool gainPercent; // the same in gain lines
};
// The label table, in its fixed order.
const std::vector<AttrLabel>& BUffinfoConf();
const AttrLabel* findAttrLabel(std::string_view key);

// A display row: the label with its ":", and the value text.
using AttrRow = std::pair<std::string, std::string>;

// data: a list of [key, value] entries (value a number or numeric text). The range rows (攻击, 法术,
// 道术, 防御) come first in that order, then the other keys in table order. Nothing without data.
std::optional<std::vector<AttrRow>> BUffAttclearup(const nlohmann::json& data);
// The same with the second label table; ranges show their lower value only.
std::optional<std::vector<AttrRow>> NewBUffAttclearup(const nlohmann::json& data);

// The gain lines of one change ("+法术:10-20", "+切割抗性:2.5%", "+幸运:1"); the keys dealt with
// are removed from diff. Losses and unknown keys give no line.
std::vector<std::string> attrGainLines(std::map<std::string, double>& diff);

// Where the gain lines go: the notice band node that carries the 0.2 s wait, and the announcer that
// appends a line to the network client's pending texts and raises EVENT_MAIN_ATTR_PLUS.
struct AttrGainTarget {
    host::NodePtr infoPart;
    std::function<void(const std::string& line, bool firstInQueue)> announce;
};
// Tag of the waiting action on the notice band: a newer change replaces the lines still waiting.
inline constexpr int kAttrGainActionTag = 1;
void handleAttrChange(std::map<std::string, double>& diff, const AttrGainTarget& target);

} // namespace util
