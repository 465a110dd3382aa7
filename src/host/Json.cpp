#include "host/Json.h"

#include "host/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

namespace {

// The bytes that matter outside a string: the brackets, separators and quotes.
constexpr auto kStructural = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned char c : std::string_view("\"[]{},"))
        t[c] = 1;
    return t;
}();

// The index just past the closing quote of the string whose opening quote is at `open`, or npos
// when it has none. A quote is escaped when an odd run of back-slashes stands before it; memchr
// finds the candidates, so a long text costs little more than a copy.
size_t stringEnd(std::string_view text, size_t open) {
    const size_t n = text.size();
    // Most strings are short: a plain loop ends them sooner than a call.
    size_t i = open + 1;
    for (const size_t shortEnd = std::min(n, open + 33); i < shortEnd; ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    for (; i < n; ++i) {
        const void* q = std::memchr(text.data() + i, '"', n - i);
        if (!q)
            break;
        i = static_cast<size_t>(static_cast<const char*>(q) - text.data());
        size_t slashes = 0;
        while (i - slashes > open + 1 && text[i - slashes - 1] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

// One pass over the text before parsing: bracket depth outside strings (the parser and the writer
// recurse per level), and the tree's size. Values are counted as containers plus separators, an
// upper bound of the values the parser would make; the tree's bytes as the text's bytes plus a
// fixed cost per value. A text over a budget is refused before any value is made.
bool jsonWithinBudget(std::string_view text) {
    if (text.size() > kMaxJsonBytes)
        return false;
    // Runs of bytes that are no bracket, separator or quote are skipped in a tight loop.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t depth = 0, values = 1;
    for (size_t i = 0; i < n; ++i) {
        while (i < n && !kStructural[p[i]])
            ++i;
        if (i == n)
            break;
        switch (p[i]) {
        case '"': {
            // The string's body, up to its closing quote.
            const size_t end = stringEnd(text, i);
            i = end == std::string_view::npos ? n : end - 1; // unclosed: the parser refuses it
            break;
        }
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth)
                return false;
            [[fallthrough]];
        case ',':
            if (++values > kMaxJsonElements)
                return false;
            break;
        default: // ']' or '}'
            if (depth > 0)
                --depth;
            break;
        }
    }
    return text.size() + values * kJsonValueCost <= kMaxJsonBytes;
}

template <class Json> std::optional<Json> decodeJsonAny(std::string_view text) {
    if (!jsonWithinBudget(text))
        return std::nullopt;
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// The text with the caps applied before it is parsed, so that what is cut is never made: each
// string (keys too) keeps its first textBytes bytes as written, cut before an escape, a character
// or a pair of surrogate escapes that would not fit whole (what it decodes to is never longer than
// that); each list keeps its first listEntries entries and the rest, up to its closing bracket, is
// left out. A text broken outside the tails left out stays broken. The same pass measures the whole text against the
// decoder's budget, as jsonWithinBudget does: false, and nothing to parse, for a text over it.
bool capJsonText(std::string_view text, JsonCaps caps, JsonCapsHit& hit, std::string& out) {
    const size_t n = text.size();
    if (n > kMaxJsonBytes)
        return false;
    size_t values = 1, kept = 1; // values in the whole text, and in what is kept of it
    out.clear();
    out.reserve(std::min(n, size_t(64) << 10));
    // Entries begun so far in each open container; kObject for an object.
    constexpr size_t kObject = SIZE_MAX;
    std::vector<size_t> open;
    auto hexAt = [&](size_t at, unsigned& v) {
        if (at + 4 > n)
            return false;
        v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[at + k];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        return true;
    };
    // The bytes of the piece of a string at i: an escape (a surrogate pair as one), or a character.
    auto pieceAt = [&](size_t i) -> size_t {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            unsigned hi = 0, lo = 0;
            if (i + 1 < n && text[i + 1] == 'u' && hexAt(i + 2, hi)) {
                if (hi >= 0xD800 && hi <= 0xDBFF && i + 11 < n && text[i + 6] == '\\' && text[i + 7] == 'u' &&
                    hexAt(i + 8, lo) && lo >= 0xDC00 && lo <= 0xDFFF)
                    return 12;
                return 6;
            }
            return 2;
        }
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A character cut by the end of the text, or broken, goes byte by byte.
        for (size_t k = 1; k < len; ++k)
            if (i + k >= n || (static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return 1;
        return len;
    };
    // Past the string whose opening quote is at i: the index after its closing quote, or npos
    // when it has none.
    auto skipString = [&](size_t i) { return stringEnd(text, i); };
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            if (!open.empty() && open.back() == 0)
                open.back() = 1; // a text as the first entry of the list around
            out += '"';
            size_t at = i + 1, kept = 0;
            bool cut = false;
            while (at < n && text[at] != '"') {
                const size_t len = std::min(pieceAt(at), n - at);
                if (kept + len > caps.textBytes) {
                    cut = true;
                    break;
                }
                out.append(text.data() + at, len);
                kept += len;
                at += len;
            }
            if (cut) {
                ++hit.textsCut;
                at = skipString(i);
                if (at == std::string_view::npos)
                    break; // an unclosed string stays unclosed
                out += '"';
                i = at;
                continue;
            }
            if (at < n)
                out += '"';
            i = at + 1;
            continue;
        }
        if (c == '[' || c == '{') {
            if (open.size() >= kMaxJsonDepth || ++values > kMaxJsonElements)
                return false;
            if (++kept > caps.values) {
                hit.tooManyValues = true;
                return false;
            }
            if (!open.empty() && open.back() != kObject && open.back() == 0)
                open.back() = 1; // the first entry of the list around
            open.push_back(c == '[' ? 0 : kObject);
            out += c;
            ++i;
            continue;
        }
        if (c == ']' || c == '}') {
            if (!open.empty())
                open.pop_back();
            out += c;
            ++i;
            continue;
        }
        if (c == ',' && ++values > kMaxJsonElements)
            return false;
        if (c == ',' && !open.empty() && open.back() != kObject) {
            if (open.back() < caps.listEntries) {
                if (++kept > caps.values) {
                    hit.tooManyValues = true;
                    return false;
                }
                ++open.back();
                out += c;
                ++i;
                continue;
            }
            // The entries past the cap, to the list's own closing bracket; runs of bytes that are
            // no bracket, separator or quote are passed in a tight loop.
            size_t depth = 0, dropped = 1;
            for (++i; i < n; ++i) {
                while (i < n && !kStructural[static_cast<unsigned char>(text[i])])
                    ++i;
                if (i == n)
                    break;
                const char d = text[i];
                if (d == '"') {
                    const size_t end = skipString(i);
                    if (end == std::string_view::npos) {
                        i = n;
                        break;
                    }
                    i = end - 1;
                } else if (d == '[' || d == '{') {
                    if (open.size() + ++depth > kMaxJsonDepth || ++values > kMaxJsonElements)
                        return false;
                } else if (d == ']' || d == '}') {
                    if (depth == 0)
                        break;
                    --depth;
                } else {
                    if (++values > kMaxJsonElements)
                        return false;
                    dropped += depth == 0;
                }
            }
            hit.entriesDropped += dropped;
            continue; // the closing bracket, if any, is copied next
        }
        if (!open.empty() && open.back() == 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            open.back() = 1; // a scalar first entry
        if (c == ',' && ++kept > caps.values) {
            hit.tooManyValues = true; // the fields of an object, or values at the top
            return false;
        }
        out += c;
        ++i;
    }
    return n + values * kJsonValueCost <= kMaxJsonBytes;
}

template <class Json> std::optional<Json> decodeCapped(std::string_view text, JsonCaps caps, JsonCapsHit* hit) {
    JsonCapsHit seen;
    std::string capped;
    const bool within = capJsonText(text, caps, seen, capped);
    if (hit)
        *hit = seen;
    if (!within)
        return std::nullopt;
    Json value = Json::parse(capped.begin(), capped.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<nlohmann::json> decodeJson(std::string_view text) {
    return decodeJsonAny<nlohmann::json>(text);
}
std::optional<nlohmann::ordered_json> decodeOrderedJson(std::string_view text) {
    return decodeJsonAny<nlohmann::ordered_json>(text);
}
std::optional<nlohmann::json> decodeJsonCapped(std::string_view text, JsonCaps caps, JsonCapsHit* hit) {
    return decodeCapped<nlohmann::json>(text, caps, hit);
}
std::optional<nlohmann::ordered_json> decodeOrderedJsonCapped(std::string_view text, JsonCaps caps, JsonCapsHit* hit) {
    return decodeCapped<nlohmann::ordered_json>(text, caps, hit);
}

bool acceptsJson(std::string_view text) {
    return jsonWithinBudget(text) && nlohmann::json::accept(text.begin(), text.end());
}
bool acceptsJsonCapped(std::string_view text, JsonCaps caps) {
    JsonCapsHit seen;
    std::string capped;
    return capJsonText(text, caps, seen, capped) && nlohmann::json::accept(capped.begin(), capped.end());
}

} // namespace host
