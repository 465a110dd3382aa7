/*
 * Checks that the key-value store keeps what it promises across reopening, a killed process and a
 * damaged file. Each test works on a database file in its own temporary folder, and most close one
 * store and open another on the same path to see what really reached the disk. Sets are visible to
 * reads at once but are only certain to last after flush(). Damage is found by open(), after which
 * the store answers defaults until it is recovered; the shared instance does that recovery by
 * itself.
 */
#include "host/KeyValueStore.h"
#include "host/FileUtils.h"
#include "host/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace key_value_store_test {

using host::KeyValueStore;
using testsupport::TempDir;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override { host::setLogSink(oldSink); }
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string file = dir / "settings.db";
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopenAndTypedHelpersParse) {
    {
        // The inner scope destroys the first store, so the reads further down come from the file
        // and not from memory.
        KeyValueStore kv;
        ASSERT_TRUE(kv.open(file));
        EXPECT_EQ(kv.getStringForKey("Version", "0"), "0");
        EXPECT_TRUE(kv.setStringForKey("userconf", "eyJhIjoxfQ=="));
        EXPECT_TRUE(kv.setStringForKey("name", "中文\n\"quoted\""));
        EXPECT_TRUE(kv.setBoolForKey("flag", true));
        EXPECT_TRUE(kv.setIntegerForKey("count", -42));
        EXPECT_TRUE(kv.setDoubleForKey("scale", 1.4));
        // Starts like a number but is not one as a whole. The integer read below must give its
        // default of 7, not 12.
        EXPECT_TRUE(kv.setStringForKey("junk", "12abc"));
        EXPECT_TRUE(kv.setStringForKey("gone", "x"));
        EXPECT_TRUE(kv.deleteValueForKey("gone"));
        EXPECT_EQ(kv.getStringForKey("name"), "中文\n\"quoted\""); // reads see unflushed sets
        ASSERT_TRUE(kv.flush());
    }
    KeyValueStore kv;
    ASSERT_TRUE(kv.open(file));
    EXPECT_EQ(kv.getStringForKey("userconf"), "eyJhIjoxfQ==");
    EXPECT_EQ(kv.getStringForKey("name"), "中文\n\"quoted\"");
    EXPECT_TRUE(kv.getBoolForKey("flag"));
    EXPECT_EQ(kv.getIntegerForKey("count"), -42);
    EXPECT_DOUBLE_EQ(kv.getDoubleForKey("scale"), 1.4);
    EXPECT_FLOAT_EQ(kv.getFloatForKey("scale"), 1.4f);
    // Texts that are not of the asked type give the default.
    EXPECT_EQ(kv.getIntegerForKey("junk", 7), 7);
    EXPECT_TRUE(kv.getBoolForKey("junk", true));
    EXPECT_EQ(kv.getIntegerForKey("missing", 5), 5);
    // get() returns nothing for a deleted key, which a string getter could not tell from an empty
    // value.
    EXPECT_FALSE(kv.get("gone"));
    EXPECT_EQ(kv.getStringForKey(""), "");
}

TEST_F(KeyValueStoreTest, FlushedValueSurvivesACrashedProcessUnflushedDoesNot) {
    {
        // This store is closed before the fork, so the child does not inherit an open database.
        KeyValueStore kv;
        ASSERT_TRUE(kv.open(file));
        kv.setStringForKey("before", "old");
        ASSERT_TRUE(kv.flush());
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child dies without closing anything, as a crash would leave it.
        auto* kv = new KeyValueStore;
        // The chain stops at the first step that fails and turns into exit code 3, so the parent
        // can tell a broken setup from lost data. _exit runs no destructors, and the heap object
        // is never deleted, so nothing gets a chance to flush the last set.
        bool ok = kv->open(file) && kv->setStringForKey("tradeRecordBob", "W10=") &&
                  kv->setStringForKey("before", "new") && kv->flush() && kv->setStringForKey("unflushed", "lost");
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    KeyValueStore kv;
    ASSERT_TRUE(kv.open(file));
    EXPECT_EQ(kv.getStringForKey("tradeRecordBob"), "W10=");
    // The flushed overwrite wins over the value from before the fork, while the set made after the
    // flush is gone.
    EXPECT_EQ(kv.getStringForKey("before"), "new");
    EXPECT_FALSE(kv.get("unflushed"));
}

TEST_F(KeyValueStoreTest, DamagedFileIsReportedAndCanBeRecovered) {
    { std::ofstream(file, std::ios::binary) << std::string(8192, 'Z'); }
    KeyValueStore kv;
    EXPECT_FALSE(kv.open(file));
    EXPECT_EQ(kv.state(), KeyValueStore::State::Damaged);
    EXPECT_FALSE(kv.lastError().empty());
    EXPECT_FALSE(logs.empty());
    // A damaged store answers defaults and refuses writes without touching the file.
    EXPECT_EQ(kv.getStringForKey("userconf", "def"), "def");
    EXPECT_FALSE(kv.setStringForKey("userconf", "x"));
    EXPECT_FALSE(kv.flush());
    // Recovery keeps the unreadable file under the suffix ".damaged" and starts an empty store in
    // its place.
    ASSERT_TRUE(kv.recoverDamaged());
    EXPECT_TRUE(kv.isOk());
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_TRUE(kv.setStringForKey("userconf", "fresh"));
    EXPECT_TRUE(kv.flush());
    EXPECT_EQ(kv.getStringForKey("userconf"), "fresh");
}

TEST_F(KeyValueStoreTest, CorruptedPageInsideAValidFileIsDetected) {
    {
        KeyValueStore kv;
        ASSERT_TRUE(kv.open(file));
        // 400 values of 200 bytes make 80,000 bytes, so the file spans well over the three pages
        // of 4096 bytes that the later steps need.
        for (int i = 0; i < 400; ++i)
            kv.setStringForKey("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(kv.flush());
    }
    // Fold the WAL back into the file, then smash bytes in a page past the header.
    {
        KeyValueStore kv;
        ASSERT_TRUE(kv.open(file));
    }
    ASSERT_GT(std::filesystem::file_size(file), 3u * 4096u);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Offset 8200 lies just inside the third page, and 3000 bytes end at 11,200, short of its
        // end at 12,288. The file header stays intact, so open() has to check the content to
        // notice.
        f.seekp(2 * 4096 + 8);
        std::string junk(3000, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    KeyValueStore kv;
    EXPECT_FALSE(kv.open(file));
    EXPECT_EQ(kv.state(), KeyValueStore::State::Damaged);
}

TEST_F(KeyValueStoreTest, SharedInstanceLivesInTheWritableFolderAndRecoversDamage) {
    host::FileUtils::getInstance().setWritablePath(dir / "w");
    std::filesystem::create_directories(dir / "w");
    { std::ofstream(dir / "w/settings.db", std::ios::binary) << "not a database at all, not at all........"; }
    // Drops any instance left by an earlier test, so the next getInstance() opens the file in the
    // folder set above.
    KeyValueStore::destroyInstance();
    KeyValueStore& kv = KeyValueStore::getInstance();
    // A store opened directly stays damaged until told to recover; the shared one is already
    // usable here.
    EXPECT_TRUE(kv.isOk());
    EXPECT_EQ(kv.path(), dir / "w/settings.db");
    EXPECT_TRUE(kv.setStringForKey("Version", "3"));
    KeyValueStore::destroyInstance(); // flushes
    EXPECT_EQ(KeyValueStore::getInstance().getStringForKey("Version"), "3");
    // Both shared objects outlive the test, so they are put back while the temporary folder still
    // exists.
    KeyValueStore::destroyInstance();
    host::FileUtils::getInstance().reset();
}

TEST_F(KeyValueStoreTest, OversizedValuesAreRefused) {
    KeyValueStore kv;
    ASSERT_TRUE(kv.open(file));
    // One byte over each limit, for the value and then the key. A refused value is not stored in
    // shortened form either.
    EXPECT_FALSE(kv.setStringForKey("big", std::string(KeyValueStore::kMaxValueBytes + 1, 'x')));
    EXPECT_FALSE(kv.setStringForKey(std::string(KeyValueStore::kMaxKeyBytes + 1, 'k'), "v"));
    EXPECT_FALSE(kv.get("big"));
}

} // namespace key_value_store_test
