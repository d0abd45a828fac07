/*
 * Turns resource paths into parsed JSON, and that JSON into live object trees. A path is checked,
 * read once under the size and nesting limits, and kept in a cache whose entries are handed out as
 * plain references, so clearing or erasing an entry invalidates them. Spawning goes through one
 * builder with two phases: first the whole tree is created, nested templates included, then the
 * components receive their data, so that data may refer to objects that come later in the tree.
 * Activation is held back by a counter on the scene until the outermost caller has finished. Bad
 * content surfaces as ContentError, which only the TrySpawn calls turn into a log line and
 * nullptr.
 */
#include "engine/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <type_traits>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/scene_manager.h"

namespace fs = std::filesystem;

namespace nl {

namespace {

// The environment is read once, at the first use; a variable that is set but empty counts as
// unset. The reference is writable because SetContentRoot assigns through it.
std::string& Root() {
    static std::string root = [] {
        const char* env = std::getenv("NIGHTLINE_CONTENT");
        return std::string(env && *env ? env : NIGHTLINE_CONTENT_DIR);
    }();
    return root;
}

std::map<std::string, std::unique_ptr<Template>>& Cache() {
    static std::map<std::string, std::unique_ptr<Template>> cache;
    return cache;
}

std::string FileOf(const std::string& path) { return Root() + "/" + path + ".json"; }

// Resource paths never leave the content folder.
void CheckPath(const std::string& path) {
    // The test for ".." looks at the text, not at path parts, so a harmless name like "a..b" is
    // refused too.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
        path.find('\\') != std::string::npos)
        throw ContentError("resource path \"" + path + "\" is not a path inside content/");
}

// Looks in the cache first and otherwise reads, parses and stores the file. Only a successful
// parse is stored: a missing or broken file is looked up again at the next call. With required
// false a missing file gives nullptr, but a bad path, an oversized file or invalid JSON still
// throws.
const Template* ReadTemplate(const std::string& path, bool required) {
    CheckPath(path);
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::string file = FileOf(path);
    std::error_code ec;
    // On some systems a folder can be opened as a stream and fails only when read, which would
    // look like an empty file.
    if (fs::is_directory(file, ec)) throw ContentError(file + ": is a folder, not a content file");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (!required) return nullptr;
        throw ContentError(file + ": missing (resource \"" + path + "\")");
    }
    std::string text;
    char chunk[65536];
    // The size is checked before each read, so an oversized file costs at most one chunk beyond
    // the limit. The last, partial read sets the stream's fail state but still has a gcount above
    // 0, so its bytes are kept.
    while (text.size() <= kMaxContentBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxContentBytes)
        throw ContentError(file + ": larger than " + std::to_string(kMaxContentBytes >> 20) +
                           " MB, more than a content file may hold");
    auto tpl = std::make_unique<Template>();
    tpl->path = path;
    tpl->data = ParseContent(text, file);
    // Taken before the move empties tpl; the Template itself stays where it is on the heap, so the
    // pointer remains good while the cache entry exists.
    const Template* raw = tpl.get();
    cache[path] = std::move(tpl);
    return raw;
}

// How deep arrays and objects nest in text, up to the first place they pass limit (then limit + 1).
// One pass over the bytes, strings skipped: the parser's per-value callback that could count the same
// costs time that grows with the square of a long array of objects.
int NestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For {"a":[1,2],"b":[3]} depth goes 1, 2, 1, 2, 1, 0 and deepest ends at 2: siblings
            // do not add up.
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

nlohmann::json ParseContent(const std::string& text, const std::string& file) {
    // The parser itself keeps its own stack, but copying, comparing and printing a value recurse, so a
    // file nested thousands deep is refused before it is read. Where the text is not JSON the count may
    // be off, but only past the first fault, where the parser stops anyway.
    if (NestingDepth(text, kMaxContentNesting + 1) > kMaxContentNesting + 1)
        throw ContentError(file + ": arrays and objects nest deeper than " +
                           std::to_string(kMaxContentNesting) + " levels");
    // out_of_range derives from json::exception, so its handler has to come first or it would
    // never be reached.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond a double ("1e400").
        throw ContentError(file + ": a number is out of range (" + e.what() + ")");
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file + ": not valid JSON (" + e.what() + ")");
    }
}

namespace {

// Compact JSON as dump() writes it, but it stops once the budget is spent or eight levels down, so a
// huge or deep value costs no more than its first characters.
void Show(const nlohmann::json& v, std::string& out, std::size_t budget, int depth) {
    if (v.is_array() || v.is_object()) {
        const bool array = v.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ',';
            first = false;
            // Tested before each element, not after the loop: an empty array at the eighth level
            // still shows as [], a filled one as [...].
            if (out.size() > budget || depth >= 8) {
                out += "...";
                break;
            }
            if (!array) out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ":";
            Show(*it, out, budget, depth + 1);
        }
        out += array ? ']' : '}';
    } else if (v.is_string() && v.get_ref<const std::string&>().size() > budget) {
        // The cut is by bytes and may split a UTF-8 character; the replace handler writes a
        // substitute there, where the default strict one would throw while an error message is
        // being made.
        out += nlohmann::json(v.get_ref<const std::string&>().substr(0, budget))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

std::string ContentValueShown(const nlohmann::json& v) {
    constexpr std::size_t kBudget = 80;
    std::string shown;
    Show(v, shown, kBudget, 0);
    // A string of 200 letters comes back from Show as 80 letters and two quotes, 82 in all; 77 of
    // those plus the dots make exactly 80.
    if (shown.size() > kBudget) shown = shown.substr(0, kBudget - 3) + "...";
    return shown;
}

namespace {

// Fields that are absent leave the object as it is. For a nested template that means the pose from
// its own file, since BuildTree applies the inner entry first and the outer one over it.
void ApplyTransform(const nlohmann::json& j, SceneObject& o, const std::string& where) {
    try {
        if (j.contains("position")) o.transform.SetLocalPosition(j["position"].get<Vec3>());
        if (j.contains("rotation")) o.transform.SetLocalRotation(Quat::Euler(j["rotation"].get<Vec3>()));
        if (j.contains("scale")) o.transform.SetLocalScale(j["scale"].get<Vec3>());
    } catch (const nlohmann::json::exception&) {
        throw ContentError(where + ": position, rotation and scale must be [x, y, z] arrays of numbers");
    }
}

// data points into the JSON being built, either the caller's or a cached template's, so that JSON
// must stay alive and unmoved until Build has configured every component. root is the object from
// which the component's object paths are resolved.
struct PendingConfigure {
    Component* component;
    const nlohmann::json* data;
    std::string where;
    SceneObject* root;
};

// What one build is doing: the first object it made (removed again if the build fails), the nested
// templates being expanded (a template that contains itself is an error, not endless recursion) and
// the components waiting for their data.
struct BuildState {
    SceneObject* first = nullptr;
    std::vector<std::string> expanding;
    std::vector<PendingConfigure> configure;
};

// The field must be present: indexing a const json with an absent key is undefined, so callers
// test contains first. The type is checked before get because get would quietly turn 1.5 into an
// int.
template <class T>
T Field(const nlohmann::json& j, const char* field, const char* expected, const std::string& where) {
    const auto& v = j[field];
    bool ok;
    if constexpr (std::is_same_v<T, bool>)
        ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, int>)
        ok = v.is_number_integer();
    else
        ok = v.is_string();
    if (!ok)
        throw ContentError(where + ": \"" + field + "\" must be " + expected + " (got " + ContentValueShown(v) +
                           ")");
    return v.get<T>();
}

// An object's layer: a name of engine/scene_layers.h or a number from 0 to kLayerCount - 1.
int LayerField(const nlohmann::json& v, const std::string& where) {
    if (v.is_string()) {
        if (auto layer = LayerByName(v.get<std::string>())) return *layer;
        throw ContentError(where + ": \"layer\" names no layer (got " + ContentValueShown(v) +
                           "; the layers are " + LayerNames() + ")");
    }
    // The range is tested at 64 bits, before narrowing: 4294967296 cast straight to int would
    // usually pass as layer 0. A number written 3.0 is not an integer here and is refused.
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < kLayerCount)
        return static_cast<int>(v.get<std::int64_t>());
    throw ContentError(where + ": \"layer\" must be a layer name or a number from 0 to " +
                       std::to_string(kLayerCount - 1) + " (got " + ContentValueShown(v) + ")");
}

// Builds one entry and, by recursion, its children, and returns the entry's object. Components are
// created on the way but only queued for their data. A null root makes this object the root for
// the object paths below it. An error simply throws; Build does the cleaning up.
SceneObject* BuildTree(const nlohmann::json& j, const std::string& file, const std::string& where,
                       Scene& scene, SceneObject* parent, SceneObject* root, BuildState& state, int depth) {
    if (!j.is_object()) throw ContentError(where + ": an object entry must be a JSON object");
    // The builder recurses once per level; a bound keeps a hostile tree from exhausting the stack.
    if (depth > kMaxObjectDepth)
        throw ContentError(where + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                           " levels (nested templates included)");
    SceneObject* o = nullptr;
    if (j.contains("template")) {
        // A nested template instance, optionally renamed and moved.
        const std::string path = Field<std::string>(j, "template", "a resource path", where);
        // expanding holds only the templates open at this moment, so the same template may appear
        // twice side by side. Build does not enter the outermost template, so one that contains
        // itself is expanded once more before the second mention is found here.
        if (std::find(state.expanding.begin(), state.expanding.end(), path) != state.expanding.end())
            throw ContentError(where + ": template \"" + path + "\" contains itself");
        const Template& inner = Resources::Load(path);
        state.expanding.push_back(path);
        // The null root makes object paths inside the nested template resolve within that
        // template, and errors name its own file.
        o = BuildTree(inner.data, FileOf(inner.path), FileOf(inner.path), scene, parent, nullptr, state,
                      depth + 1);
        state.expanding.pop_back();
        if (j.contains("name")) o->name = Field<std::string>(j, "name", "a text", where);
    } else {
        std::string name = j.contains("name") ? Field<std::string>(j, "name", "a text", where) : "Object";
        o = scene.CreateObject(name, parent);
        // Later objects of this build hang below the first one, so destroying it removes them all.
        if (!state.first) state.first = o;
    }
    // Components that an outer entry adds to a nested instance keep the outer root, unlike those
    // from the nested file.
    if (!root) root = o;
    std::string here = where + " object \"" + o->name + "\"";
    if (j.contains("tag")) o->tag = Field<std::string>(j, "tag", "a text", here);
    if (j.contains("layer")) o->layer = LayerField(j["layer"], here);
    ApplyTransform(j, *o, here);
    if (j.contains("components")) {
        if (!j["components"].is_array()) throw ContentError(here + ": \"components\" must be an array");
        for (const auto& cj : j["components"]) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                throw ContentError(here + ": every component needs a \"type\" text");
            std::string type = cj["type"].get<std::string>();
            Component* c = ComponentRegistry::Create(type, *o);
            if (!c) throw ContentError(here + ": unknown component type \"" + type + "\"");
            // The queue keeps creation order: an object's components in listed order, a nested
            // template's before those its outer entry adds, a parent's before its children's.
            state.configure.push_back({c, &cj, here + " component " + type, root});
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) throw ContentError(here + ": \"children\" must be an array");
        for (const auto& child : j["children"]) BuildTree(child, file, where, scene, o, root, state, depth + 1);
    }
    // Only false has an effect: "active": true on a nested entry does not wake an instance whose
    // own file made it inactive.
    if (j.contains("active") && !Field<bool>(j, "active", "true or false", here)) o->SetActive(false);
    return o;
}

}  // namespace

// Cached templates are keyed by paths relative to the root, so they would be wrong under a new
// one. Every Template reference handed out before is invalid afterwards.
void Resources::SetContentRoot(const std::string& dir) {
    Root() = dir;
    Cache().clear();
}

const std::string& Resources::ContentRoot() { return Root(); }

const Template& Resources::Load(const std::string& path) { return *ReadTemplate(path, true); }

const Template* Resources::TryLoad(const std::string& path) { return ReadTemplate(path, false); }

// A folder that does not exist gives an empty list, while a single malformed file makes the whole
// call throw. Trailing slashes are dropped first, so "/" becomes empty and is refused by
// CheckPath.
std::vector<const Template*> Resources::LoadAll(const std::string& folder) {
    std::string clean = folder;
    while (!clean.empty() && clean.back() == '/') clean.pop_back();
    CheckPath(clean);
    std::vector<std::string> paths;
    fs::path dir = fs::path(Root()) / clean;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // Gives the same key that Load uses: <root>/Cars/A.json becomes "Cars/A", with forward
            // slashes on every platform.
            std::string rel = fs::relative(entry.path(), Root()).replace_extension("").generic_string();
            paths.push_back(rel);
        }
    }
    // Directory iteration has no defined order; sorting gives the same list on each machine.
    std::sort(paths.begin(), paths.end());
    std::vector<const Template*> out;
    for (auto& p : paths) out.push_back(&Load(p));
    return out;
}

std::string Resources::FilePath(const std::string& path) {
    CheckPath(path);
    std::string file = Root() + "/" + path;
    if (!fs::is_regular_file(file)) throw ContentError(file + ": missing (resource \"" + path + "\")");
    return file;
}

// A folder gives false, but a path that CheckPath refuses throws.
bool Resources::Exists(const std::string& path) {
    CheckPath(path);
    return fs::is_regular_file(Root() + "/" + path);
}

SceneObject* Resources::Build(const nlohmann::json& data, const std::string& where, Scene& scene,
                              SceneObject* parent) {
    BuildState state;
    scene.deferActivation++;
    SceneObject* root = nullptr;
    try {
        root = BuildTree(data, where, where, scene, parent, nullptr, state, 0);
        // Runs only once the whole tree exists, so a component can name an object that was listed
        // after it.
        for (auto& p : state.configure) {
            ComponentData cd(*p.data, p.where, p.root);
            p.component->Configure(cd);
        }
    } catch (...) {
        // The count has to go down on this way out too, or activation would stay held back for the
        // scene. Destroy only marks and queues the tree; Scene::EndFrame frees it later and calls
        // OnDestroy even on components whose Awake never ran.
        scene.deferActivation--;
        // Whatever was built before the error goes too, also when the error came mid-tree.
        if (state.first) scene.Destroy(state.first);
        throw;
    }
    scene.deferActivation--;
    // Above 0, a caller further out still holds activation back and has to do it itself, as the
    // Instantiate with a position does.
    if (scene.deferActivation == 0) scene.ActivatePending(root);
    return root;
}

SceneObject* Resources::Instantiate(const Template& tpl, SceneObject* parent, Scene* scene) {
    Scene* s = scene ? scene : SceneManager::current();
    // A logic_error, not a ContentError, so TrySpawn lets it through.
    if (!s) throw std::logic_error("Instantiate of \"" + tpl.path + "\" with no scene loaded");
    return Build(tpl.data, FileOf(tpl.path), *s, parent);
}

SceneObject* Resources::Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation,
                                    SceneObject* parent, Scene* scene) {
    Scene* s = scene ? scene : SceneManager::current();
    if (!s) throw std::logic_error("Instantiate of \"" + tpl.path + "\" with no scene loaded");
    // Place before activation so Awake/OnEnable see the final pose.
    s->deferActivation++;
    SceneObject* o = nullptr;
    try {
        // With the count at 0 on entry, it is 1 here and goes to 2 and back to 1 inside Build,
        // which therefore does not activate; the drop to 0 below does.
        o = Build(tpl.data, FileOf(tpl.path), *s, parent);
    } catch (...) {
        // Build has already queued its objects for removal, so only this function's own count is
        // left to undo.
        s->deferActivation--;
        throw;
    }
    // Set after Build, so these replace the template's own position and rotation; its scale stays.
    o->transform.SetPosition(position);
    o->transform.SetRotation(rotation);
    s->deferActivation--;
    if (s->deferActivation == 0) s->ActivatePending(o);
    return o;
}

namespace {
// A missing file gives nullptr without a log line, but a missing template nested inside it is
// logged, because BuildTree loads that one as required. Exceptions other than ContentError pass
// through.
template <typename Spawn>
SceneObject* SpawnOrSkip(const std::string& path, Spawn spawn) {
    try {
        const Template* tpl = Resources::TryLoad(path);
        return tpl ? spawn(*tpl) : nullptr;
    } catch (const ContentError& e) {
        LogError("content error: \"" + path + "\" was not spawned: " + e.what());
        return nullptr;
    }
}
}  // namespace

SceneObject* Resources::TrySpawn(const std::string& path, SceneObject* parent, Scene* scene) {
    return SpawnOrSkip(path, [&](const Template& t) { return Instantiate(t, parent, scene); });
}

SceneObject* Resources::TrySpawn(const std::string& path, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent, Scene* scene) {
    return SpawnOrSkip(path,
                       [&](const Template& t) { return Instantiate(t, position, rotation, parent, scene); });
}

// Drops every entry whether or not someone still refers to it. It must not run while a template is
// being built or a Template reference is held; the next Load reads the file again.
void Resources::UnloadUnused() { Cache().clear(); }

void Resources::Forget(const std::string& path) { Cache().erase(path); }

std::size_t Resources::CachedCount() { return Cache().size(); }

// ---- component data ----

SceneObject* ComponentData::Object(const char* field) const {
    // An absent field means no object and an empty text means the root itself; a path that finds
    // nothing is an error, so a misspelt name is not taken for an absent one.
    if (!json_.contains(field)) return nullptr;
    if (!json_[field].is_string()) Fail(field, "an object path text");
    std::string path = json_[field].get<std::string>();
    if (path.empty()) return root_;
    SceneObject* o = root_ ? root_->FindChild(path) : nullptr;
    if (!o)
        throw ContentError(where_ + ": field \"" + field + "\" names \"" + path +
                           "\", which is not in the template");
    return o;
}

// For a field that is present with the wrong kind of value: at() throws a json exception when it
// is absent, which is the case Missing covers.
void ComponentData::Fail(const char* field, const std::string& expected) const {
    throw ContentError(where_ + ": field \"" + field + "\" must be " + expected + " (got " +
                       ContentValueShown(json_.at(field)) + ")");
}

std::string ComponentData::ShortNumber(double v) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 0.50 gives "0.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void ComponentData::Missing(const char* field) const {
    throw ContentError(where_ + ": field \"" + field + "\" is missing");
}

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories() {
    // Built at the first call, so code that registers a factory during static initialization finds
    // the map ready in whatever order files are initialized.
    static std::map<std::string, Factory> f;
    return f;
}

Component* ComponentRegistry::Create(const std::string& name, SceneObject& obj) {
    auto it = Factories().find(name);
    // An unknown name gives nullptr, which BuildTree reports with the object it stands on.
    return it == Factories().end() ? nullptr : it->second(obj);
}

}  // namespace nl
