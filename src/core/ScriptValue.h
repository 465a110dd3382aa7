// The value passed between the native core and the client's named functions: engine event
// arguments, by-name call arguments, results and ghost network attributes.
//
// One representation for all of them: nothing, a boolean, a whole number, a real number, a
// text, a node, or a core object (std::any holding a std::shared_ptr<T> of the core type:
// the drawn ghost, the main avatar, a packet byte array, ...).
#pragma once
#include "host/Node.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace core {

using Value = std::variant<std::monostate, bool, int64_t, double, std::string, host::NodePtr, std::any>;
using Args = std::vector<Value>;

inline Value objectValue(std::any object) {
    return Value(std::in_place_index<6>, std::move(object));
}
template <class T> Value objectValue(std::shared_ptr<T> p) {
    return objectValue(std::any(std::move(p)));
}

inline bool isNothing(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}
// Whole number of a value: numbers and booleans convert, texts are parsed when they are a whole number.
int64_t toInt(const Value& v, int64_t def = 0);
double toNumber(const Value& v, double def = 0);
// Text of a value; numbers are written without a fraction when whole.
std::string toText(const Value& v, const std::string& def = {});
// Truth: nothing, false, 0 and the empty text are false.
bool toBool(const Value& v);
inline host::NodePtr toNode(const Value& v) {
    auto p = std::get_if<host::NodePtr>(&v);
    return p ? *p : nullptr;
}
template <class T> std::shared_ptr<T> toObject(const Value& v) {
    auto a = std::get_if<std::any>(&v);
    if (!a)
        return nullptr;
    auto p = std::any_cast<std::shared_ptr<T>>(a);
    return p ? *p : nullptr;
}

inline const Value& argAt(const Args& args, size_t i) {
    static const Value none;
    return i < args.size() ? args[i] : none;
}

// A result of 1 tells the core that the client took the action over.
inline bool isHandled(const Value& result) {
    return toInt(result) == 1;
}

} // namespace core
