#include "host/Log.h"

#include <cstdio>
#include <string>

namespace host {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void log(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace host
