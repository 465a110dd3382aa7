/*
 * Checks how runs of identical log lines are shortened, first on the folder object alone and then
 * through the real console output. The folder passes a first line on at once, holds back repeats,
 * and writes a count when a different line or a flush ends the run. An installed sink bypasses
 * folding, so the console test has to remove the sink and flush around its capture.
 */
#include "host/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace log_fold_test {

struct LogFoldCase {
    const char* what;
    std::vector<std::pair<std::string, bool>> in; // line, error
    std::vector<std::pair<std::string, bool>> out;
};

TEST(LogFold, RunsOfIdenticalLinesAreFoldedIntoACount) {
    // The count leaves out the line already written: five equal lines give that line and "repeated
    // 4 times". A single repeat is written as itself, so counts begin at 2.
    const std::string r2 = "\u2026 repeated 2 times", r4 = "\u2026 repeated 4 times";
    const LogFoldCase cases[] = {
        {"one line", {{"a", false}}, {{"a", false}}},
        {"one repeat is written as itself", {{"a", false}, {"a", false}}, {{"a", false}, {"a", false}}},
        {"a run is counted",
         {{"a", false}, {"a", false}, {"a", false}, {"a", false}, {"a", false}},
         {{"a", false}, {r4, false}}},
        {"another line ends the run",
         {{"a", false}, {"a", false}, {"a", false}, {"b", false}},
         {{"a", false}, {r2, false}, {"b", false}}},
        {"only neighbours fold",
         {{"a", false}, {"b", false}, {"a", false}},
         {{"a", false}, {"b", false}, {"a", false}}},
        {"an error is not the same line as progress", {{"a", false}, {"a", true}}, {{"a", false}, {"a", true}}},
        {"the count goes where the line went", {{"e", true}, {"e", true}, {"e", true}}, {{"e", true}, {r2, true}}},
        {"empty lines fold too", {{"", false}, {"", false}, {"", false}}, {{"", false}, {r2, false}}},
        {"lines that only share a start do not", {{"ab", false}, {"a", false}}, {{"ab", false}, {"a", false}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, bool>> got;
        host::LogFolder folder([&](std::string_view line, bool error) { got.emplace_back(line, error); });
        for (const auto& [line, error] : c.in)
            folder.add(line, error);
        // Without this a run at the end of the input would stay held back and its count would be
        // missing.
        folder.flush();
        EXPECT_EQ(got, c.out) << c.what;
        folder.flush();
        EXPECT_EQ(got, c.out) << c.what << ": a second flush writes nothing";
    }
}

// The console without a sink: progress on standard output, errors on standard error, folded and
// cleaned.
TEST(LogFold, TheConsoleSplitsTheStreamsAndFolds) {
    // With no sink the lines go to the console. The old sink is kept so that it can be restored
    // before the checks.
    host::LogSink old = host::setLogSink(nullptr);
    host::flushLog(); // a run that an earlier test left open is counted outside the capture
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host::log("logfold: start");
    for (int i = 0; i < 3; ++i)
        host::logError("logfold: broken password=hunter2");
    // This line differs from the error before it, so it ends that run, and the error count goes to
    // standard error. The flush later closes the progress run.
    host::log("logfold: progress");
    host::log("logfold: progress");
    host::log("logfold: progress");
    host::flushLog();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    host::setLogSink(std::move(old));
    EXPECT_EQ(out, "logfold: start\nlogfold: progress\n\u2026 repeated 2 times\n");
    EXPECT_EQ(err, "logfold: broken password=***\n\u2026 repeated 2 times\n");
}

// A sink (the tests' and the bridge's) sees every line of both streams, unfolded.
TEST(LogFold, ASinkSeesEveryLine) {
    std::vector<std::string> lines;
    host::LogSink old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::log("same");
    host::log("same");
    host::logError("same");
    // The callback refers to the local vector, so it is removed before that goes away.
    host::setLogSink(std::move(old));
    // The error line appears as plain text like the others, since a sink receives only the text.
    EXPECT_EQ(lines, (std::vector<std::string>{"same", "same", "same"}));
}

} // namespace log_fold_test
