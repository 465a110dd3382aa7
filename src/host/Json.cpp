#include "host/Json.h"

#include <array>
#include <cstdint>

namespace host {

namespace {

// One pass over the text before parsing: bracket depth outside strings (the parser and the writer
// recurse per level), and the tree's size. Values are counted as containers plus separators, an
// upper bound of the values the parser would make; the tree's bytes as the text's bytes plus a
// fixed cost per value. A text over a budget is refused before any value is made.
bool jsonWithinBudget(std::string_view text) {
    if (text.size() > kMaxJsonBytes)
        return false;
    // Bytes that matter: outside a string the brackets, separators and quotes; inside one the
    // quote and the escape. Runs of other bytes are skipped in a tight loop.
    static constexpr auto kMarks = [] {
        std::array<uint8_t, 256> t{};
        for (unsigned char c : std::string_view("\"[]{},"))
            t[c] |= 1;
        for (unsigned char c : std::string_view("\"\\"))
            t[c] |= 2;
        return t;
    }();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t depth = 0, values = 1;
    for (size_t i = 0; i < n; ++i) {
        while (i < n && !(kMarks[p[i]] & 1))
            ++i;
        if (i == n)
            break;
        switch (p[i]) {
        case '"':
            // The string's body: up to its closing quote, an escape taking the byte after it.
            ++i;
            while (i < n) {
                while (i < n && !(kMarks[p[i]] & 2))
                    ++i;
                if (i == n || p[i] == '"')
                    break;
                i += 2; // the back-slash and the escaped byte
            }
            break;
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

} // namespace

std::optional<nlohmann::json> decodeJson(std::string_view text) {
    return decodeJsonAny<nlohmann::json>(text);
}
std::optional<nlohmann::ordered_json> decodeOrderedJson(std::string_view text) {
    return decodeJsonAny<nlohmann::ordered_json>(text);
}
bool acceptsJson(std::string_view text) {
    return jsonWithinBudget(text) && nlohmann::json::accept(text.begin(), text.end());
}

} // namespace host
