// Fills a configuration record from decoded values through a table of member pointers in wire order.
#pragma once
#include "app/config/ConfigValue.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace wirefields {

template <class R> using Field = std::variant<int32_t R::*, int64_t R::*, std::string R::*>;

// Builds the record all or nothing: a count other than N, a value whose kind does not match its
// member, or a number outside the member's range gives nullopt, and the partly filled record is
// dropped. The count check comes first because the loop indexes values by the position in fields.
template <class R, size_t N> std::optional<R> fill(const std::array<Field<R>, N>& fields, const ConfigValues& values) {
    if (values.size() != N)
        return std::nullopt;
    R rec{};
    for (size_t i = 0; i < N; ++i) {
        const ConfigValue& v = values[i];
        bool ok = std::visit(
            [&](auto member) {
                using M = std::remove_reference_t<decltype(rec.*member)>;
                if constexpr (std::is_same_v<M, std::string>) {
                    if (auto s = std::get_if<std::string>(&v)) {
                        rec.*member = *s;
                        return true;
                    }
                    return false;
                } else {
                    auto n = std::get_if<int64_t>(&v);
                    // An int32_t member takes 2147483647 but rejects 2147483648, which the cast
                    // below would change; an int64_t member accepts both.
                    if (!n || *n < std::numeric_limits<M>::min() || *n > std::numeric_limits<M>::max())
                        return false;
                    rec.*member = static_cast<M>(*n);
                    return true;
                }
            },
            fields[i]);
        if (!ok)
            return std::nullopt;
    }
    return rec;
}

} // namespace wirefields
