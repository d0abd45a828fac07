/*
 * Keeps one process-wide KvStore behind static accessors. Typed reads turn an absent value into a
 * default, while writes hand their result to Count, which tallies refusals in failedWrites instead
 * of telling the caller. Key reads and writes go through Store(), which opens an in-memory store
 * if there is none, so Open has to come before the first access meant to reach the file.
 */
#include "profile/prefs.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/log.h"
#include "profile/stored_values.h"

namespace nl {

namespace {
std::unique_ptr<KvStore>& Current() {
    static std::unique_ptr<KvStore> store;
    return store;
}

int failedWrites = 0;

// A refusal inside a transaction is left out here, because Transaction counts the batch as one
// when it cannot begin or commit.
void Count(bool written) {
    if (!written && !Prefs::Store().inTransaction()) ++failedWrites;
}
}  // namespace

void Prefs::Open(const std::string& path) {
    // Close first: a second connection to the same file would find it locked.
    if (Current() && Current()->path() == path) Current().reset();
    // Opened into a local first: if this throws, the replacement and the reset of the count below
    // are not reached.
    auto store = KvStore::Open(path);
    Current() = std::move(store);
    failedWrites = 0;
}

void Prefs::OpenInMemory() {
    Current() = KvStore::OpenInMemory();
    failedWrites = 0;
}

void Prefs::Close() { Current().reset(); }

bool Prefs::IsOpen() { return Current() != nullptr; }

std::string Prefs::Path() { return Current() ? Current()->path() : std::string(); }

KvStore& Prefs::Store() {
    if (!Current()) OpenInMemory();
    return *Current();
}

std::optional<StoredValue> Prefs::Raw(const std::string& key) { return Store().Get(key); }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key).value_or(defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) { Count(Store().SetInt(key, value)); }

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key).value_or(defaultValue);
}

void Prefs::SetFloat(const std::string& key, float value) { Count(Store().SetFloat(key, value)); }

namespace {
std::string Shown(float v) {
    char text[32];
    // Nine significant digits tell any two floats apart, so a value just outside its range does
    // not print like the limit: 0.1f shows as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

void LogHeld(const std::string& key, const std::string& stored, const std::string& range,
             const std::string& used) {
    Log(key + " holds " + stored + ", outside " + range + ": " + used + " is used");
}
}  // namespace

int Prefs::GetIntIn(const std::string& key, int lo, int hi, int defaultValue) {
    const auto v = Store().GetInt(key);
    if (!v) return defaultValue;
    if (*v >= lo && *v <= hi) return *v;
    const int used = *v < lo ? lo : hi;
    LogHeld(key, std::to_string(*v), std::to_string(lo) + " to " + std::to_string(hi), std::to_string(used));
    return used;
}

float Prefs::GetFloatIn(const std::string& key, float lo, float hi, float defaultValue) {
    const auto v = Store().GetFloat(key);
    if (!v) return defaultValue;
    if (*v >= lo && *v <= hi) return *v;
    // NaN fails both range comparisons above and would fail *v < lo too, so without its own test
    // it would read as hi.
    const float used = std::isnan(*v) ? defaultValue : (*v < lo ? lo : hi);
    LogHeld(key, Shown(*v), Shown(lo) + " to " + Shown(hi), Shown(used));
    return used;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetText(key).value_or(defaultValue);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Count(Store().SetText(key, value));
}

Color Prefs::GetColor(const std::string& key) {
    auto text = Store().GetText(key);
    if (!text) return Color::Clear();
    ColorDecode d = DecodeColor(*text);
    if (d.status == DecodeStatus::Corrupt) Log("Corrupt preference file for " + key);
    if (d.status == DecodeStatus::WrongType) Log(key + " is not a " + "Float" + " array");
    return d.color;
}

void Prefs::SetColor(const std::string& key, const Color& value) {
    Count(Store().SetText(key, EncodeColor(value)));
}

bool Prefs::Transaction(const std::function<bool()>& fn) {
    KvStore& store = Store();
    // The outer call owns the commit: a nested fn that returns false undoes nothing by itself, and
    // its writes stay unless the outer one is rolled back.
    if (store.inTransaction()) return fn();
    if (!store.Begin()) {
        ++failedWrites;
        return false;
    }
    bool keep = false;
    try {
        keep = fn();
    } catch (...) {
        // Ends the transaction before the exception leaves; were it still open, later Transaction
        // calls would take the nested path and never commit.
        store.Rollback();
        throw;
    }
    if (!keep) {
        store.Rollback();
        return false;
    }
    if (store.Commit()) return true;
    ++failedWrites;
    return false;
}

int Prefs::FailedWrites() { return failedWrites; }

std::vector<std::string> Prefs::GetStringArray(const std::string& key) {
    auto text = Store().GetText(key);
    if (!text) return {};
    StringArrayDecode d = DecodeStringArray(*text);
    if (d.status == DecodeStatus::Corrupt) Log("Corrupt preference file for " + key);
    if (d.status == DecodeStatus::WrongType) Log(key + " is not a string array");
    // The list is a member of d, so a plain return would copy it.
    return std::move(d.items);
}

}  // namespace nl
