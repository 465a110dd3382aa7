// The button fan: a row of buttons that opens out of a container in one direction and closes back
// into it, with an optional background strip and an optional close on a tap outside the fan.
#pragma once
#include "host/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace UIBtnExtra {

// User fields of the container: the caller's open flag, and the mark of the outside-tap listener.
inline constexpr const char* kShowFlag = "showFlag";
inline constexpr const char* kListenerMark = "addListener";
// User field of the strip "btn_bg": "X" for a horizontal fan, "Y" for a vertical one.
inline constexpr const char* kAxis = "axis";
inline constexpr float kSeconds = 0.3f;

struct Params {
    host::WidgetPtr parent;
    std::vector<std::string> btnName;
    std::string btnDir = "right"; // "left", "right", "top" or "bottom"
    float btnDis = 0;
    // Every button's tap, and the container for a tap outside the open fan.
    std::function<void(host::Widget& sender)> btnFunc;
    bool needBg = false;
    bool runAction = false;
    bool touchGroup = false;
};

// The container's open flag (false when unset).
bool showFlag(const host::Node& parent);
void setShowFlag(host::Node& parent, bool open);
// Brings the fan into the state the container's showFlag asks for.
void showBtn(const Params& params);

} // namespace UIBtnExtra
