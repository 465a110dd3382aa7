// One decoded value of a configuration list record: the packet reader hands integers (32- or 64-bit) and texts.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using ConfigValue = std::variant<int64_t, std::string>;
using ConfigValues = std::vector<ConfigValue>;
