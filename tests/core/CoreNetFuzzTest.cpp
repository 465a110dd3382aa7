// Seeded random-mutation fuzzing of the message readers and the frame decoder. Bounded and
// deterministic; run under ASan/UBSan in CI, where any overflow or UB fails the run.
#include "core/ByteArray.h"
#include "core/Codec.h"
#include "core/Wire.h"

#include <gtest/gtest.h>

#include <random>

namespace core_net_fuzz_test {

using core::ByteArray;

// All randomness comes from one engine, so a seed fixes the whole run for a given standard
// library. Adding or removing a single draw changes every case after it.
class Fuzzer {
public:
    explicit Fuzzer(std::uint64_t seed) : rng(seed) {}

    // Gives 0 to n - 1. For n == 0 it returns 0, because n - 1 would wrap round to the largest
    // size_t; callers that index with the result must rule out an empty container first.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }

    std::string format(std::size_t maxLen, bool allowJunk) {
        static const char good[] = "iszl";
        // The explicit \0 is the ninth letter, and below(9) can pick it, so formats with an
        // embedded zero are tried too.
        static const char junk[] = "iszlxIZ?\0";
        std::string f;
        const std::size_t n = below(maxLen + 1);
        for (std::size_t k = 0; k < n; ++k)
            f.push_back(allowJunk && below(8) == 0 ? junk[below(9)] : good[below(4)]);
        return f;
    }

    std::string text() {
        std::string t;
        // One text in four may reach 299 bytes; the others stay under 12, which keeps most
        // messages small.
        const std::size_t n = below(4) == 0 ? below(300) : below(12);
        for (std::size_t k = 0; k < n; ++k)
            t.push_back(static_cast<char>(byte()));
        return t;
    }

    // A well-formed message: an id and fields for the format, sometimes with a zipped body after.
    std::vector<std::uint8_t> message(const std::string& fmt) {
        ByteArray b;
        b.writeUShort(static_cast<std::uint16_t>(0x7000 + below(0x400)));
        // Each letter must be written with the width getValues reads for it, or every later field
        // of a well-formed message would be shifted.
        for (char c : fmt) {
            switch (c) {
            case 'i':
                b.writeInt(static_cast<std::int32_t>(rng()));
                break;
            case 's':
                b.writeShort(static_cast<std::int16_t>(rng()));
                break;
            case 'l':
                b.writeInt64(static_cast<std::int64_t>(rng()));
                break;
            case 'z':
                b.writeString(text());
                break;
            }
        }
        if (below(4) == 0)
            b.writeStringByZip(text());
        return b.bytes();
    }

    // Applies one to four random edits. The result may be empty, and it may equal the input, for
    // example after inserting zero bytes, so callers must not assume that mutated data is invalid.
    void mutate(std::vector<std::uint8_t>& v) {
        const std::size_t rounds = 1 + below(4);
        for (std::size_t r = 0; r < rounds; ++r) {
            switch (below(6)) {
            case 0: // flip a bit
                if (!v.empty())
                    v[below(v.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1: // truncate
                v.resize(below(v.size() + 1));
                break;
            case 2: { // insert random bytes
                const std::size_t at = below(v.size() + 1);
                std::vector<std::uint8_t> junk(below(9));
                for (auto& j : junk)
                    j = byte();
                v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), junk.begin(), junk.end());
                break;
            }
            case 3: // a huge or negative count where a length may sit
                // The size test also keeps the subtraction from wrapping. With 4 bytes, below(1)
                // gives 0 and the last write goes to index 3.
                if (v.size() >= 4) {
                    const std::size_t at = below(v.size() - 3);
                    // Read as a big-endian 32-bit number, a leading 0xFF is negative and a leading
                    // 0x7F is at least 2130706432.
                    const std::uint8_t fill = below(2) ? 0xFF : 0x7F;
                    for (std::size_t k = 0; k < 4; ++k)
                        v[at + k] = k == 0 ? fill : byte();
                }
                break;
            case 4: // extremes
                if (!v.empty())
                    v[below(v.size())] = below(2) ? 0x00 : 0xFF;
                break;
            default: // random tail
                for (std::size_t k = below(6); k > 0; --k)
                    v.push_back(byte());
                break;
            }
        }
    }

    std::mt19937_64 rng;
};

// Rules that hold after any read: the position never passes the end, and a reader gone bad reports
// nothing available. A failed ASSERT here leaves this function only; the calling loop goes on.
void checkState(const ByteArray& b) {
    ASSERT_LE(b.position(), b.length());
    if (b.isBad()) {
        ASSERT_EQ(b.available(), 0u);
    }
}

TEST(CoreNetFuzz, MutatedMessagesNeverBreakTheReaders) {
    Fuzzer fz(20240611);
    for (int iter = 0; iter < 20000; ++iter) {
        const std::string fmt = fz.format(24, false);
        std::vector<std::uint8_t> bytes = fz.message(fmt);
        if (iter % 5 != 0)
            fz.mutate(bytes); // every fifth stays well-formed

        // The record read the way handlers read it.
        {
            ByteArray m(bytes);
            // Skips the message id, which stands before the fields described by the format.
            m.readShort();
            const auto v = m.getValues(fmt);
            // One slot per format letter is required even when the bytes run out halfway.
            ASSERT_EQ(v.size(), fmt.size());
            // Fields count from 1. z() is asked of number fields as well, and whatever it returns
            // must not be longer than the input.
            for (std::size_t p = 1; p <= v.size(); ++p)
                ASSERT_LE(v.z(p).size(), bytes.size());
            checkState(m);
            if (m.available() >= 4) {
                // After mutation this length may be negative or far too large; it is passed on
                // unchecked on purpose, as the reader has to cope with it.
                const std::int32_t n = m.readInt();
                ASSERT_LE(m.readStringByZip(n).size(), core::wire::kMaxInflated);
            }
            checkState(m);
        }
        // The same bytes through any format, junk letters included.
        {
            ByteArray m(bytes);
            const std::string other = fz.format(40, true);
            const auto v = m.getValues(other);
            ASSERT_EQ(v.size(), other.size());
            checkState(m);
        }
        // A random run of typed reads.
        {
            ByteArray m(bytes);
            // Stops at the first bad read, so each message gets at most 48 operations.
            for (int op = 0; op < 48 && m.ok(); ++op) {
                switch (fz.below(12)) {
                case 0:
                    m.readShort();
                    break;
                case 1:
                    m.readUShort();
                    break;
                case 2:
                    m.readInt();
                    break;
                case 3:
                    m.readUInt();
                    break;
                case 4:
                    m.readInt64();
                    break;
                case 5:
                    m.readByte();
                    break;
                case 6:
                    m.readFloat();
                    break;
                case 7:
                    m.readDouble();
                    break;
                case 8:
                    ASSERT_LE(m.readString().size(), bytes.size());
                    break;
                case 9:
                    ASSERT_LE(m.readStringByZip(m.readInt()).size(), core::wire::kMaxInflated);
                    break;
                case 10:
                    m.readCount(100000, 1 + fz.below(16));
                    break;
                default:
                    // Can ask for one past the end: with 10 bytes the target is 0 to 11, and
                    // checkState must still hold for 11.
                    m.setPosition(fz.below(bytes.size() + 2));
                    break;
                }
                checkState(m);
            }
        }
    }
}

TEST(CoreNetFuzz, CorruptZipStreamsFailCleanly) {
    Fuzzer fz(77);
    for (int iter = 0; iter < 3000; ++iter) {
        std::string plain = fz.text();
        // Every fiftieth text is a long run of one letter, which deflates to very little, so small
        // input with large output is covered.
        if (iter % 50 == 0)
            plain.assign(core::wire::kMaxInflated / 8 + fz.below(1000), 'q');
        std::vector<std::uint8_t> z = core::codec::deflateZlib(plain);
        const bool intact = iter % 7 == 0;
        if (!intact)
            fz.mutate(z);
        ByteArray m(z);
        const std::string out = m.readStringByZip(static_cast<std::int32_t>(z.size()));
        ASSERT_LE(out.size(), core::wire::kMaxInflated);
        if (intact) {
            ASSERT_EQ(out, plain);
            ASSERT_TRUE(m.ok());
        }
        // A failed read must not hand out partial output. The reverse does not hold: an intact
        // stream of an empty text gives an empty string on a good reader.
        if (m.isBad()) {
            ASSERT_TRUE(out.empty());
        }
        checkState(m);
    }
}

TEST(CoreNetFuzz, TheFrameDecoderSurvivesAnyStreamAndDropsItsBufferWhenBad) {
    Fuzzer fz(4242);
    for (int iter = 0; iter < 3000; ++iter) {
        std::vector<std::uint8_t> stream;
        std::vector<std::vector<std::uint8_t>> sent;
        const std::size_t frames = 1 + fz.below(6);
        for (std::size_t k = 0; k < frames; ++k) {
            auto body = fz.message(fz.format(10, false));
            core::wire::appendFrame(stream, body.data(), body.size());
            // Moved only after appendFrame has read the body.
            sent.push_back(std::move(body));
        }
        const bool intact = iter % 4 == 0;
        if (!intact)
            fz.mutate(stream);

        core::wire::FrameDecoder d;
        std::vector<std::vector<std::uint8_t>> got;
        std::vector<std::uint8_t> body;
        std::size_t at = 0;
        while (at < stream.size()) {
            // Pieces of 1 to 64 bytes cut frames at arbitrary places.
            const std::size_t chunk = 1 + fz.below(64);
            const std::size_t n = std::min(chunk, stream.size() - at);
            d.feed(stream.data() + at, n);
            at += n;
            // One piece can complete several short frames, so the decoder is drained after every
            // feed.
            while (d.next(body)) {
                ASSERT_GE(body.size(), core::wire::kMinFrameBody);
                ASSERT_LE(body.size(), core::wire::kMaxFrameBody);
                got.push_back(body);
            }
            // Feeding goes on after the decoder turns bad, so this also checks that later pieces
            // do not pile up in its buffer.
            if (d.bad()) {
                ASSERT_EQ(d.buffered(), 0u);
            }
        }
        if (intact) {
            ASSERT_FALSE(d.bad());
            // Frames must come out unchanged, in order and complete, however the stream was cut.
            ASSERT_EQ(got, sent);
        }
    }
}

} // namespace core_net_fuzz_test
