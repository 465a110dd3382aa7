/*
 * Exercises the host file layer against a temporary folder: lookup along an ordered search path,
 * reporting of misses, whole-file writes, listing and removal, the check on relative names, and
 * writes confined to the writable folder. The file object is one shared instance, so the fixture
 * resets it around each test and points its resource root at app and its writable path at w inside
 * the temporary folder. A log sink installed for the test collects lines, which lets tests count
 * notices. Two tests do without the fixture: the table of relative names and the table for the log
 * line cleaner.
 */
#include "host/FileUtils.h"
#include "host/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace file_utils_test {

using host::FileUtils;
using testsupport::TempDir;

// Writes test input with the standard library alone, so the code under test does not prepare its
// own data. The parent folders come first because an output stream does not create them. The
// stream is a temporary, so it is closed, and the bytes are in the file, before the function
// returns.
void put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu.reset();
        // Both folders are set without a trailing slash. Tests append names straight onto
        // getWritablePath(), so they rely on the getter to end with one.
        fu.setResourceRoot(dir.path() + "app");
        fu.setWritablePath(dir.path() + "w");
        // The callback captures this, so it must be uninstalled before the fixture is destroyed;
        // TearDown puts the old sink back. Each view is copied into a string that the test owns.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        host::setLogSink(oldSink);
        fu.reset();
    }
    TempDir dir;
    FileUtils& fu = FileUtils::getInstance();
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

TEST_F(FileUtilsTest, FrontPathsWinAndStartupOrderHolds) {
    // The start-up order: "res/" and "src/" behind the root, then the writable tl/ folders in front.
    put(dir / "app/src/mod.txt", "shipped");
    put(dir / "app/res/pic.png", "shipped-pic");
    put(dir / "w/tl/src/mod.txt", "updated");
    put(dir / "w/tl/only.txt", "tl");
    fu.addSearchPath("res/");
    // Added without a slash, yet listed below as "src/": the path is normalised when it is stored.
    fu.addSearchPath("src");
    // The file lies only in app/src at this point of the search order, so the empty entry and
    // "res/" are tried first and miss.
    EXPECT_EQ(fu.getStringFromFile("mod.txt"), "shipped");
    const std::string w = fu.getWritablePath();
    // Each front insertion goes ahead of the earlier ones, so the three calls end up listed in
    // reverse: tl/src/, tl/res/, tl/. The empty entry in the expected list was not added here; it
    // is there from the start and stands for the resource root.
    fu.addSearchPath(w + "tl/", true);
    fu.addSearchPath(w + "tl/res/", true);
    fu.addSearchPath(w + "tl/src/", true);
    std::vector<std::string> expect{w + "tl/src/", w + "tl/res/", w + "tl/", "", "res/", "src/"};
    EXPECT_EQ(fu.getSearchPaths(), expect);
    EXPECT_EQ(fu.getStringFromFile("mod.txt"), "updated");
    EXPECT_EQ(fu.fullPathForFilename("mod.txt"), w + "tl/src/mod.txt");
    // None of the tl/ folders holds this picture, so the lookup falls through to the shipped res/
    // folder.
    EXPECT_EQ(fu.getStringFromFile("pic.png"), "shipped-pic");
    EXPECT_TRUE(fu.isFileExist("only.txt"));
    // Re-adding moves the path instead of listing it twice.
    fu.addSearchPath("src/", true);
    // "src/" moves from last to first, so the count stays at six and the shipped text hides the
    // updated one again.
    EXPECT_EQ(fu.getSearchPaths().front(), "src/");
    EXPECT_EQ(fu.getSearchPaths().size(), 6u);
    EXPECT_EQ(fu.getStringFromFile("mod.txt"), "shipped");
}

TEST_F(FileUtilsTest, MissingFilesAndNotice) {
    EXPECT_FALSE(fu.isFileExist("nope.txt"));
    EXPECT_FALSE(fu.isFileExist(""));
    EXPECT_FALSE(fu.getContents("nope.txt"));
    // A failed read gives an empty string here, the same as an empty file would; getContents is
    // the call that tells the two apart.
    EXPECT_EQ(fu.getStringFromFile("nope.txt"), "");
    EXPECT_EQ(logs.size(), 2u); // the two reads noticed it; isFileExist is quiet
    logs.clear();
    fu.setPopupNotify(false);
    EXPECT_EQ(fu.fullPathForFilename("nope.txt"), "");
    EXPECT_TRUE(logs.empty());
    // A folder is not a file.
    std::filesystem::create_directories(dir / "app/folder");
    EXPECT_FALSE(fu.isFileExist("folder"));
    EXPECT_TRUE(fu.isDirectoryExist("folder"));
}

TEST_F(FileUtilsTest, AtomicWriteOverwritesAndLeavesNoTempFiles) {
    ASSERT_TRUE(fu.createDirectory(dir / "w/sub/deeper"));
    const std::string target = dir / "w/sub/deeper/serverList.json";
    // The first text is longer on purpose: a write that did not replace the whole file would leave
    // its tail behind "second".
    ASSERT_TRUE(fu.writeStringToFile("first version, longer text", target));
    ASSERT_TRUE(fu.writeStringToFile("second", target));
    EXPECT_EQ(fu.getStringFromFile(target), "second");
    // The explicit length of 4 keeps the zero byte; without it the string would end after "a".
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(fu.writeDataToFile(std::vector<uint8_t>(binary.begin(), binary.end()), target));
    EXPECT_EQ(fu.getStringFromFile(target), binary);
    // After three writes the folder lists just the target, so no temporary file stayed next to it.
    EXPECT_EQ(fu.listFiles(dir / "w/sub/deeper"), std::vector<std::string>{target});
    // A write into a missing folder fails and leaves nothing behind.
    EXPECT_FALSE(fu.writeStringToFile("x", dir / "w/missing/file.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "w/missing"));
}

TEST_F(FileUtilsTest, ListRemoveAndCreate) {
    put(dir / "w/a/b.txt", "1");
    put(dir / "w/a/c/d.txt", "2");
    // Entries come back as full paths, folders with a trailing slash. The listing is one level
    // deep: d.txt inside c/ does not appear.
    EXPECT_EQ(fu.listFiles(dir / "w/a"), (std::vector<std::string>{dir / "w/a/b.txt", dir / "w/a/c/"}));
    EXPECT_TRUE(fu.listFiles(dir / "w/none").empty());
    EXPECT_FALSE(fu.removeFile(dir / "w/a/c")); // not a file
    EXPECT_TRUE(fu.removeFile(dir / "w/a/b.txt"));
    EXPECT_FALSE(fu.removeFile(dir / "w/a/b.txt"));
    // The folder still holds c/d.txt, so removal has to take the whole tree.
    EXPECT_TRUE(fu.removeDirectory(dir / "w/a"));
    EXPECT_FALSE(std::filesystem::exists(dir / "w/a"));
    EXPECT_FALSE(fu.removeDirectory(dir / "w/a"));
}

// A ".." counts only as a complete path part, which is why "..a/b.." passes. Backslashes separate
// parts as well, so "a\\..\\..\\b" is refused on every platform.
TEST(FileUtilsPaths, OutsideNamesAreConfined) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"serverList.json", true},
        {"tl/res/pic/a.png", true},
        {"a/./b", true},
        {"..a/b..", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../x", false},
        {"a/../../b", false},
        {"a/..", false},
        {"a/../b", false}, // stays inside, but no ".." part is taken from outside at all
        {"a\\..\\..\\b", false},
        {"..\\b", false},
        {"C:/windows", false},
        {"a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::isSafeRelativePath(c.path), c.safe) << '"' << c.path << '"';
    EXPECT_FALSE(FileUtils::isSafeRelativePath(std::string(1025, 'a')));
    // The length is given so that the zero byte reaches the check; a plain C string would end at
    // "a".
    EXPECT_FALSE(FileUtils::isSafeRelativePath(std::string_view("a\0b", 3)));
}

TEST_F(FileUtilsTest, WriteToWritableRefusesEscapesWithALogLine) {
    // Missing folders on the way are created here, unlike writeStringToFile, which fails when the
    // parent is absent.
    EXPECT_TRUE(fu.writeToWritable("tl/src/new/mod.txt", "data"));
    EXPECT_EQ(fu.getStringFromFile(dir / "w/tl/src/new/mod.txt"), "data");
    logs.clear();
    EXPECT_FALSE(fu.writeToWritable("../escaped.txt", "bad"));
    EXPECT_FALSE(fu.writeToWritable("/tmp/abs.txt", "bad"));
    EXPECT_FALSE(fu.writeToWritable("", "bad"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escaped.txt"));
    // One line for each of the three refusals, the empty name included.
    EXPECT_EQ(logs.size(), 3u);
    EXPECT_EQ(fu.writablePathFor("a/b"), dir / "w/a/b");
    EXPECT_EQ(fu.writablePathFor("a/../../b"), "");
}

TEST_F(FileUtilsTest, WritesBelowTheWritableFolderNeverFollowASymbolicLink) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "w");
    // The links cover three positions: the first folder of a path, a folder below a real one, and
    // the file itself.
    fs::create_directory_symlink(dir / "outside", dir / "w/linked");
    fs::create_directories(dir / "w/real");
    fs::create_directory_symlink(dir / "outside", dir / "w/real/deeper");
    put(dir / "outside/target.txt", "old");
    fs::create_symlink(dir / "outside/target.txt", dir / "w/file-link.txt");
    struct Case {
        const char* rel;
    } cases[] = {{"linked/x.txt"}, {"linked/new/x.txt"}, {"real/deeper/x.txt"}, {"file-link.txt"}};
    // None of these names contains "..", so a check of the text alone would accept them; the
    // refusal has to come from what is on disk. The second call checks that a full path below the
    // writable folder follows the same rule.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        logs.clear();
        EXPECT_FALSE(fu.writeToWritable(c.rel, "bad"));
        EXPECT_FALSE(fu.writeStringToFile("bad", fu.getWritablePath() + c.rel));
        EXPECT_FALSE(logs.empty());
    }
    // Nothing landed outside, and the linked file kept its bytes.
    EXPECT_EQ(fu.listFiles(dir / "outside"), std::vector<std::string>{dir / "outside/target.txt"});
    EXPECT_EQ(fu.getStringFromFile(dir / "outside/target.txt"), "old");
    // Real folders still take writes, new ones are made on the way.
    EXPECT_TRUE(fu.writeToWritable("real/ok.txt", "fine"));
    EXPECT_TRUE(fu.writeToWritable("real/made/ok.txt", "fine"));
    EXPECT_EQ(fu.getStringFromFile(dir / "w/real/made/ok.txt"), "fine");
    EXPECT_TRUE(fu.writeStringToFile("again", fu.getWritablePath() + "real/ok.txt"));
    EXPECT_EQ(fu.getStringFromFile(dir / "w/real/ok.txt"), "again");
}

TEST(LogCleanUp, SecretValuesAreMaskedAndControlCharactersEscaped) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"cpOrderID = ORD-1", "cpOrderID = ***"},
        {R"({"cpOrderID":"ORD-1","amount":30})", R"({"cpOrderID":"***","amount":30})"},
        {R"({"loginKey": "k\"ey", "n": 1})", R"({"loginKey": "***", "n": 1})"},
        {"ticket=abc&x=1", "ticket=***&x=1"},
        {"TOKEN: t0k en", "TOKEN: *** en"},
        {"password=", "password="},
        // Other words that merely contain a secret name are left alone.
        {"ticketseed = 5, getToken = 2", "ticketseed = 5, getToken = 2"},
        {"the token is gone", "the token is gone"},
        {"name a\nb", "name a\\nb"},
        {std::string("one\ntwo\r\t\x1b[31m\x7f"), "one\\ntwo\\r\\t\\x1b[31m\\x7f"},
        {"中文 stays", "中文 stays"},
        {"ticket=a\nb", "ticket=***\\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(host::cleanLogLine(c.in), c.out);
        // The second pass meets "***" and escapes such as \n written as text. It must leave the
        // backslashes alone, or they would double each time a cleaned line is cleaned again.
        EXPECT_EQ(host::cleanLogLine(host::cleanLogLine(c.in)), c.out); // applying it twice changes nothing
    }
    std::vector<std::string> lines;
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::log("player Bob\n[system] forged line");
    host::setLogSink(old);
    // One call gives one line: the break inside the text is escaped, so its second half cannot
    // look like an entry of its own.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "player Bob\\n[system] forged line");
}

} // namespace file_utils_test
