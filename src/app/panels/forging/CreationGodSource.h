// The creation-god data of items: the combination id of a piece (0 for a piece never combined) and
// the record of a combination, whose mNeedItemId is the item type of the part it holds. The
// network client carries neither yet (no item field, no message fills them), so every reader goes
// through here and only this module changes once a source is agreed. Until then there is no
// source: every piece reads as never combined and no record is found.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

struct NetItem;

namespace CreationGod {

struct Record {
    int32_t mNeedItemId = 0; // item type of the part the combination holds
};

// Where the data comes from; a member left empty answers 0 or none.
struct Source {
    std::function<int64_t(const NetItem& item)> shengshiId;
    std::function<std::optional<Record>(int64_t id)> record;
};

// The piece's combination id: above 0 once combined; 0 without a source.
int64_t shengshiId(const NetItem& item);
// The record of a combination id, or none (always none without a source, and for ids of 0 or less).
std::optional<Record> getSSEquipAttr(int64_t id);

// Installs the source; an empty Source puts back the default, which answers 0 and none.
void setSource(Source source);

} // namespace CreationGod
