#pragma once
// Component types by name, so content files can attach them: {"type": "PlatformMover", ...fields}.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace nl {

class SceneObject;

// A component's fields in a content file, with errors that name the file, the object and the field.
class ComponentData {
public:
    ComponentData(const nlohmann::json& j, std::string where, SceneObject* root)
        : json_(j), where_(std::move(where)), root_(root) {}
    const nlohmann::json& json() const { return json_; }
    const std::string& where() const { return where_; }
    bool Has(const char* field) const { return json_.contains(field); }

    // Reads an optional field into out (left as is when absent); a wrong type throws ContentError.
    template <class T>
    void Read(const char* field, T& out) const {
        if (!json_.contains(field)) return;
        try {
            out = json_.at(field).get<T>();
        } catch (const nlohmann::json::exception&) {
            Fail(field, TypeName<T>());
        }
    }
    // As Read, but the field must be there.
    template <class T>
    void Require(const char* field, T& out) const {
        if (!json_.contains(field)) Missing(field);
        Read(field, out);
    }
    // A field naming another object of the same template by its path below the template root
    // ("" is the root itself). Absent: nullptr; a path that names nothing throws ContentError.
    SceneObject* Object(const char* field) const;
    SceneObject* root() const { return root_; }

    [[noreturn]] void Fail(const char* field, const std::string& expected) const;
    [[noreturn]] void Missing(const char* field) const;

private:
    template <class T>
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (std::is_arithmetic_v<T>)
            return "a number";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a text";
        else
            return "a value of the right form";
    }
    const nlohmann::json& json_;
    std::string where_;
    SceneObject* root_;
};

class ComponentRegistry {
public:
    using Factory = std::function<Component*(SceneObject&)>;
    template <class T>
    static void Register(const std::string& name) {
        Factories()[name] = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    }
    static bool Has(const std::string& name) { return Factories().count(name) > 0; }
    // Adds the named component to obj; nullptr when the name is unknown.
    static Component* Create(const std::string& name, SceneObject& obj);

private:
    static std::map<std::string, Factory>& Factories();
};

}  // namespace nl
