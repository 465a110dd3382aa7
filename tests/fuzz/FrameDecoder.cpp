// libFuzzer harness of the stream framing: the input is a byte stream, cut into chunks by its own
// first bytes. Delivered in one piece or in chunks, the stream gives the same bodies and the same
// verdict, and every body is of a legal length.
#include "core/Wire.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Result {
    std::vector<std::vector<uint8_t>> bodies;
    bool bad = false;
};

Result decode(const uint8_t* data, size_t size, const uint8_t* cuts, size_t cutCount) {
    core::wire::FrameDecoder d;
    Result r;
    size_t pos = 0, k = 0;
    while (pos < size) {
        size_t n = cutCount ? 1 + cuts[k++ % cutCount] : size;
        if (n > size - pos)
            n = size - pos;
        d.feed(data + pos, n);
        pos += n;
        std::vector<uint8_t> body;
        while (d.next(body))
            r.bodies.push_back(body);
    }
    r.bad = d.bad();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t cutCount = data[0] % 8;
    if (size < 1 + cutCount)
        return 0;
    const uint8_t* cuts = data + 1;
    const uint8_t* stream = data + 1 + cutCount;
    const size_t streamSize = size - 1 - cutCount;

    const Result whole = decode(stream, streamSize, nullptr, 0);
    const Result chunked = decode(stream, streamSize, cuts, cutCount);
    if (whole.bad != chunked.bad || whole.bodies != chunked.bodies)
        std::abort();
    size_t total = 0;
    for (const auto& b : whole.bodies) {
        if (b.size() < core::wire::kMinFrameBody || b.size() > core::wire::kMaxFrameBody)
            std::abort();
        total += core::wire::kHeaderSize + b.size();
    }
    if (total > streamSize)
        std::abort();
    return 0;
}
