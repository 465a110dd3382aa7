#include "app/utilapp.h"

#include <nlohmann/json.hpp>

namespace utilapp {
namespace {

void putUtf8(std::string& out, unsigned cp) {
    if (cp <= 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp <= 0x7FF) {
        out += static_cast<char>(0xC0 | ((cp >> 6) & 0x1F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((cp >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string encode(const nlohmann::json& value) {
    // Invalid UTF-8 from outside must not throw out of the encoder.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> decode(std::string_view text) {
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::string unicode_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
            // Up to four hex digits; a pair not followed by hex digits stays as it is.
            size_t j = i + 2;
            unsigned cp = 0;
            int digits = 0;
            while (digits < 4 && j < text.size() && hexValue(text[j]) >= 0) {
                cp = cp * 16 + static_cast<unsigned>(hexValue(text[j]));
                ++j;
                ++digits;
            }
            if (digits == 0) {
                out += "\\u";
                i += 2;
                continue;
            }
            putUtf8(out, cp);
            i = j;
            continue;
        }
        // Bytes outside escapes are copied: re-encoding them as code points would garble the UTF-8
        // text the answers already carry.
        out += text[i];
        ++i;
    }
    return out;
}

std::optional<std::vector<std::string>> split(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty())
        return std::nullopt;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
}

} // namespace utilapp
