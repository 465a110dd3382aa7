/*
 * Feeds layout texts to UILayoutReader::read and checks both what comes back and what gets logged.
 * The fixture swaps the global log sink for one that collects lines, so a test can demand silence
 * for a good text and one exact line for a bad one. A good text yields one UILayoutNode per
 * record, whose optional fields stay empty when absent or of the wrong kind; a refused text yields
 * nullopt.
 */
#include "app/ui/UILayoutNode.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ui_layout_reader_test {

struct Reader : ::testing::Test {
    Reader() {
        // The sink is global and captures this, so the previous one is kept and put back in the
        // destructor, before logs goes away.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    ~Reader() override { host::setLogSink(oldSink); }
    // The fixed file name is what the expected log lines spell out.
    std::optional<std::vector<UILayoutNode>> read(std::string_view text) {
        return UILayoutReader::read(text, "uilayout/Test.uif");
    }
    host::LogSink oldSink;
    std::vector<std::string> logs;
};

TEST_F(Reader, RecordsInFileOrderWithTheirFields) {
    auto rows = read(
        "# a comment\n"
        "\n"
        "id=2 parent=1 type=3 n=\"lbl\" text=\"角\\n色 \\\"x\\\"\" y=173+50 x=-10.5 fs=22 v=true\n"
        "  id=1 parent=0 type=0 n=\"root\" w=960 h=640 ax=0.5 c=false ud=\"outline(000000,1);;zoomscale(-0.12)\"\n");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const UILayoutNode& a = (*rows)[0];
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.id, 2);
    EXPECT_EQ(a.parent, 1);
    EXPECT_EQ(a.type, 3);
    EXPECT_EQ(a.n, "lbl");
    EXPECT_EQ(a.text, "角\n色 \"x\"");
    EXPECT_EQ(a.y, 223);
    EXPECT_EQ(a.x, -10.5);
    EXPECT_EQ(a.fs, 22);
    EXPECT_EQ(a.v, true);
    EXPECT_FALSE(a.w.has_value());
    const UILayoutNode& b = (*rows)[1];
    EXPECT_EQ(b.line, 4);
    EXPECT_EQ(b.parent, 0);
    EXPECT_EQ(b.c, false);
    EXPECT_EQ(b.ax, 0.5);
    EXPECT_EQ(b.ud, "outline(000000,1);;zoomscale(-0.12)");
    EXPECT_TRUE(logs.empty());
}

TEST_F(Reader, BareWordsAndValuesOfAnotherKindCountAsAbsent) {
    // Sums run left to right: 10-2.5-0.5 is 7, and 1e2+1 is 101. An unquoted 5 is no text for n,
    // and 1 is no truth value for v. Names such as id2 and tag do not make the read fail.
    auto rows = read("id=1 parent=0 type=0 color=nil x=width+3 n=5 v=1 id2=7 tag=\"t\" w=10-2.5-0.5 h=1e2+1 ht=1.5\n");
    ASSERT_TRUE(rows);
    const UILayoutNode& r = rows->front();
    EXPECT_FALSE(r.color);
    EXPECT_FALSE(r.x);
    EXPECT_FALSE(r.n);
    EXPECT_FALSE(r.v);
    EXPECT_FALSE(r.ht); // a whole-number field with a fraction
    EXPECT_EQ(r.w, 7);
    EXPECT_EQ(r.h, 101);
}

TEST_F(Reader, MalformedTextsYieldNothingWithOneLineNamingFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"id=1 parent=0\nid=2 x\n", "uilayout/Test.uif:2: expected name=value"},
        {"id=1 text=\"open\n", "uilayout/Test.uif:1: unclosed text"},
        {"id=1 text=\"a\"b\n", "uilayout/Test.uif:1: text followed by more than a blank"},
        {"id=1 text=\"\\q\"\n", "uilayout/Test.uif:1: unknown escape in a text"},
        {"\n\nid= parent=0\n", "uilayout/Test.uif:3: a field without a value"},
        {"id=1 w=99999999\n", "uilayout/Test.uif:1: number out of range"},
        {"id=1 w=1e400\n", "uilayout/Test.uif:1: number out of range"},
        {"id=1 parent=0\nid=2 parent=3\nid=3 parent=2\n", "uilayout/Test.uif:2: parent cycle"},
        {"id=5 parent=5\n", "uilayout/Test.uif:1: parent cycle"},
    };
    for (const auto& [text, line] : cases) {
        logs.clear();
        EXPECT_FALSE(read(text)) << text;
        // Comparing the whole vector also proves that nothing else was logged for this text.
        EXPECT_EQ(logs, std::vector<std::string>{"layout " + line}) << text;
    }
}

TEST_F(Reader, AbsurdCountsAndDepthsAreRefused) {
    // Each row hangs under the one before, so row k lies k levels deep and the line number in the
    // error equals the id.
    std::string deep = "id=1 parent=0\n";
    for (int k = 2; k <= UILayoutReader::kMaxDepth + 1; ++k)
        deep += "id=" + std::to_string(k) + " parent=" + std::to_string(k - 1) + "\n";
    EXPECT_FALSE(read(deep));
    EXPECT_EQ(logs.back(),
              "layout uilayout/Test.uif:" + std::to_string(UILayoutReader::kMaxDepth + 1) + ": tree nested too deep");
    // One level less is fine, in any row order.
    std::string ok = "id=1 parent=0\n";
    // Children come before their parents here, so depth cannot be counted in a single pass down
    // the rows.
    for (int k = UILayoutReader::kMaxDepth; k >= 2; --k)
        ok += "id=" + std::to_string(k) + " parent=" + std::to_string(k - 1) + "\n";
    EXPECT_TRUE(read(ok));

    std::string many;
    // The loop includes kMaxRows itself, which makes exactly one row too many.
    for (size_t k = 0; k <= UILayoutReader::kMaxRows; ++k)
        many += "id=1\n";
    EXPECT_FALSE(read(many));
    EXPECT_EQ(logs.back(),
              "layout uilayout/Test.uif:" + std::to_string(UILayoutReader::kMaxRows + 1) + ": too many rows");
    EXPECT_FALSE(read("id=\"" + std::string(UILayoutReader::kMaxLineBytes, 'a') + "\"\n"));
}

TEST_F(Reader, RandomTextsNeverCrashOrHang) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 rng(20261227);
    const std::string pieces[] = {"id=",    "parent=", "type=", "n=", "\"", "\\", "1",    "0",  "+",   "-",
                                  ".",      "e",       " ",     "\n", "=",  "#",  "true", "x=", "ud=", "\xe8\xa7\x92",
                                  "9999999"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (size_t k = rng() % 60; k > 0; --k)
            text += pieces[rng() % std::size(pieces)];
        auto rows = read(text);
        // Refusing a random text is a valid outcome; an accepted one must still carry line numbers
        // from 1 up.
        if (!rows)
            continue;
        for (const UILayoutNode& r : *rows)
            EXPECT_GT(r.line, 0);
    }
}

} // namespace ui_layout_reader_test
