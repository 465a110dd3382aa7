// Red dots: the server switches marks on and off by id; each id names the widgets that carry its
// dot, on the main screen or inside screens that may not be open yet. A mark for a closed screen
// is put back each time the screen opens; a widget shared by several ids loses its dot only when
// the last of them goes off.
#pragma once
#include "host/Node.h"
#include "host/Widget.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace UIRedDot {

enum GuideType { DOT = 1, HALO = 2, BUTTON = 3 };

struct RedRow {
    std::string root;  // "LayerPanel", "mSubMenu" or a field of the game scene holding a part
    std::string panel; // "LayerPanel" rows
    std::string menu;  // "mSubMenu" rows
    std::vector<std::string> node;
    int guideType = DOT;
    std::optional<std::string> blnRes; // halo picture
};
using RedTable = std::map<int, std::vector<RedRow>>;

const RedTable& redTable();

// A row of an id: its position in the id's list, from 1.
struct RedParam {
    int lv = 0;
    int index = 0;
    bool operator==(const RedParam&) const = default;
};

struct State {
    std::vector<int> redDotGuides;
    std::set<std::string> panelDict, menuDict;
    std::map<std::string, std::vector<RedParam>> panelRedParams, subMenuRedParams;
};

// The user value on a marked widget: the rows whose mark it carries.
inline constexpr const char* kRedParams = "redParams";

// Fresh state; listens on the game scene (once per entry).
void init(const host::NodePtr& scene);
const State& state();
// Adds the red dot to a widget that has none in its tree.
void addRedPointToTarget(const host::NodePtr& widget);

} // namespace UIRedDot
