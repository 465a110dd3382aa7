// Builds widget trees from layout files (docs/layout.md) and applies the layout's user-data
// commands to widgets made in code.
#pragma once
#include "app/ui/UILayoutNode.h"
#include "host/Widget.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UILayoutLoader {

// path: "uilayout/" + name + ".uif" (or another folder under src/app/), looked up as "src/app/" +
// path through the host's search paths, so a hot-updated file wins. The root widget, or nothing
// when the file is missing, malformed or has no root row.
host::WidgetPtr load(const std::string& path);
// The rows of that file as load reads them, for a caller that builds one layout many times;
// nothing (and a log line) when the path is refused or the file missing or malformed.
std::optional<std::vector<UILayoutNode>> readRows(const std::string& path);
// Builds rows read from path, logging a layout without a root row as load does.
host::WidgetPtr buildRows(const std::vector<UILayoutNode>& rows, const std::string& path);

// Builds and links rows read from a layout: every row with a builder is built, the last row with
// parent 0 is the root, and only rows whose parent chain reaches it are placed. Nothing without a
// root row.
host::WidgetPtr build(const std::vector<UILayoutNode>& rows);

// Applies a user-data text, split at ";", command by command, each to the result of the previous
// one; returns the final widget (another one only when a command wraps it, as "UILoadingBar" does).
host::WidgetPtr attachEffect(const host::WidgetPtr& widget, std::string_view commands);

} // namespace UILayoutLoader
