#include "host/Json.h"

#include "host/Utf8.h"

#include <array>
#include <cstdint>
#include <vector>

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
std::optional<nlohmann::json> decodeJsonCapped(std::string_view text, JsonCaps caps, JsonCapsHit* hit) {
    if (!jsonWithinBudget(text))
        return std::nullopt;
    using Event = nlohmann::json::parse_event_t;
    // Entries made so far of each open list, by depth (SIZE_MAX for an object).
    constexpr size_t kObject = SIZE_MAX;
    std::vector<size_t> open;
    JsonCapsHit seen;
    auto entryFits = [&](int depth) {
        if (depth <= 0 || static_cast<size_t>(depth) > open.size())
            return true;
        size_t& count = open[static_cast<size_t>(depth) - 1];
        if (count == kObject)
            return true;
        if (++count <= caps.listEntries)
            return true;
        ++seen.entriesDropped;
        return false;
    };
    auto onEvent = [&](int depth, Event event, nlohmann::json& parsed) {
        switch (event) {
        case Event::object_start:
        case Event::array_start: {
            // Called with the depth of the new container, before it is entered.
            const bool keep = entryFits(depth);
            open.resize(static_cast<size_t>(depth));
            open.push_back(event == Event::array_start ? 0 : kObject);
            return keep;
        }
        case Event::object_end:
        case Event::array_end:
            return true;
        case Event::key:
            if (parsed.is_string() && parsed.get_ref<const std::string&>().size() > caps.textBytes) {
                ++seen.entriesDropped;
                return false;
            }
            return true;
        case Event::value:
            if (!entryFits(depth))
                return false;
            if (parsed.is_string()) {
                auto& s = parsed.get_ref<std::string&>();
                if (s.size() > caps.textBytes) {
                    s.resize(utf8::clipped(s, caps.textBytes).size());
                    ++seen.textsCut;
                }
            }
            return true;
        }
        return true;
    };
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), onEvent, false);
    if (value.is_discarded())
        return std::nullopt;
    if (hit)
        *hit = seen;
    return value;
}

bool acceptsJson(std::string_view text) {
    return jsonWithinBudget(text) && nlohmann::json::accept(text.begin(), text.end());
}

} // namespace host
