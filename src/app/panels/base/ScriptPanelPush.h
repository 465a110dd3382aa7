// The text of a push as the server sent it: for the screen that needs what decoding drops, such as
// the order of an object's fields.
#pragma once
#include <string_view>

namespace ScriptPanelPush {

// The text of the push whose handler is running, the innermost one when a handler leads to another
// push; empty when none is. It belongs to that push, not to the caller's screen: read it only in a
// screen's own handler, and do not keep the view past it.
std::string_view text();

} // namespace ScriptPanelPush
