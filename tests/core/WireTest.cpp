/*
 * Checks the wire framing in both directions: bodies go through appendFrame into one contiguous
 * stream, and a FrameDecoder must hand the same bodies back. Bytes enter the decoder through feed
 * and leave through repeated next calls until one returns false; bad, badLength and buffered then
 * tell whether it stopped on an illegal length or just ran out of input.
 */
#include "core/Wire.h"
#include "core/ByteArray.h"

#include <gtest/gtest.h>

namespace wire_test {

using namespace core::wire;

std::vector<std::uint8_t> framed(const std::vector<std::vector<std::uint8_t>>& bodies) {
    std::vector<std::uint8_t> out;
    for (const auto& b : bodies)
        EXPECT_TRUE(appendFrame(out, b.data(), b.size()));
    return out;
}
// The length prefix alone, most significant byte first: 0x102 gives {0, 0, 1, 2}. It bypasses
// appendFrame, so a test can write lengths that no accepted body has.
std::vector<std::uint8_t> header(std::uint32_t n) {
    return {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
}

TEST(Wire, FrameIsABigEndianLengthThenTheBody) {
    std::vector<std::uint8_t> out;
    const std::uint8_t body[] = {0x70, 0x01, 9};
    ASSERT_TRUE(appendFrame(out, body, 3));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 3, 0x70, 0x01, 9}));
    EXPECT_FALSE(appendFrame(out, body, 1)); // shorter than an id
    // 4 length bytes plus 3 body bytes: the refused append must leave out as it was, without a
    // stray header.
    EXPECT_EQ(out.size(), 7u);
}

TEST(Wire, DecoderYieldsWholeBodiesWhateverTheChunking) {
    const std::vector<std::vector<std::uint8_t>> bodies = {
        {0x70, 0x00}, {0x70, 0x01, 1, 2, 3}, std::vector<std::uint8_t>(70000, 7), {0x71, 0x41, 0}};
    const auto stream = framed(bodies);
    // The stream is 70026 bytes. Chunk 1 splits even the 4-byte length over several feeds, 3 moves
    // the cuts through headers and bodies, 4096 cuts up the large body, and stream.size() delivers
    // every frame in one feed.
    for (std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder d;
        std::vector<std::vector<std::uint8_t>> got;
        std::vector<std::uint8_t> body;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // The last chunk may be short: in chunks of 4096 the final feed gets 394 bytes.
            d.feed(stream.data() + at, std::min(chunk, stream.size() - at));
            while (d.next(body))
                got.push_back(body);
        }
        EXPECT_EQ(got, bodies);
        EXPECT_FALSE(d.bad());
        EXPECT_EQ(d.buffered(), 0u);
    }
}

TEST(Wire, AnIllegalLengthMakesTheStreamBadWithoutBufferingIt) {
    for (std::uint32_t len : {0u, 1u, std::uint32_t(kMaxFrameBody + 1), 0xFFFFFFFFu}) {
        SCOPED_TRACE(len);
        FrameDecoder d;
        auto bytes = framed({{0x70, 0x10}});
        const auto h = header(len);
        bytes.insert(bytes.end(), h.begin(), h.end());
        // Trailing bytes after the illegal header, so that buffered() == 0 below proves they are
        // dropped too.
        bytes.resize(bytes.size() + 100, 0);
        d.feed(bytes.data(), bytes.size());
        std::vector<std::uint8_t> body;
        EXPECT_TRUE(d.next(body)); // the good frame before it still comes out
        EXPECT_FALSE(d.next(body));
        EXPECT_TRUE(d.bad());
        EXPECT_EQ(d.badLength(), len);
        EXPECT_EQ(d.buffered(), 0u);
        d.feed(bytes.data(), bytes.size()); // ignored once bad
        EXPECT_FALSE(d.next(body));
    }
    FrameDecoder atMax;
    const auto h = header(std::uint32_t(kMaxFrameBody));
    atMax.feed(h.data(), h.size());
    EXPECT_FALSE(atMax.bad());
}

TEST(Wire, BodiesForAByteArrayAreTheSameBytesInTurnWithTheOtherForm) {
    const std::vector<std::vector<std::uint8_t>> bodies = {
        {0x70, 0x00}, {0x70, 0x01, 0xFF, 0x80, 3}, std::vector<std::uint8_t>(300, 0xA5), {0x71, 0x41, 0}};
    const auto stream = framed(bodies);
    FrameDecoder d;
    d.feed(stream.data(), stream.size());
    core::ByteArray::Bytes body;
    std::vector<std::uint8_t> plain;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        SCOPED_TRACE(k);
        // Alternate the two forms: they share one buffer and one position.
        if (k % 2 == 0) {
            ASSERT_TRUE(d.next(body));
            core::ByteArray msg(std::move(body));
            // The move gave the contents to msg; the assignment puts body back into a known empty
            // state before a later turn reuses it.
            body = {};
            EXPECT_EQ(msg.bytes(), bodies[k]);
            // The first two bytes are read big-endian: {0x70, 0x00} gives 0x7000.
            EXPECT_EQ(msg.readUShort(), bodies[k][0] << 8 | bodies[k][1]);
        } else {
            ASSERT_TRUE(d.next(plain));
            EXPECT_EQ(plain, bodies[k]);
        }
    }
    EXPECT_FALSE(d.next(body));
    EXPECT_EQ(d.buffered(), 0u);
}

} // namespace wire_test
