// Reading the event halls' page records: claim states, amounts, reward entries and lists of
// records, each the same way on every page, so a field of the wrong kind reads alike everywhere.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace eventhall {

// A state the pages compare with numbers (claimed, purchases left): a number or a numeric text,
// else 0.
inline double stateOf(const nlohmann::json& obj, std::string_view key) {
    return ScriptPanel::number(obj, key).value_or(0);
}

// An amount the pages show or compare (a total, a requirement): a number or a numeric text, else 0.
inline double amountOf(const nlohmann::json& obj, std::string_view key) {
    return ScriptPanel::number(obj, key).value_or(0);
}

inline std::string amountText(const nlohmann::json& obj, std::string_view key) {
    return util::numberText(amountOf(obj, key));
}

// The entries of a list that are records, with their 1-based positions in the list.
inline std::vector<std::pair<int64_t, const nlohmann::json*>> recordsOf(const nlohmann::json* list) {
    std::vector<std::pair<int64_t, const nlohmann::json*>> out;
    if (!list || !list->is_array())
        return out;
    int64_t at = 0;
    for (const auto& entry : *list) {
        ++at;
        if (entry.is_object())
            out.emplace_back(at, &entry);
    }
    return out;
}

// The item slot of an {id, num} entry shown in the cell; false, and the cell untouched, when the
// entry is not one. Every hall page reads its {id, num} entries through this.
inline bool putItem(const host::NodePtr& cell, const nlohmann::json& entry) {
    auto widget = std::dynamic_pointer_cast<host::Widget>(cell);
    if (!widget || widget->isReleased() || !entry.is_object() || !entry.contains("id") || !entry.contains("num"))
        return false;
    ItemSlotParam p;
    p.typeId = util::jsonInt32(entry["id"]);
    if (auto num = ScriptPanel::number(entry, "num"))
        p.num = ItemCount(*num);
    if (!p.typeId || !p.num)
        return false;
    widget->setVisible(true);
    p.parent = widget;
    UIItem::getItem(p);
    return true;
}

} // namespace eventhall
