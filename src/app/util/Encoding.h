// Data encodings shared by screens, the network client and the login flow: JSON, base64, the
// digit text, the flat key-value text, the packed look numbers of ranking rows, and the guarded GET.
#pragma once
#include "host/Http.h"
#include "host/Json.h"
#include "host/Node.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace util {

// JSON text of a value. Whole numbers stored as floating point are written without a fraction
// (5, not 5.0); lists are arrays; an empty object is "{}" and an empty list "[]"; an ordered_json
// keeps its fields in insertion order.
std::string encode(const nlohmann::json& value);
std::string encode(const nlohmann::ordered_json& value);
// The value of a JSON text; nothing for a text that is not JSON (empty, a plain message, a page),
// or over the decoder's budget (host::decodeJson).
std::optional<nlohmann::json> decode(std::string_view text);
std::optional<nlohmann::ordered_json> decodeOrdered(std::string_view text);
// '{' or '[' when the text can only be a JSON object or list (what opens it after an optional byte
// order mark and white space), else 0: plain texts, most notices, need not reach the decoder,
// whose failures cost far more than its successes.
char jsonOpening(std::string_view text);
inline constexpr size_t kMaxJsonDepth = host::kMaxJsonDepth;
inline constexpr size_t kMaxJsonElements = host::kMaxJsonElements;
inline constexpr size_t kMaxJsonBytes = host::kMaxJsonBytes;

// Standard base64; decoding gives nothing for an invalid text (length, alphabet, line breaks).
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

// Every byte as three decimal digits ("abc" -> "097098099"), and back; groups that are not three
// digits' worth of a number from 0 to 255 are skipped.
std::string StrToByte(std::string_view bytes);
std::string ByteToStr(std::string_view digits);

// key=value entries joined by ",", without any quoting; keys in `skips` are left out.
std::string stringifyData(const nlohmann::json& table, const std::vector<std::string>& skips = {});
// The reverse: "true"/"false" become booleans, numeric texts numbers, anything else stays text.
// A piece without "=" stores nothing; a later key replaces an earlier one.
nlohmann::json parseData(std::string_view text);

// A ranking row's packed look: x in bits 42-63, y in 32-41, scale (tenths) in 24-31, all zig-zag
// signed, and the look's id in bits 0-23.
struct PosAndId {
    int64_t x = 0;
    int64_t y = 0;
    double scale = 0;
    int64_t id = 0;
};
PosAndId parsePosAndId(int64_t packed);

// GET with a text answer of at most host::Http::kMaxDocumentBytes (a larger one fails while it
// arrives) and an 8-second time-out. The listener is called only while `node` is alive: a request
// without a node never calls back. Returns the host's request id.
using HttpListener = std::function<void(const host::HttpResponse&)>;
inline constexpr long kHttpTimeoutMs = 8000;
host::HttpRequestId httpRequest(const std::string& url, HttpListener listener, const host::NodePtr& node);

// Plain-text split: every field is kept, empty ones included; nothing for an empty delimiter.
std::optional<std::vector<std::string>> split(std::string_view text, std::string_view delimiter);

} // namespace util

namespace utilapp {

// The pre-login twins behave exactly as util's.
inline std::string encode(const nlohmann::json& value) {
    return util::encode(value);
}
inline std::optional<nlohmann::json> decode(std::string_view text) {
    return util::decode(text);
}
inline std::optional<std::vector<std::string>> split(std::string_view text, std::string_view delimiter) {
    return util::split(text, delimiter);
}

// Replaces every backslash-"u"-four-hex-digits escape with the UTF-8 bytes of that code point; every
// other byte is taken as a code point of its own value (so bytes of 0x80 and above become two bytes).
std::string unicode_to_utf8(std::string_view text);

// An answer of the login platform or a payment call: decoded as standard JSON first; only when that
// fails, the legacy clean-up (unicode_to_utf8, then every backslash removed) is tried before decoding.
std::optional<nlohmann::json> decodePlatformAnswer(std::string_view text);

} // namespace utilapp
