// The open gate of screens and their tabs by the server's function flags, slide-to-close on
// panels, and a touch-anywhere layer for closing pop-up lists.
#pragma once
#include "host/Layer.h"
#include "host/Widget.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace util {

struct GateTab {
    std::optional<int> level, zslevel;
    std::string tabName;
    int index = 0;
    std::string mType;
};
struct GateRow {
    std::optional<int> level;
    std::string name;
    std::string mType;
    std::optional<int> day, zslevel;
    std::map<int, GateTab> openTabs;
};
const std::map<std::string, GateRow>& showButtonTab();

struct GateAnswer {
    nlohmann::json info = nlohmann::json::object();
    bool open = true;
};
// funcFlags: the server's function-open flags by group (NetClient.m_func).
GateAnswer handleOpenPanelState(const std::string& pName, std::optional<int> tabIndex, const nlohmann::json& funcFlags);
// The same over the network client's flags.
GateAnswer handleOpenPanelState(const std::string& pName, std::optional<int> tabIndex = std::nullopt);

// Drag thresholds and speeds of slide-to-close.
inline constexpr float kSlideFollowGap = 100;
inline constexpr float kSlideOutDistance = 200;
inline constexpr float kSlideFlickDistance = 150;
inline constexpr float kSlideFlickSpeed = 1500;
inline constexpr float kSlideBackSpeed = 800;
inline constexpr float kSlideOutSpeed = 1600;
// The panel manager stores where it placed a panel under this user field (a host::Vec2).
inline constexpr const char* kDefaultPosKey = "defaultPos";

void addSlideMove(const host::NodePtr& panel, std::function<void()> slideOutCallBack = nullptr);
void setPanelMoveEnabled(const host::NodePtr& panel, bool movable);
// hideAddList's answer to began decides whether moved and ended of that touch follow.
host::LayerPtr clickOtherPlace(const host::NodePtr& layer_name, int zorder,
                               std::function<bool(const host::Touch&)> hideAddList);

} // namespace util
