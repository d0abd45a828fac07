#pragma once
// Content by resource path. "CarPlexas/010_Car" names content/CarPlexas/010_Car.json (an object template
// or a data file); other files are named with their extension ("Sounds/click.wav"). The content root is
// the source tree's content/ folder unless the NIGHTLINE_CONTENT environment variable names another.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

class Scene;
class SceneObject;

// Missing or malformed content; the message names the file and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits on what one content file may hold: its size, how deep its arrays and objects nest, and how
// deep an object tree (nested templates included) may go. Beyond them the file is refused by name.
constexpr std::size_t kMaxContentBytes = 64u << 20;
constexpr int kMaxContentNesting = 100;
constexpr int kMaxObjectDepth = 48;

// A content value as an error message shows it: compact JSON, cut short after 80 characters or eight
// levels, so a huge or deeply nested value is never printed whole.
std::string ContentValueShown(const nlohmann::json& v);

// Parses content text under the limits above; errors are ContentError naming file.
nlohmann::json ParseContent(const std::string& text, const std::string& file);

// An object tree with component data, as read from a content file.
struct Template {
    std::string path;  // resource path, without ".json"
    nlohmann::json data;
};

class Resources {
public:
    static void SetContentRoot(const std::string& dir);
    static const std::string& ContentRoot();

    // The template or data file at path; throws ContentError naming the file when missing or malformed.
    static const Template& Load(const std::string& path);
    // As Load, but a missing file gives nullptr (for content the game may skip); malformed still throws.
    static const Template* TryLoad(const std::string& path);
    // Every .json below folder (subfolders included), in byte order of their resource paths.
    static std::vector<const Template*> LoadAll(const std::string& folder);
    // Absolute file name of a non-JSON resource ("Sounds/click.wav"); throws ContentError when missing.
    static std::string FilePath(const std::string& pathWithExtension);
    static bool Exists(const std::string& pathWithExtension);

    // Spawns a copy of the template into scene (the current one by default).
    static SceneObject* Instantiate(const Template& tpl, SceneObject* parent = nullptr,
                                    Scene* scene = nullptr);
    static SceneObject* Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation,
                                    SceneObject* parent = nullptr, Scene* scene = nullptr);
    // For what the running game spawns on the way (a trigger's wreck or effect, a zone's sound): the
    // template at path spawned as Instantiate does, or nullptr when the file is missing or broken. A
    // broken one is logged with the error naming the template, the object and the field, and the game
    // goes on without that object.
    static SceneObject* TrySpawn(const std::string& path, SceneObject* parent = nullptr,
                                 Scene* scene = nullptr);
    static SceneObject* TrySpawn(const std::string& path, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Builds an object tree from template JSON (also used for scene files); where names it in errors.
    static SceneObject* Build(const nlohmann::json& data, const std::string& where, Scene& scene,
                              SceneObject* parent);

    // Forgets cached content that is no longer needed (the loading scene calls it between scenes).
    static void UnloadUnused();
    // Forgets one cached file whose reader has taken what it needs from it (a big data file read once
    // into the reader's own structures). References to it are invalid afterwards.
    static void Forget(const std::string& path);
    static std::size_t CachedCount();
};

}  // namespace nl
