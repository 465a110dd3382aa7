// The notice bands over the main screen: each notice kind raised through the network client's
// alertLocalMsg is drawn on its band, as a floating-line stack or as a marquee.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <memory>
#include <string_view>

namespace UIInfoPart {

inline constexpr std::string_view kJumpQuestion = "是否跳转到相应界面?";

struct State {
    std::weak_ptr<host::Widget> root;
};
State& state();

// The part's entry: sizes and places the bands, replays the posts and bottom notices queued
// before the part existed, and listens to EVENT_ADD_ALERT through a proxy bound to the root.
void init_ui(const host::WidgetPtr& infoPart);
void handleMsg(const NotifyEvent& event);
// A fresh load: no part.
void reset();

} // namespace UIInfoPart
