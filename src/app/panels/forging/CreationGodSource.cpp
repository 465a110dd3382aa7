/*
 * Keeps one replaceable Source in a function-local static, made on first use, and answers both
 * queries through it, testing for an empty function before calling it.
 */
#include "app/panels/forging/CreationGodSource.h"

#include <utility>

namespace CreationGod {

namespace {

Source& current() {
    static Source source;
    return source;
}

} // namespace

int64_t shengshiId(const NetItem& item) {
    const Source& s = current();
    return s.shengshiId ? s.shengshiId(item) : 0;
}

std::optional<Record> getSSEquipAttr(int64_t id) {
    const Source& s = current();
    if (id <= 0 || !s.record)
        return std::nullopt;
    return s.record(id);
}

void setSource(Source source) {
    current() = std::move(source);
}

} // namespace CreationGod
