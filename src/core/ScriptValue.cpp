/*
 * Converts the shared variant to plain integers, numbers, texts and truth values. Each conversion
 * switches on the variant's index, so the case numbers must follow the order of alternatives in
 * Value: 1 boolean, 2 whole number, 3 real number, 4 text, 5 node, 6 object. Kinds that a numeric
 * or text conversion cannot express give the caller's default.
 */
#include "core/ScriptValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace core {

namespace {
// A text that is a number from its first character to its last, and nothing else.
template <class T> std::optional<T> wholeText(const std::string& s) {
    T out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check refuses "12a", where parsing stops at the "a". Leading spaces, a leading "+"
    // and numbers out of range fail as well.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
        return std::nullopt;
    return out;
}
} // namespace

int64_t toInt(const Value& v, int64_t def) {
    switch (v.index()) {
    case 1:
        return std::get<bool>(v) ? 1 : 0;
    case 2:
        return std::get<int64_t>(v);
    case 3: {
        double d = std::get<double>(v);
        // Casting a double outside the int64_t range is undefined, so the limit sits just below
        // 2^63, about 9.223e18. Values inside it lose their fraction: 2.9 gives 2 and -2.9 gives
        // -2.
        if (!std::isfinite(d) || d > 9.2e18 || d < -9.2e18)
            return def;
        return static_cast<int64_t>(d);
    }
    case 4:
        // A text with a fraction, such as "3.0", is not a whole number here and gives def.
        return wholeText<int64_t>(std::get<std::string>(v)).value_or(def);
    default:
        return def;
    }
}

double toNumber(const Value& v, double def) {
    switch (v.index()) {
    case 1:
        return std::get<bool>(v) ? 1 : 0;
    case 2:
        return static_cast<double>(std::get<int64_t>(v));
    case 3:
        return std::get<double>(v);
    case 4:
        return wholeText<double>(std::get<std::string>(v)).value_or(def);
    default:
        return def;
    }
}

std::string toText(const Value& v, const std::string& def) {
    switch (v.index()) {
    case 1:
        return std::get<bool>(v) ? "true" : "false";
    case 2:
        return std::to_string(std::get<int64_t>(v));
    case 3: {
        double d = std::get<double>(v);
        // 3.0 becomes "3", while 2.5 goes to the format below and stays "2.5". The 1e15 bound also
        // keeps the cast in range.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<int64_t>(d));
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.14g", d);
        return buf;
    }
    case 4:
        return std::get<std::string>(v);
    default:
        return def;
    }
}

bool toBool(const Value& v) {
    switch (v.index()) {
    case 0:
        return false;
    case 1:
        return std::get<bool>(v);
    case 2:
        return std::get<int64_t>(v) != 0;
    case 3:
        return std::get<double>(v) != 0;
    case 4:
        // Only the length counts, so the texts "0" and "false" are true.
        return !std::get<std::string>(v).empty();
    case 5:
        return std::get<host::NodePtr>(v) != nullptr;
    default:
        // Tests whether the any holds something, not what it holds: a null shared_ptr stored in it
        // still counts as true.
        return std::get<std::any>(v).has_value();
    }
}

} // namespace core
