#include "profile/prefs.h"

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

void Count(bool written) {
    if (!written && !Prefs::Store().inTransaction()) ++failedWrites;
}
}  // namespace

void Prefs::Open(const std::string& path) {
    // Close first: a second connection to the same file would find it locked.
    if (Current() && Current()->path() == path) Current().reset();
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
    if (store.inTransaction()) return fn();
    if (!store.Begin()) {
        ++failedWrites;
        return false;
    }
    bool keep = false;
    try {
        keep = fn();
    } catch (...) {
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
    return std::move(d.items);
}

}  // namespace nl
