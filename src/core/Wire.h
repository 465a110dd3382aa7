// The game-server wire format. docs/wire.md says the same in prose; change both together.
//
// Stream framing
//   The TCP stream is a sequence of frames: a 4-byte big-endian unsigned body length, then the body.
//   The body length is at least 2 (the id) and at most kMaxFrameBody (4 MiB); any other length is a
//   broken stream and the connection is closed. Frames carry no other header, checksum or padding.
//
// Message body
//   The body starts with the message id as a 16-bit big-endian number, followed by the fields in
//   the message's wire order, back to back, with no alignment or tags.
//
// Field encodings (all numbers big-endian, i.e. network order; integers two's complement)
//   short   2 bytes, signed (readUShort gives the same bits unsigned)
//   int     4 bytes, signed
//   uint    4 bytes, unsigned
//   int64   8 bytes, signed
//   byte    1 byte, unsigned
//   float   4 bytes, the bits of an IEEE 754 binary32
//   double  8 bytes, the bits of an IEEE 754 binary64
//   string  uint32 byte count, then that many bytes of UTF-8 (no terminator); the count must fit
//           in what is left of the message. The bytes are passed through as they are.
//   zipped  a zlib stream (RFC 1950, deflate inside) of n bytes, where n is the int field read
//   string  just before it; it inflates to a UTF-8 text of at most kMaxInflated (4 MiB) bytes.
//           An inflated size above the cap, a stream that does not end within its n bytes, or a
//           corrupt stream makes the read fail.
//
// A read that runs past the end of a message, or fails as above, marks the message bad; the
// handler drops the whole message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace core::wire {

inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kMinFrameBody = 2;
inline constexpr std::size_t kMaxFrameBody = 4u * 1024 * 1024;
inline constexpr std::size_t kMaxInflated = 4u * 1024 * 1024;

// Appends one frame (header and body) to out. Returns false (and appends nothing) when the body
// length is outside [kMinFrameBody, kMaxFrameBody].
bool appendFrame(std::vector<std::uint8_t>& out, const std::uint8_t* body, std::size_t size);

// Splits a byte stream into frame bodies. Bytes may arrive in any chunking; a frame whose
// header announces an illegal length makes the decoder bad for good (the stream cannot be
// resynchronised), without buffering that frame's body.
class FrameDecoder {
public:
    void feed(const std::uint8_t* data, std::size_t size);
    // Moves the next complete body into out; false when none is complete yet or the stream is bad.
    // The char8_t form is what a ByteArray takes over without a copy.
    bool next(std::vector<std::uint8_t>& out);
    bool next(std::vector<char8_t>& out);
    bool bad() const { return m_bad; }
    // The announced body length that made the stream bad (0 when not bad).
    std::uint64_t badLength() const { return m_badLength; }
    std::size_t buffered() const { return m_buf.size() - m_pos; }
    void reset();

private:
    void checkHeader();
    template <class Byte> bool nextInto(std::vector<Byte>& out);

    // Grows without zero-filling: every byte is copied in right after.
    template <class T> struct Uninitialized : std::allocator<T> {
        template <class U> struct rebind { using other = Uninitialized<U>; };
        Uninitialized() = default;
        template <class U> Uninitialized(const Uninitialized<U>& /*unused*/) noexcept {}
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... Args> void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    // Bytes as a ByteArray keeps them, so a body for one is a plain copy and not a conversion.
    std::vector<char8_t, Uninitialized<char8_t>> m_buf;
    std::size_t m_pos = 0;
    bool m_bad = false;
    std::uint64_t m_badLength = 0;
};

} // namespace core::wire
