/*
 * Turns numbers, durations, dates and coloured text into display strings, and adds small helpers
 * for day counting, UTF-8 slicing and JSON tables. The colour functions share one parser,
 * colourSegments, and treat a text it rejects as plain. Time code rests on floorDiv and floorMod,
 * so negative times break down consistently, and day numbers come from get_day, which counts in
 * UTC+8. formatDate and convertToTime use the device's local zone instead. Character positions in
 * the slicing functions are 1-based.
 */
#include "app/util/Format.h"

#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace util {

namespace {

constexpr int64_t kDayMs = 3600000LL * 24;
constexpr int64_t kDaySeconds = 24 * 3600;
constexpr int64_t kUtc8Seconds = 8 * 3600;

// Rounds towards minus infinity, where plain division rounds towards zero: -1 by 60 gives -1 here,
// and floorMod then gives 59. The divisor must not be 0; callers here pass positive constants.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}

struct Segment {
    std::string text;
    std::optional<std::string> colour;
};

// The cast to an unsigned byte is needed because isxdigit is undefined for negative char values,
// which bytes from 0x80 up can be.
bool isColourHex(const std::string& c) {
    return c.size() == 6 && std::all_of(c.begin(), c.end(), [](char ch) { return std::isxdigit(uint8_t(ch)); });
}

// The segments of a colour-JSON text; nothing when the text is not one. A colour that is not six
// hex digits is dropped, so nothing but a colour ever lands inside the mark-up's attribute.
std::optional<std::vector<Segment>> colourSegments(std::string_view text) {
    // This cheap look at the opening spares ordinary texts a full decode.
    if (jsonOpening(text) != '[')
        return std::nullopt;
    auto value = decode(text);
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<Segment> out;
    // One malformed segment rejects the whole text, and the callers then treat it as plain. An
    // empty list is still a valid result with no segments, so it displays as nothing rather than
    // as "[]".
    for (const auto& seg : *value) {
        if (!seg.is_array() || seg.empty())
            return std::nullopt;
        Segment s;
        if (seg[0].is_string())
            s.text = seg[0].get<std::string>();
        else if (seg[0].is_number())
            s.text = numberText(seg[0].get<double>());
        else
            return std::nullopt;
        // A bad or absent colour costs the segment only its colour; the text stays.
        if (seg.size() > 1 && seg[1].is_string() && isColourHex(seg[1].get<std::string>()))
            s.colour = seg[1].get<std::string>();
        out.push_back(std::move(s));
    }
    return out;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per character in
// well-formed text.
size_t utf8Chars(std::string_view s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Skipping the inserted text keeps the search from finding it again. The link replacement
        // itself contains "<a", so without this step the loop would not end. The searched text
        // must not be empty.
        at += to.size();
    }
    return s;
}

} // namespace

std::string decimal2Hex(int d) {
    return std::string(1, "0123456789ABCDEF"[d & 15]);
}

std::string getColorHex(int64_t color) {
    host::Color3B c = game::getColor(color);
    std::string out;
    // Two digits per channel, high one first, keep the width at six: 255 gives "FF" and 10 gives
    // "0A".
    for (int channel : {int(c.r), int(c.g), int(c.b)})
        out += decimal2Hex(channel / 16) + decimal2Hex(channel % 16);
    return out;
}

std::string analyseColorJson(std::string_view text) {
    auto segments = colourSegments(text);
    if (!segments)
        return std::string(text);
    std::string out;
    for (const auto& seg : *segments) {
        // Links take the colour as an attribute of their own tag instead of a surrounding font
        // tag: "<a href=x>" with FF0000 becomes "<a color=#FF0000 href=x>". A link that already
        // names a colour keeps it.
        if (seg.text.find("<a") != std::string::npos) {
            if (seg.text.find("<a color") != std::string::npos || !seg.colour)
                out += seg.text;
            else
                out += replaceAll(seg.text, "<a", "<a color=#" + *seg.colour);
        } else if (!seg.colour) {
            out += seg.text;
        } else {
            out += "<font color=#" + *seg.colour + " >" + seg.text + "</font>";
        }
    }
    return out;
}

std::string clearJsonColor(std::string_view text) {
    auto segments = colourSegments(text);
    if (!segments)
        return std::string(text);
    std::string out;
    for (const auto& seg : *segments)
        out += seg.text;
    return out;
}

double getColorJsonLength(std::string_view text) {
    std::vector<std::string> texts;
    if (auto segments = colourSegments(text))
        for (const auto& seg : *segments)
            texts.push_back(seg.text);
    else
        texts.emplace_back(text);
    // Mark-up is stripped before measuring, so tags add no length.
    double bytes = 0, chars = 0;
    for (const auto& t : texts) {
        std::string plain = game::clearHtmlText(t).first;
        bytes += static_cast<double>(plain.size());
        chars += static_cast<double>(utf8Chars(plain));
    }
    // A three-byte character has two bytes more than its character count, so half the surplus is
    // the number of wide characters. "中a" has 4 bytes and 2 characters: 1 wide, 1 narrow, length
    // 1.5.
    double wide = (bytes - chars) / 2;
    double narrow = chars - wide;
    return wide + narrow / 2;
}

// Uses the same wide and narrow split as getColorJsonLength but returns both counts and measures
// mark-up as text. "中ab" gives 1 and 2.
std::pair<double, double> getStrLen(std::string_view s) {
    double bytes = static_cast<double>(s.size());
    double chars = static_cast<double>(utf8Chars(s));
    double wide = (bytes - chars) / 2;
    return {wide, chars - wide};
}

// Reads the character length from the lead byte at 1-based position i. Inside the text it returns
// at least 1, even for a stray continuation byte, so a scan moves on; outside it returns 0.
int getByteCount(std::string_view s, int64_t i) {
    if (i < 1 || i > static_cast<int64_t>(s.size()))
        return 0;
    uint8_t b = static_cast<uint8_t>(s[static_cast<size_t>(i - 1)]);
    if (b >= 1 && b <= 127)
        return 1;
    if (b >= 192 && b <= 223)
        return 2;
    if (b >= 224 && b <= 239)
        return 3;
    if (b >= 240 && b <= 247)
        return 4;
    return 1;
}

// Finds the 1-based byte position where character n starts, or one past the last byte when the
// text is shorter. In "中a", character 2 starts at byte 4 and n = 3 gives 5.
int64_t subStringLimitSize(std::string_view s, int64_t n) {
    const int64_t end = static_cast<int64_t>(s.size()) + 1;
    int64_t pos = 1;
    for (int64_t counted = 1; counted < n && pos < end; ++counted)
        pos = std::min(end, pos + getByteCount(s, pos));
    return pos;
}

std::string subStringUTF8(std::string_view s, int64_t first, std::optional<int64_t> last) {
    if (first < 0 || (last && *last < 0))
        return std::string(s);
    if (first == 0)
        first = 1;
    int64_t from = subStringLimitSize(s, first);
    int64_t to = static_cast<int64_t>(s.size()); // last byte, 1-based
    if (last) {
        if (*last == 0 || *last < first)
            return {};
        // The end is the byte before the next character starts, so last is inclusive. For "中ab"
        // with 2 to 3, from is 4 and to is 5, which cuts out "ab".
        to = subStringLimitSize(s, *last + 1) - 1;
    }
    // Reached when first lies beyond the last character: from is then one past the end.
    if (from > to)
        return {};
    return std::string(s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

std::string autoNewlineString(std::string_view s, double width, double fontSize) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    double running = 0;
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = static_cast<uint8_t>(s[i]);
        size_t len = b >= 0xFC ? 6 : b >= 0xF8 ? 5 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A character cut off at the end is taken as the bytes that remain.
        len = std::min(len, s.size() - i);
        out.append(s.substr(i, len));
        i += len;
        running += len > 1 ? fontSize : fontSize / 2;
        // The break follows the character that reaches the width, so a line can run over by part
        // of a character. With width 30 and size 20, two wide characters make 40 before the
        // newline.
        if (running >= width) {
            out += '\n';
            running = 0;
        }
    }
    return out;
}

// Works on the whole part of the number. Zero, non-finite values and anything above 999999999999
// give an empty text; a minus sign is written first and the rest handled as positive.
std::string numberToChinese(double n) {
    if (!std::isfinite(n))
        return {};
    n = std::trunc(n);
    if (n < 0)
        return "负" + numberToChinese(-n);
    if (n > 999999999999.0)
        return {};
    static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static const char* const kPlaces[] = {"", "十", "百", "千"};
    int digit[13] = {};
    int64_t v = static_cast<int64_t>(n);
    int top = 0;
    // digit[1] is the units place. Places fall into groups of four with their feet at 1, 5 and 9,
    // and top remembers the highest place in use.
    for (int p = 1; p <= 12 && v > 0; ++p, v /= 10) {
        digit[p] = static_cast<int>(v % 10);
        top = p;
    }
    // Which zeros write "零": the lowest zero of each run, never at the foot of a group.
    bool writesZero[13] = {};
    for (int p = 1; p <= top; ++p)
        if (digit[p] == 0 && (p == 1 || digit[p - 1] != 0) && p != 1 && p != 5 && p != 9)
            writesZero[p] = true;
    auto groupHasDigit = [&](int foot) { return digit[foot] || digit[foot + 1] || digit[foot + 2] || digit[foot + 3]; };
    std::string out;
    for (int p = top; p >= 1; --p) {
        int d = digit[p];
        int place = (p - 1) % 4;
        if (d != 0) {
            // A one in a tens place is left unsaid, so 12 reads "十二".
            if (!(d == 1 && place == 1))
                out += kDigits[d];
            out += kPlaces[place];
        } else if (writesZero[p]) {
            out += kDigits[0];
        }
        // The group name follows the foot of its group, and only if the group has a digit:
        // 100000000 reads "一亿" with no "万" after it.
        if (p == 9 && groupHasDigit(9))
            out += "亿";
        if (p == 5 && groupHasDigit(5))
            out += "万";
    }
    return out;
}

std::string numberToChinese(std::string_view n) {
    auto v = toNumber(n);
    return v ? numberToChinese(*v) : std::string();
}

std::string CurrencyTransition(double n) {
    if (!std::isfinite(n))
        return numberText(n);
    if (n >= 100000000) {
        if (std::fmod(n, 100000000) == 0)
            return numberText(n / 100000000) + "E";
        return formatText("%.2f", {n / 100000000}) + "E";
    }
    // The switch to W happens at 100000 although the unit is 10000, so 99999 is still written in
    // full and 125000 becomes "12.50W". Exact multiples carry no decimals.
    if (n >= 100000) {
        if (std::fmod(n, 10000) == 0)
            return numberText(n / 10000) + "W";
        return formatText("%.2f", {n / 10000}) + "W";
    }
    return numberText(n);
}

std::string CurrencyTransition(std::string_view n) {
    return CurrencyTransition(toNumber(n).value_or(0));
}

// Rounds up to whole units instead of showing decimals: 100001 becomes 11 units of W.
std::string CurrencyTransitionhelp(double n) {
    if (n >= 100000000)
        return numberText(std::ceil(n / 100000000)) + "E";
    if (n >= 100000)
        return numberText(std::ceil(n / 10000)) + "W";
    return numberText(n);
}

// Units step by 1000, not 1024: 1500 gives "1.50KB".
std::string FormatFileSize(double n) {
    if (n >= 1000000000)
        return formatText("%.2f", {n / 1000000000}) + "GB";
    if (n >= 1000000)
        return formatText("%.2f", {n / 1000000}) + "MB";
    if (n >= 1000)
        return formatText("%.2f", {n / 1000}) + "KB";
    return numberText(n) + "B";
}

// Counts the digits before the decimal point and ignores the sign: 999 gives 3 and 1000 gives 4.
// Zero is handled apart because its logarithm is minus infinity.
int64_t getDigitCapacity(double n) {
    if (n == 0)
        return 1;
    if (!std::isfinite(n))
        return 0;
    return static_cast<int64_t>(std::floor(std::log10(std::fabs(n)))) + 1;
}

// 90061001 ms splits into 1 day, 1 hour, 1 minute, 1 second and 1 ms. A negative duration borrows
// from the day: -1000 ms is day -1 at 23:59:59.
std::array<int64_t, 5> setTimeFormatList(int64_t ms, std::optional<int64_t> hourOffset) {
    int64_t day = floorDiv(ms, kDayMs);
    int64_t hour = floorDiv(floorMod(ms, kDayMs), 3600000);
    int64_t minute = floorDiv(floorMod(ms, 3600000), 60000);
    int64_t second = floorDiv(floorMod(ms, 60000), 1000);
    int64_t millis = floorMod(ms, 1000);
    if (hourOffset)
        hour = floorMod(hour + *hourOffset, 24);
    return {day, hour, minute, second, millis};
}

namespace {

std::string formatDuration(int64_t ms, std::optional<int> type, std::optional<int64_t> hourOffset, bool preLogin) {
    auto [day, hour, minute, second, millis] = setTimeFormatList(ms, hourOffset);
    // Without a type, parts that are not above zero are skipped: 3605000 ms gives "1时5秒", and a
    // zero duration gives an empty text.
    if (!type) {
        std::string out;
        if (day > 0)
            out += numberText(day) + "天";
        if (hour > 0)
            out += numberText(hour) + "时";
        if (minute > 0)
            out += numberText(minute) + "分";
        if (second > 0)
            out += numberText(second) + "秒";
        return out;
    }
    // Types 2, 4 and 7 show the hour within the day and drop the day itself, so 25 hours read as
    // 01 hour. An unknown type gives an empty text.
    switch (*type) {
    case 1:
        return formatText("%d分%d秒", {minute, second});
    case 2:
        return formatText("%02d:%02d:%02d", {hour, minute, second});
    case 3:
        return formatText("%02d:%02d", {minute, second});
    case 4:
        return formatText("%02d时%02d分%02d秒", {hour, minute, second});
    case 5:
        return encode(nlohmann::json::array({day, hour, minute, second, millis}));
    case 6:
        return formatText("%02d天%02d时%02d分", {day, hour, minute});
    case 7:
        return formatText("%02d时%02d分", {hour, minute});
    case 8:
        if (preLogin)
            return day > 0 ? formatText("%d天%02d小时%02d分%02d秒", {day, hour, minute, second})
                           : formatText("%02d小时%02d分%02d秒", {hour, minute, second});
        return day > 0 ? formatText("%d天%02d时%02d分%02ds", {day, hour, minute, second})
                       : formatText("%02d时%02d分%02dS", {hour, minute, second});
    default:
        return {};
    }
}

} // namespace

std::string setTimeFormat(int64_t ms, std::optional<int> type, std::optional<int64_t> hourOffset) {
    return formatDuration(ms, type, hourOffset, false);
}

// Hours wrap at 24, so this suits a time of day: 90000 seconds give "01:00:00".
std::string secondsToTime(int64_t s) {
    return formatText("%02d:%02d:%02d",
                      {floorMod(floorDiv(s, 3600), 24), floorMod(floorDiv(s, 60), 60), floorMod(s, 60)});
}

// Returns a countdown that recomputes from the wall clock on each call, so skipped calls do not
// slow it. A count of 10 gives 7 after three seconds and goes negative once it has run out.
std::function<int64_t()> remedyCount(double count) {
    int64_t rounded = std::isfinite(count) ? static_cast<int64_t>(std::floor(count + 0.5)) : 0;
    int64_t start = host::Clock::wallSeconds();
    return [rounded, start] { return rounded + start - host::Clock::wallSeconds(); };
}

std::string formatDate(std::optional<int64_t> t) {
    std::time_t when = static_cast<std::time_t>(t ? *t : host::Clock::wallSeconds());
    std::tm tm{};
    if (!localtime_r(&when, &tm))
        return {};
    return numberText(int64_t(tm.tm_year) + 1900) + "年" + numberText(tm.tm_mon + 1) + "月" + numberText(tm.tm_mday) +
           "日";
}

// Fields left unset keep their current local value. mktime normalises values out of range, so
// month 13 becomes January of the next year.
int64_t convertToTime(const DateFields& fields) {
    std::time_t now = static_cast<std::time_t>(host::Clock::wallSeconds());
    std::tm tm{};
    localtime_r(&now, &tm);
    if (fields.year)
        tm.tm_year = *fields.year - 1900;
    if (fields.month)
        tm.tm_mon = *fields.month - 1;
    if (fields.day)
        tm.tm_mday = *fields.day;
    if (fields.hour)
        tm.tm_hour = *fields.hour;
    if (fields.min)
        tm.tm_min = *fields.min;
    if (fields.sec)
        tm.tm_sec = *fields.sec;
    if (fields.isdst)
        tm.tm_isdst = *fields.isdst ? 1 : 0;
    return static_cast<int64_t>(std::mktime(&tm));
}

std::array<int64_t, 4> calculateRemainingTime(int64_t days, int64_t serverTime) {
    // The server counts its days in UTC+8, so the countdown ends at a UTC+8 midnight too.
    int64_t target = (get_day(serverTime) + days) * kDaySeconds - kUtc8Seconds;
    // At server time 0 it is 08:00 in UTC+8, so one day ahead leaves 57600 seconds: 0 days and 16
    // hours. Once the target has passed, the day part is negative.
    int64_t r = target - serverTime;
    return {floorDiv(r, kDaySeconds), floorDiv(floorMod(r, kDaySeconds), 3600), floorDiv(floorMod(r, 3600), 60),
            floorMod(r, 60)};
}

namespace {
int64_t daysSince(int64_t serverTime, std::string_view since) {
    auto t = toNumber(since);
    // The size limit keeps the cast below within int64_t; unusable texts count as zero days.
    if (!t || !std::isfinite(*t) || std::fabs(*t) > 1e15)
        return 0;
    // Counts midnights crossed in UTC+8, not full 24-hour spans: from 23:59 to 00:01 is already
    // one day.
    return today(serverTime) - get_day(static_cast<int64_t>(std::floor(*t)));
}
} // namespace

int64_t server_start_day(int64_t serverTime, std::string_view server_start_time) {
    return daysSince(serverTime, server_start_time);
}
int64_t server_merge_day(int64_t serverTime, std::string_view server_merge_time) {
    return daysSince(serverTime, server_merge_time);
}

std::optional<std::string> getJobName(std::string_view job) {
    if (job == "warrior" || job == "100")
        return "战士";
    if (job == "wizard" || job == "101")
        return "法师";
    if (job == "taoist" || job == "102")
        return "道士";
    return std::nullopt;
}

std::optional<std::string> getJobName(int64_t job) {
    return getJobName(numberText(job));
}

// The lower limit is applied last, so it wins if min is above max.
double bound(double min, double v, double max) {
    return std::max(min, std::min(v, max));
}

// Halves as floating point, so 5 gives 2.5. In a list or object only direct numeric entries
// change; nested tables are copied as they are.
std::optional<nlohmann::json> half(const nlohmann::json& v) {
    if (v.is_number())
        return v.get<double>() / 2;
    if (!v.is_structured())
        return std::nullopt;
    nlohmann::json out = v;
    for (auto& item : out)
        if (item.is_number())
            item = item.get<double>() / 2;
    return out;
}

// Compares from a's side: each entry of a must match in b, while extra entries in b are ignored.
// [1] against [1, 2] is the same, but not the other way round.
bool isSame(const nlohmann::json& a, const nlohmann::json& b) {
    // Numbers are one kind whatever their storage.
    if (a.is_number() && b.is_number())
        return a.get<double>() == b.get<double>();
    bool aTable = a.is_structured(), bTable = b.is_structured();
    if (aTable != bTable || (!aTable && a.type() != b.type()))
        return false;
    if (!aTable)
        return a == b;
    if (a.is_object() != b.is_object()) {
        // A list and a table of text keys: same only when the list is empty and nothing is compared.
        return a.empty();
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (i >= b.size() || !isSame(a[i], b[i]))
                return false;
        return true;
    }
    for (auto it = a.begin(); it != a.end(); ++it) {
        auto other = b.find(it.key());
        if (other == b.end() || !isSame(it.value(), *other))
            return false;
    }
    return true;
}

bool isString(const nlohmann::json& v) {
    return v.is_string();
}
bool isNumber(const nlohmann::json& v) {
    return v.is_number();
}
bool isTable(const nlohmann::json& v) {
    return v.is_structured();
}
bool isBool(const nlohmann::json& v) {
    return v.is_boolean();
}

} // namespace util

namespace utilapp {
std::string setTimeFormat(int64_t ms, std::optional<int> type) {
    return util::formatDuration(ms, type, {}, true);
}
} // namespace utilapp

// Shifting before the division makes the day change at 16:00 UTC, which is midnight in UTC+8:
// 57600 is already day 1.
int64_t get_day(int64_t t) {
    return util::floorDiv(t + util::kUtc8Seconds, util::kDaySeconds);
}
int64_t today(int64_t serverTime) {
    return get_day(serverTime);
}

// Lists and objects both count as "table". Null matches no kind, and an unknown kind name gives
// false.
bool isType(const nlohmann::json& v, std::string_view kind) {
    if (kind == "string")
        return v.is_string();
    if (kind == "number")
        return v.is_number();
    if (kind == "table")
        return v.is_structured();
    if (kind == "boolean")
        return v.is_boolean();
    return false;
}

namespace table {
nlohmann::json slice(const nlohmann::json& t, int64_t first, std::optional<int64_t> last) {
    if (!t.is_array())
        return t;
    int64_t length = static_cast<int64_t>(t.size());
    // Positions are 1-based and last is inclusive: 2 to 3 of [a, b, c, d] gives [b, c]. A last
    // beyond the end is cut to the length, and one of 0 or less gives an empty list.
    int64_t to = std::clamp<int64_t>(last.value_or(length), 0, length);
    int64_t from = std::clamp<int64_t>(first, 0, length);
    nlohmann::json out = nlohmann::json::array();
    for (int64_t i = std::max<int64_t>(from, 1); i <= to; ++i)
        out.push_back(t[static_cast<size_t>(i - 1)]);
    return out;
}
} // namespace table
