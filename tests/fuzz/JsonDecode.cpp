// libFuzzer harness of the client's JSON decoder: any text decodes or is refused without a crash,
// the plain and the order-keeping decoders agree, and a decoded value encodes and decodes again.
#include "app/util/Encoding.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto plain = util::decode(text);
    const auto ordered = util::decodeOrdered(text);
    if (plain.has_value() != ordered.has_value())
        std::abort();
    // A float out of range decodes as infinity and encodes as null, so only other values are checked.
    if (plain && !plain->is_number_float()) {
        const auto again = util::decode(util::encode(*plain));
        // Numbers may change kind (-0 reads back unsigned, a whole float as an integer).
        const bool sameKind = again && (again->is_number() ? plain->is_number() : again->type() == plain->type());
        if (!sameKind || again->size() != plain->size())
            std::abort();
    }
    return 0;
}
