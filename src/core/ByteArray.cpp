/*
 * Decodes fields from a message buffer and appends big-endian values to it. Reads share one cursor
 * and one bad mark: a failure sends the cursor to the end, so later reads find nothing left.
 * Writes end in writeBytes, which appends and then restores the cursor, since growth can move the
 * buffer.
 */
#include "core/ByteArray.h"

#include "core/Codec.h"
#include "core/Wire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace core {

WireValue WireValues::at(std::size_t pos) const {
    const Slot& v = slot(pos);
    return {v.kind, v.num, v.kind == 'z' ? std::string_view(m_texts[v.text]) : std::string_view()};
}

// There is no conversion between kinds: a short of -5 reads as 0 here and as -5 through s() or
// number().
std::int32_t WireValues::i(std::size_t pos) const {
    const Slot& v = slot(pos);
    return v.kind == 'i' ? static_cast<std::int32_t>(v.num) : 0;
}

std::int16_t WireValues::s(std::size_t pos) const {
    const Slot& v = slot(pos);
    return v.kind == 's' ? static_cast<std::int16_t>(v.num) : 0;
}

std::int64_t WireValues::l(std::size_t pos) const {
    const Slot& v = slot(pos);
    return v.kind == 'l' ? v.num : 0;
}

const std::string& WireValues::z(std::size_t pos) const {
    // A static empty text gives the returned reference something lasting to point to on a
    // mismatch.
    static const std::string kEmpty;
    const Slot& v = slot(pos);
    return v.kind == 'z' ? m_texts[v.text] : kEmpty;
}

ByteArray::ByteArray(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size),
      m_cur(m_data.data()) {}

ByteArray::ByteArray(const ByteArray& other)
    : m_data(other.m_data), m_cur(m_data.data() + other.position()), m_bad(other.m_bad) {}

ByteArray::ByteArray(ByteArray&& other) noexcept
    : m_data(std::move(other.m_data)), m_cur(other.m_cur), m_bad(other.m_bad) {
    // A moved vector keeps its buffer, so the cursor still points into it; the source is left empty.
    other.clear();
}

ByteArray& ByteArray::operator=(const ByteArray& other) {
    if (this != &other) {
        m_data = other.m_data;
        // Computed after the assignment, which may have given m_data a new buffer; the offset
        // comes from the other array's own buffer.
        m_cur = m_data.data() + other.position();
        m_bad = other.m_bad;
    }
    return *this;
}

ByteArray& ByteArray::operator=(ByteArray&& other) noexcept {
    if (this != &other) {
        m_data = std::move(other.m_data);
        // Must be copied before other.clear() resets the source's cursor.
        m_cur = other.m_cur;
        m_bad = other.m_bad;
        other.clear();
    }
    return *this;
}

template <class U> void ByteArray::writeBE(U v) {
    std::uint8_t b[sizeof(U)];
    // The highest byte goes first: the 16-bit value 0x1234 shifts by 8 for 0x12, then by 0 for
    // 0x34.
    for (std::size_t k = 0; k < sizeof(U); ++k)
        b[k] = static_cast<std::uint8_t>(v >> (8 * (sizeof(U) - 1 - k)));
    writeBytes(b, sizeof(U));
}

std::string ByteArray::readStringByZip(std::int32_t n) {
    if (m_bad)
        return {};
    // A zlib stream has at least a header, so a count of zero is refused like a negative one.
    if (n <= 0) {
        markBad();
        return {};
    }
    const char8_t* p = take(static_cast<std::size_t>(n));
    if (!p)
        return {};
    // The cap limits how much memory a small stream can expand into. A failed inflation marks the
    // whole array bad, although the cursor has already passed the stream.
    auto text =
        codec::inflateZlib(reinterpret_cast<const std::uint8_t*>(p), static_cast<std::size_t>(n), wire::kMaxInflated);
    if (!text) {
        markBad();
        return {};
    }
    return std::move(*text);
}

WireValues ByteArray::getValues(std::string_view format) {
    WireValues out;
    // One slot per letter is made up front, so positions stay valid for the caller even when the
    // message ends early.
    out.m_slots.resize(format.size());
    std::size_t texts = 0;
    for (const char c : format)
        texts += c == 'z';
    out.m_texts.reserve(texts);
    // The cursor in locals: the byte loads and the slot stores cannot alias them, so they stay in
    // registers for the whole run instead of going through memory at every field.
    const char8_t* cur = m_cur;
    const char8_t* const stop = end();
    bool bad = m_bad;
    for (std::size_t k = 0; k < format.size(); ++k) {
        WireValues::Slot& v = out.m_slots[k];
        v.kind = format[k];
        switch (format[k]) {
        case 'i':
            // The cast to a signed 32-bit value comes before widening, so FF FF FF FE becomes -2
            // and not 4294967294.
            v.num = static_cast<std::int32_t>(readBE<std::uint32_t>(cur, stop, bad));
            break;
        case 's':
            v.num = static_cast<std::int16_t>(readBE<std::uint16_t>(cur, stop, bad));
            break;
        case 'l':
            v.num = static_cast<std::int64_t>(readBE<std::uint64_t>(cur, stop, bad));
            break;
        case 'z': {
            const std::uint32_t n = readBE<std::uint32_t>(cur, stop, bad);
            // Taken before the text is added, so it is the index the new text will get.
            v.text = static_cast<std::uint32_t>(out.m_texts.size());
            // The length is compared with the bytes left instead of being added to the cursor,
            // which a huge value could carry past the buffer. With length 10 and 4 bytes left, the
            // run turns bad and an empty text is stored, keeping the slot's index valid.
            if (n > static_cast<std::size_t>(stop - cur)) {
                bad = true;
                cur = stop;
                out.m_texts.emplace_back();
            } else {
                out.m_texts.emplace_back(reinterpret_cast<const char*>(cur), n);
                cur += n;
            }
            break;
        }
        default:
            // With the cursor at the end, the remaining letters still get their slots, holding 0
            // or an empty text.
            v.kind = 0;
            bad = true;
            cur = stop;
            break;
        }
    }
    // The members are brought up to date only here, after the loop has worked on the local copies.
    m_cur = cur;
    m_bad = bad;
    return out;
}

std::int32_t ByteArray::readCount(std::int32_t maxCount, std::size_t minRecordBytes) {
    const std::int32_t n = readInt();
    if (m_bad || !checkCount(n, maxCount, minRecordBytes))
        return 0;
    return n;
}

// Dividing the bytes left avoids the overflow that count * minRecordBytes could cause. For 3
// records of 8 bytes with 23 bytes left, 23 / 8 = 2, so the count is refused. The negative test
// comes first, which makes the unsigned cast valid.
bool ByteArray::checkCount(std::int64_t count, std::int64_t maxCount, std::size_t minRecordBytes) {
    if (m_bad)
        return false;
    if (minRecordBytes == 0)
        minRecordBytes = 1;
    if (count < 0 || count > maxCount || static_cast<std::uint64_t>(count) > available() / minRecordBytes) {
        markBad();
        return false;
    }
    return true;
}

ByteArray& ByteArray::writeShort(std::int16_t v) {
    writeBE(static_cast<std::uint16_t>(v));
    return *this;
}
ByteArray& ByteArray::writeUShort(std::uint16_t v) {
    writeBE(v);
    return *this;
}
ByteArray& ByteArray::writeInt(std::int32_t v) {
    writeBE(static_cast<std::uint32_t>(v));
    return *this;
}
ByteArray& ByteArray::writeUInt(std::uint32_t v) {
    writeBE(v);
    return *this;
}
ByteArray& ByteArray::writeInt64(std::int64_t v) {
    writeBE(static_cast<std::uint64_t>(v));
    return *this;
}
ByteArray& ByteArray::writeByte(std::uint8_t v) {
    return writeBytes(&v, 1);
}
ByteArray& ByteArray::writeFloat(float v) {
    writeBE(std::bit_cast<std::uint32_t>(v));
    return *this;
}
ByteArray& ByteArray::writeDouble(double v) {
    writeBE(std::bit_cast<std::uint64_t>(v));
    return *this;
}
ByteArray& ByteArray::writeString(std::string_view s) {
    // Longer texts cannot travel in one frame anyway; cut rather than wrap the count.
    const std::size_t n = std::min<std::size_t>(s.size(), std::numeric_limits<std::uint32_t>::max());
    writeBE(static_cast<std::uint32_t>(n));
    return writeBytes(s.data(), n);
}
// The count written is the compressed size, not the length of s, since the reader uses it to find
// the stream's end.
ByteArray& ByteArray::writeStringByZip(std::string_view s) {
    const std::vector<std::uint8_t> z = codec::deflateZlib(s);
    writeInt(static_cast<std::int32_t>(z.size()));
    return writeBytes(z.data(), z.size());
}
ByteArray& ByteArray::writeBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Saved as an offset before the insert, which may free the buffer the cursor points into. At
    // position 4 of 10 bytes, writing 2 gives length 12 with the cursor at 4 again. The source
    // bytes must not lie in this array, for the same reason.
    const std::size_t pos = position();
    m_data.insert(m_data.end(), p, p + size);
    reseat(pos);
    return *this;
}

void ByteArray::clear() {
    m_data.clear();
    m_cur = m_data.data();
    m_bad = false;
}

} // namespace core
