// The one log function: a line to the console. No levels.
//
// Every line goes through one clean-up first: the values of the fields the client knows are
// secret (login keys, tickets, tokens, passwords, order ids) are replaced by "***" wherever they
// appear as `name = value`, `name=value` or `"name": value`, and control characters are escaped
// (a newline becomes "\n"), so outside text can never forge a line. Callers still leave secrets
// out; this is the net behind them.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace host {

void log(std::string_view line);

// The line as log() writes it; for other log outputs (the phone bridge's).
std::string cleanLogLine(std::string_view line);
// Field names whose values never reach the log (matched without regard to letter case).
std::span<const std::string_view> secretLogFields();

// Tests and the desktop front end can take the lines instead of (or besides) stderr.
// Returns the previous sink; an empty sink restores stderr.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

} // namespace host
