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
// At most maxBytes bytes of s, cut before a character that would not fit whole.
std::string clip(std::string_view s, size_t maxBytes);
// The same cut, as a view into s.
std::string_view clipped(std::string_view s, size_t maxBytes);
// s without control characters (U+0000-U+001F, U+007F, U+0080-U+009F), which a label would draw
// as boxes or use to break its lines; every other byte stays as it came.
std::string stripControls(std::string_view s);

// The most a text widget holds, whatever it is handed: a label's layout, and a rich text's, then
// costs what this allows. Far above what any label shows in full.
inline constexpr size_t kMaxWidgetTextBytes = 16u << 10;
// s as a text widget keeps it: cut to kMaxWidgetTextBytes before a character that would not fit.
std::string widgetText(const std::string& s);

} // namespace host::utf8
