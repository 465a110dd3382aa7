// Text, number and time formatting shared by screens, HUD parts, the network client and the alert
// layer. Every function is pure: clocks and server times come in as arguments (or from host::Clock).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace util {

// ---- colours and colour-JSON texts ([[text, "RRGGBB"], [text], ...])
std::string decimal2Hex(int d);
// Six upper-case hex digits of 0xRRGGBB.
std::string getColorHex(int64_t color);
// Rich-text mark-up of a colour-JSON text; any other text comes back unchanged.
std::string analyseColorJson(std::string_view text);
// The segments' texts joined (mark-up kept); any other text unchanged.
std::string clearJsonColor(std::string_view text);
// Display length in wide-character units, mark-up removed; a plain text counts as one segment.
double getColorJsonLength(std::string_view text);

// ---- UTF-8 measuring, cutting and wrapping (byte and character indexes from 1)
// Wide and narrow character counts: wide = (bytes - chars) / 2, narrow = chars - wide.
std::pair<double, double> getStrLen(std::string_view s);
int getByteCount(std::string_view s, int64_t i);
int64_t subStringLimitSize(std::string_view s, int64_t n);
std::string subStringUTF8(std::string_view s, int64_t first, std::optional<int64_t> last = std::nullopt);
std::string autoNewlineString(std::string_view s, double width, double fontSize);

// ---- numbers
// Chinese numeral of the integer part, for 0 to 999999999999 ("一万零十"); 0 gives an empty text.
// Negative values get "负" before the numeral of their size; larger values and non-numbers give "".
std::string numberToChinese(double n);
std::string numberToChinese(std::string_view n);
// 99999 -> "99999", 100000 -> "10W", 123456 -> "12.35W", 123456789 -> "1.23E"; a non-number counts 0.
std::string CurrencyTransition(double n);
std::string CurrencyTransition(std::string_view n);
// Rounded up: 100001 -> "11W", 123456789 -> "2E".
std::string CurrencyTransitionhelp(double n);
// Powers of 1000: 1500 -> "1.50KB", 999 -> "999B".
std::string FormatFileSize(double n);
int64_t getDigitCapacity(double n);

// ---- durations
// The types: none -> "1天2时3分4秒"; 1 "3分4秒"; 2 "02:03:04"; 3 "03:04"; 4 "02时03分04秒";
// 5 the list day, hour, minute, second, millis (as its JSON text; setTimeFormatList gives the numbers);
// 6 "01天02时03分"; 7 "02时03分"; 8 "1天02时03分04s" or "02时03分04S"; anything else "".
// hourOffset shifts the hour (mod 24) without touching the day: the UTC+8 clock of a server time.
std::string setTimeFormat(int64_t ms, std::optional<int> type = std::nullopt,
                          std::optional<int64_t> hourOffset = std::nullopt);
std::array<int64_t, 5> setTimeFormatList(int64_t ms, std::optional<int64_t> hourOffset = std::nullopt);
// hh:mm:ss, days dropped.
std::string secondsToTime(int64_t s);
// A countdown that keeps wall-clock time even while node actions pause: count + (clock at the call -
// clock now), on host::Clock's wall clock.
std::function<int64_t()> remedyCount(double count);

// ---- dates and server days
// Device-local date of t (default now): "2024年3月5日".
std::string formatDate(std::optional<int64_t> t = std::nullopt);
struct DateFields {
    std::optional<int> year, month, day, hour, min, sec;
    std::optional<bool> isdst;
};
// Unix seconds of the current local date and time with the given fields replaced (normalised).
int64_t convertToTime(const DateFields& fields = {});
// Days, hours, minutes, seconds from serverTime to the midnight (UTC+8, as the server's days) that
// starts the day `days` days after serverTime's day.
std::array<int64_t, 4> calculateRemainingTime(int64_t days, int64_t serverTime);
// Whole server days since the opening (or the last merge) given as a text of seconds; 0 while it is
// "" or not received yet.
int64_t server_start_day(int64_t serverTime, std::string_view server_start_time);
int64_t server_merge_day(int64_t serverTime, std::string_view server_merge_time);

// ---- values
// "战士", "法师", "道士" for "warrior"/"100", "wizard"/"101", "taoist"/"102"; nothing otherwise.
std::optional<std::string> getJobName(std::string_view job);
std::optional<std::string> getJobName(int64_t job);
// 1 for an unopened mail, else 0.
template <class Mail> int checkMailPriority(const Mail& mail) { return mail.isOpen == 0 ? 1 : 0; }
double bound(double min, double v, double max);
// Half of a number, or a table with every number halved; nothing for anything else.
std::optional<nlohmann::json> half(const nlohmann::json& v);
// Kinds equal, and for tables every key of a is the same in b (keys only b has are not looked at).
bool isSame(const nlohmann::json& a, const nlohmann::json& b);
bool isString(const nlohmann::json& v);
bool isNumber(const nlohmann::json& v);
bool isTable(const nlohmann::json& v);
bool isBool(const nlohmann::json& v);

} // namespace util

namespace utilapp {
// As util::setTimeFormat without the offset, but type 8 writes "小时" and "秒": "01小时02分03秒".
std::string setTimeFormat(int64_t ms, std::optional<int> type = std::nullopt);
} // namespace utilapp

// Day number in UTC+8 of a Unix time: floor((t + 8 h) / 24 h).
int64_t get_day(int64_t t);
// Day number of the server clock.
int64_t today(int64_t serverTime);
// True when v is present and of the kind: "string", "number", "table", "boolean".
bool isType(const nlohmann::json& v, std::string_view kind);

namespace table {
// Items first..last (1-based, last defaults to the length, both clamped to 0..length) of a list;
// a value that is not a list comes back unchanged.
nlohmann::json slice(const nlohmann::json& t, int64_t first, std::optional<int64_t> last = std::nullopt);
} // namespace table
