/*
 * Keeps text values in one SQLite table and gates the work on m_state. open() configures the
 * connection, checks the file and prepares three statements that get(), set() and remove() reuse.
 * Writes gather in one transaction that beginIfNeeded() starts and flush() commits, while get()
 * reads over the same connection and so sees pending writes. The typed getters and setters convert
 * text on top of get() and set(). Errors pass through fail(), which decides whether the store
 * stays usable. close() returns the object to a state from which open() can run again.
 */
#include "host/KeyValueStore.h"

#include "host/FileUtils.h"
#include "host/Log.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <system_error>

namespace host {

namespace {

// The low byte of an SQLite result is its primary code, and extended codes add detail above it.
// For example 267 (SQLITE_CORRUPT_VTAB) masks to 11, which is SQLITE_CORRUPT.
bool isDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Accepts a text only when the number takes up the whole of it: "12" parses, while "12abc", " 12",
// "+12", an empty text and a value out of range for T give nothing. from_chars ignores the locale,
// so the decimal sign is always a point.
template <class T> std::optional<T> parseNumber(std::string_view s) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

template <class T> std::string formatNumber(T v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// A function-local static is built on first use, and its destruction at normal exit closes a store
// that is still open.
std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> s;
    return s;
}

} // namespace

KeyValueStore::~KeyValueStore() {
    close();
}

KeyValueStore& KeyValueStore::getInstance() {
    auto& s = sharedStore();
    if (!s) {
        // The object is kept even if open() fails below, so later calls return it without trying
        // the file again until destroyInstance() resets it.
        s = std::make_unique<KeyValueStore>();
        FileUtils& fu = FileUtils::getInstance();
        fu.createDirectory(fu.getWritablePath());
        // Only Damaged leads to a fresh file. After a Failed open, such as a folder that cannot be
        // written, the file stays untouched and the getters give their defaults.
        if (!s->open(fu.getWritablePath() + "settings.db") && s->state() == State::Damaged) {
            log("settings store damaged (" + s->lastError() + "); starting an empty one");
            s->recoverDamaged();
        }
    }
    return *s;
}

void KeyValueStore::destroyInstance() {
    sharedStore().reset();
}

void KeyValueStore::fail(State s, const std::string& what) {
    m_error = what;
    // The first failure sets the state and a later one does not replace it, except that Damaged
    // overrides any state. Callers that want to report an error without changing the state pass
    // m_state itself.
    if (m_state == State::Ok || s == State::Damaged)
        m_state = s;
    log("settings store " + m_path + ": " + what);
}

bool KeyValueStore::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed; sqlite3_errstr covers the case
        // where no message was allocated.
        std::string what = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        // Outside open(), an ordinary error (busy, disk full) fails this call only.
        fail(isDamageCode(rc) ? State::Damaged : (m_opening ? State::Failed : m_state), what);
        return false;
    }
    return true;
}

bool KeyValueStore::open(const std::string& path) {
    close();
    m_path = path;
    m_error.clear();
    m_state = State::Ok; // lets fail() record the first problem
    // While this is set, exec() turns an ordinary error into Failed. The guard below clears it on
    // every return path.
    m_opening = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_opening};
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        fail(isDamageCode(rc) ? State::Damaged : State::Failed, sqlite3_errstr(rc));
        // SQLite usually hands back a handle even when opening fails, and it has to be closed.
        // close() leaves the state Closed, so the failure is written again after it.
        close();
        m_state = isDamageCode(rc) ? State::Damaged : State::Failed;
        return false;
    }
    // Another connection's lock is waited for up to two seconds before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    bool ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL");
    if (ok) {
        // quick_check reads every page: catches a damaged file now rather than mid-session.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &st, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            verdict = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        // A sound database answers with the single row "ok". Anything else is the first problem
        // found, or an empty verdict when no row came, in which case the result code supplies the
        // message.
        if (verdict != "ok") {
            fail(State::Damaged, verdict.empty() ? std::string(sqlite3_errstr(rc)) : verdict);
            ok = false;
        }
    }
    ok = ok && exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    if (ok) {
        // Preparing resolves table names, so this must follow the CREATE TABLE.
        ok = sqlite3_prepare_v2(m_db, "SELECT value FROM kv WHERE key=?1", -1, &m_get, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &m_set, nullptr) ==
                 SQLITE_OK &&
             sqlite3_prepare_v2(m_db, "DELETE FROM kv WHERE key=?1", -1, &m_del, nullptr) == SQLITE_OK;
        if (!ok)
            fail(isDamageCode(sqlite3_errcode(m_db)) ? State::Damaged : State::Failed, sqlite3_errmsg(m_db));
    }
    if (!ok) {
        // close() overwrites m_state, so the reason for the failure is saved across it.
        State s = m_state;
        close();
        m_state = s;
        return false;
    }
    return true;
}

// Finalizing a null statement does nothing, so this also serves an open() that stopped halfway.
// Nulling the pointers prevents a second finalize.
void KeyValueStore::finalizeAll() {
    sqlite3_finalize(m_get);
    sqlite3_finalize(m_set);
    sqlite3_finalize(m_del);
    m_get = m_set = m_del = nullptr;
}

void KeyValueStore::close() {
    // Pending writes are committed first, then the statements are finalized, then the connection
    // is closed, since each step needs the next one's object alive. m_path and m_error are kept
    // for recoverDamaged() and lastError().
    if (m_db) {
        if (m_state == State::Ok)
            flush();
        finalizeAll();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_inTransaction = false;
    m_state = State::Closed;
}

bool KeyValueStore::recoverDamaged() {
    if (m_state != State::Damaged || m_path.empty())
        return false;
    std::string path = m_path;
    // Damage found by a later read or write leaves the connection open, so it is closed before the
    // file is renamed.
    close();
    std::rename(path.c_str(), (path + ".damaged").c_str());
    // The write-ahead log and shared-memory files belong to the old database and must not be
    // paired with the new one.
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    return open(path);
}

bool KeyValueStore::beginIfNeeded() {
    if (m_inTransaction)
        return true;
    // IMMEDIATE takes the write lock at once, so a conflict with another writer shows up here and
    // not at a later statement.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    m_inTransaction = true;
    return true;
}

std::optional<std::string> KeyValueStore::get(std::string_view key) {
    // set() refuses such a long key, so it is treated as absent.
    if (m_state != State::Ok || key.size() > kMaxKeyBytes)
        return std::nullopt;
    // A statement that has been stepped must be reset before new values can be bound.
    sqlite3_reset(m_get);
    sqlite3_bind_text(m_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_get);
    std::optional<std::string> out;
    if (rc == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(m_get, 0));
        // The byte count comes from SQLite, so a value with a zero byte inside is not cut there.
        out.emplace(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(m_get, 0)));
    } else if (rc != SQLITE_DONE) {
        fail(isDamageCode(rc) ? State::Damaged : m_state, sqlite3_errmsg(m_db));
    }
    // The reset ends the read; a statement left on its row would keep its read transaction open.
    sqlite3_reset(m_get);
    return out;
}

bool KeyValueStore::set(std::string_view key, std::string_view value) {
    if (m_state != State::Ok)
        return false;
    if (key.size() > kMaxKeyBytes || value.size() > kMaxValueBytes) {
        log("settings store: refused an oversized key or value");
        return false;
    }
    if (!beginIfNeeded())
        return false;
    sqlite3_reset(m_set);
    sqlite3_bind_text(m_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(m_set, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_set);
    sqlite3_reset(m_set);
    if (rc != SQLITE_DONE) {
        fail(isDamageCode(rc) ? State::Damaged : m_state, sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool KeyValueStore::remove(std::string_view key) {
    if (m_state != State::Ok || key.size() > kMaxKeyBytes)
        return false;
    if (!beginIfNeeded())
        return false;
    sqlite3_reset(m_del);
    sqlite3_bind_text(m_del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_del);
    sqlite3_reset(m_del);
    // SQLITE_DONE also comes when no row matched, so removing an absent key returns true.
    if (rc != SQLITE_DONE) {
        fail(isDamageCode(rc) ? State::Damaged : m_state, sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool KeyValueStore::flush() {
    if (m_state != State::Ok)
        return false;
    if (!m_inTransaction)
        return true;
    // Cleared before the commit, so that whatever its outcome the next write begins a new
    // transaction.
    m_inTransaction = false;
    if (exec("COMMIT"))
        return true;
    // A failed commit leaves the transaction open in SQLite; drop it so later sets start clean.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::string KeyValueStore::getStringForKey(std::string_view key, std::string_view def) {
    auto v = get(key);
    return v ? std::move(*v) : std::string(def);
}

// Matches exact lowercase words or a digit: "1" is true, while "TRUE" or "2" gives def.
bool KeyValueStore::getBoolForKey(std::string_view key, bool def) {
    auto v = get(key);
    if (!v)
        return def;
    if (*v == "true" || *v == "1")
        return true;
    if (*v == "false" || *v == "0")
        return false;
    return def;
}

// A stored "1.5" gives def, because parsing stops at the point and leaves text over.
int KeyValueStore::getIntegerForKey(std::string_view key, int def) {
    auto v = get(key);
    if (!v)
        return def;
    return parseNumber<int>(*v).value_or(def);
}

float KeyValueStore::getFloatForKey(std::string_view key, float def) {
    auto v = get(key);
    if (!v)
        return def;
    return parseNumber<float>(*v).value_or(def);
}

double KeyValueStore::getDoubleForKey(std::string_view key, double def) {
    auto v = get(key);
    if (!v)
        return def;
    return parseNumber<double>(*v).value_or(def);
}

bool KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    return set(key, formatNumber(value));
}
bool KeyValueStore::setFloatForKey(std::string_view key, float value) {
    return set(key, formatNumber(value));
}
bool KeyValueStore::setDoubleForKey(std::string_view key, double value) {
    return set(key, formatNumber(value));
}

} // namespace host
