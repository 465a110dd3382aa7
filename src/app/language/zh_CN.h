// Interface strings (simplified Chinese) by key, and the rule heading of rule screens.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace lan {

// The text of a key, or nothing for a key the table lacks (the two list keys are below).
std::optional<std::string_view> get(std::string_view key);
// Every text key, in table order.
std::span<const std::string_view> keys();

// A line of banter with its start point (x 200..400, y 90..200).
struct PopLine {
    std::string_view desc;
    int x, y;
};
extern const std::array<PopLine, 17> Pop_Desc;
// Star-clearing reward titles, by index 1..3 (index 0 unused).
std::optional<std::string_view> Reward_Title(int index);

// Frequently read texts.
inline constexpr std::string_view Com_Tip = "提示";
inline constexpr std::string_view Com_Confirm = "确定";
inline constexpr std::string_view Com_Cancel = "取消";

} // namespace lan

namespace rule_desp {
extern const std::array<std::string_view, 1> question;
} // namespace rule_desp
