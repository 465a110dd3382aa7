#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "host/Http.h"
#include "host/Json.h"
#include "support/HttpPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace util_encoding_test {

using nlohmann::json;
using nlohmann::ordered_json;

TEST(UtilJson, WritesWholeNumbersWithoutFractionListsAsArraysAndEmptyTablesByKind) {
    struct Case {
        json value;
        std::string text;
    } cases[] = {
        {json(5.0), "5"},
        {json(-3.0), "-3"},
        {json(2.5), "2.5"},
        {json::array({1.0, 2.0, 28000012.0}), "[1,2,28000012]"},
        {json{{"n", 100.0}, {"list", json::array({0.5, 7.0})}}, R"({"list":[0.5,7],"n":100})"},
        {json::object(), "{}"},
        {json::array(), "[]"},
        {json(nullptr), "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::encode(c.value), c.text) << c.value.dump();
}

// Without whole floating-point numbers the text is exactly the library's plain dump: escapes in
// keys and texts, broken UTF-8 replaced, large and fractional numbers, nesting.
TEST(UtilJson, OnlyATextThatOpensAnObjectOrListCanDecodeToOne) {
    const struct {
        const char* text;
        char opening;
    } cases[] = {
        {R"({"a":1})", '{'},
        {"[1]", '['},
        {" \t\r\n[1]", '['},
        {"\xEF\xBB\xBF{}", '{'},
        {"\xEF\xBB\xBF \n[]", '['},
        {"背包已满", 0},
        {"", 0},
        {"   ", 0},
        {"5", 0},
        {"\"[x]\"", 0},
        {"x[1]", 0},
        {"\xEF\xBB", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::jsonOpening(c.text), c.opening) << c.text;
        // Whatever the decoder makes an object or list of opens with its bracket.
        if (auto v = util::decode(c.text); v && (v->is_object() || v->is_array())) {
            EXPECT_NE(util::jsonOpening(c.text), 0) << c.text;
        }
    }
}

TEST(UtilJson, WritesOtherValuesAsThePlainDump) {
    json values[] = {
        json{{"a\"b\n\\", "x\xff\x01y"}, {"\xc3", json::array({true, false, nullptr})}},
        json::array({1e19, -2.25, 0.1, 9007199254740993LL, -5, 18446744073709551615ULL}),
        json{{"deep", json{{"deeper", json::array({json::object(), json::array(), "\u00e9"})}}}},
        json("plain"),
    };
    for (const auto& v : values)
        EXPECT_EQ(util::encode(v), v.dump(-1, ' ', false, json::error_handler_t::replace));
}

TEST(UtilJson, OrderedValuesKeepTheirFieldOrder) {
    ordered_json o;
    o["zeta"] = 1.0;
    o["actionid"] = "Recitem";
    o["alpha"] = json::array({3.0});
    EXPECT_EQ(util::encode(o), R"({"zeta":1,"actionid":"Recitem","alpha":[3]})");
}

TEST(UtilJson, DecodeGivesNothingForTextsThatAreNotJson) {
    for (std::string_view text :
         {"", "hello <font color=#ff0000>x</font>", "<html><body>502</body></html>", "{\"a\":", "[1,2]garbage"})
        EXPECT_FALSE(util::decode(text).has_value()) << text;
    EXPECT_EQ(util::decode(R"({"a":[1,"x"]})"), json({{"a", json::array({1, "x"})}}));
    // Nesting deep enough to threaten the stack is refused, a normal depth is not.
    EXPECT_FALSE(util::decode(std::string(100000, '[') + std::string(100000, ']')).has_value());
    EXPECT_TRUE(util::decode(std::string(100, '[') + std::string(100, ']')).has_value());
    EXPECT_TRUE(util::decode(R"(["[[[[", "]]]"])").has_value());
}

// A list of n zeros as JSON text.
std::string zeros(size_t n) {
    std::string text = "[0";
    text.reserve(2 * n + 1);
    for (size_t i = 1; i < n; ++i)
        text += ",0";
    return text + "]";
}

struct JsonBudgetCase {
    std::string text;
    bool decodes;
};

void expectJsonBudget(const std::vector<JsonBudgetCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " bytes)");
        EXPECT_EQ(util::decode(c.text).has_value(), c.decodes);
        EXPECT_EQ(util::decodeOrdered(c.text).has_value(), c.decodes);
    }
}

TEST(UtilJson, BodiesOverTheElementBudgetAreRefused) {
    expectJsonBudget({
        {zeros(util::kMaxJsonElements - 10), true},
        {zeros(util::kMaxJsonElements + 1), false},
        {zeros(2'000'000), false}, // a few KB zipped, 150 MB as a tree
        {"{\"a\":" + zeros(util::kMaxJsonElements) + "}", false},
    });
}

// Texts built in place (a chain of + on long strings trips a false overflow warning of g++ 12).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}
// A text past the bytes a short string's end is looked for in.
const std::string kForty(40, 'a');

TEST(UtilJson, SeparatorsInsideTextsAreNoValues) {
    expectJsonBudget({
        {"[\"" + std::string(util::kMaxJsonElements * 2, ',') + "\"]", true},
        // An escaped quote does not end a text; an escaped backslash before a quote does.
        {"[\"\\\"" + std::string(util::kMaxJsonElements * 2, ',') + "\"]", true},
        {"[\"\\\\\"" + zeros(util::kMaxJsonElements + 1).substr(2), false},
        // The same far into a long text.
        {joined({"[\"", kForty, "\\\"", std::string(util::kMaxJsonElements * 2, ','), "\"]"}), true},
        {joined({"[\"", kForty, "\\\\\\\"", std::string(util::kMaxJsonElements * 2, ','), "\"]"}), true},
        {joined({"[\"", kForty, "\\\\\"", zeros(util::kMaxJsonElements + 1).substr(2)}), false},
    });
}

// Bytes: the text and a fixed cost per value. A body just under the budget is read whole, once by
// each decoder, each in a test of its own.
std::string justUnderTheByteBudget() {
    return "[\"" + std::string(util::kMaxJsonBytes - 100, 'x') + "\"]";
}

TEST(UtilJson, ABodyJustUnderTheByteBudgetDecodes) {
    EXPECT_TRUE(util::decode(justUnderTheByteBudget()).has_value());
}

TEST(UtilJson, ABodyJustUnderTheByteBudgetDecodesKeepingItsOrder) {
    EXPECT_TRUE(util::decodeOrdered(justUnderTheByteBudget()).has_value());
}

TEST(UtilJson, BodiesOverTheByteBudgetAreRefused) {
    expectJsonBudget({
        {"[\"" + std::string(util::kMaxJsonBytes - 100, 'x') + "\",1,2,3]", false},
        {"[\"" + std::string(util::kMaxJsonBytes + 1, 'x') + "\"]", false},
    });
}

// Caps applied to the text before it is parsed: strings cut before an escape, a character or a
// surrogate pair; lists without their tail, whatever the tail holds.
TEST(UtilJson, CappedDecodeCutsTextsAndListTailsBeforeParsing) {
    const host::JsonCaps caps{4, 2};
    const struct {
        const char* what;
        std::string text;
        std::string want; // the decoded value's dump; "" when it does not decode
        size_t cut, dropped;
    } rows[] = {
        {"within the caps", R"(["abcd",[1,2]])", R"(["abcd",[1,2]])", 0, 0},
        {"a long text", R"("abcdef")", R"("abcd")", 1, 0},
        {"a character that would not fit", "\"ab中\"", R"("ab")", 1, 0},
        {"an escape that would not fit", R"("abc\n")", R"("abc")", 1, 0},
        {"an escape is measured as written", R"("\u4e2d")", R"("")", 1, 0},
        {"escapes within the cap", R"(["\n","a\"b"])", R"(["\n","a\"b"])", 0, 0},
        {"a surrogate pair is one piece", R"("a\ud83d\ude00")", R"("a")", 1, 0},
        {"a long key", R"({"abcdef":1})", R"({"abcd":1})", 1, 0},
        {"a list's tail", R"([1,2,3,4])", R"([1,2])", 0, 2},
        {"a tail with brackets and quotes", R"([[1],"x",["]",{"a":[1,2,3]}],5])", R"([[1],"x"])", 0, 2},
        {"nested lists each keep their head", R"([[1,2,3],[4,5,6],[7]])", R"([[1,2],[4,5]])", 0, 3},
        {"text entries count", R"(["a","b","c"])", R"(["a","b"])", 0, 1},
        {"an empty list", R"([ ])", R"([])", 0, 0},
        {"no JSON stays no JSON", R"([1,2,3)", "", 0, 1},
        {"a cut string stays no JSON", R"("abcdef)", "", 1, 0},
        // Past a short string's first bytes the end is found another way; escapes count the same.
        {"a long text with escaped quotes", joined({"[\"a", kForty, "\\\"b\\\\\\\"c\",1]"}), R"(["aaaa",1])", 1, 0},
        {"a tail with a long text", joined({"[1,2,\"", kForty, "\\\"]\\\\\",3]"}), R"([1,2])", 0, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        host::JsonCapsHit hit;
        const auto v = host::decodeJsonCapped(r.text, caps, &hit);
        EXPECT_EQ(v ? v->dump() : std::string(), r.want);
        if (v) {
            EXPECT_EQ(hit.textsCut, r.cut);
            EXPECT_EQ(hit.entriesDropped, r.dropped);
        }
    }
}

// A budget of values counts what is kept once cut: the values a push would make.
TEST(UtilJson, CappedDecodeRefusesATextThatWouldStillMakeTooManyValues) {
    const struct {
        const char* what;
        std::string text;
        bool decodes;
    } rows[] = {
        {"at the budget", "[1,2]", true},
        {"a list's tail is not counted", "[1,2,3,4,5,6]", true},
        {"a nested list over it", "[[1],2]", false},
        {"the fields of an object over it", R"({"a":1,"b":2,"c":3})", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        host::JsonCapsHit hit;
        EXPECT_EQ(host::decodeJsonCapped(r.text, {8, 2, 3}, &hit).has_value(), r.decodes);
        EXPECT_EQ(hit.tooManyValues, !r.decodes);
        EXPECT_EQ(host::acceptsJsonCapped(r.text, {8, 2, 3}), r.decodes);
    }
}

TEST(UtilUnicodeToUtf8, FollowsTheLegacyRules) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain ascii {\"a\":1}", "plain ascii {\"a\":1}"},
        {"\\u4e2d", "\xE4\xB8\xAD"},
        {"a\\u00e9b", "a\xC3\xA9"
                      "b"},
        {"\\u0041", "A"},
        {"\\U4e2d", "\\U4e2d"},                         // upper-case U is no escape
        {"\\\\u0041", "\\A"},                           // the second backslash starts an escape
        {"\\ud83d\\ude00", "\xED\xA0\xBD\xED\xB8\x80"}, // surrogates are not combined
        {"\xC3\xA9", "\xC3\x83\xC2\xA9"},               // raw bytes above 0x7F become two bytes each
        {"\\u4e", "N"},                                 // fewer digits at the very end
        {"\\uzzzz", "\\uzzzz"},                         // not followed by hex: copied
        {"end\\u", "end\\u"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utilapp::unicode_to_utf8(c.in), c.out) << c.in;
}

TEST(UtilPlatformAnswer, StandardDecodeComesFirstAndLegacyCleanUpOnlyWhenItFails) {
    // Raw UTF-8 and escaped quotes survive: the legacy clean-up would have corrupted both.
    auto raw = utilapp::decodePlatformAnswer(R"({"msg":"中文 \"quoted\"","code":1})");
    ASSERT_TRUE(raw);
    EXPECT_EQ((*raw)["msg"], "中文 \"quoted\"");
    EXPECT_EQ((*raw)["code"], 1);
    // Standard escapes are decoded by the parser itself.
    auto escaped = utilapp::decodePlatformAnswer(R"({"name":"\u4e2d"})");
    ASSERT_TRUE(escaped);
    EXPECT_EQ((*escaped)["name"], "中");
    // An answer only the legacy clean-up can read: backslash-escaped quotes around the members.
    auto legacy = utilapp::decodePlatformAnswer(R"({\"error_code\":\"1\",\"username\":\"\u5f20\"})");
    ASSERT_TRUE(legacy);
    EXPECT_EQ((*legacy)["error_code"], "1");
    EXPECT_EQ((*legacy)["username"], "张");
    EXPECT_FALSE(utilapp::decodePlatformAnswer("<html>oops</html>").has_value());
}

TEST(UtilSplit, KeepsEveryFieldAndRefusesAnEmptyDelimiter) {
    using V = std::vector<std::string>;
    EXPECT_EQ(util::split("a,,b,", ","), V({"a", "", "b", ""}));
    EXPECT_EQ(util::split(",a", ","), V({"", "a"}));
    EXPECT_EQ(util::split("", ","), V({""}));
    EXPECT_EQ(util::split("abc", ","), V({"abc"}));
    EXPECT_EQ(util::split("a.*b.*c", ".*"), V({"a", "b", "c"})); // plain text, no patterns
    EXPECT_EQ(util::split("aaaa", "aa"), V({"", "", ""}));
    EXPECT_FALSE(util::split("a,b", "").has_value());
    EXPECT_EQ(utilapp::split("x_y", "_"), V({"x", "y"}));
}

TEST(UtilBase64, RoundTripsAndRejectsInvalidText) {
    EXPECT_EQ(util::ToBase64(""), "");
    EXPECT_EQ(util::ToBase64("ab"), "YWI=");
    EXPECT_EQ(util::ToBase64("abc"), "YWJj");
    EXPECT_EQ(util::FromBase64(""), "");
    EXPECT_EQ(util::FromBase64("YQ=="), "a");
    EXPECT_FALSE(util::FromBase64("YWJj\n").has_value());
    EXPECT_FALSE(util::FromBase64("YWJjZ").has_value());
    EXPECT_FALSE(util::FromBase64("YW*j").has_value());
    std::string bytes("\x00\xff voice/url", 12);
    EXPECT_EQ(util::FromBase64(util::ToBase64(bytes)), bytes);
}

TEST(UtilDigitText, EncodesThreeDigitsPerByteAndSkipsBadGroups) {
    EXPECT_EQ(util::StrToByte("abc"), "097098099");
    EXPECT_EQ(util::StrToByte(std::string("\x00\xff", 2)), "000255");
    EXPECT_EQ(util::ByteToStr("097098099"), "abc");
    EXPECT_EQ(util::ByteToStr("abcdef"), "");
    EXPECT_EQ(util::ByteToStr("0979"), "a\x09");      // a short last group is read the same way
    EXPECT_EQ(util::ByteToStr("097x98999098"), "ab"); // a non-number and a value above 255 are skipped
}

TEST(UtilFlatText, ParseDataReadsTypesAndStringifyRoundTrips) {
    EXPECT_EQ(util::parseData(""), json::object());
    json parsed = util::parseData("a=1,b=true,c=x=y,d,e=false,f=2.5,g=,a2=0x10");
    EXPECT_EQ(parsed["a"], 1);
    EXPECT_TRUE(parsed["a"].is_number());
    EXPECT_EQ(parsed["b"], true);
    EXPECT_EQ(parsed["c"], "x");
    EXPECT_FALSE(parsed.contains("d"));
    EXPECT_EQ(parsed["e"], false);
    EXPECT_EQ(parsed["f"], 2.5);
    EXPECT_EQ(parsed["g"], "");
    EXPECT_EQ(parsed["a2"], 16);
    EXPECT_EQ(util::parseData("k=1,k=two")["k"], "two");

    json table{{"lv", 5.0}, {"on", true}, {"name", "abc"}, {"ratio", 0.25}};
    EXPECT_EQ(util::parseData(util::stringifyData(table)),
              json({{"lv", 5}, {"on", true}, {"name", "abc"}, {"ratio", 0.25}}));
    EXPECT_EQ(util::stringifyData(json{{"lv", 5.0}}), "lv=5");
    EXPECT_EQ(util::stringifyData(json{{"only", 1}}, {"only"}), "");
    EXPECT_EQ(util::stringifyData(json::object()), "");
}

TEST(UtilPosAndId, UnpacksZigZagFields) {
    util::PosAndId zero = util::parsePosAndId(0);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.scale, 0);
    EXPECT_EQ(zero.id, 0);
    // Raw x 59, y 90, scale 24, id 123456.
    util::PosAndId p = util::parsePosAndId(259871693988416);
    EXPECT_EQ(p.x, -30);
    EXPECT_EQ(p.y, 45);
    EXPECT_DOUBLE_EQ(p.scale, 1.2);
    EXPECT_EQ(p.id, 123456);
    util::PosAndId top = util::parsePosAndId(-1); // every bit set
    EXPECT_EQ(top.x, -(int64_t(1) << 21));
    EXPECT_EQ(top.y, -512);
    EXPECT_DOUBLE_EQ(top.scale, -12.8);
    EXPECT_EQ(top.id, 0xFFFFFF);
}

TEST(UtilNumberText, FourteenSignificantDigitsAndWholeValuesPlain) {
    EXPECT_EQ(util::numberText(5.0), "5");
    EXPECT_EQ(util::numberText(-0.0), "0");
    EXPECT_EQ(util::numberText(1.25), "1.25");
    EXPECT_EQ(util::numberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(util::numberText(1.0 / 3), "0.33333333333333");
    EXPECT_EQ(util::numberText(int64_t(9007199254740993)), "9007199254740993");
}

// Long digit runs still read as numbers (a name field holds up to a hundred characters); only texts
// past the work bound are refused outright.
TEST(UtilToNumber, ReadsLongDigitRunsUpToTheWorkBound) {
    struct Case {
        const char* label;
        std::string text;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"65 digits", std::string(65, '1'), 1.1111111111111111e64},
        {"100 digits", "1" + std::string(99, '0'), 1e99},
        {"1024 characters with blanks around", "  " + std::string(1020, '0') + "  ", 0.0},
        {"1025 digits", std::string(1025, '0'), std::nullopt},
        {"a letter after 70 digits", std::string(70, '9') + "a", std::nullopt},
        {"long hexadecimal", "0x" + std::string(80, 'f'), std::ldexp(1.0, 320) - 1},
        {"infinity spelled out", "inf", std::nullopt},
        {"a lone sign", "-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto got = util::toNumber(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (c.want) {
            EXPECT_DOUBLE_EQ(*got, *c.want);
        }
    }
}

TEST(UtilFormatText, KnowsItsDirectivesAndPrintsAnythingElseLiterally) {
    using util::formatText;
    EXPECT_EQ(formatText("%02d:%02d", {int64_t(3), int64_t(123)}), "03:123");
    EXPECT_EQ(formatText("%d天", {2.9}), "2天");
    EXPECT_EQ(formatText("%.2fW", {12.3456}), "12.35W");
    EXPECT_EQ(formatText("%.0f", {2.5}), "2");
    // A precision written with a leading zero, as bar labels do.
    EXPECT_EQ(formatText("%.02f%%", {100.0 / 3}), "33.33%");
    EXPECT_EQ(formatText("%.00f|%.0xf", {2.4}), "2|%.0xf");
    EXPECT_EQ(formatText("%s=%s", {std::string("hp"), 5.0}), "hp=5");
    EXPECT_EQ(formatText("100%%", {}), "100%");
    // Anything unknown, or a directive without an argument, is text.
    EXPECT_EQ(formatText("%n%x%p %5d %s", {}), "%n%x%p %5d %s");
    EXPECT_EQ(formatText("%d %d", {int64_t(1)}), "1 %d");
    EXPECT_EQ(formatText("%", {}), "%");
}

struct HttpGetTest : ::testing::Test {
    testsupport::HttpPeer peer;
    void TearDown() override { host::Http::getInstance().cancelAll(); }
    template <class P> bool pollUntil(P done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            host::Http::getInstance().poll();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(HttpGetTest, CallsBackOnlyWhileTheNodeLives) {
    peer.route("GET", "/name", testsupport::HttpPeer::Response{200, R"({"ok":1})", {}});
    auto& http = host::Http::getInstance();
    auto node = host::Node::create();
    std::optional<host::HttpResponse> got;
    util::httpRequest(
        peer.url("/name?x=1"), [&](const host::HttpResponse& r) { got = r; }, node);
    int noNodeCalls = 0, goneCalls = 0;
    util::httpRequest(
        peer.url("/name"), [&](const host::HttpResponse&) { ++noNodeCalls; }, nullptr);
    auto parent = host::Node::create();
    auto gone = host::Node::create();
    parent->addChild(gone);
    util::httpRequest(
        peer.url("/name"), [&](const host::HttpResponse&) { ++goneCalls; }, gone);
    gone->removeFromParent(); // a closed screen: released before the answer
    auto dropped = host::Node::create();
    util::httpRequest(
        peer.url("/name"), [&](const host::HttpResponse&) { ++goneCalls; }, dropped);
    dropped.reset();
    ASSERT_TRUE(pollUntil([&] { return http.pendingCount() == 0; }));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, R"({"ok":1})");
    EXPECT_EQ(noNodeCalls, 0);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(peer.requests().size(), 4u);
}

} // namespace util_encoding_test
