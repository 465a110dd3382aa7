// Shared utilities.
#pragma once
#include <string_view>

namespace util {

// True when the text may not be used as a name or sent: only ASCII letters and digits (any byte
// below 192 when `symbol` is set), lone bytes 192..227, and three-byte characters led by 228..239
// pass; a byte of 240 or more fails, as does a character cut short or missing a continuation
// byte, and a text that is a blocked word as a whole.
bool checkInvalidChar(std::string_view text, bool symbol = false);

} // namespace util
