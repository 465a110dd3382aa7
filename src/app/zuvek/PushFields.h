// Reading fields of pushed JSON values: absent fields, other kinds and non-objects read as absent.
#pragma once
#include <nlohmann/json.hpp>

#include "host/Utf8.h"

#include <optional>
#include <string>
#include <string_view>

namespace pushfields {

// JSON false, null and absent count as not set; everything else (0 and "" too) is set.
inline bool isSet(const nlohmann::json* v) {
    return v && !v->is_null() && !(v->is_boolean() && !v->get<bool>());
}

inline const nlohmann::json* field(const nlohmann::json* obj, std::string_view key) {
    if (!obj || !obj->is_object())
        return nullptr;
    auto it = obj->find(key);
    return it == obj->end() ? nullptr : &*it;
}

// The field's value, or null.
inline nlohmann::json fieldOrNull(const nlohmann::json* obj, std::string_view key) {
    const nlohmann::json* v = field(obj, key);
    return v ? *v : nlohmann::json();
}

// A record's key text when it names one ("funcKey", "mType", ...); numbers count as their text.
inline std::optional<std::string> keyText(const nlohmann::json* v) {
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number_integer())
        return std::to_string(v->get<int64_t>());
    return std::nullopt;
}

// A key of a local store taken from server data: control characters dropped, at most 32
// characters, so a hostile name can neither forge lines nor grow a key without bound.
inline std::string storeKey(std::string_view name) {
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            clean += c;
    return host::utf8::truncate(clean, 32);
}

} // namespace pushfields
