// The pre-login subset of the shared utilities: JSON codecs, the escape fix-up of login-platform
// answers and the plain text split.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace utilapp {

// JSON text of a value.
std::string encode(const nlohmann::json& value);
// The value a JSON text denotes; nothing when the text is not JSON.
std::optional<nlohmann::json> decode(std::string_view text);
// Every backslash-"u"-hex-digits escape (up to four digits) replaced by the character's UTF-8
// bytes; all other bytes are kept as they are.
std::string unicode_to_utf8(std::string_view text);
// Fields cut at every plain occurrence of the delimiter, empty ones kept; nothing for an empty
// delimiter.
std::optional<std::vector<std::string>> split(std::string_view text, std::string_view delimiter);

} // namespace utilapp
