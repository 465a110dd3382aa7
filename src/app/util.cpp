#include "app/util.h"

#include "app/Const.h"

namespace util {

bool checkInvalidChar(std::string_view text, bool symbol) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 240)
            return true;
        if (c >= 228) {
            // Lead byte of a three-byte character of the Chinese range: two continuation bytes follow.
            if (i + 2 >= text.size())
                return true;
            for (size_t k = 1; k <= 2; ++k) {
                unsigned char n = static_cast<unsigned char>(text[i + k]);
                if (n < 128 || n > 191)
                    return true;
            }
            i += 2;
            continue;
        }
        if (c < 192 && !symbol) {
            bool ascii = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!ascii)
                return true;
        }
    }
    return Const::pingbizhi(text);
}

} // namespace util
