#include "core/ByteArray.h"

#include "core/Codec.h"
#include "core/Wire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace core {

namespace {
const WireValue& noValue() {
    static const WireValue v;
    return v;
}
} // namespace

const WireValue& WireValues::at(std::size_t pos) const {
    if (pos == 0 || pos >= m_items.size())
        return noValue();
    return m_items[pos];
}

std::int32_t WireValues::i(std::size_t pos) const {
    const WireValue& v = at(pos);
    return v.kind == 'i' ? static_cast<std::int32_t>(v.num) : 0;
}

std::int16_t WireValues::s(std::size_t pos) const {
    const WireValue& v = at(pos);
    return v.kind == 's' ? static_cast<std::int16_t>(v.num) : 0;
}

std::int64_t WireValues::l(std::size_t pos) const {
    const WireValue& v = at(pos);
    return v.kind == 'l' ? v.num : 0;
}

const std::string& WireValues::z(std::size_t pos) const {
    return at(pos).str;
}

std::int64_t WireValues::number(std::size_t pos) const {
    return at(pos).num;
}

ByteArray::ByteArray(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size) {}

template <class U> void ByteArray::writeBE(U v) {
    std::uint8_t b[sizeof(U)];
    for (std::size_t k = 0; k < sizeof(U); ++k)
        b[k] = static_cast<std::uint8_t>(v >> (8 * (sizeof(U) - 1 - k)));
    m_data.insert(m_data.end(), b, b + sizeof(U));
}

std::string ByteArray::readStringByZip(std::int32_t n) {
    if (m_bad)
        return {};
    if (n <= 0) {
        markBad();
        return {};
    }
    const std::uint8_t* p = take(static_cast<std::size_t>(n));
    if (!p)
        return {};
    auto text = codec::inflateZlib(p, static_cast<std::size_t>(n), wire::kMaxInflated);
    if (!text) {
        markBad();
        return {};
    }
    return std::move(*text);
}

WireValues ByteArray::getValues(std::string_view format) {
    WireValues out;
    out.m_items.resize(format.size() + 1);
    for (std::size_t k = 0; k < format.size(); ++k) {
        WireValue& v = out.m_items[k + 1];
        v.kind = format[k];
        switch (format[k]) {
        case 'i':
            v.num = readInt();
            break;
        case 's':
            v.num = readShort();
            break;
        case 'l':
            v.num = readInt64();
            break;
        case 'z':
            v.str = readString();
            break;
        default:
            v.kind = 0;
            markBad();
            break;
        }
    }
    return out;
}

std::int32_t ByteArray::readCount(std::int32_t maxCount, std::size_t minRecordBytes) {
    const std::int32_t n = readInt();
    if (m_bad || !checkCount(n, maxCount, minRecordBytes))
        return 0;
    return n;
}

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
    m_data.push_back(v);
    return *this;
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
ByteArray& ByteArray::writeStringByZip(std::string_view s) {
    const std::vector<std::uint8_t> z = codec::deflateZlib(s);
    writeInt(static_cast<std::int32_t>(z.size()));
    return writeBytes(z.data(), z.size());
}
ByteArray& ByteArray::writeBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + size);
    return *this;
}

void ByteArray::clear() {
    m_data.clear();
    m_pos = 0;
    m_bad = false;
}

} // namespace core
