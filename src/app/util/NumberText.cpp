/*
 * Converts between numbers and text in both directions. toNumber is the shared reader behind
 * jsonNumber, jsonWhole and the text arguments of formatText, while jsonInteger parses text itself
 * so that large integers never pass through a double. numberText is the shared writer, used by
 * formatText for %s and for very large %f values. The readers report a failure as an empty
 * optional, whereas formatText puts 0 in place of an argument that is no number.
 */
#include "app/util/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace util {

std::string numberText(double value) {
    if (value == 0)
        return "0"; // also -0
    char buf[40];
    // Rounding to 14 digits hides binary noise: 0.1 + 0.2 comes out as "0.3". From 1e14 on, %g
    // switches to an exponent, so 1e15 is written "1e+15".
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

std::string numberText(int64_t value) {
    return std::to_string(value);
}

std::optional<double> jsonNumber(const nlohmann::json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.is_string()) {
        auto d = toNumber(v.get_ref<const std::string&>());
        // toNumber lets infinity through for a text such as "1e999", so it is filtered here.
        return d && std::isfinite(*d) ? d : std::nullopt;
    }
    return std::nullopt;
}

std::optional<int64_t> jsonInteger(const nlohmann::json& v) {
    // Must come before the is_number_integer test, which is also true for unsigned values; one
    // above INT64_MAX would then wrap to a negative number.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u <= uint64_t(INT64_MAX) ? std::optional<int64_t>(int64_t(u)) : std::nullopt;
    }
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_float()) {
        // The cut goes towards zero: -2.7 gives -2.
        double d = std::trunc(v.get<double>());
        // 2^63 itself is out of range; the cast of anything outside is undefined.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int64_t n = 0;
        // from_chars skips no blanks and takes a minus as its only sign. Since the whole text has
        // to be used up, "12a" and "1.5" give nothing, and a value beyond 64 bits reports an error
        // instead of wrapping.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec == std::errc() && p == s.data() + s.size() && !s.empty())
            return n;
    }
    return std::nullopt;
}

std::optional<int32_t> jsonInt32(const nlohmann::json& v) {
    auto n = jsonInteger(v);
    // Tested before the cast, so 3000000000 gives nothing rather than a wrapped value.
    if (!n || *n < INT32_MIN || *n > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(*n);
}

std::optional<int64_t> wholeNumber(double value) {
    if (!std::isfinite(value) || std::floor(value) != value || std::fabs(value) >= 9.0e15)
        return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<int64_t> jsonWhole(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object())
        return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end())
        return std::nullopt;
    // Text goes through toNumber here, so "0x10" gives 16 and "5.0" gives 5, both of which
    // jsonInteger refuses as text.
    auto n = jsonNumber(*it);
    return n ? wholeNumber(*n) : std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<double> toNumber(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // Only a bound on the work: it is wider than any text a field or a push carries as a number.
    if (text.empty() || text.size() > 1024)
        return std::nullopt;
    std::string s(text);
    size_t i = 0;
    bool negative = false;
    // Steps past a sign of either kind and remembers only a minus, which is applied at the very
    // end. A sign with nothing behind it fails later for lack of digits.
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    // Tested before the decimal form, which would stop at the "x". "-0x1F" gives -31; "0x" alone
    // and "0x1.8" give nothing.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        size_t j = i + 2;
        if (j == s.size())
            return std::nullopt;
        double v = 0;
        for (; j < s.size(); ++j) {
            int d = hexDigit(s[j]);
            if (d < 0)
                return std::nullopt;
            // Adding up in a double means long digit runs lose precision or reach infinity instead
            // of wrapping around.
            v = v * 16 + d;
        }
        return negative ? -v : v;
    }
    // Decimal: digits, optional fraction, optional exponent; strtod would also take "inf" and "nan".
    size_t j = i;
    // Counts the digits on both sides of the point, so "5." and ".5" are numbers but "." is not.
    size_t digits = 0;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
        ++j, ++digits;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        ++j;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j, ++expDigits;
        // "1e" and "1e+" are refused as a whole, where strtod would quietly read the 1.
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left over spoils the whole text: "12abc" is not read as 12.
    if (j != s.size())
        return std::nullopt;
    errno = 0;
    // Starts behind the sign already handled. An overflowing text such as "1e999" comes back as
    // infinity, so callers that need a finite value check for it.
    double v = std::strtod(s.c_str() + i, nullptr);
    return negative ? -v : v;
}

namespace {

int64_t asInteger(const FormatArg& arg) {
    if (auto* i = std::get_if<int64_t>(&arg))
        return *i;
    // Stays 0 when the argument is a text that toNumber cannot read.
    double d = 0;
    if (auto* f = std::get_if<double>(&arg))
        d = *f;
    else if (auto n = toNumber(std::get<std::string>(arg)))
        d = *n;
    if (!std::isfinite(d))
        return 0;
    d = std::trunc(d);
    // The limit lies just below 2^63, about 9.223e18, so the cast underneath stays in range.
    // Larger values are clamped: 1e19 gives INT64_MAX.
    if (d >= 9.2e18)
        return INT64_MAX;
    if (d <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

double asDouble(const FormatArg& arg) {
    if (auto* i = std::get_if<int64_t>(&arg))
        return static_cast<double>(*i);
    if (auto* f = std::get_if<double>(&arg))
        return *f;
    return toNumber(std::get<std::string>(arg)).value_or(0);
}

std::string asText(const FormatArg& arg) {
    if (auto* i = std::get_if<int64_t>(&arg))
        return numberText(*i);
    if (auto* f = std::get_if<double>(&arg))
        return numberText(*f);
    return std::get<std::string>(arg);
}

} // namespace

// i walks the format and next walks the arguments; only a recognised directive other than %% uses
// up an argument. Surplus arguments are ignored.
std::string formatText(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        std::string_view rest = format.substr(i);
        if (rest.starts_with("%%")) {
            out += '%';
            i += 2;
            continue;
        }
        size_t len = 0;
        char kind = 0;
        int precision = 0;
        bool pad2 = false;
        if (rest.starts_with("%d") || rest.starts_with("%s")) {
            len = 2;
            kind = rest[1];
        } else if (rest.starts_with("%02d")) {
            len = 4;
            kind = 'd';
            pad2 = true;
        } else if (rest.size() >= 4 && rest[1] == '.' && rest[2] >= '0' && rest[2] <= '9' && rest[3] == 'f') {
            len = 4;
            kind = 'f';
            precision = rest[2] - '0';
        } else if (rest.size() >= 5 && rest[1] == '.' && rest[2] == '0' && rest[3] >= '0' && rest[3] <= '9' &&
                   rest[4] == 'f') {
            // "%.02f": a leading zero in the precision, as bar labels write it.
            len = 5;
            kind = 'f';
            precision = rest[3] - '0';
        }
        // Only the "%" is written and i moves by one, so the rest of the sequence follows as
        // ordinary text: "%5d" stays "%5d", and "%d/%d" with the single argument 3 gives "3/%d".
        if (kind == 0 || next >= args.size()) {
            out += '%';
            ++i;
            continue;
        }
        const FormatArg& arg = args[next++];
        char buf[64];
        if (kind == 'd') {
            // The padding is a minimum width: 5 becomes "05" and 123 stays "123".
            std::snprintf(buf, sizeof buf, pad2 ? "%02lld" : "%lld", static_cast<long long>(asInteger(arg)));
            out += buf;
        } else if (kind == 'f') {
            double d = asDouble(arg);
            // Below 1e20 there are at most 20 digits before the point, which with sign, point and
            // nine decimals fits the 64-byte buffer. NaN fails the comparison too and goes to
            // numberText.
            if (std::fabs(d) < 1e20) {
                std::snprintf(buf, sizeof buf, "%.*f", precision, d);
                out += buf;
            } else {
                out += numberText(d);
            }
        } else {
            out += asText(arg);
        }
        i += len;
    }
    return out;
}

} // namespace util
