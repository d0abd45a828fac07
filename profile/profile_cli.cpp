/*
 * Runs one profile command against the store behind Prefs and turns the outcome into an exit code.
 * RunProfileCommand splits the optional path from the command words, has CheckUsage vet them, and
 * only then lets Borrowed take over the log sink and opens the requested profile. Dump, Get and
 * Set work on whichever profile Prefs holds at that moment, so they must run after the open and
 * before Borrowed is destroyed. Values go to out, messages and log lines to err. A float or colour
 * printed here can be typed back in unchanged.
 */
#include "profile/profile_cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/log.h"
#include "profile/prefs.h"
#include "profile/stored_values.h"
#include "profile/update_game.h"

namespace nl {

namespace {

constexpr const char* kUsage =
    "usage: nightline profile [--profile PATH] dump\n"
    "       nightline profile [--profile PATH] get KEY [--as int|float|text|colour|textlist]\n"
    "       nightline profile [--profile PATH] set KEY int|float|text|colour VALUE   (colour: r,g,b,a)\n"
    "       nightline profile [--profile PATH] repair-career\n";

// Thrown for a malformed command; RunProfileCommand catches it, prints the message followed by
// kUsage and returns 2.
struct UsageError {
    std::string message;
};

// Shortest text that reads back as the same float.
std::string FloatText(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// JSON numbers cannot be NaN or infinite, so those become strings. Finite values go through their
// shortest text and are read again as double: 0.1f is dumped as 0.1, where a direct widening would
// give 0.10000000149011612.
nlohmann::ordered_json FloatJson(float f) {
    if (!std::isfinite(f)) return FloatText(f);
    return std::strtod(FloatText(f).c_str(), nullptr);
}

// Takes the whole text or nothing: "12x", " 12", "+12" and the out-of-range "2147483648" all give
// nullopt, since from_chars must succeed and stop exactly at the end.
std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string s) {
    if (s == "NaN" || s == "nan") return NAN;
    if (s == "Infinity" || s == "inf") return INFINITY;
    if (s == "-Infinity" || s == "-inf") return -INFINITY;
    // from_chars does not accept a leading plus sign, so "+1.5" is parsed as "1.5".
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<Color> ParseColor(const std::string& s) {
    float c[4];
    std::stringstream in(s);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
        // A fifth part is refused before it could be written past the end of c.
        if (n == 4) return std::nullopt;
        auto f = ParseFloat(part);
        if (!f) return std::nullopt;
        c[n++] = *f;
    }
    // getline yields no part after a final comma, so "1,0,0,1," also counts four and needs the
    // explicit check. The count is tested first, which keeps back() off an empty text.
    if (n != 4 || s.back() == ',') return std::nullopt;
    return Color{c[0], c[1], c[2], c[3]};
}

std::string ColorText(const Color& c) {
    return FloatText(c.r) + "," + FloatText(c.g) + "," + FloatText(c.b) + "," + FloatText(c.a);
}

// Colours and text lists are stored as plain text, so a Text value is shown raw and, when a
// decoder accepts it, decoded as well under an extra field.
nlohmann::ordered_json DumpValue(const StoredValue& v) {
    nlohmann::ordered_json j;
    j["kind"] = ValueKindName(v.kind);
    switch (v.kind) {
        case ValueKind::Int:
            j["value"] = v.i;
            break;
        case ValueKind::Float:
            j["value"] = FloatJson(v.f);
            break;
        case ValueKind::Text: {
            j["value"] = v.text;
            ColorDecode c = DecodeColor(v.text);
            // A colour with fewer than four floats also decodes as Ok but carries no components,
            // so it gets no colour field.
            if (c.status == DecodeStatus::Ok && c.floats >= 4)
                j["colour"] = {FloatJson(c.color.r), FloatJson(c.color.g), FloatJson(c.color.b),
                               FloatJson(c.color.a)};
            StringArrayDecode l = DecodeStringArray(v.text);
            if (l.status == DecodeStatus::Ok) j["textlist"] = l.items;
            break;
        }
    }
    return j;
}

int Dump(std::ostream& out) {
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (auto& [key, value] : Prefs::Store().All()) all[key] = DumpValue(value);
    // Stored text may hold bytes that are not UTF-8; the replace handler substitutes them, where
    // the default one would throw and abort the whole dump.
    out << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

int Get(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.size() != 2 && !(words.size() == 4 && words[2] == "--as"))
        throw UsageError{"get KEY [--as KIND]"};
    const std::string& key = words[1];
    std::string as;
    if (words.size() == 4) {
        as = words[3];
    } else {
        // Without --as the stored kind picks the format, so a colour or list prints as its encoded
        // text; --as colour or --as textlist is needed to see it decoded.
        auto v = Prefs::Store().Get(key);
        if (!v) {
            err << "\"" << key << "\" is not in profile " << Prefs::Path() << "\n";
            return 0;
        }
        as = ValueKindName(v->kind);
    }
    if (as == "int")
        out << Prefs::GetInt(key) << "\n";
    else if (as == "float")
        out << FloatText(Prefs::GetFloat(key)) << "\n";
    else if (as == "text")
        out << Prefs::GetString(key) << "\n";
    else if (as == "colour" || as == "color")
        out << ColorText(Prefs::GetColor(key)) << "\n";
    else if (as == "textlist")
        out << nlohmann::json(Prefs::GetStringArray(key))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    else
        throw UsageError{"unknown kind \"" + as + "\" (int, float, text, colour or textlist)"};
    return 0;
}

// Writes through the store itself and reports its result: a failed write gives a message and exit
// code 1. Colours have no kind of their own and are saved as EncodeColor text.
int Set(const std::vector<std::string>& words, std::ostream& err) {
    if (words.size() != 4) throw UsageError{"set KEY KIND VALUE"};
    const std::string &key = words[1], &kind = words[2], &value = words[3];
    KvStore& store = Prefs::Store();
    bool ok;
    if (kind == "int") {
        auto v = ParseInt(value);
        if (!v) throw UsageError{"\"" + value + "\" is not a 32-bit int"};
        ok = store.SetInt(key, *v);
    } else if (kind == "float") {
        auto v = ParseFloat(value);
        if (!v) throw UsageError{"\"" + value + "\" is not a float"};
        ok = store.SetFloat(key, *v);
    } else if (kind == "text") {
        ok = store.SetText(key, value);
    } else if (kind == "colour" || kind == "color") {
        auto c = ParseColor(value);
        if (!c) throw UsageError{"\"" + value + "\" is not a colour r,g,b,a"};
        ok = store.SetText(key, EncodeColor(*c));
    } else {
        throw UsageError{"unknown kind \"" + kind + "\" (int, float, text or colour)"};
    }
    if (!ok) err << "profile " << Prefs::Path() << ": \"" << key << "\" was not written\n";
    return ok ? 0 : 1;
}

// Refuses malformed commands before the profile is opened (and perhaps created).
void CheckUsage(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "dump" || command == "repair-career") {
        if (words.size() != 1) throw UsageError{command + " takes no arguments"};
    } else if (command == "get") {
        if (words.size() != 2 && !(words.size() == 4 && words[2] == "--as"))
            throw UsageError{"get KEY [--as KIND]"};
        static const char* kKinds[] = {"int", "float", "text", "colour", "color", "textlist"};
        if (words.size() == 4 &&
            std::find(std::begin(kKinds), std::end(kKinds), words[3]) == std::end(kKinds))
            throw UsageError{"unknown kind \"" + words[3] + "\" (int, float, text, colour or textlist)"};
    } else if (command == "set") {
        if (words.size() != 4) throw UsageError{"set KEY KIND VALUE"};
        const std::string &kind = words[2], &value = words[3];
        if (kind == "int" && !ParseInt(value)) throw UsageError{"\"" + value + "\" is not a 32-bit int"};
        if (kind == "float" && !ParseFloat(value)) throw UsageError{"\"" + value + "\" is not a float"};
        if ((kind == "colour" || kind == "color") && !ParseColor(value))
            throw UsageError{"\"" + value + "\" is not a colour r,g,b,a"};
        if (kind != "int" && kind != "float" && kind != "text" && kind != "colour" && kind != "color")
            throw UsageError{"unknown kind \"" + kind + "\" (int, float, text or colour)"};
    } else {
        throw UsageError{"unknown profile command \"" + command + "\""};
    }
}

// Lends the tool the log and the profile for one command and gives both back on every way out, an
// unexpected exception included: the log sink as it was, and the profile that was open before, opened
// again from its file. An in-memory profile has no file to come back from, so the tool closes it.
class Borrowed {
public:
    // The previous path is read here because the command's own Open comes later and changes what
    // Prefs holds. err is captured by reference and must outlive this object.
    explicit Borrowed(std::ostream& err)
        : previousPath_(Prefs::IsOpen() ? Prefs::Path() : std::string()),
          previousSink_(SetLogSink([&err](std::string_view line, bool) { err << line << "\n"; })) {}
    ~Borrowed() {
        Prefs::Close();
        if (!previousPath_.empty() && previousPath_ != ":memory:") {
            try {
                Prefs::Open(previousPath_);
            } catch (const std::exception& e) {
                // The borrowed sink is still installed at this point, so the line reaches err; the
                // exception must not leave the destructor.
                LogError("profile " + previousPath_ + ": not opened again after the command: " + e.what());
            }
        }
        SetLogSink(std::move(previousSink_));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

private:
    std::string previousPath_;
    LogSink previousSink_;
};

}  // namespace

int RunProfileCommand(const std::vector<std::string>& args) {
    return RunProfileCommand(args, std::cout, std::cerr);
}

int RunProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path;
    std::vector<std::string> words;
    for (size_t k = 0; k < args.size(); ++k) {
        // --profile counts as an option only before the first command word; later it is ordinary
        // data, so "set KEY text --profile" stores that text. Given twice, the last path wins.
        if (args[k] == "--profile" && words.empty()) {
            if (k + 1 == args.size()) {
                err << "--profile needs a path\n" << kUsage;
                return 2;
            }
            path = args[++k];
            // An empty path means "not given" further down and would silently select the default
            // profile.
            if (path.empty()) {
                err << "--profile needs a path, not an empty text\n" << kUsage;
                return 2;
            }
        } else {
            words.push_back(args[k]);
        }
    }
    if (words.empty()) {
        err << kUsage;
        return 2;
    }
    try {
        // Runs before Borrowed exists, so a usage error leaves an open profile and the log sink
        // untouched.
        CheckUsage(words);
    } catch (const UsageError& e) {
        err << e.message << "\n" << kUsage;
        return 2;
    }
    const std::string& command = words[0];

    // The game's log lines (corrupt values, failed writes) go to the error stream.
    Borrowed borrowed(err);
    int rc = 1;
    try {
        // The open sits inside the try so that a StoreError from it becomes exit code 1;
        // exceptions of other types pass on to the caller once Borrowed has been destroyed.
        Prefs::Open(path.empty() ? DefaultProfilePath() : path);
        if (command == "dump")
            rc = Dump(out);
        else if (command == "get")
            rc = Get(words, out, err);
        else if (command == "set")
            rc = Set(words, err);
        else {
            // CheckUsage lets through just four commands, so what remains here is repair-career.
            UpdateGame::UpdateCareerCurrentCarBug();
            rc = 0;
        }
    } catch (const UsageError& e) {
        err << e.message << "\n" << kUsage;
        rc = 2;
    } catch (const StoreError& e) {
        err << e.what() << "\n";
        rc = 1;
    }
    return rc;
}

}  // namespace nl
