/*
 * Checks the codec helpers against fixed expected values and by round trips. Decoders return an
 * optional, so refused input is told apart from a valid empty result.
 */
#include "core/Codec.h"

#include <gtest/gtest.h>

namespace codec_test {

using namespace core::codec;

TEST(Codec, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(base64Encode(plain), coded);
        EXPECT_EQ(base64Decode(coded), std::optional<std::string>(plain));
    }
    std::string all;
    // Covers all 256 byte values, including zero and those that are negative as signed char.
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(base64Decode(base64Encode(all)), std::optional<std::string>(all));
}

TEST(Codec, Base64RefusesTextOutsideTheStrictForm) {
    // Covers line breaks, spaces, missing or misplaced padding, foreign characters and the URL
    // alphabet.
    for (const char* bad : {"Zm9v\n", "Zm9vY", "Zm=v", "Z===", "====", "Zm9$", "Zm 9v", "Zg=a", "-_8="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64Decode(bad).has_value());
    }
}

TEST(Codec, Md5HexOfKnownTexts) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Codec, InflateRoundTripsAndHonoursItsCap) {
    std::string text;
    for (int k = 0; k < 20000; ++k)
        text += std::to_string(k) + ",";
    const auto z = deflateZlib(text);
    EXPECT_EQ(inflateZlib(z.data(), z.size(), text.size()), std::optional<std::string>(text));
    // One byte under the real size must give no result, not a shortened text.
    EXPECT_FALSE(inflateZlib(z.data(), z.size(), text.size() - 1).has_value());
    EXPECT_FALSE(inflateZlib(z.data(), 0, 100).has_value());
    const auto empty = deflateZlib("");
    // A compressed empty text is valid even with a cap of 0, while zero bytes of input are not.
    EXPECT_EQ(inflateZlib(empty.data(), empty.size(), 0), std::optional<std::string>(""));
}

} // namespace codec_test
