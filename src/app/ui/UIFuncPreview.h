// The function preview at the right edge of the screen: the next function to open, its icon, name
// and level step; built on the first visible preview after each entry into the game scene.
#pragma once
#include "host/Node.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

namespace UIFuncPreview {

void init(const host::NodePtr& scene);
// Shows the preview of the push data (visible) or hides the view.
void applyPreview(bool visible, const nlohmann::json& data);
// The view, or nothing before it is built.
host::WidgetPtr view();

} // namespace UIFuncPreview
