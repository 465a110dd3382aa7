// The layer of modal alert dialogs (welcome, text input, hint, tips) and the host of the floating
// attribute-change lines. Any module asks for a dialog with EVENT_PANEL_ON_ALERT; while a dialog
// other than the tips box shows, the panel backdrops are hidden.
#pragma once
#include "app/NotifyEvent.h"
#include "host/EditBox.h"
#include "host/Widget.h"

#include <functional>
#include <string>

namespace LayerAlert {

// Callbacks of an alert record travel in its refs under these keys and types.
using StartCallBack = std::function<void()>;                     // "startCallBack" (welcome, hint)
using ConfirmCallBack = std::function<void(const std::string&)>; // "confirmCallBack" (editbox)
using CancelCallBack = std::function<void()>;                    // "cancelCallBack" (editbox)

inline constexpr const char* kBackdrop = "bg_4";
inline constexpr const char* kWelcomePicture = "needload/img_welcome_bg.png";
inline constexpr const char* kEditBoxPicture = "picicon/img_dialogBg.png";
inline constexpr double kWelcomeGuideDelay = 3;
inline constexpr const char* kTipsFont = "<font color=#f1e8d0>";
inline constexpr float kTipsFontSize = 16;

// The parts built by the latest init(); the dialogs appear at their first request.
struct State {
    std::weak_ptr<host::Widget> layer, backdrop, msgLayer;
    std::weak_ptr<host::Widget> welcome, editbox, hint, tips;
    std::weak_ptr<host::EditBox> editText;
};
State& state();

// Builds the layer (screen-sized, centred, touch off), its backdrop and message layer, and
// subscribes the layer to the alert and attribute-change events; the caller adds it to its scene.
host::WidgetPtr init();
// The alert request: "welcome", "editbox", "hint", "tips" (first letter's case ignored) or "all".
void handlePanelOnAlert(const NotifyEvent& record);
// Hides every dialog and the backdrop, cancels a pending welcome guide start, and lets the panel
// manager show its top backdrop again.
void handleAlertClose();
void handleAttrPlus(const NotifyEvent& record);
// The layer goes with its scene; the module forgets its parts.
void exit();

} // namespace LayerAlert
