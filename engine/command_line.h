/*
 * Keeps the options as text in one map shared by the whole process; setting a name again replaces
 * its value, and lookups never add an entry.
 */
#pragma once
// Game options from the command line that scenes read (--laps 3, --autopilot, --car 030).
#include <map>
#include <string>

namespace nl {

class CommandLine {
public:
    static void Set(const std::string& name, const std::string& value) { Options()[name] = value; }
    static bool Has(const std::string& name) { return Options().count(name) > 0; }
    static std::string Get(const std::string& name, const std::string& fallback = "") {
        auto it = Options().find(name);
        return it == Options().end() ? fallback : it->second;
    }
    static int GetInt(const std::string& name, int fallback);
    static void Clear() { Options().clear(); }

private:
    // Built on the first call, so the map is ready even for code that runs during static
    // initialisation.
    static std::map<std::string, std::string>& Options() {
        static std::map<std::string, std::string> o;
        return o;
    }
};

}  // namespace nl
