// The guard around every callback the host or core invokes (timers, events, network handlers,
// HTTP answers): an escaping exception is logged with its context and handed to the crash
// reporter, so one faulty handler never takes the client down.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace host {

using CrashReporter = std::function<void(std::string_view context, std::string_view what)>;
// Installs the crash reporter (none by default); returns the previous one.
CrashReporter setCrashReporter(CrashReporter reporter);
void reportCallbackError(std::string_view context, std::string_view what);

// Runs f; returns false when it threw.
template <class F> bool guarded(std::string_view context, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        reportCallbackError(context, e.what());
    } catch (...) {
        reportCallbackError(context, "unknown exception");
    }
    return false;
}

} // namespace host
