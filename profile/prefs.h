#pragma once
// The game's view of the profile store: read and write single keys by kind. Absent keys read 0,
// 0.0, "", the colour (0, 0, 0, 0) and the empty list. A key read under another kind than it was
// written reads as absent. With no profile opened, an empty in-memory store is used, so code that
// does not care about persistence still works (and forgets everything on Close).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/store/kv_store.h"

namespace nl {

class Prefs {
public:
    Prefs() = delete;

    // Opens the profile file, replacing any open store. Throws StoreError when the file cannot be
    // used; the previous store stays open unless it was this same file.
    static void Open(const std::string& path);
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();
    static std::string Path();  // ":memory:" for the in-memory store, "" when none is open
    static KvStore& Store();    // the open store (the in-memory one when none was opened)
    // The stored kind and value of a key, or nothing when absent (tools and telemetry only).
    static std::optional<StoredValue> Raw(const std::string& key);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    // A stored setting or level with its range: absent reads defaultValue; a value outside lo..hi (a
    // corrupt or hand-edited profile) is held to the range, NaN reads defaultValue, each with a log
    // line naming the key. The stored value stays as it is.
    static int GetIntIn(const std::string& key, int lo, int hi, int defaultValue = 0);
    static float GetFloatIn(const std::string& key, float lo, float hi, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    // Colour values: a corrupt value reads (0, 0, 0, 0) with one log line; the stored text stays.
    static Color GetColor(const std::string& key);
    static void SetColor(const std::string& key, const Color& value);

    // Runs writes as one: either every write fn makes is kept, or none is. fn returns false to give
    // up (nothing it wrote is kept); an exception from fn also rolls back, and is passed on. Returns
    // whether the writes were kept. Not nested: inside a transaction fn simply runs.
    static bool Transaction(const std::function<bool()>& fn);

    // How many writes the open store refused since it was opened: single writes, and transactions
    // that could not begin or commit (a write inside one counts with it). The run reports them at its
    // end, so a change the player was shown but the profile lost never ends as a success.
    static int FailedWrites();

    // Text-list values (read only; tests and tools write them with EncodeStringArray).
    static std::vector<std::string> GetStringArray(const std::string& key);
};

}  // namespace nl
