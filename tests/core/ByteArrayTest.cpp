/*
 * Checks that values written to a ByteArray come back from its bytes unchanged, and that damaged
 * input gives zeros or empty texts and marks the array bad. Writes append at the end while reads
 * advance a position of their own, so most tests fill an array and read the same one back in the
 * order of writing. The bad mark is the state all readers share: once set, every further read
 * gives nothing until clear(). The later tests cover counts, zipped texts, moving the position,
 * the view of the bytes, and copies and moves.
 */
#include "core/ByteArray.h"
#include "core/Codec.h"
#include "core/Wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace byte_array_test {

using core::ByteArray;

// Takes ints so that hex, decimal and character literals can stand in one list; each is cut to its
// low eight bits.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> l) {
    std::vector<std::uint8_t> v;
    for (int b : l)
        v.push_back(static_cast<std::uint8_t>(b));
    return v;
}

// The bytes carry no type marks, so the reads have to repeat the order of the writes exactly. A
// value read with the wrong size would shift everything behind it, which the check for no bytes
// left at the end would also show.
TEST(ByteArray, EveryTypeRoundTripsWithItsExtremes) {
    ByteArray b;
    b.writeShort(-1).writeShort(std::numeric_limits<std::int16_t>::min()).writeShort(32767);
    b.writeUShort(65535);
    b.writeInt(-1).writeInt(std::numeric_limits<std::int32_t>::min()).writeInt(2147483647);
    b.writeUInt(0xFFFFFFFFu).writeUInt(0x80000000u);
    b.writeInt64(std::numeric_limits<std::int64_t>::min()).writeInt64(std::numeric_limits<std::int64_t>::max());
    b.writeByte(255).writeByte(0);
    b.writeFloat(1.5f).writeFloat(-0.0f).writeFloat(std::numeric_limits<float>::infinity());
    b.writeDouble(123456789.125).writeDouble(std::numeric_limits<double>::quiet_NaN());
    b.writeString("").writeString("战士 Lv.9").writeStringByZip("{\"a\":[1,2,3]}");

    EXPECT_EQ(b.readShort(), -1);
    EXPECT_EQ(b.readShort(), std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(b.readShort(), 32767);
    EXPECT_EQ(b.readUShort(), 65535);
    EXPECT_EQ(b.readInt(), -1);
    EXPECT_EQ(b.readInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(b.readInt(), 2147483647);
    EXPECT_EQ(b.readUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(b.readUInt(), 2147483648u); // a ghost id at 2^31 stays positive
    EXPECT_EQ(b.readInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(b.readInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(b.readByte(), 255);
    EXPECT_EQ(b.readByte(), 0);
    EXPECT_EQ(b.readFloat(), 1.5f);
    // -0.0f equals 0.0f in a comparison, so the sign bit is looked at as well. NaN is checked with
    // isnan for a like reason: it does not equal even itself.
    const float negZero = b.readFloat();
    EXPECT_TRUE(negZero == 0.0f && std::signbit(negZero));
    EXPECT_TRUE(std::isinf(b.readFloat()));
    EXPECT_EQ(b.readDouble(), 123456789.125);
    EXPECT_TRUE(std::isnan(b.readDouble()));
    EXPECT_EQ(b.readString(), "");
    EXPECT_EQ(b.readString(), "战士 Lv.9");
    // A zipped text is written as a 32-bit count followed by its compressed bytes. readStringByZip
    // takes that count as an argument, so the caller has to read it first.
    const std::int32_t n = b.readInt();
    EXPECT_EQ(b.readStringByZip(n), "{\"a\":[1,2,3]}");
    EXPECT_EQ(b.available(), 0u);
    EXPECT_TRUE(b.ok());
}

TEST(ByteArray, NumbersAreBigEndianAndStringsCarryA32BitByteCount) {
    ByteArray b;
    b.writeShort(-2).writeInt(0x01020304).writeString("ab");
    // -2 as 16 bits is 0xFFFE, high byte first. The text is its count 0, 0, 0, 2 and then the two
    // letters, with no terminating zero.
    EXPECT_EQ(b.bytes(), bytesOf({0xFF, 0xFE, 1, 2, 3, 4, 0, 0, 0, 2, 'a', 'b'}));

    ByteArray d;
    d.writeDouble(1.0);
    // Floating point values travel as their IEEE 754 bits, also high byte first: 1.0 is
    // 0x3FF0000000000000 as a double and 0x3F800000 as a float.
    EXPECT_EQ(d.bytes(), bytesOf({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    ByteArray f;
    f.writeFloat(1.0f);
    EXPECT_EQ(f.bytes(), bytesOf({0x3F, 0x80, 0, 0}));
}

TEST(ByteArray, ATruncatedReadOfAnyTypeMarksBadGivesZeroAndStaysBad) {
    // Each entry does one read and tells whether the result was zero or empty, so one loop can
    // hold every type to the same rule.
    const std::vector<std::pair<const char*, std::function<bool(ByteArray&)>>> reads = {
        {"short", [](ByteArray& b) { return b.readShort() == 0; }},
        {"ushort", [](ByteArray& b) { return b.readUShort() == 0; }},
        {"int", [](ByteArray& b) { return b.readInt() == 0; }},
        {"uint", [](ByteArray& b) { return b.readUInt() == 0; }},
        {"int64", [](ByteArray& b) { return b.readInt64() == 0; }},
        {"float", [](ByteArray& b) { return b.readFloat() == 0.0f; }},
        {"double", [](ByteArray& b) { return b.readDouble() == 0.0; }},
        {"string", [](ByteArray& b) { return b.readString().empty(); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        // One byte short of a whole value (a string's count is 4 bytes).
        ByteArray b(bytesOf({0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}));
        // Leaves a single byte to read, too few for every type listed, the smallest of which takes
        // two. The byte is not zero, so a reader that used it anyway would give itself away.
        b.setPosition(b.length() - 1);
        EXPECT_TRUE(read(b));
        EXPECT_TRUE(b.isBad());
        // Sticky: even a read that would fit the original bytes now gives 0.
        b.setPosition(0);
        EXPECT_EQ(b.readByte(), 0);
        EXPECT_TRUE(b.isBad());
    }
    // An empty array is not bad in itself; the first read from it makes it so, and clear() takes
    // the mark away.
    ByteArray empty;
    EXPECT_EQ(empty.readByte(), 0);
    EXPECT_TRUE(empty.isBad());
    empty.clear();
    EXPECT_TRUE(empty.ok());
}

TEST(ByteArray, AStringCountBeyondTheMessageIsRefused) {
    ByteArray b;
    // The count and the bytes are written separately, since writeString would write a matching
    // count. This one is 4294967280, or -16 if taken as signed, and neither reading may pass as a
    // length.
    b.writeUInt(0xFFFFFFF0u).writeBytes("abc", 3);
    EXPECT_EQ(b.readString(), "");
    EXPECT_TRUE(b.isBad());

    ByteArray c;
    c.writeUInt(4).writeBytes("abc", 3); // one byte short
    EXPECT_EQ(c.readString(), "");
    EXPECT_TRUE(c.isBad());
}

TEST(ByteArray, GetValuesReadsLettersInOrderFromPositionOne) {
    ByteArray b;
    b.writeString("map01").writeInt(1).writeInt(-2).writeInt(3).writeInt(4);
    b.writeString("名字").writeString("").writeInt(5).writeInt(6).writeInt(7).writeInt(8);
    b.writeShort(-9).writeInt64(1LL << 40);
    // One letter stands for one value: z a text, i 32 bits, s 16 bits, l 64 bits. The number of
    // the letter is the position of its value, so the s, twelfth in the string, is found at 12.
    const auto v = b.getValues("ziiiizziiiisl");
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(v.size(), 13u);
    EXPECT_EQ(v.at(0).kind, 0); // position 0 is unused
    EXPECT_EQ(v.z(1), "map01");
    EXPECT_EQ(v.i(2), 1);
    EXPECT_EQ(v.i(3), -2);
    EXPECT_EQ(v.i(5), 4);
    EXPECT_EQ(v.z(6), "名字");
    EXPECT_EQ(v.z(7), "");
    EXPECT_EQ(v.i(8), 5);
    EXPECT_EQ(v.i(11), 8);
    EXPECT_EQ(v.s(12), -9);
    EXPECT_EQ(v.l(13), 1LL << 40);
    EXPECT_EQ(v.kind(6), 'z');
    // number() gives the integer whatever its width, while i(), s() and l() each answer for their
    // own letter only.
    EXPECT_EQ(v.number(12), -9);
    // Out of range or of another kind: 0 or empty, never a crash.
    EXPECT_EQ(v.i(14), 0);
    EXPECT_EQ(v.z(99), "");
    EXPECT_EQ(v.i(1), 0);
    // Position 2 holds an i. Asking for it as l gives 0, not the value widened.
    EXPECT_EQ(v.l(2), 0);
    EXPECT_EQ(b.available(), 0u);
}

TEST(ByteArray, GetValuesOnATruncatedRecordKeepsOneValuePerLetterAndMarksBad) {
    ByteArray b;
    b.writeInt(7).writeString("x").writeShort(1); // "iziil" needs more
    // 7 and "x" are read, then the third letter needs four bytes and finds two. The values before
    // the cut are kept and the rest are zero, yet there are still five, so a caller can index by
    // its letters but has to check isBad() before relying on them.
    const auto v = b.getValues("iziil");
    EXPECT_TRUE(b.isBad());
    EXPECT_EQ(v.size(), 5u);
    EXPECT_EQ(v.i(1), 7);
    EXPECT_EQ(v.z(2), "x");
    EXPECT_EQ(v.i(3), 0);
    EXPECT_EQ(v.l(5), 0);

    ByteArray c;
    c.writeInt(1).writeInt(2);
    // An unknown letter has no size, so nothing behind it can be located. The last i stays 0
    // although the four bytes of the 2 are still there.
    const auto w = c.getValues("iqi"); // not a wire letter
    EXPECT_TRUE(c.isBad());
    EXPECT_EQ(w.i(1), 1);
    EXPECT_EQ(w.kind(2), 0);
    EXPECT_EQ(w.i(3), 0);
}

// A constexpr object at namespace scope can serve as the template argument of readLetters and also
// be passed to getValues at run time.
constexpr std::string_view kRecordLetters = "lisil";

TEST(ByteArray, RecordReadersGiveTheSameFieldsAsOneReadEachAndNothingOnceCutShort) {
    ByteArray full;
    full.writeUInt(0xFFFFFFF0u).writeShort(-3).writeByte(200).writeInt64(-(1LL << 40)).writeFloat(1.5f);
    full.writeDouble(-0.25).writeInt(-7).writeString("x");
    // The seven fixed-size fields take 31 bytes; the text behind them is not part of the record.
    const std::size_t recordBytes = 4 + 2 + 1 + 8 + 4 + 8 + 4;
    // Every cut: the whole record or nothing of it, and the array bad at its end.
    for (std::size_t cut = 0; cut <= recordBytes; ++cut) {
        // Each shorter cut keeps just the first bytes of the record. The last round takes the
        // whole array, so the text behind the record can be read too.
        ByteArray b(full.data(), cut == recordBytes ? full.length() : cut);
        const auto [u, s, by, l, f, d, i] =
            b.readFields<std::uint32_t, std::int16_t, std::uint8_t, std::int64_t, float, double, std::int32_t>();
        if (cut < recordBytes) {
            EXPECT_TRUE(b.isBad()) << cut;
            // Nothing is left even when the cut held several whole fields: the record is refused
            // in one piece.
            EXPECT_EQ(b.available(), 0u);
            // The fields are added as unsigned numbers, where wrapping is well defined; a record
            // of zeros adds up to 0.
            EXPECT_EQ(u + std::uint32_t(s) + by + std::uint64_t(l) + std::uint64_t(i), 0u) << cut;
            EXPECT_EQ(f, 0.f);
            EXPECT_EQ(d, 0.0);
            continue;
        }
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(u, 0xFFFFFFF0u);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(by, 200);
        EXPECT_EQ(l, -(1LL << 40));
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.25);
        EXPECT_EQ(i, -7);
        EXPECT_EQ(b.readString(), "x"); // the next read starts right after the record
    }

    ByteArray letters;
    letters.writeInt64(-5).writeInt(-6).writeShort(-7).writeInt(8).writeInt64(1LL << 50).writeInt(99);
    // Copied before anything is read, so both arrays start at position 0 and the two readers see
    // the same bytes.
    ByteArray copy = letters;
    const auto run = letters.readLetters<kRecordLetters>();
    const auto each = copy.getValues(kRecordLetters);
    ASSERT_TRUE(letters.ok());
    // The result of readLetters counts from 0 and the values of getValues from 1, so run[k]
    // belongs to number(k + 1).
    for (std::size_t k = 0; k < run.size(); ++k)
        EXPECT_EQ(run[k], each.number(k + 1)) << k;
    // The read continues right behind the 26 bytes of the five letters.
    EXPECT_EQ(letters.readInt(), 99);

    // 25 of the 26 bytes: only the last field is cut, but all five come back as 0. getValues
    // differs here, as it keeps the values read before the cut.
    ByteArray shortRun(letters.data(), 8 + 4 + 2 + 4 + 7);
    const auto none = shortRun.readLetters<kRecordLetters>();
    EXPECT_TRUE(shortRun.isBad());
    for (const std::int64_t v : none)
        EXPECT_EQ(v, 0);
}

TEST(ByteArray, ATextReadInPlaceIsTheTextsBytesOrNothing) {
    ByteArray b;
    b.writeString("行会名字很长很长的一个名字").writeString("").writeInt(5);
    // The count is in bytes, not characters: these 13 characters take 39 bytes in UTF-8. Each
    // result is compared at once, while the array is still unchanged.
    EXPECT_EQ(b.readStringView(), "行会名字很长很长的一个名字");
    EXPECT_EQ(b.readStringView(), "");
    EXPECT_EQ(b.readInt(), 5);

    ByteArray cut;
    cut.writeInt(10).writeBytes("abc", 3);
    EXPECT_EQ(cut.readStringView(), "");
    EXPECT_TRUE(cut.isBad());
}

TEST(ByteArray, CountsAreCheckedAgainstTheCapAndTheRemainingBytes) {
    struct Case {
        std::int32_t count;
        std::int32_t max;
        std::size_t recordBytes;
        std::size_t payload;
        bool ok;
    };
    // A count passes when it is not negative, not above the cap, and count times record size fits
    // the bytes left: 3 * 4 = 12 just fits 12, while 4 * 4 = 16 does not. The huge count is below
    // its cap on purpose, so the remaining bytes alone have to refuse it.
    const Case cases[] = {
        {3, 100, 4, 12, true},                 // exactly fits
        {0, 100, 4, 0, true},                  // empty list
        {4, 100, 4, 12, false},                // the bytes cannot hold it
        {2000000000, 2100000000, 1, 8, false}, // huge count, tiny message
        {101, 100, 1, 200, false},             // above the cap
        {-1, 100, 1, 8, false},                // negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ByteArray b;
        b.writeInt(c.count);
        for (std::size_t k = 0; k < c.payload; ++k)
            b.writeByte(1);
        // A refused count comes back as 0, so a loop over it does nothing. The bad mark is what
        // tells it from a list that really is empty.
        const std::int32_t n = b.readCount(c.max, c.recordBytes);
        EXPECT_EQ(b.ok(), c.ok);
        EXPECT_EQ(n, c.ok ? c.count : 0);
    }
    ByteArray s;
    s.writeShort(-5);
    // checkCount is for a count the caller has already read, here one of 16 bits. A failed check
    // marks the array bad, just as a failed read does.
    EXPECT_FALSE(s.checkCount(s.readShort(), 10));
    EXPECT_TRUE(s.isBad());
}

TEST(ByteArray, ZippedStringReadsExactlyItsBytesAndRefusesBadStreams) {
    ByteArray b;
    b.writeStringByZip("hello 世界").writeInt(42);
    const std::int32_t n = b.readInt();
    EXPECT_EQ(b.readStringByZip(n), "hello 世界");
    // The count covers the compressed bytes, so the next field starts right after them.
    EXPECT_EQ(b.readInt(), 42);
    EXPECT_TRUE(b.ok());

    // The bare stream without a count in front; each case below passes its own count to the
    // reader.
    const auto z = core::codec::deflateZlib("some text");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t n;
    };
    std::vector<std::uint8_t> corrupt = z;
    // An exclusive or with a value that is not zero is sure to change the byte.
    corrupt[z.size() / 2] ^= 0x55;
    std::vector<std::uint8_t> trailing = z;
    trailing.push_back(0);
    // A zlib stream ends in a four-byte checksum, so leaving out three bytes cuts into that and
    // not into the data, and it is still refused. A stream that ends before its count does is
    // refused as well, and so is a count of 0, although an empty text would look harmless.
    const std::vector<Case> bad = {
        {"count past the end", z, static_cast<std::int32_t>(z.size() + 1)},
        {"stream cut short", z, static_cast<std::int32_t>(z.size() - 3)},
        {"corrupt", corrupt, static_cast<std::int32_t>(corrupt.size())},
        {"bytes after the stream", trailing, static_cast<std::int32_t>(trailing.size())},
        {"zero count", z, 0},
        {"negative count", z, -1},
        {"not zlib", std::vector<std::uint8_t>(16, 0xAB), 16},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        ByteArray m(c.bytes);
        EXPECT_EQ(m.readStringByZip(c.n), "");
        EXPECT_TRUE(m.isBad());
    }
}

TEST(ByteArray, AZipBombIsCappedAtTheInflatedLimit) {
    // The limit itself is still allowed; one byte more is refused.
    const std::string atCap(core::wire::kMaxInflated, 'a');
    ByteArray ok;
    ok.writeStringByZip(atCap);
    // The inner readInt() is an argument, so the count is taken before the zipped bytes are read.
    EXPECT_EQ(ok.readStringByZip(ok.readInt()).size(), core::wire::kMaxInflated);
    EXPECT_TRUE(ok.ok());

    ByteArray bomb;
    bomb.writeStringByZip(std::string(core::wire::kMaxInflated + 1, 'a'));
    // A run of one letter shrinks to a tiny stream, so the count in the message says nothing about
    // the inflated size. The limit has to hold for what comes out.
    EXPECT_LT(bomb.length(), 64u * 1024); // small on the wire
    EXPECT_EQ(bomb.readStringByZip(bomb.readInt()), "");
    EXPECT_TRUE(bomb.isBad());
}

TEST(ByteArray, PositionMovesWithinTheMessageOnly) {
    ByteArray b(bytesOf({0x70, 0x84, 0, 0, 0, 5}));
    EXPECT_EQ(b.readUShort(), 0x7084);
    EXPECT_EQ(b.position(), 2u);
    EXPECT_EQ(b.available(), 4u);
    b.setPosition(0);
    // The top bit of 0x7084 is clear, so the signed and the unsigned read agree on 28804.
    EXPECT_EQ(b.readShort(), static_cast<std::int16_t>(0x7084));
    // The position may equal the length, which means everything has been read. One further is
    // outside the message and marks the array bad.
    b.setPosition(6);
    EXPECT_TRUE(b.ok());
    b.setPosition(7);
    EXPECT_TRUE(b.isBad());
}

TEST(ByteArray, ABadArrayStaysAtItsEndWhateverMovesItsPosition) {
    // From position 0 these bytes would read as the text "hi" or the number 2, so a position that
    // really went back would show.
    ByteArray b(bytesOf({0, 0, 0, 2, 'h', 'i', 0, 0, 0, 0, 0x12, 0x34}));
    b.setPosition(b.length() + 1);
    ASSERT_TRUE(b.isBad());
    EXPECT_EQ(b.position(), b.length());
    // Neither a position move nor bytes written afterwards give it anything to read.
    b.setPosition(0);
    EXPECT_EQ(b.position(), b.length());
    // Writing to a bad array still makes it longer, and the position moves along with the new end.
    // That keeps available() at 0 and the new bytes out of reach.
    b.writeInt(0x01020304).writeString("more");
    EXPECT_EQ(b.position(), b.length());
    EXPECT_EQ(b.available(), 0u);
    EXPECT_EQ(b.readInt(), 0);
    EXPECT_EQ(b.readShort(), 0);
    EXPECT_EQ(b.readInt64(), 0);
    EXPECT_EQ(b.readDouble(), 0.0);
    EXPECT_EQ(b.readString(), "");
    // Even here getValues returns a value for each letter, so position 2 can be asked for and is
    // empty.
    EXPECT_TRUE(b.getValues("iz").z(2).empty());
    EXPECT_TRUE(b.isBad());
    // Only clear() starts over.
    b.clear();
    // clear() dropped the old bytes as well as the mark: the first read finds this new value, not
    // the start of the old message.
    b.writeShort(0x1234);
    EXPECT_TRUE(b.ok());
    EXPECT_EQ(b.readShort(), 0x1234);
}

TEST(ByteArray, EmptyTextsReadRightUpToTheEnd) {
    ByteArray b;
    b.writeString("").writeString("a").writeString("");
    EXPECT_EQ(b.readString(), "");
    EXPECT_EQ(b.readString(), "a");
    EXPECT_EQ(b.readString(), ""); // its count ends the message: zero bytes taken at the very end
    EXPECT_TRUE(b.ok());
    EXPECT_EQ(b.available(), 0u);
    // No bytes are left for a count, so this read fails. It returns the same empty text as the one
    // before, and only isBad() tells the two apart.
    EXPECT_EQ(b.readString(), "");
    EXPECT_TRUE(b.isBad());
}

TEST(ByteArray, TextsReadWholeWhateverTheirLengthAndTheBytesBehindThem) {
    // Short texts with enough message behind them take a fixed-size copy; the rest take the
    // counted one. Either way a text ends where its count says and the next field follows.
    for (std::size_t len : {0u, 1u, 2u, 9u, 14u, 15u, 16u, 40u}) {
        // Every length is paired with every number of bytes behind it, since which copy is taken
        // depends on both.
        for (std::size_t behind : {0u, 1u, 10u, 11u, 12u, 30u}) {
            SCOPED_TRACE(testing::Message() << "length " << len << ", bytes behind " << behind);
            std::string text;
            for (std::size_t k = 0; k < len; ++k)
                text += static_cast<char>(0xC0 + k); // not zero, so a cut or a zero fill shows
            ByteArray b;
            b.writeString(text);
            // The bytes behind count up from 1, so a read that starts too early or too late gives
            // a wrong number.
            for (std::size_t k = 0; k < behind; ++k)
                b.writeByte(static_cast<std::uint8_t>(k + 1));
            const std::string got = b.readString();
            EXPECT_EQ(got, text);
            EXPECT_EQ(got.size(), len);
            EXPECT_EQ(got.c_str()[len], '\0');
            EXPECT_EQ(b.position(), 4 + len);
            for (std::size_t k = 0; k < behind; ++k)
                EXPECT_EQ(b.readByte(), k + 1);
            EXPECT_TRUE(b.ok());
            EXPECT_EQ(b.available(), 0u);
        }
    }
    // A short count with fewer bytes than it announces is refused, however many it is short of.
    for (std::uint32_t count : {1u, 5u, 15u}) {
        ByteArray b;
        // The counts 1, 5 and 15 are followed by 0, 4 and 14 bytes, one too few each time.
        b.writeUInt(count).writeBytes("abcdefghijklmnop", count - 1);
        EXPECT_EQ(b.readString(), "");
        EXPECT_TRUE(b.isBad());
    }
}

TEST(ByteArray, TheBytesViewReadsComparesAndCopiesLikeAByteVector) {
    const std::vector<std::uint8_t> raw = bytesOf({0x70, 0x01, 0xFF, 0, 0x80});
    ByteArray b(raw);
    const core::ByteView v = b.bytes();
    EXPECT_EQ(v, raw);
    // The four bytes match the start of the view, but the lengths differ, so the two are not
    // equal.
    EXPECT_FALSE(v == bytesOf({0x70, 0x01, 0xFF, 0}));
    EXPECT_EQ(v.size(), raw.size());
    EXPECT_EQ(v[2], 0xFF);
    // The view points at the array's own bytes and copies nothing, so it must not be used once
    // those bytes have moved or gone. Turning it into a vector, as below, makes a copy that lasts.
    EXPECT_EQ(v.data(), b.data());
    const std::vector<std::uint8_t> copy = v;
    EXPECT_EQ(copy, raw);
    EXPECT_EQ(std::vector<std::uint8_t>(v.begin() + 1, v.end()), bytesOf({0x01, 0xFF, 0, 0x80}));
    EXPECT_TRUE(ByteArray().bytes().empty());
    // Built from the wire form, the same bytes read the same.
    ByteArray w(ByteArray::Bytes{0x70, 0x01, 0xFF, 0, 0x80});
    EXPECT_EQ(w.bytes(), v);
    EXPECT_EQ(w.readUShort(), 0x7001);
    // 0xFF00 has its top bit set and reads as -256 when signed, whereas readByte is unsigned and
    // gives 0x80 as 128.
    EXPECT_EQ(w.readShort(), -256);
    EXPECT_EQ(w.readByte(), 0x80);
    EXPECT_TRUE(w.ok());
}

TEST(ByteArray, CopiesMovesAndWritesKeepTheReadPosition) {
    ByteArray src;
    src.writeInt(1).writeInt(2).writeInt(3);
    EXPECT_EQ(src.readInt(), 1);

    // The copy takes over the position with the bytes and continues at the second number, not at
    // the start.
    ByteArray copy(src);
    EXPECT_EQ(copy.position(), 4u);
    EXPECT_EQ(copy.readInt(), 2);
    EXPECT_EQ(src.readInt(), 2); // the copy reads its own bytes
    ByteArray assigned;
    assigned = copy;
    EXPECT_EQ(assigned.readInt(), 3);
    const ByteArray& self = assigned;
    // Assigning an array to itself has to keep its bytes and its position, here 12, the end of the
    // three numbers.
    assigned = self;
    EXPECT_EQ(assigned.position(), 12u);

    // src has read two numbers by now, so the position that moves along is 8 and the third number
    // comes next.
    ByteArray moved(std::move(src));
    EXPECT_EQ(moved.position(), 8u);
    EXPECT_EQ(moved.readInt(), 3);
    EXPECT_EQ(src.length(), 0u); // NOLINT(bugprone-use-after-move): a moved-from array is empty
    EXPECT_EQ(src.readByte(), 0);
    ByteArray target;
    target = std::move(copy);
    EXPECT_EQ(target.readInt(), 3);

    // Growing the bytes (and so maybe moving them) keeps the cursor on the same byte.
    ByteArray grow;
    grow.writeShort(7);
    EXPECT_EQ(grow.readShort(), 7);
    // Adds 4000 bytes behind the 2 already read. The position is still 2 afterwards, so the next
    // read gives the first number added.
    for (int k = 0; k < 1000; ++k)
        grow.writeInt(k);
    EXPECT_EQ(grow.position(), 2u);
    EXPECT_EQ(grow.readInt(), 0);
    EXPECT_EQ(grow.readInt(), 1);

    ByteArray bad;
    // The array is empty, so its position equals its length whether it is bad or not. The mark has
    // to be copied by itself.
    bad.markBad();
    const ByteArray badCopy(bad);
    EXPECT_TRUE(badCopy.isBad());
}

TEST(ByteArray, GetValuesAtGivesKindNumberAndText) {
    ByteArray b;
    b.writeString("名").writeShort(-3).writeString("x");
    const auto v = b.getValues("zsz");
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(v.at(1).kind, 'z');
    EXPECT_EQ(v.at(1).str, "名");
    // An entry fills the part that fits its letter: a text has num 0, a number has an empty str.
    EXPECT_EQ(v.at(1).num, 0);
    EXPECT_EQ(v.number(1), 0);
    EXPECT_EQ(v.at(2).num, -3);
    EXPECT_TRUE(v.at(2).str.empty());
    EXPECT_EQ(v.z(2), "");
    EXPECT_EQ(v.z(3), "x");
    // A position past the last value gives an entry of kind 0, the same as the unused position 0.
    EXPECT_EQ(v.at(4).kind, 0);
    // Values that no getValues call has filled can be asked as well: the size is 0, and a lookup
    // answers 0 or empty.
    const core::WireValues none;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.kind(1), 0);
    EXPECT_EQ(none.z(0), "");
}

} // namespace byte_array_test
