// Numbers as text, the one way the client writes them, and the one label formatter.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace util {

// Up to 14 significant digits; whole values come out without a decimal point ("5", not "5.0").
std::string numberText(double value);
std::string numberText(int64_t value);
inline std::string numberText(int value) {
    return numberText(static_cast<int64_t>(value));
}

// A text that reads as a number, as the scripts' number conversion reads it: optional blanks around,
// a sign, decimal digits with fraction and exponent, or "0x" hexadecimal. Nothing otherwise.
std::optional<double> toNumber(std::string_view text);
// The value of one hexadecimal digit (either case), or -1.
int hexDigit(char c);

// A number from data as the scripts' number conversion reads it: a finite JSON number, or a text
// that toNumber reads. Nothing for anything else.
std::optional<double> jsonNumber(const nlohmann::json& v);

// A whole number from data: a JSON integer as it is, a finite fraction cut towards zero, or a text
// that is all decimal digits (with a sign). Nothing for anything else or outside the 64-bit range.
std::optional<int64_t> jsonInteger(const nlohmann::json& v);
// The same within the 32-bit range (item ids, positions); nothing outside it.
std::optional<int32_t> jsonInt32(const nlohmann::json& v);

// A number without a fraction, within the range a double holds exactly (below 9e15 either way);
// nothing for a fraction, a non-finite value or anything larger. Unlike jsonInteger, no fraction is cut.
std::optional<int64_t> wholeNumber(double value);
// A field of an object read by jsonNumber and then by wholeNumber; nothing when it is missing.
std::optional<int64_t> jsonWhole(const nlohmann::json& obj, std::string_view key);

// One argument of formatText.
using FormatArg = std::variant<int64_t, double, std::string>;

// Formats with the directives %d, %02d, %.Nf and %.0Nf (N from 0 to 9), %s and %%. Any other "%" sequence, or a
// directive without an argument left, is written literally, so a format text from outside can never
// read memory it was not given.
std::string formatText(std::string_view format, const std::vector<FormatArg>& args);

} // namespace util
