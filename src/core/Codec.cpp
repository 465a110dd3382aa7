#include "core/Codec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

namespace core::codec {

namespace {
bool isB64(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

std::string base64Encode(std::string_view bytes) {
    if (bytes.empty())
        return {};
    std::string out;
    out.resize(4 * ((bytes.size() + 2) / 3));
    // EVP_EncodeBlock takes an int length; encode in slices that are multiples of 3.
    constexpr std::size_t kSlice = 3u * 1024 * 1024;
    std::size_t in = 0, o = 0;
    while (in < bytes.size()) {
        const std::size_t n = std::min(kSlice, bytes.size() - in);
        const int w = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + o),
                                      reinterpret_cast<const unsigned char*>(bytes.data() + in), static_cast<int>(n));
        o += static_cast<std::size_t>(w);
        in += n;
    }
    out.resize(o);
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.empty())
        return std::string();
    if (text.size() % 4 != 0 || text.size() > std::size_t(INT_MAX))
        return std::nullopt;
    std::size_t pad = 0;
    if (text.back() == '=')
        pad = (text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - pad; ++i)
        if (!isB64(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    std::string out;
    out.resize(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1)
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

Inflater::Inflater() : m_stream(std::make_unique<z_stream>()), m_scratch(new std::uint8_t[kChunk]) {}

Inflater::~Inflater() {
    if (m_ready)
        inflateEnd(m_stream.get());
}

std::optional<std::string> Inflater::inflate(const std::uint8_t* data, std::size_t size, std::size_t maxOut) {
    if (size == 0 || size > std::size_t(UINT_MAX))
        return std::nullopt;
    z_stream& zs = *m_stream;
    if (!m_ready) {
        zs = z_stream{};
        if (inflateInit(&zs) != Z_OK)
            return std::nullopt;
        m_ready = true;
    } else if (inflateReset(&zs) != Z_OK) {
        return std::nullopt;
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::string out;
    int rc = Z_OK;
    for (;;) {
        // One byte of headroom above the cap tells "exactly maxOut" from "more than maxOut".
        const std::size_t room = std::min(kChunk, maxOut + 1 - out.size());
        zs.next_out = m_scratch.get();
        zs.avail_out = static_cast<uInt>(room);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(m_scratch.get()), room - zs.avail_out);
        if (out.size() > maxOut)
            return std::nullopt;
        if (rc == Z_STREAM_END)
            return zs.avail_in == 0 ? std::optional<std::string>(std::move(out)) : std::nullopt;
        if (rc != Z_OK)
            return std::nullopt; // corrupt, or Z_BUF_ERROR: input ended mid-stream
        if (zs.avail_in == 0 && zs.avail_out != 0)
            return std::nullopt; // consumed everything without an end
    }
}

std::optional<std::string> inflateZlib(const std::uint8_t* data, std::size_t size, std::size_t maxOut) {
    // One stream and scratch buffer per thread, reset for each text instead of built anew.
    thread_local Inflater inflater;
    return inflater.inflate(data, size, maxOut);
}

std::vector<std::uint8_t> deflateZlib(std::string_view bytes, int level) {
    uLongf cap = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(cap);
    if (compress2(out.data(), &cap, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  level) != Z_OK)
        return {};
    out.resize(cap);
    return out;
}

} // namespace core::codec
