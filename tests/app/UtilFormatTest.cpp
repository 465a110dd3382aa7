/*
 * Checks the helpers that turn times, amounts, colours and UTF-8 text into display strings, along
 * with small value helpers. Most are called with explicit arguments and compared with tables of
 * expected results. Server day numbers are worked out at a fixed UTC+8, whereas calendar dates
 * follow the process's local time zone. Tests that depend on that zone or on the current time
 * therefore use LocalTimeTest, which pins both and restores them afterwards.
 */
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "host/Clock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

namespace util_format_test {

using nlohmann::json;

TEST(UtilSetTimeFormat, EveryTypeForOneDayTwoHoursThreeMinutesFourSeconds) {
    // One day 86400000 + two hours 7200000 + three minutes 180000 + four seconds 4000. Types that
    // have no day field drop the day and do not add 24 to the hours.
    const int64_t ms = 93784000;
    struct Case {
        // An omitted type selects the default form and is not the same as 0, which like 9 matches
        // no form and yields empty text.
        std::optional<int> type;
        std::string text;
    } cases[] = {
        {std::nullopt, "1天2时3分4秒"},
        {1, "3分4秒"},
        {2, "02:03:04"},
        {3, "03:04"},
        {4, "02时03分04秒"},
        {5, "[1,2,3,4,0]"},
        {6, "01天02时03分"},
        {7, "02时03分"},
        {8, "1天02时03分04s"},
        {9, ""},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::setTimeFormat(ms, c.type), c.text) << (c.type ? *c.type : -1);
    // The fifth slot holds the milliseconds left over after whole seconds.
    EXPECT_EQ(util::setTimeFormatList(ms + 5), (std::array<int64_t, 5>{1, 2, 3, 4, 5}));
}

TEST(UtilSetTimeFormat, EdgesNegativesAndHourOffset) {
    // The default form leaves out parts that are zero, so a full minute prints without seconds and
    // a zero duration prints nothing.
    EXPECT_EQ(util::setTimeFormat(0), "");
    EXPECT_EQ(util::setTimeFormat(60000), "1分");
    EXPECT_EQ(util::setTimeFormat(25 * 3600000LL, 2), "01:00:00");
    // Type 8 shows the day only when there is one, and the case of the seconds letter goes with
    // it: capital S without a day, small s with one.
    EXPECT_EQ(util::setTimeFormat(59000, 8), "00时00分59S");
    EXPECT_EQ(util::setTimeFormat(2 * 3600000 + 3 * 60000 + 4000, 8), "02时03分04S");
    EXPECT_EQ(util::setTimeFormat(90061000, 8), "1天01时01分01s");
    // Floored division: -1 s is day -1 at 23:59:59.
    EXPECT_EQ(util::setTimeFormat(-1000, 2), "23:59:59");
    EXPECT_EQ(util::setTimeFormatList(-1000), (std::array<int64_t, 5>{-1, 23, 59, 59, 0}));
    // 16:00:00 UTC is midnight in UTC+8; the day does not move.
    EXPECT_EQ(util::setTimeFormat(16 * 3600000LL, 2, 8), "00:00:00");
    EXPECT_EQ(util::setTimeFormat(16 * 3600000LL, 5, 8), "[0,0,0,0,0]");
    // "%02d" pads and never cuts.
    EXPECT_EQ(util::setTimeFormat(123 * 86400000LL, 6), "123天00时00分");
    // The utilapp variant words type 8 differently, with longer hour and second units, but gives
    // the same text as util for type 2.
    EXPECT_EQ(utilapp::setTimeFormat(3723000, 8), "01小时02分03秒");
    EXPECT_EQ(utilapp::setTimeFormat(93784000, 8), "1天02小时03分04秒");
    EXPECT_EQ(utilapp::setTimeFormat(93784000, 2), "02:03:04");
}

// 90000 s is 25 hours and prints as 01:00:00, so the result wraps after a day.
TEST(UtilSecondsToTime, DropsDays) {
    for (auto [s, text] : std::vector<std::pair<int64_t, std::string>>{
             {60, "00:01:00"}, {3661, "01:01:01"}, {3600, "01:00:00"}, {90000, "01:00:00"}, {0, "00:00:00"}})
        EXPECT_EQ(util::secondsToTime(s), text) << s;
}

// Amounts below 100000 and negative ones stay plain. From 100000 they are divided by 10000 and
// marked W, from 100000000 divided by that and marked E. An exact multiple has no decimals, but
// 100001 gives 10.0001 and so "10.00W". The help form rounds up to a whole unit, so the same
// amount becomes 11W.
TEST(UtilCurrency, ShortAmountForms) {
    struct Case {
        double n;
        std::string text, help;
    } cases[] = {
        {99999, "99999", "99999"},  {100000, "10W", "10W"},      {100001, "10.00W", "11W"},
        {123456, "12.35W", "13W"},  {150000, "15W", "15W"},      {100000000, "1E", "1E"},
        {123456789, "1.23E", "2E"}, {100000.5, "10.00W", "11W"}, {-500000, "-500000", "-500000"},
        {12.5, "12.5", "12.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::CurrencyTransition(c.n), c.text) << c.n;
        EXPECT_EQ(util::CurrencyTransitionhelp(c.n), c.help) << c.n;
    }
    // The text overload reads its argument as a number first, and text that is not a number counts
    // as 0.
    EXPECT_EQ(util::CurrencyTransition(std::string_view("0")), "0");
    EXPECT_EQ(util::CurrencyTransition(std::string_view("")), "0");
    EXPECT_EQ(util::CurrencyTransition(std::string_view("abc")), "0");
    EXPECT_EQ(util::CurrencyTransition(std::string_view("250000")), "25W");
}

// Digits are read in groups of four, with 万 and 亿 between groups. Skipped places give a single 零:
// 100001 is ten 万, then 零, then one, while 101000 needs none because its thousands digit is
// filled. A one before ten is left out even inside a number, so 110 is 一百十. Fractions are cut, and
// 1e12, one past the largest value listed, gives empty text.
TEST(UtilNumberToChinese, GroupsUnitsAndZeros) {
    struct Case {
        double n;
        std::string text;
    } cases[] = {
        {10010, "一万零十"},
        {100001, "十万零一"},
        {101000, "十万一千"},
        {110, "一百十"},
        {0, ""},
        {10, "十"},
        {101, "一百零一"},
        {10000000, "一千万"},
        {1000000000, "十亿"},
        {1000010000, "十亿零一万"},
        {100000001, "一亿零一"},
        {1001000, "一百万一千"},
        {1000100, "一百万零一百"},
        {999999999999, "九千九百九十九亿九千九百九十九万九千九百九十九"},
        {25.9, "二十五"},
        {-12, "负十二"},
        {1e12, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::numberToChinese(c.n), c.text) << c.n;
    EXPECT_EQ(util::numberToChinese(std::string_view("305")), "三百零五");
    EXPECT_EQ(util::numberToChinese(std::string_view("x")), "");
}

TEST(UtilFileSizeAndDigits, PowersOfThousandAndDigitCounts) {
    // Units step by 1000, not 1024, and only sizes from a thousand bytes up get two decimals.
    EXPECT_EQ(util::FormatFileSize(1500), "1.50KB");
    EXPECT_EQ(util::FormatFileSize(999), "999B");
    EXPECT_EQ(util::FormatFileSize(1000000), "1.00MB");
    EXPECT_EQ(util::FormatFileSize(2500000000.0), "2.50GB");
    // The sign is not counted, so -100 has three digits. A fraction below one has no whole digit
    // and counts 0, while 0 itself counts 1.
    for (auto [n, d] : std::vector<std::pair<double, int64_t>>{{0, 1}, {1, 1}, {10, 2}, {99, 2}, {-100, 3}, {0.5, 0}})
        EXPECT_EQ(util::getDigitCapacity(n), d) << n;
}

TEST(UtilColourJson, MarkupPlainTextAndLength) {
    // The input is a JSON list of pairs, text and then an optional colour. A piece without a
    // colour is copied through with no wrapper.
    EXPECT_EQ(util::analyseColorJson(R"([["x","FF0000"]])"), "<font color=#FF0000 >x</font>");
    EXPECT_EQ(util::analyseColorJson(R"([["a"],["b","00ff00"]])"), "a<font color=#00ff00 >b</font>");
    // A link takes the colour as an attribute of its own tag instead of being wrapped in a font
    // tag, and a colour it already has wins.
    EXPECT_EQ(util::analyseColorJson(R"([["<a href='x'>go</a>","FFFF00"]])"), "<a color=#FFFF00 href='x'>go</a>");
    EXPECT_EQ(util::analyseColorJson(R"([["<a color=#1 href='x'>go</a>","FFFF00"]])"), "<a color=#1 href='x'>go</a>");
    EXPECT_EQ(util::analyseColorJson(R"([["<a href='x'>go</a>"]])"), "<a href='x'>go</a>");
    // A colour that is not six hex digits cannot reach inside the mark-up.
    EXPECT_EQ(util::analyseColorJson(R"([["x","ff0000 onclick=y"]])"), "x");
    // Text that is not JSON, or is JSON but not a list, comes back unchanged.
    EXPECT_EQ(util::analyseColorJson("plain <b>text</b>"), "plain <b>text</b>");
    EXPECT_EQ(util::analyseColorJson(R"({"a":1})"), R"({"a":1})");
    // Only the colour entries are dropped; mark-up inside the text pieces stays.
    EXPECT_EQ(util::clearJsonColor(R"([["<b>a</b>","FF0000"],["中"]])"), "<b>a</b>中");
    EXPECT_EQ(util::clearJsonColor("plain"), "plain");
    // An ASCII character counts half and a Chinese one counts 1. Tags count nothing, so the font
    // example below is 0.5 + 0.5 + 1 = 2.
    EXPECT_DOUBLE_EQ(util::getColorJsonLength("abc"), 1.5);
    EXPECT_DOUBLE_EQ(util::getColorJsonLength(R"([["中文","FF0000"]])"), 2);
    EXPECT_DOUBLE_EQ(util::getColorJsonLength(R"([["<font color=#ff0000>ab</font>"],["中"]])"), 2);
    // The result is padded to six digits, so a small red part keeps its leading zero; decimal2Hex
    // does not pad.
    EXPECT_EQ(util::getColorHex(0x30ff00), "30FF00");
    EXPECT_EQ(util::getColorHex(0x0a0b0c), "0A0B0C");
    EXPECT_EQ(util::decimal2Hex(11), "B");
}

TEST(UtilUtf8, MeasureCutAndWrap) {
    const std::string three = "中文字"; // 3 x 3 bytes
    // The first number is the share of the half-width characters and the second is the whole
    // width: two letters give 1.0, and the Chinese character brings the total to 2.0. A two-byte
    // character also counts as half.
    EXPECT_EQ(util::getStrLen("ab中"), std::make_pair(1.0, 2.0));
    EXPECT_EQ(util::getStrLen("\xC3\xA9"), std::make_pair(0.5, 0.5));
    // Positions are 1-based byte offsets. The result is the length of the character starting
    // there, or 0 past the end.
    EXPECT_EQ(util::getByteCount(three, 1), 3);
    EXPECT_EQ(util::getByteCount(three, 2), 1); // a continuation byte
    EXPECT_EQ(util::getByteCount(three, 10), 0);
    EXPECT_EQ(util::getByteCount("\xF0\x9F\x98\x80", 1), 4);
    // Gives the 1-based byte at which the n-th character starts, here 1, 4 or 7, and stops at 10,
    // one past the nine bytes.
    EXPECT_EQ(util::subStringLimitSize(three, 1), 1);
    EXPECT_EQ(util::subStringLimitSize(three, 3), 7);
    EXPECT_EQ(util::subStringLimitSize(three, 4), 10);
    EXPECT_EQ(util::subStringLimitSize(three, 40), 10);
    // Start and end count characters from 1 and both are included. Without an end the rest of the
    // text is taken, and an end before the start gives nothing.
    EXPECT_EQ(util::subStringUTF8(three, 2, 3), "文字");
    EXPECT_EQ(util::subStringUTF8(three, 2), "文字");
    EXPECT_EQ(util::subStringUTF8(three, 0, 1), "中");
    EXPECT_EQ(util::subStringUTF8(three, 2, 1), "");
    EXPECT_EQ(util::subStringUTF8(three, 1, 0), "");
    EXPECT_EQ(util::subStringUTF8(three, -1, 2), three);
    EXPECT_EQ(util::subStringUTF8("a中b", 2, 2), "中");
    EXPECT_EQ(util::subStringUTF8("\xE4\xB8", 1, 1), "\xE4\xB8"); // truncated character stays in bounds
    // The arguments are line width and font size. A Chinese character takes the full 24 and a
    // letter half of it, so both this and the next case fit two per line. A filled line gets a
    // newline after it, even the last one.
    EXPECT_EQ(util::autoNewlineString("中文字符", 48, 24), "中文\n字符\n");
    EXPECT_EQ(util::autoNewlineString("abcd", 24, 24), "ab\ncd\n");
    EXPECT_EQ(util::autoNewlineString("a\nb", 100, 24), "a\nb");
}

TEST(UtilServerDays, DayNumbersInUtc8) {
    // Adding 8 hours to 16:00 UTC gives exactly 86400 s, the start of day 1. Times before day 0
    // round down, not towards zero.
    EXPECT_EQ(get_day(16 * 3600), 1);
    EXPECT_EQ(get_day(16 * 3600 - 1), 0);
    EXPECT_EQ(get_day(-8 * 3600 - 1), -1);
    const int64_t opened = 1700000000; // 2023-11-15 06:13:20 at UTC+8
    // The result is the difference of two calendar day numbers, not of elapsed 24-hour periods, so
    // the count can rise well within a day of opening.
    EXPECT_EQ(util::server_start_day(opened, "1700000000"), 0);
    EXPECT_EQ(util::server_start_day(opened + 86400, "1700000000"), 1);
    // Midnight in UTC+8 after the opening: a new server day.
    const int64_t nextMidnight = (get_day(opened) + 1) * 86400 - 8 * 3600;
    EXPECT_EQ(util::server_start_day(nextMidnight - 1, "1700000000"), 0);
    EXPECT_EQ(util::server_start_day(nextMidnight, "1700000000"), 1);
    EXPECT_EQ(util::server_start_day(opened, ""), 0);
    EXPECT_EQ(util::server_merge_day(opened + 3 * 86400, "1700000000"), 3);
    // An opening or merge time that cannot be read gives day 0.
    EXPECT_EQ(util::server_merge_day(opened, "not a time"), 0);
    EXPECT_EQ(today(nextMidnight), get_day(opened) + 1);
}

// The first argument counts days including today, so 1 means the coming midnight and 3 adds two
// whole days.
TEST(UtilServerDays, RemainingTimeCountsToMidnightInUtc8) {
    const int64_t now = 1700000000; // 06:13:20 at UTC+8
    // To the end of today: 17:46:40 left.
    EXPECT_EQ(util::calculateRemainingTime(1, now), (std::array<int64_t, 4>{0, 17, 46, 40}));
    EXPECT_EQ(util::calculateRemainingTime(3, now), (std::array<int64_t, 4>{2, 17, 46, 40}));
    // One second before midnight at UTC+8.
    const int64_t late = (get_day(now) + 1) * 86400 - 8 * 3600 - 1;
    EXPECT_EQ(util::calculateRemainingTime(1, late), (std::array<int64_t, 4>{0, 0, 0, 1}));
    // With 0 the target is the midnight just passed. The day part turns negative while the rest
    // stays positive: -86400 + 64000 = -22400 s, which is the 6:13:20 already gone today.
    EXPECT_EQ(util::calculateRemainingTime(0, now), (std::array<int64_t, 4>{-1, 17, 46, 40}));
}

// Pins the local time zone for the date tests and the wall clock to a virtual one.
struct LocalTimeTest : ::testing::Test {
    std::string oldTz;
    // Tells a TZ that was not set from one set to empty text, since the two are restored
    // differently.
    bool hadTz = false;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            hadTz = true;
            // Copied into a string because the pointer from getenv may no longer be valid after
            // setenv.
            oldTz = tz;
        }
        setenv("TZ", "UTC", 1);
        // Makes the C library read the changed TZ; without it local time conversions could keep
        // the old zone.
        tzset();
        host::Clock::useVirtual(1'000'000, 1709596800); // 2024-03-05 00:00:00 UTC
    }
    // The time zone and the clock are shared by the whole process, so later tests would inherit
    // the pinned values if they were not undone here.
    void TearDown() override {
        host::Clock::useReal();
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

TEST_F(LocalTimeTest, DatesAndConvertToTime) {
    EXPECT_EQ(util::formatDate(), "2024年3月5日");
    EXPECT_EQ(util::formatDate(0), "1970年1月1日");
    // With no field set the result is the clock's own time, which is midnight here, so setting
    // only the hour to 12 adds 12 x 3600 s.
    EXPECT_EQ(util::convertToTime({}), 1709596800);
    util::DateFields f;
    f.hour = 12;
    EXPECT_EQ(util::convertToTime(f), 1709596800 + 12 * 3600);
    // The year is left unset and comes from the pinned clock, which is why the result falls in
    // 2024.
    util::DateFields roll;
    roll.month = 1;
    roll.day = 32; // rolls into February
    EXPECT_EQ(util::formatDate(util::convertToTime(roll)), "2024年2月1日");
}

TEST_F(LocalTimeTest, RemedyCountFollowsTheWallClock) {
    // remedyCount returns a function that works out the remaining whole seconds at each call, so
    // it keeps no running count that could miss time.
    auto left = util::remedyCount(10.4);
    EXPECT_EQ(left(), 10);
    host::Clock::advance(3);
    EXPECT_EQ(left(), 7);
    host::Clock::setWallSeconds(host::Clock::wallSeconds() + 20); // device clock jump while in background
    // 7 - 20 = -13: the count goes below zero, and a caller that wants to stop at zero must check
    // for it.
    EXPECT_EQ(left(), -13);
    EXPECT_EQ(util::remedyCount(std::nan(""))(), 0);
}

// Job names are found by word, by number or by the number as text. An unknown job gives no value,
// not a default name.
TEST(UtilValues, JobsBoundsHalvesAndSameness) {
    EXPECT_EQ(util::getJobName("warrior"), "战士");
    EXPECT_EQ(util::getJobName(int64_t(101)), "法师");
    EXPECT_EQ(util::getJobName("102"), "道士");
    EXPECT_FALSE(util::getJobName("monk").has_value());
    // A type local to this test is enough, as checkMailPriority needs only an isOpen member;
    // unopened mail gets the higher value.
    struct Mail {
        int isOpen;
    };
    EXPECT_EQ(util::checkMailPriority(Mail{0}), 1);
    EXPECT_EQ(util::checkMailPriority(Mail{1}), 0);
    // The order is lower limit, value, upper limit.
    EXPECT_EQ(util::bound(0, 5, 3), 3);
    EXPECT_EQ(util::bound(0, -2, 3), 0);
    EXPECT_EQ(util::bound(5, 1, 3), 5);
    // Halves a number, or the numbers inside an object, and gives no value for other kinds such as
    // text.
    EXPECT_EQ(util::half(json(3)), json(1.5));
    EXPECT_EQ(util::half(json{{"w", 10}, {"h", 4}}), json({{"w", 5.0}, {"h", 2.0}}));
    EXPECT_FALSE(util::half(json("x")).has_value());
    json a{{"a", 1}}, ab{{"a", 1}, {"b", 2}};
    // The comparison goes one way: what the first value holds must match in the second, but extra
    // keys in the second are ignored. Swapping the arguments can change the answer.
    EXPECT_TRUE(util::isSame(a, ab));
    EXPECT_FALSE(util::isSame(ab, a));
    // Numbers compare by value, so 1 equals 1.0, but a number never equals its text form.
    EXPECT_TRUE(util::isSame(json{{"a", json::array({1, 2})}}, json{{"a", json::array({1.0, 2})}}));
    EXPECT_FALSE(util::isSame(json(1), json("1")));
    EXPECT_TRUE(isType(json("x"), "string"));
    EXPECT_FALSE(isType(json(nullptr), "table"));
    EXPECT_TRUE(util::isTable(json::array()));
    EXPECT_TRUE(util::isBool(json(false)));
}

// Both bounds count from 1 and are included. A start of 0 acts as 1, an end past the list is
// clipped, and a start after the end gives an empty list. A value that is not a list is returned
// as it came.
TEST(UtilValues, TableSlice) {
    json list = json::array({1, 2, 3});
    EXPECT_EQ(table::slice(list, 2), json::array({2, 3}));
    EXPECT_EQ(table::slice(list, 0, 1), json::array({1}));
    EXPECT_EQ(table::slice(list, 2, 99), json::array({2, 3}));
    EXPECT_EQ(table::slice(list, 3, 2), json::array());
    EXPECT_EQ(table::slice(json("x"), 1), json("x"));
}

// Whole numbers from server data and settings: exact integers, fractions cut, digit texts; anything that
// would not fit in 64 bits is refused instead of wrapping.
TEST(UtilJsonInteger, ReadsWholeNumbersAndRefusesTheRest) {
    using nlohmann::json;
    // Fractions are cut towards zero, so -3.9 gives -3. Text must be digits with an optional minus
    // and nothing else, not even a leading blank. 9223372036854775808.0 is 2^63, one more than the
    // largest int64_t, so it marks the exact upper edge. Booleans are not taken as 0 or 1.
    const std::vector<std::pair<json, std::optional<int64_t>>> cases{
        {json(9007199254740993LL), 9007199254740993LL}, // beyond a double's exact range
        {json(-7), -7},
        {json(3.9), 3},
        {json(-3.9), -3},
        {json("12"), 12},
        {json("-5"), -5},
        {json("12x"), std::nullopt},
        {json(""), std::nullopt},
        {json(" 1"), std::nullopt},
        {json(1e300), std::nullopt},
        {json(9223372036854775808.0), std::nullopt},
        {json(uint64_t(18446744073709551615ULL)), std::nullopt},
        {json(true), std::nullopt},
        {json(nullptr), std::nullopt},
        {json::array({1}), std::nullopt},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(util::jsonInteger(in), want) << in.dump();
}

} // namespace util_format_test
