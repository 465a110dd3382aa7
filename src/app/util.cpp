#include "app/util.h"

#include "app/Const.h"

namespace util {

namespace {

// True when `need` continuation bytes (0x80..0xBF) follow position i.
bool continuationsFollow(std::string_view text, size_t i, size_t need) {
    if (i + need >= text.size())
        return false;
    for (size_t k = 1; k <= need; ++k) {
        unsigned char n = static_cast<unsigned char>(text[i + k]);
        if (n < 128 || n > 191)
            return false;
    }
    return true;
}

} // namespace

bool checkInvalidChar(std::string_view text, bool symbol) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 240)
            return true;
        if (c >= 228) {
            // A three-byte character of the Chinese range passes whole.
            if (!continuationsFollow(text, i, 2))
                return true;
            i += 2;
            continue;
        }
        if (c >= 192) {
            // Characters below that range: only the lead is passed over, so its continuation
            // bytes then meet the letter test; a sequence cut short is refused.
            if (!continuationsFollow(text, i, c >= 224 ? 2 : 1))
                return true;
            continue;
        }
        if (!symbol) {
            bool ascii = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!ascii)
                return true;
        }
    }
    return Const::pingbizhi(text);
}

} // namespace util
