// Persistent key-value store for small texts, on SQLite.
//
// Sets go into an open transaction; flush() commits it (WAL, synchronous FULL), so a value that
// was set and flushed survives a crash of the process, and one that was never flushed does not
// half-survive. Reads see unflushed sets. close() and the destructor flush.
//
// A file that is not a valid database (damaged, truncated, foreign) is detected at open: the
// store goes to state Damaged, gets return their defaults and sets are refused, until
// recoverDamaged() moves the file aside and starts an empty store.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class KeyValueStore {
public:
    enum class State { Closed, Ok, Damaged, Failed };

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The client's store, "settings.db" in the writable folder, opened on first use; a damaged
    // file is logged, moved aside and replaced by an empty store.
    static KeyValueStore& getInstance();
    // Closes the shared store (flushing it); the next getInstance() opens it again, at the
    // writable folder current then.
    static void destroyInstance();

    bool open(const std::string& path);
    void close();
    State state() const { return m_state; }
    bool isOk() const { return m_state == State::Ok; }
    const std::string& path() const { return m_path; }
    // What went wrong last, for logs.
    const std::string& lastError() const { return m_error; }
    // For a Damaged store: renames the file to path + ".damaged" and opens an empty store.
    bool recoverDamaged();

    std::optional<std::string> get(std::string_view key);
    bool set(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    // Commits every set since the last flush; true when it reached the disk.
    bool flush();

    std::string getStringForKey(std::string_view key, std::string_view def = {});
    bool getBoolForKey(std::string_view key, bool def = false);
    int getIntegerForKey(std::string_view key, int def = 0);
    float getFloatForKey(std::string_view key, float def = 0);
    double getDoubleForKey(std::string_view key, double def = 0);
    bool setStringForKey(std::string_view key, std::string_view value) { return set(key, value); }
    bool setBoolForKey(std::string_view key, bool value) { return set(key, value ? "true" : "false"); }
    bool setIntegerForKey(std::string_view key, int value);
    bool setFloatForKey(std::string_view key, float value);
    bool setDoubleForKey(std::string_view key, double value);
    bool deleteValueForKey(std::string_view key) { return remove(key); }

    // Keys and values longer than this are refused.
    static constexpr size_t kMaxKeyBytes = 1024;
    static constexpr size_t kMaxValueBytes = 4u << 20;

private:
    bool exec(const char* sql);
    bool beginIfNeeded();
    void fail(State s, const std::string& what);
    void finalizeAll();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_del = nullptr;
    bool m_inTransaction = false;
    bool m_opening = false;
    State m_state = State::Closed;
    std::string m_path;
    std::string m_error;
};

} // namespace host
