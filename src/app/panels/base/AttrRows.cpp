/*
 * Turns an attribute list into text lines and lays them over a fixed set of named labels. fill
 * makes the lines and hands them to fillLines, which walks the slots and not the lines, so slots
 * left over from an earlier, longer list are dealt with too. Labels are looked up by name at each
 * write, and no widget is kept between calls.
 */
#include "app/panels/base/AttrRows.h"

#include "app/ui/HudPart.h"
#include "host/Text.h"

#include <memory>
#include <optional>
#include <string>

namespace AttrRows {

namespace {

// Sets the text (when given) and the visibility (when given) of the label of that name, a text
// or a bitmap-font text; any other kind, or no such widget, is left alone.
void attrRowsWrite(const host::NodePtr& root, const std::string& name, const std::string* text,
                   std::optional<bool> shown) {
    // A one-label slot has an empty value name, which ends here before any lookup.
    if (name.empty())
        return;
    host::NodePtr label;
    if (auto t = HudPart::find<host::Text>(root, name)) {
        if (text)
            t->setString(*text);
        label = t;
    } else if (auto b = HudPart::find<host::TextBMFont>(root, name)) {
        if (text)
            b->setString(*text);
        label = b;
    }
    if (label && shown)
        label->setVisible(*shown);
}

} // namespace

std::vector<Slot> numbered(std::string_view labelPrefix, int count, std::string_view valuePrefix, int first) {
    std::vector<Slot> slots;
    // With count 3 and first 4 the names end in 4, 5 and 6; a count of 0 or less gives no slots.
    for (int n = first; n < first + count; ++n) {
        const std::string number = std::to_string(n);
        slots.push_back({std::string(labelPrefix) + number,
                         valuePrefix.empty() ? std::string() : std::string(valuePrefix) + number});
    }
    return slots;
}

std::size_t fill(const host::NodePtr& root, const std::vector<Slot>& slots, const nlohmann::json& attrs,
                 const Options& options) {
    auto lines = options.newLabels ? util::NewBUffAttclearup(attrs) : util::BUffAttclearup(attrs);
    // No result from the parser counts as zero lines, so the slots are still emptied or hidden as
    // the options ask.
    return fillLines(root, slots, lines.value_or(std::vector<util::AttrRow>{}), options);
}

std::size_t fillLines(const host::NodePtr& root, const std::vector<Slot>& slots,
                      const std::vector<util::AttrRow>& lines, const Options& options) {
    if (host::Node::isNull(root))
        return 0;
    const bool hides = options.missing != Missing::Empty;
    const bool empties = options.missing != Missing::Hide;
    const std::string empty;
    std::size_t written = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        // An absent value leaves visibility alone. In a hiding mode, 2 lines over 4 slots show
        // slots 0 and 1 and hide 2 and 3.
        const std::optional<bool> show = hides ? std::optional<bool>(i < lines.size()) : std::nullopt;
        if (i >= lines.size()) {
            attrRowsWrite(root, slot.label, empties ? &empty : nullptr, show);
            attrRowsWrite(root, slot.value, empties ? &empty : nullptr, show);
            continue;
        }
        const auto& [label, value] = lines[i];
        if (slot.value.empty()) {
            const std::string joined = label + options.joiner + value;
            attrRowsWrite(root, slot.label, &joined, show);
        } else {
            attrRowsWrite(root, slot.label, &label, show);
            attrRowsWrite(root, slot.value, &value, show);
        }
        // A line counts once it has a slot, whether or not a label of that name was found.
        ++written;
    }
    return written;
}

} // namespace AttrRows
