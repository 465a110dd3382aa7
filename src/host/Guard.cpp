/*
 * Writes callback errors as one log line, then hands them to the reporter if one is set.
 * setCrashReporter returns the previous reporter, so a caller can restore it.
 */
#include "host/Guard.h"

#include "host/Log.h"

namespace host {

namespace {
CrashReporter& reporter() {
    static CrashReporter r;
    return r;
}
} // namespace

CrashReporter setCrashReporter(CrashReporter r) {
    CrashReporter old = std::move(reporter());
    reporter() = std::move(r);
    return old;
}

void reportCallbackError(std::string_view context, std::string_view what) {
    std::string line = "error in ";
    line.append(context).append(": ").append(what);
    logError(line);
    if (reporter())
        reporter()(context, what);
}

} // namespace host
