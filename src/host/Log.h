// The one log function: a line to the console. No levels; never pass secrets.
#pragma once
#include <functional>
#include <string_view>

namespace host {

void log(std::string_view line);

// Tests and the desktop front end can take the lines instead of (or besides) stderr.
// Returns the previous sink; an empty sink restores stderr.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

} // namespace host
