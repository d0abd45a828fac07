#pragma once
// The persistent key-value store: one SQLite file, one row per key holding the kind it was written
// with and its value. Every write is its own committed transaction (WAL, synchronous=NORMAL), so a
// value survives the process being killed right after the write returns.
//
// Storage: table kv(key TEXT PRIMARY KEY, kind INTEGER, value). Ints are stored as INTEGER; floats
// as the INTEGER of their 32 IEEE 754 bits (SQLite turns a NaN REAL into NULL, bits never lose
// anything); texts as UTF-8 TEXT. The file carries application_id 'NLPF' and user_version 1.
//
// Reading a key under another kind than it was written reads it as absent (no value, no log line).
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nl {

// A profile file that cannot be used: the message names the file, and the file was left untouched.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ValueKind : int { Int = 0, Float = 1, Text = 2 };

const char* ValueKindName(ValueKind kind);  // "int", "float", "text"

struct StoredValue {
    ValueKind kind = ValueKind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string text;
};

class KvStore {
public:
    // Opens or creates the profile at path. Throws StoreError when the file cannot be opened, is held
    // by another running game, or is not a Nightline profile; in those cases nothing is written.
    static std::unique_ptr<KvStore> Open(const std::string& path);
    // A store that lives in memory only (tests, and reads before any profile is opened).
    static std::unique_ptr<KvStore> OpenInMemory();
    ~KvStore();
    KvStore(const KvStore&) = delete;
    KvStore& operator=(const KvStore&) = delete;

    // Absent, or written under another kind: no value.
    std::optional<int32_t> GetInt(const std::string& key);
    std::optional<float> GetFloat(const std::string& key);
    std::optional<std::string> GetText(const std::string& key);
    std::optional<StoredValue> Get(const std::string& key);

    // Commit at once. A failed write is logged with the key and the file and returns false; the
    // previous value stays readable.
    bool SetInt(const std::string& key, int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetText(const std::string& key, const std::string& value);

    // Several writes as one: Begin, the writes, then Commit (all of them are kept) or Rollback (none
    // is). Begin fails (false, logged) when a transaction is already open or the file refuses it;
    // Commit fails, and rolls back, when a write inside failed or the commit itself did.
    bool Begin();
    bool Commit();
    void Rollback();
    bool inTransaction() const { return inTransaction_; }

    // Every key in key order (for the profile tool only; the game never enumerates keys).
    std::vector<std::pair<std::string, StoredValue>> All();

    const std::string& path() const { return path_; }  // ":memory:" for the in-memory store

private:
    KvStore() = default;
    void OpenChecked(bool exists);  // the checks and set-up of Open once the header passed
    void Prepare();
    bool Write(const std::string& key, ValueKind kind, int64_t number, const std::string* text);
    std::string Describe() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    bool inTransaction_ = false;
    bool failedInTransaction_ = false;
    int lockFd_ = -1;       // holds the game's lock on the file while the store is open
    bool created_ = false;  // this open made the file (removed again when it cannot become a profile)
};

// $XDG_DATA_HOME/nightline/profile.db, or ~/.local/share/nightline/profile.db when it is unset.
// Creates the folder.
std::string DefaultProfilePath();

}  // namespace nl
