// UTF-8 helpers for text widgets: lengths and limits count characters, not bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace host::utf8 {

// Decodes to code points; malformed or truncated sequences become U+FFFD, one per bad byte.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view cps);
// Number of characters (code points) in s.
size_t length(std::string_view s);
// The first maxChars characters of s.
std::string truncate(std::string_view s, size_t maxChars);

} // namespace host::utf8
