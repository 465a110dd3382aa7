/*
 * Converts between UTF-8 and code points, and limits or filters text. Character counts go through
 * decode, which checks every sequence, so length and truncate agree on what a character is. The
 * byte-based helpers, clipped and stripControls, work on the raw bytes and leave malformed input
 * as it is.
 */
#include "host/Utf8.h"

namespace host::utf8 {

std::u32string decode(std::string_view s) {
    std::u32string out;
    // The byte count is an upper bound, since each pass consumes at least one byte and adds one
    // code point.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A stray continuation byte, or a byte that can't start a sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked first so that the loop never reads past the end: a three-byte lead at index 0 of
        // a two-byte string fails, as 0 + 2 < 2 is false.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the range are malformed too.
        static constexpr char32_t minForLen[4] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 80 yields 0, below the minimum of 0x80 for two bytes, and is refused.
        if (!ok || cp < minForLen[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a good character after a broken sequence survives:
            // E2 82 41 becomes U+FFFD, U+FFFD, 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Expects valid code points, which is what decode returns; nothing is checked here.
std::string encode(std::u32string_view cps) {
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC takes this branch: 0xE0|2, 0x80|2, 0x80|0x2C give E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

size_t length(std::string_view s) {
    return decode(s).size();
}

std::string truncate(std::string_view s, size_t maxChars) {
    std::u32string cps = decode(s);
    // Text that fits returns byte for byte, malformed parts included. Text that is cut is encoded
    // anew, so each bad byte before the cut turns into a three-byte U+FFFD.
    if (cps.size() <= maxChars)
        return std::string(s);
    cps.resize(maxChars);
    return encode(cps);
}

std::string_view clipped(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes)
        return s;
    // s[end] is the first byte left out, and exists because s is longer than maxBytes. For 61 E2
    // 82 AC with maxBytes 3, end steps from 3 back to 1, the lead byte, and only 61 is kept.
    size_t end = maxBytes;
    // Back over the continuation bytes of a character cut in two (at most three of them).
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(s[end]) >> 6) == 0x2; ++k)
        --end;
    if ((static_cast<unsigned char>(s[end]) >> 6) == 0x2)
        end = maxBytes; // not UTF-8 here: a cut anywhere is as good
    return s.substr(0, end);
}

std::string clip(std::string_view s, size_t maxBytes) {
    return std::string(clipped(s, maxBytes));
}

std::string stripControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t kept = 0; // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t drop = c < 0x20 || c == 0x7F ? 1 : 0;
        // U+0080-U+009F are 0xC2 0x80-0x9F.
        if (c == 0xC2 && i + 1 < s.size()) {
            // Only this range is dropped: C2 85 goes, C2 A9 stays.
            const auto n = static_cast<unsigned char>(s[i + 1]);
            drop = n >= 0x80 && n <= 0x9F ? 2 : 0;
        }
        if (drop == 0)
            continue;
        // Copies the run before the dropped bytes in one go. For "a\nb" this appends "a" and sets
        // kept to 2; the append after the loop adds "b".
        out.append(s, kept, i - kept);
        // The loop's own ++i accounts for the last dropped byte.
        i += drop - 1;
        kept = i + 1;
    }
    out.append(s, kept);
    return out;
}

std::string widgetText(const std::string& s) {
    return s.size() <= kMaxWidgetTextBytes ? s : clip(s, kMaxWidgetTextBytes);
}

} // namespace host::utf8
