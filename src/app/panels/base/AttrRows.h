// Attribute rows of the screens: an attribute list ([key, value] entries) made into display lines by
// util::BUffAttclearup (or NewBUffAttclearup), line i written into slot i as its label then its
// value. Slots without a line are emptied, hidden or both, as the screen asks.
#pragma once
#include "app/util/AttrList.h"
#include "host/Node.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace AttrRows {

// The labels of one slot. Without a value label, the one label shows the line's label, the joiner
// and its value; with one, the label shows the line's label and the value label its value.
struct Slot {
    std::string label;
    std::string value;
};

enum class Missing {
    Empty,        // a slot without a line is emptied and keeps its visibility
    Hide,         // hidden, its text left as it was
    EmptyAndHide, // both
};

struct Options {
    Missing missing = Missing::EmptyAndHide;
    std::string joiner;     // between label and value in a one-label slot ("+" on some screens)
    bool newLabels = false; // NewBUffAttclearup: the second label table, ranges by their lower value
};

// Slots first..first+count-1 named labelPrefix + n (and valuePrefix + n when one is given).
std::vector<Slot> numbered(std::string_view labelPrefix, int count, std::string_view valuePrefix = {}, int first = 1);

// Writes the lines of the attribute list into the slots found under root (a missing label is
// skipped); lines past the last slot are not shown, and a list that gives no line empties every
// slot. In the hiding modes a slot with a line is shown. Returns how many lines were written.
std::size_t fill(const host::NodePtr& root, const std::vector<Slot>& slots, const nlohmann::json& attrs,
                 const Options& options = {});
// The same with lines already made.
std::size_t fillLines(const host::NodePtr& root, const std::vector<Slot>& slots,
                      const std::vector<util::AttrRow>& lines, const Options& options = {});

} // namespace AttrRows
