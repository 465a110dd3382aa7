/*
 * Turns each log call into one cleaned line and hands it to a single destination. The public
 * functions meet in logEmit, which masks secrets and escapes control characters, then gives the
 * line to the sink if one is set, or else to the console's folder under a lock. The folder holds
 * back repeats, so flushLog is needed at the end to write a pending count. Sink, console and
 * detail switch are function-local statics, made on first use.
 */
#include "host/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

namespace host {

namespace {

// Matched as whole words, so each spelling needs its own entry: "orderId" doesn't cover
// "order_id".
constexpr std::string_view kSecretFields[] = {
    "loginKey", "gameKey",   "ticket",  "token",    "accessToken", "password",   "passwd",       "pwd",
    "sign",     "cpOrderID", "orderId", "order_id", "sessionId",   "session_id", "youkeSession",
};

LogSink& sink() {
    static LogSink s;
    return s;
}

void logWriteConsole(std::string_view line, bool error) {
    std::FILE* f = error ? stderr : stdout;
    // The precision bounds the write, since a string_view need not end in a null character.
    std::fprintf(f, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Each line at once, so a reader of a pipe sees progress as it happens and both streams
    // keep their order on a shared terminal.
    std::fflush(f);
}

// The console is shared by the main thread and the local test server's thread in tests.
struct LogConsole {
    // Guards folder, whose last line and count change with each add and flush.
    std::mutex mutex;
    LogFolder folder{logWriteConsole};
};

LogConsole& logConsole() {
    static LogConsole c;
    return c;
}

bool& logDetailOn() {
    static bool on = false;
    return on;
}

void logEmit(std::string_view line, bool error, bool detail = false) {
    // Cleaned before folding, so "token=a" followed by "token=b" counts as a repeat: both become
    // "token=***".
    const std::string clean = cleanLogLine(line);
    if (sink()) {
        sink()(clean);
        return;
    }
    if (detail && !logDetailOn())
        return;
    LogConsole& c = logConsole();
    std::lock_guard lock(c.mutex);
    c.folder.add(clean, error);
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameText(std::string_view text, std::string_view name) {
    if (text.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (lower(text[i]) != lower(name[i]))
            return false;
    return true;
}

// Length of the secret field name starting at i (whole word), or 0.
size_t secretNameAt(std::string_view line, size_t i) {
    // Inside a longer word it isn't the field: "mytoken" doesn't match at its "t".
    if (i > 0 && isWordChar(line[i - 1]))
        return 0;
    for (std::string_view name : kSecretFields) {
        if (i + name.size() > line.size() || !sameText(line.substr(i, name.size()), name))
            continue;
        if (i + name.size() < line.size() && isWordChar(line[i + name.size()]))
            continue;
        return name.size();
    }
    return 0;
}

// Where the value after a field name starts and ends ([start, end)), when the name is followed by
// an assignment; the end of a quoted value is its closing quote.
bool valueAfter(std::string_view line, size_t pos, size_t& start, size_t& end) {
    size_t i = pos;
    // Steps over the closing quote of a quoted name, as in "token": "abc".
    if (i < line.size() && (line[i] == '"' || line[i] == '\''))
        ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    // Without an assignment, as in "token expired", there is no value to hide.
    if (i >= line.size() || (line[i] != '=' && line[i] != ':'))
        return false;
    ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i < line.size() && (line[i] == '"' || line[i] == '\'')) {
        char quote = line[i++];
        start = i;
        while (i < line.size() && line[i] != quote) {
            // An escaped character can't close the value, so \" inside it stays hidden. A
            // backslash at the very end carries i one past the line, hence the std::min below.
            if (line[i] == '\\')
                ++i;
            ++i;
        }
        end = std::min(i, line.size());
        return true;
    }
    start = i;
    // The cast keeps bytes from 0x80 up in the value; as a signed char they would be negative and
    // end it early.
    while (i < line.size() && line[i] != ',' && line[i] != '&' && line[i] != ';' && line[i] != '|' && line[i] != '}' &&
           line[i] != ']' && line[i] != ' ' && line[i] != '\\' && static_cast<unsigned char>(line[i]) >= 0x20)
        ++i;
    end = i;
    return true;
}

void appendEscaped(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    if (u >= 0x20 && u != 0x7f) {
        out += c;
        return;
    }
    if (c == '\n')
        out += "\\n";
    else if (c == '\r')
        out += "\\r";
    else if (c == '\t')
        out += "\\t";
    else {
        static constexpr char hex[] = "0123456789abcdef";
        out += "\\x";
        // High half first: 0x1b gives 1, then 11, written as \x1b.
        out += hex[u >> 4];
        out += hex[u & 15];
    }
}

} // namespace

std::span<const std::string_view> secretLogFields() {
    return kSecretFields;
}

std::string cleanLogLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        if (size_t n = secretNameAt(line, i)) {
            size_t start = 0, end = 0;
            if (valueAfter(line, i + n, start, end)) {
                for (size_t k = i; k < start; ++k)
                    appendEscaped(out, line[k]);
                // An empty value gets no mask, so token="" stays as it is.
                if (end > start)
                    out += "***";
                // Resumes at the closing quote or separator, which is then copied as ordinary
                // text: token="abc", n=1 becomes token="***", n=1.
                i = end;
                continue;
            }
            for (size_t k = i; k < i + n; ++k)
                out += line[k];
            i += n;
            continue;
        }
        appendEscaped(out, line[i]);
        ++i;
    }
    return out;
}

void log(std::string_view line) {
    logEmit(line, false);
}

void logError(std::string_view line) {
    logEmit(line, true);
}

void logDetail(std::string_view line) {
    logEmit(line, false, true);
}

void setLogDetail(bool on) {
    logDetailOn() = on;
}

void LogFolder::add(std::string_view line, bool error) {
    // m_any tells a new folder from one whose last line was empty; without it a first empty line
    // would count as a repeat.
    if (m_any && line == m_last && error == m_lastError) {
        ++m_repeats;
        return;
    }
    // Must come before m_last and m_lastError change, as the pending count belongs to the old line
    // and its stream.
    flush();
    m_last.assign(line);
    m_lastError = error;
    m_any = true;
    m_out(line, error);
}

// Four equal lines give the line once, then a count of 3. m_last is kept, so the same line
// arriving after a flush is counted again, not written.
void LogFolder::flush() {
    if (m_repeats == 1)
        m_out(m_last, m_lastError);
    else if (m_repeats > 1)
        m_out("\u2026 repeated " + std::to_string(m_repeats) + " times", m_lastError);
    m_repeats = 0;
}

void flushLog() {
    LogConsole& c = logConsole();
    std::lock_guard lock(c.mutex);
    c.folder.flush();
}

LogSink setLogSink(LogSink s) {
    // A moved-from std::function has an unspecified state, so the new sink is assigned right
    // after.
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace host
