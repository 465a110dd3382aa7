// The event record handed to every listener of one event name.
// Fields that are plain data live in `fields` (a JSON object, so screens read them as they read
// pushed JSON); references that JSON cannot hold (a widget, a shared table of the raiser) go into
// `refs`, keyed like the fields.
#pragma once
#include <any>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct NotifyEvent {
    std::string name;
    nlohmann::json fields = nlohmann::json::object();
    std::map<std::string, std::any, std::less<>> refs;

    NotifyEvent() = default;
    explicit NotifyEvent(std::string_view eventName, nlohmann::json f = nlohmann::json::object())
        : name(eventName), fields(f.is_object() ? std::move(f) : nlohmann::json::object()) {}

    bool has(std::string_view key) const { return fields.contains(key); }

    // Field value converted to T, or `fallback` when the field is absent or of another type.
    template <class T> T get(std::string_view key, T fallback = T{}) const {
        auto it = fields.find(key);
        if (it == fields.end() || it->is_null())
            return fallback;
        try {
            return it->template get<T>();
        } catch (const nlohmann::json::exception&) {
            return fallback;
        }
    }

    // A reference field as T, or nullptr when absent or of another type.
    template <class T> const T* ref(std::string_view key) const {
        auto it = refs.find(key);
        return it == refs.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    NotifyEvent& set(std::string_view key, nlohmann::json value) {
        fields[std::string(key)] = std::move(value);
        return *this;
    }
    NotifyEvent& setRef(std::string_view key, std::any value) {
        refs.insert_or_assign(std::string(key), std::move(value));
        return *this;
    }
};
