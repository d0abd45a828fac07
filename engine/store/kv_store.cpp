#include "engine/store/kv_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/log.h"

namespace nl {

namespace {

constexpr int32_t kApplicationId = 0x4E4C5046;  // "NLPF"
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Copies the bit pattern instead of converting the number, so a float comes back from the store
// exactly, without rounding through decimal text.
int32_t FloatBits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(int64_t stored) {
    // Keeps the low 32 bits, so the signed and unsigned spellings of one pattern give the same
    // float: -1082130432 and 3212836864 both become -1.0.
    auto bits = static_cast<uint32_t>(stored);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Runs a statement that returns at most one integer (pragmas); returns the sqlite result code.
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(st, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out = 0;
        rc = SQLITE_OK;
    }
    // Finalized on the error path too, since a statement left open would keep sqlite3_close from
    // closing the connection.
    sqlite3_finalize(st);
    return rc;
}

// Runs a statement that returns at most one text; returns the sqlite result code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    out.clear();
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // A NULL column gives a null pointer, which leaves the result empty.
        if (auto* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// Drops the result code, so a failed statement comes back as empty text. That suits a caller that
// compares the answer with the one text it expects.
std::string QueryText(sqlite3* db, const char* sql) {
    std::string out;
    QueryText(db, sql, out);
    return out;
}

int64_t BigEndian32(const unsigned char* p) {
    // The first byte is widened before the shift because a value of 0x80 or more would not fit a
    // signed 32-bit int. The bytes 00 01 00 02 give 65538, and the result is never negative.
    return (int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool HasWriteAheadLog(const std::string& path) {
    struct stat st {};
    // An empty log holds no pages, so it does not count.
    return ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

// A rollback journal left by a crash while the file was being created (before it switches to WAL):
// SQLite rolls the file back from it on open, so the file's own page count is not yet the truth.
bool HasRollbackJournal(const std::string& path) {
    struct stat st {};
    return ::stat((path + "-journal").c_str(), &st) == 0 && st.st_size > 0;
}

// Turns the stored row into a value, or nothing when the row does not hold what its kind says.
std::optional<StoredValue> ReadRow(sqlite3_stmt* st, int kindCol, int valueCol) {
    StoredValue v;
    int64_t kind = sqlite3_column_int64(st, kindCol);
    int type = sqlite3_column_type(st, valueCol);
    // Write stores the number of the ValueKind, so Int, Float and Text have to stay 0, 1 and 2, or
    // values in existing files would be read as another kind.
    switch (kind) {
        case 0: {
            if (type != SQLITE_INTEGER) return std::nullopt;
            int64_t n = sqlite3_column_int64(st, valueCol);
            // A number outside 32 bits is rejected rather than wrapped: 2147483648 would otherwise
            // turn into a negative int.
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            v.kind = ValueKind::Int;
            v.i = static_cast<int32_t>(n);
            return v;
        }
        case 1: {
            if (type != SQLITE_INTEGER) return std::nullopt;
            int64_t n = sqlite3_column_int64(st, valueCol);
            // The range covers the pattern as a signed or an unsigned 32-bit number; SetFloat
            // writes the unsigned form.
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max())
                return std::nullopt;
            v.kind = ValueKind::Float;
            v.f = BitsFloat(n);
            return v;
        }
        case 2: {
            if (type != SQLITE_TEXT) return std::nullopt;
            v.kind = ValueKind::Text;
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, valueCol));
            // The byte count is asked for after the text, so that it measures the UTF-8 form just
            // fetched. Using it instead of a terminator keeps text with embedded zero bytes whole.
            v.text.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, valueCol)));
            return v;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Text:
            return "text";
    }
    return "?";
}

std::unique_ptr<KvStore> KvStore::Open(const std::string& path) {
    auto error = [&](const std::string& why) { return StoreError("profile " + path + ": " + why); };

    // Anything that is not empty and not SQLite is refused before SQLite ever touches the file.
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        throw error(std::string("cannot be opened (") + std::strerror(errno) + ")");
    if (exists && !S_ISREG(st.st_mode)) throw error("not a regular file; left untouched");

    // Two games started at the same moment: the first to lock the file is the one that runs, and the
    // other is refused before it reads anything. SQLite's own locks are taken step by step (read, then
    // write), so two starts could each hold a read lock and refuse each other. A read-only file takes
    // no lock: it cannot be changed, so sharing it is harmless.
    std::unique_ptr<KvStore> store(new KvStore);
    store->path_ = path;
    if (!exists) {
        store->lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (store->lockFd_ >= 0)
            store->created_ = true;
        else if (errno != EEXIST)
            throw error(std::string("cannot be created (") + std::strerror(errno) + ")");
        else if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))  // made by another game just now
            throw error("cannot be opened; left untouched");
        exists = true;
    }
    if (store->lockFd_ < 0 && ::access(path.c_str(), W_OK) == 0) {
        store->lockFd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (store->lockFd_ < 0) throw error(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    if (store->lockFd_ >= 0 && ::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // The file is the other game's, also one it created a moment ago: it is not removed.
        store->created_ = false;
        throw error("in use by another running game; left untouched");
    }
    // What the file holds now that no other game can change it.
    if (::stat(path.c_str(), &st) != 0)
        throw error(std::string("cannot be opened (") + std::strerror(errno) + ")");

    if (exists && st.st_size > 0) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw error(std::string("cannot be opened (") + std::strerror(errno) + "); left untouched");
        unsigned char header[100] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        if (in.gcount() != 100 || std::memcmp(header, "SQLite format 3", 16) != 0)
            throw error("not a Nightline profile; left untouched");
        // Our files carry the id before they switch to WAL; another program's WAL file would get
        // side files created just by being opened, so it is refused from its header alone.
        int64_t id = BigEndian32(header + 68);
        bool wal = header[18] == 2 || header[19] == 2;
        if (id != kApplicationId && (id != 0 || wal)) throw error("not a Nightline profile; left untouched");
        // A file cut short (a copy that stopped, a full disk outside the game) would open as a nearly
        // empty profile and then be overwritten. The header says how many pages the file holds; that
        // count is only trusted when it is current (the same change counter) and when no write-ahead
        // log is beside the file, as after a crash mid-checkpoint the log still holds the pages (nor a
        // rollback journal, as after a crash while the profile was being created).
        int64_t pageSize = (header[16] << 8) | header[17];
        if (pageSize == 1) pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
            throw error("not a Nightline profile; left untouched");
        int64_t pages = BigEndian32(header + 28);
        bool countIsCurrent = pages > 0 && BigEndian32(header + 92) == BigEndian32(header + 24);
        if (countIsCurrent && !HasWriteAheadLog(path) && !HasRollbackJournal(path) &&
            st.st_size < pages * pageSize)
            throw error("damaged (cut short: " + std::to_string(st.st_size) + " of " +
                        std::to_string(pages * pageSize) + " bytes); left untouched");
    }

    const bool hadWal = std::filesystem::exists(path + "-wal"), hadShm = std::filesystem::exists(path + "-shm");
    try {
        store->OpenChecked(exists);
    } catch (const StoreError&) {
        // The refused file keeps every byte: no checkpoint on close, and the side files SQLite made
        // for it go again (a log that was there before is another game's or a crash's, and stays).
        if (store->db_) sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        std::error_code ec;
        if (!hadWal) std::filesystem::remove(path + "-wal", ec);
        if (!hadShm) std::filesystem::remove(path + "-shm", ec);
        // A file this start created and could not make a profile goes too: no empty file is left.
        if (store->created_) std::filesystem::remove(path, ec);
        throw;
    }
    return store;
}

void KvStore::OpenChecked(bool exists) {
    const std::string& path = path_;
    auto error = [&](const std::string& why) { return StoreError("profile " + path + ": " + why); };
    // A file the user may not write is opened read-only: its values are read, its writes fail and are logged.
    bool readOnly = exists && ::access(path.c_str(), W_OK) != 0;
    // NOMUTEX leaves out SQLite's locking of the connection, so a store must not be used by two
    // threads at once. EXRESCODE makes calls return extended codes, which is why the checks below
    // mask with 0xff.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                SQLITE_OPEN_EXRESCODE;
    // Without this flag, a file that disappears after the stat in Open gives an error instead of a
    // fresh, empty profile.
    if (!exists) flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may fail without giving a handle, and then only the code can supply a message.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        throw error("cannot be opened (" + why + ")");
    }
    sqlite3* db = db_;

    // Held from the first access until the store closes: a second game fails to read, and writes nothing.
    // (A read-only file takes no such lock: it cannot be changed, so sharing it is harmless.)
    if (!readOnly) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    int64_t appId = 0, version = 0, objects = 0;
    // Opening does not read the file yet. This first query does, so a lock held elsewhere or
    // unreadable content shows up here.
    rc = QueryInt(db, "PRAGMA application_id", appId);
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff is 5,
    // SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw error("in use by another running game; left untouched");
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
        throw error("not a Nightline profile; left untouched");
    if (rc != SQLITE_OK)
        throw error(std::string("cannot be read (") + sqlite3_errmsg(db) + "); left untouched");
    QueryInt(db, "PRAGMA user_version", version);
    QueryInt(db, "SELECT count(*) FROM sqlite_master", objects);

    // Three cases follow: a file with our id is verified, a wholly empty database that can be
    // written is set up, and anything else is refused.
    if (appId == kApplicationId) {
        if (version > kSchemaVersion)
            throw error("written by a newer version of the game (format " + std::to_string(version) +
                        "); left untouched");
        int64_t hasTable = 0;
        // The result code can be ignored here, because a failed query leaves hasTable at 0 and the
        // file is refused.
        QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='kv'", hasTable);
        if (hasTable != 1) throw error("not a Nightline profile (no key table); left untouched");
        // Pages that are garbage inside a file of the right size: checked before anything is written.
        std::string check;
        // The argument stops the check at the first problem, which is enough to refuse the file
        // and name a reason.
        rc = QueryText(db, "PRAGMA quick_check(1)", check);
        if (rc != SQLITE_OK || check != "ok")
            throw error("damaged (integrity check: " + (rc != SQLITE_OK ? sqlite3_errstr(rc) : check) +
                        "); left untouched");
    } else if (appId == 0 && version == 0 && objects == 0 && !readOnly) {
        // The id, version and table go in as one transaction. If the id could be saved without the
        // table, the next open would refuse the file for having no key table.
        std::string init = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                           "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " + kCreateSchema +
                           "; COMMIT";
        char* msg = nullptr;
        if (sqlite3_exec(db, init.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            // The message is SQLite's allocation, so it is copied before being freed.
            std::string why = msg ? msg : "unknown error";
            sqlite3_free(msg);
            throw error("cannot be created (" + why + ")");
        }
    } else {
        throw error("not a Nightline profile; left untouched");
    }

    if (!readOnly) {
        std::string mode = QueryText(db, "PRAGMA journal_mode=WAL");
        if (mode != "wal") throw error("cannot switch to write-ahead logging (" + mode + ")");
    }
    // With write-ahead logging this skips the sync at each commit: a power cut may lose the latest
    // commits but does not corrupt the file.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Comes last because the statements cannot be compiled until the kv table exists.
    Prepare();
}

// Builds just the table, with none of the file checks, id or journal settings. The contents are
// gone once the store is destroyed.
std::unique_ptr<KvStore> KvStore::OpenInMemory() {
    std::unique_ptr<KvStore> store(new KvStore);
    store->path_ = ":memory:";
    if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(store->db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StoreError("in-memory profile cannot be created");
    store->Prepare();
    return store;
}

void KvStore::Prepare() {
    // Both statements live as long as the store, which the persistent flag tells SQLite. The
    // upsert replaces the kind together with the value, so SetInt on a key that held text turns it
    // into an int.
    if (sqlite3_prepare_v3(db_, "SELECT kind, value FROM kv WHERE key=?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_,
                           "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, value=excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
        throw StoreError(Describe() + ": cannot prepare statements (" + sqlite3_errmsg(db_) + ")");
}

KvStore::~KvStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
    // Closed last: closing any descriptor of the file drops the process's POSIX locks on it, SQLite's too.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string KvStore::Describe() const { return "profile " + path_; }

// Gives nothing for a missing key, an unreadable row or a failed read; the last two are also
// logged, so callers can fall back to a default in each case.
std::optional<StoredValue> KvStore::Get(const std::string& key) {
    // SQLITE_STATIC makes SQLite use the key's own memory, which must stay valid until the
    // bindings are cleared below.
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<StoredValue> result;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        result = ReadRow(select_, 0, 1);
        if (!result) LogError(Describe() + ": key \"" + key + "\" holds an unreadable value; read as absent");
    } else if (rc != SQLITE_DONE) {
        LogError(Describe() + ": cannot read \"" + key + "\" (" + sqlite3_errmsg(db_) + "); read as absent");
    }
    // A stepped statement accepts no new bindings until it is reset, so skipping this would break
    // the next Get. The result already holds its own copy of any text.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

std::optional<int32_t> KvStore::GetInt(const std::string& key) {
    auto v = Get(key);
    // A value of another kind counts as absent and is not converted: a key set with SetInt(key, 5)
    // gives nothing from GetFloat.
    if (!v || v->kind != ValueKind::Int) return std::nullopt;
    return v->i;
}

std::optional<float> KvStore::GetFloat(const std::string& key) {
    auto v = Get(key);
    if (!v || v->kind != ValueKind::Float) return std::nullopt;
    return v->f;
}

std::optional<std::string> KvStore::GetText(const std::string& key) {
    auto v = Get(key);
    if (!v || v->kind != ValueKind::Text) return std::nullopt;
    return std::move(v->text);
}

// A non-null text decides what is stored and number is then ignored. Outside Begin and Commit each
// call is a transaction of its own.
bool KvStore::Write(const std::string& key, ValueKind kind, int64_t number, const std::string* text) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    // Empty text still has a non-null data pointer, so it is stored as TEXT and not as NULL, which
    // ReadRow would reject.
    if (text)
        sqlite3_bind_text(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else
        sqlite3_bind_int64(upsert_, 3, number);
    int rc = sqlite3_step(upsert_);
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        // Remembered so that Commit gives up the whole group even if the caller ignores this
        // false.
        if (inTransaction_) failedInTransaction_ = true;
        LogError(Describe() + ": cannot write \"" + key + "\" (" + sqlite3_errmsg(db_) +
                 "); the previous value is kept");
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

bool KvStore::SetInt(const std::string& key, int32_t value) {
    return Write(key, ValueKind::Int, value, nullptr);
}

bool KvStore::SetFloat(const std::string& key, float value) {
    // The unsigned cast keeps the stored number from being negative: -1.0 is saved as 3212836864.
    return Write(key, ValueKind::Float, static_cast<uint32_t>(FloatBits(value)), nullptr);
}

bool KvStore::SetText(const std::string& key, const std::string& value) {
    return Write(key, ValueKind::Text, 0, &value);
}

bool KvStore::Begin() {
    if (inTransaction_) {
        LogError(Describe() + ": a transaction is already open");
        return false;
    }
    // IMMEDIATE asks for the write lock now, so a file that cannot be written fails here and not
    // at the first write.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogError(Describe() + ": cannot begin a transaction (" + sqlite3_errmsg(db_) + ")");
        return false;
    }
    inTransaction_ = true;
    failedInTransaction_ = false;
    return true;
}

// True means the whole group was kept. After false no transaction is open, so Begin can be called
// again without a Rollback.
bool KvStore::Commit() {
    if (!inTransaction_) return false;
    if (failedInTransaction_) {
        LogError(Describe() + ": a write of the transaction failed; none of its writes is kept");
        Rollback();
        return false;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogError(Describe() + ": cannot commit (" + sqlite3_errmsg(db_) + "); none of its writes is kept");
        Rollback();
        return false;
    }
    inTransaction_ = false;
    return true;
}

void KvStore::Rollback() {
    if (!inTransaction_) return;
    // A failed COMMIT may already have ended the transaction; ROLLBACK then only reports that.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    failedInTransaction_ = false;
}

// Lists the rows in byte order of their keys, so "B" comes before "a". Unreadable rows are logged
// and skipped, but a failure of the query itself throws, so a partial list is not mistaken for a
// full one.
std::vector<std::pair<std::string, StoredValue>> KvStore::All() {
    std::vector<std::pair<std::string, StoredValue>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv ORDER BY key", -1, &st, nullptr) !=
        SQLITE_OK)
        throw StoreError(Describe() + ": cannot list keys (" + sqlite3_errmsg(db_) + ")");
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        auto v = ReadRow(st, 1, 2);
        if (!v) {
            LogError(Describe() + ": key \"" + key + "\" holds an unreadable value; left out");
            continue;
        }
        out.emplace_back(std::move(key), std::move(*v));
    }
    // Saved before finalizing, since later calls on the connection may replace its error message.
    std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw StoreError(Describe() + ": cannot list keys (" + why + ")");
    return out;
}

// Also creates the folder, with missing parents, but not the profile itself.
std::string DefaultProfilePath() {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored; a relative one would make the profile depend
    // on the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            // The user id may have no account entry, in which case pw is null and the error below
            // is thrown.
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home) throw StoreError("profile folder: neither XDG_DATA_HOME nor HOME is set");
        base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base / "nightline";
    std::error_code ec;
    // A folder that already exists is no error, so repeated calls are fine.
    fs::create_directories(dir, ec);
    if (ec) throw StoreError("profile folder " + dir.string() + " cannot be created (" + ec.message() + ")");
    return (dir / "profile.db").string();
}

}  // namespace nl
