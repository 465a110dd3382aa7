// Texts from servers and other players go through these functions: random bytes must never crash
// them, read out of bounds or loop forever (run under the sanitizers in CI).
#include "app/util/Encoding.h"
#include "app/util/Format.h"

#include <gtest/gtest.h>

#include <random>

namespace util_untrusted_input_test {

TEST(UtilUntrustedInput, RandomBytesThroughTheTextFunctions) {
    std::mt19937 rng(20240305);
    const std::string alphabet = "[]{}\",:=\\u0123456789abcdefABCDEF<a color font> \xE4\xB8\xAD\xF0\x80\xC3";
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        size_t len = rng() % 40;
        for (size_t i = 0; i < len; ++i)
            s += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        (void)util::decode(s);
        (void)utilapp::decodePlatformAnswer(s);
        EXPECT_LE(utilapp::unicode_to_utf8(s).size(), s.size() * 2);
        (void)util::parseData(s);
        (void)util::ByteToStr(s);
        (void)util::FromBase64(s);
        (void)util::analyseColorJson(s);
        (void)util::getColorJsonLength(s);
        (void)util::numberToChinese(std::string_view(s));
        (void)util::CurrencyTransition(std::string_view(s));
        int64_t a = static_cast<int64_t>(rng() % 50) - 5, b = static_cast<int64_t>(rng() % 50) - 5;
        EXPECT_LE(util::subStringUTF8(s, a, b).size(), s.size());
        EXPECT_LE(util::subStringLimitSize(s, a), static_cast<int64_t>(s.size()) + 1);
        EXPECT_LE(util::autoNewlineString(s, static_cast<double>(rng() % 60), 24).size(), s.size() * 2 + 1);
    }
}

} // namespace util_untrusted_input_test
