// The one log function: a line to the console, in two streams: ordinary progress goes to standard
// output, errors (logError) to standard error, so either can be read alone; lines of detail
// (logDetail) only when asked for.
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
#include <utility>

namespace host {

void log(std::string_view line);
// A line about something that went wrong (refused input, a failed load, a caught error).
void logError(std::string_view line);
// A line of detail for whoever follows the client step by step (platform calls, link slots, files
// the update fetched): a sink takes it as any line; the console writes it only while detail is on
// (the client's --verbose).
void logDetail(std::string_view line);
void setLogDetail(bool on);

// The line as log() writes it; for other log outputs (the phone bridge's).
std::string cleanLogLine(std::string_view line);
// Field names whose values never reach the log (matched without regard to letter case).
std::span<const std::string_view> secretLogFields();

// Tests and the desktop front end can take the lines (of both streams, unfolded) instead of the
// console. Returns the previous sink; an empty sink restores the console.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

// Folds runs of identical lines: the first is written, the ones after it are counted, and the
// count is written as "… repeated N times" when another line comes or on flush(). A single
// repeat is written as itself. The console folds; a sink sees every line.
class LogFolder {
public:
    using Output = std::function<void(std::string_view line, bool error)>;
    explicit LogFolder(Output out) : m_out(std::move(out)) {}
    void add(std::string_view line, bool error);
    // Writes the count of the run in progress, if any.
    void flush();

private:
    Output m_out;
    std::string m_last;
    bool m_lastError = false;
    bool m_any = false;
    unsigned long long m_repeats = 0;
};

// Writes what the console's folder still holds; the client calls it before it exits.
void flushLog();

} // namespace host
