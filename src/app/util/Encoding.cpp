/*
 * Converts values to and from JSON, base64, three-digit byte text and flat key=value text, unpacks
 * a packed position number, and sends a GET whose answer is tied to a node. Both encode overloads
 * run through one recursive writer, and stringifyData falls back on encode for null, lists and
 * objects. parseData reverses stringifyData, with split doing the cutting. decodePlatformAnswer
 * tries the plain decoder first and then a repaired copy of the text.
 */
#include "app/util/Encoding.h"

#include "app/util/NumberText.h"
#include "core/Codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace util {

namespace {

// Writes the value as dump() does, but whole floating-point numbers as integers (no fraction),
// in the same pass: no rewritten copy of the tree.
template <class Json> class WholeNumberWriter {
public:
    // Writer and leaf serializer append to the same string, so brackets and leaves land in order.
    // The string is held by reference and has to outlive the writer.
    explicit WholeNumberWriter(std::string& out)
        : m_out(out),
          m_leaf(nlohmann::detail::output_adapter<char, std::string>(out), ' ', Json::error_handler_t::replace) {}

    void write(const Json& value) {
        switch (value.type()) {
        case Json::value_t::object: {
            m_out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first)
                    m_out += ',';
                first = false;
                // One key buffer serves all depths: the key is already written out before the
                // recursion into its value can overwrite it.
                m_key = it.key();
                m_leaf.dump(m_key, false, false, 0);
                m_out += ':';
                write(it.value());
            }
            m_out += '}';
            return;
        }
        case Json::value_t::array: {
            m_out += '[';
            bool first = true;
            for (const auto& v : value) {
                if (!first)
                    m_out += ',';
                first = false;
                write(v);
            }
            m_out += ']';
            return;
        }
        case Json::value_t::number_float: {
            double d = value.template get<double>();
            // The limit lies just under the int64_t maximum of about 9.22e18, so the cast cannot
            // overflow. 5.0 is written as 5; 2.5 goes to the ordinary dump, as do NaN and
            // infinity, which come out as null.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
                m_leaf.dump(Json(static_cast<int64_t>(d)), false, false, 0);
                return;
            }
            break;
        }
        default:
            break;
        }
        m_leaf.dump(value, false, false, 0);
    }

private:
    std::string& m_out;
    nlohmann::detail::serializer<Json> m_leaf;
    Json m_key = Json(""); // a key written as a JSON string
};

template <class Json> std::string encodeAny(const Json& value) {
    // Invalid UTF-8 in a string is replaced rather than thrown at the caller.
    std::string out;
    WholeNumberWriter<Json>(out).write(value);
    return out;
}

} // namespace

std::string encode(const nlohmann::json& value) {
    return encodeAny(value);
}
std::string encode(const nlohmann::ordered_json& value) {
    return encodeAny(value);
}
std::optional<nlohmann::json> decode(std::string_view text) {
    return host::decodeJson(text);
}
char jsonOpening(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // The first significant character alone decides, so a returned bracket does not prove that the
    // rest is valid JSON.
    const size_t at = text.find_first_not_of(" \t\n\r");
    return at != std::string_view::npos && (text[at] == '{' || text[at] == '[') ? text[at] : '\0';
}

std::optional<nlohmann::ordered_json> decodeOrdered(std::string_view text) {
    return host::decodeOrderedJson(text);
}

std::string ToBase64(std::string_view bytes) {
    return core::codec::base64Encode(bytes);
}
std::optional<std::string> FromBase64(std::string_view text) {
    return core::codec::base64Decode(text);
}

std::string StrToByte(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char b : bytes) {
        out += static_cast<char>('0' + b / 100);
        out += static_cast<char>('0' + b / 10 % 10);
        out += static_cast<char>('0' + b % 10);
    }
    return out;
}

std::string ByteToStr(std::string_view digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); i += 3) {
        // Three digits reach at most 999, so the value fits an int. In "097x98099" the middle
        // group holds a letter and is dropped, leaving the bytes 97 and 99.
        std::string_view group = digits.substr(i, 3);
        int value = 0;
        bool ok = true;
        for (char c : group) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (ok && value <= 255) // our choice: a group above 255 is skipped like a non-number
            out += static_cast<char>(value);
    }
    return out;
}

namespace {

std::string plainText(const nlohmann::json& v) {
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer())
        return numberText(v.get<int64_t>());
    if (v.is_number_unsigned())
        return std::to_string(v.get<uint64_t>());
    if (v.is_number_float())
        return numberText(v.get<double>());
    if (v.is_string())
        return v.get<std::string>();
    return encode(v);
}

// The flat text carries no types, so a string "5" written by stringifyData comes back as the
// number 5. Whole values are stored as integers, others such as 2.5 as doubles.
nlohmann::json valueFromText(const std::string& s) {
    if (s == "true")
        return true;
    if (s == "false")
        return false;
    if (auto n = toNumber(s)) {
        if (std::isfinite(*n) && *n == std::trunc(*n) && std::fabs(*n) < 9.2e18)
            return static_cast<int64_t>(*n);
        return *n;
    }
    return s;
}

} // namespace

// Nothing is escaped, so parseData restores the entries only when keys and texts contain no comma
// or equals sign. A value that is not an object gives an empty text.
std::string stringifyData(const nlohmann::json& table, const std::vector<std::string>& skips) {
    std::string out;
    if (!table.is_object())
        return out;
    bool first = true;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (std::find(skips.begin(), skips.end(), it.key()) != skips.end())
            continue;
        if (!first)
            out += ',';
        first = false;
        out += it.key();
        out += '=';
        out += plainText(it.value());
    }
    return out;
}

nlohmann::json parseData(std::string_view text) {
    nlohmann::json out = nlohmann::json::object();
    // split returns nothing only for an empty delimiter, so this result can be dereferenced
    // unchecked. An empty text yields one empty piece, which stores nothing.
    auto pieces = split(text, ",");
    for (const auto& piece : *pieces) {
        auto parts = split(piece, "=");
        if (parts->size() < 2)
            continue;
        out[(*parts)[0]] = valueFromText((*parts)[1]);
    }
    return out;
}

PosAndId parsePosAndId(int64_t packed) {
    // Shifting an unsigned copy fills with zeros, so a negative packed number does not drag its
    // sign into x.
    uint64_t raw = static_cast<uint64_t>(packed);
    // The lowest bit holds the sign: 0, 1, 2, 3 stand for 0, -1, 1, -2. A scale field of 24 thus
    // gives 12, then 1.2.
    auto zigzag = [](uint64_t r) -> int64_t {
        return (r & 1) ? -static_cast<int64_t>((r + 1) / 2) : static_cast<int64_t>(r / 2);
    };
    PosAndId out;
    out.x = zigzag(raw >> 42);
    out.y = zigzag((raw >> 32) & 0x3FF);
    out.scale = static_cast<double>(zigzag((raw >> 24) & 0xFF)) / 10;
    out.id = static_cast<int64_t>(raw & 0xFFFFFF);
    return out;
}

host::HttpRequestId httpRequest(const std::string& url, HttpListener listener, const host::NodePtr& node) {
    host::HttpRequest request;
    request.method = host::HttpRequest::Method::Get;
    request.url = url;
    request.timeoutMs = kHttpTimeoutMs;
    request.maxBodyBytes = host::Http::kMaxDocumentBytes;
    // Without a node the request still goes out, but its answer has nobody to go to.
    host::NodeWeak guard = node;
    // Worked out before the listener is moved into the callback, because the moved-from function
    // can no longer be relied on for the test.
    bool deliver = static_cast<bool>(listener) && node != nullptr;
    return host::Http::getInstance().send(std::move(request), guard,
                                          [deliver, listener = std::move(listener)](const host::HttpResponse& r) {
                                              if (deliver)
                                                  listener(r);
                                          });
}

std::optional<std::vector<std::string>> split(std::string_view text, std::string_view delimiter) {
    // An empty delimiter matches everywhere without moving start forward, so the loop below would
    // not end.
    if (delimiter.empty())
        return std::nullopt;
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos) {
            // What follows the last delimiter is a field too: "a,,b," gives "a", "", "b" and "".
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
}

} // namespace util

namespace utilapp {

namespace {

// Covers codes up to 0xFFFF, enough for the four hex digits or the single byte its caller passes.
// 0x4E2D becomes the bytes E4 B8 AD.
void appendUtf8(std::string& out, unsigned code) {
    if (code <= 0x7F) {
        out += static_cast<char>(code);
    } else if (code <= 0x7FF) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string unicode_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
            // Up to four hex digits (fewer at the very end); a pair not followed by hex digits is
            // copied as it stands.
            std::string_view hex = text.substr(i + 2, 4);
            unsigned code = 0;
            bool ok = !hex.empty();
            for (char c : hex) {
                int d = util::hexDigit(c);
                if (d < 0) {
                    ok = false;
                    break;
                }
                code = code * 16 + static_cast<unsigned>(d);
            }
            if (ok) {
                appendUtf8(out, code);
                // Six is the length of a full escape. After a shorter one at the end of the text,
                // i passes the size and the loop stops.
                i += 6;
                continue;
            }
        }
        appendUtf8(out, static_cast<unsigned char>(text[i]));
        ++i;
    }
    return out;
}

std::optional<nlohmann::json> decodePlatformAnswer(std::string_view text) {
    if (auto value = util::decode(text))
        return value;
    // Escapes are converted first, because removing the backslashes would leave them as plain
    // letters and digits. Valid JSON does not come this far, so its own escaped quotes are not
    // damaged by the removal.
    std::string cleaned = unicode_to_utf8(text);
    std::erase(cleaned, '\\');
    return util::decode(cleaned);
}

} // namespace utilapp
