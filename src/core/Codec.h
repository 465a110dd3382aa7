// Byte codecs shared by the client and the test peers: base64, MD5, zlib.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace core::codec {

// Standard base64: alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks.
std::string base64Encode(std::string_view bytes);
// Strict decoding: nothing for a length that is not a multiple of 4, a character outside the
// alphabet (line breaks included) or misplaced padding.
std::optional<std::string> base64Decode(std::string_view text);

// Lower-case hex MD5 digest (32 characters).
std::string md5Hex(std::string_view bytes);

// Inflates one complete zlib stream of exactly `size` bytes. Fails (nothing) when the stream is
// corrupt, does not end inside the input, has bytes after its end, or inflates to more than
// maxOut bytes; never allocates more than maxOut (+ one chunk).
std::optional<std::string> inflateZlib(const std::uint8_t* data, std::size_t size, std::size_t maxOut);

// The same with a zlib stream and a scratch buffer kept from one text to the next.
class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    std::optional<std::string> inflate(const std::uint8_t* data, std::size_t size, std::size_t maxOut);

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    std::unique_ptr<z_stream_s> m_stream;
    std::unique_ptr<std::uint8_t[]> m_scratch;
    bool m_ready = false;
};
// A zlib stream of the bytes (used by test peers and tools).
std::vector<std::uint8_t> deflateZlib(std::string_view bytes, int level = 6);

} // namespace core::codec
