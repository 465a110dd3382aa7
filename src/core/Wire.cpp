/*
 * Packs message bodies into length-prefixed frames and cuts an incoming byte stream back into
 * bodies. feed appends to m_buf, and next copies out the body at the read offset m_pos and moves
 * the offset past it. Both end in checkHeader, so the length of the frame at m_pos has been
 * range-checked before next uses it.
 */
#include "core/Wire.h"

#include <cstring>

namespace core::wire {

namespace {
// Reads four bytes unconditionally, so callers first check that kHeaderSize bytes are buffered.
std::uint32_t peekLength(const char8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
} // namespace

bool appendFrame(std::vector<std::uint8_t>& out, const std::uint8_t* body, std::size_t size) {
    if (size < kMinFrameBody || size > kMaxFrameBody)
        return false;
    const auto n = static_cast<std::uint32_t>(size);
    // Highest byte first: a body of 258 bytes gets the header 0, 0, 1, 2.
    const std::uint8_t header[kHeaderSize] = {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8),
                                              std::uint8_t(n)};
    out.insert(out.end(), header, header + kHeaderSize);
    out.insert(out.end(), body, body + size);
    return true;
}

void FrameDecoder::feed(const std::uint8_t* data, std::size_t size) {
    if (m_bad || size == 0)
        return;
    // Compact before growing so the buffer stays near one frame plus one read.
    if (m_pos > 0 && (m_pos == m_buf.size() || m_pos >= m_buf.size() / 2)) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(m_pos));
        m_pos = 0;
    }
    // A byte copy: inserting the bytes one by one as another type is a loop per byte.
    const std::size_t had = m_buf.size();
    m_buf.resize(had + size);
    std::memcpy(m_buf.data() + had, data, size);
    checkHeader();
}

void FrameDecoder::checkHeader() {
    if (m_bad || buffered() < kHeaderSize)
        return;
    const std::uint32_t len = peekLength(m_buf.data() + m_pos);
    if (len < kMinFrameBody || len > kMaxFrameBody) {
        // From here feed and next do nothing until reset is called.
        m_bad = true;
        m_badLength = len;
        m_buf.clear();
        m_buf.shrink_to_fit();
        m_pos = 0;
    }
}

template <class Byte> bool FrameDecoder::nextInto(std::vector<Byte>& out) {
    if (m_bad || buffered() < kHeaderSize)
        return false;
    const std::uint32_t len = peekLength(m_buf.data() + m_pos);
    // The check above keeps this unsigned subtraction from wrapping. With 10 bytes buffered and a
    // length of 8, only 6 body bytes are there, so the frame waits.
    if (buffered() - kHeaderSize < len)
        return false;
    const auto begin = m_buf.begin() + static_cast<std::ptrdiff_t>(m_pos + kHeaderSize);
    out.assign(begin, begin + len);
    m_pos += kHeaderSize + len;
    if (m_pos == m_buf.size()) {
        m_buf.clear();
        m_pos = 0;
    }
    // The following header may already be buffered. If it is illegal the decoder turns bad now,
    // yet the body just copied is still delivered.
    checkHeader();
    return true;
}

bool FrameDecoder::next(std::vector<std::uint8_t>& out) {
    return nextInto(out);
}

bool FrameDecoder::next(std::vector<char8_t>& out) {
    return nextInto(out);
}

void FrameDecoder::reset() {
    m_buf.clear();
    m_pos = 0;
    m_bad = false;
    m_badLength = 0;
}

} // namespace core::wire
