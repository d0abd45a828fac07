#pragma once
// Component types by name, so content files can attach them: {"type": "PlatformMover", ...fields}.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/content_number.h"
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

    // Reads an optional field into out (left as is when absent); a wrong type throws ContentError. Numbers
    // must fit their type (no wrapped ints, no float overflow), also inside arrays.
    template <class T>
    void Read(const char* field, T& out) const {
        if (!json_.contains(field)) return;
        const nlohmann::json& v = json_.at(field);
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (!ContentNumber(v, out)) Fail(field, ContentNumberForm<T>());
        } else if constexpr (IsNumberVector<T>::value) {
            using E = typename T::value_type;
            if (!v.is_array()) Fail(field, "an array of numbers");
            T items(v.size());
            for (std::size_t k = 0; k < v.size(); ++k)
                if (!ContentNumber(v[k], items[k]))
                    Fail(field, std::is_integral_v<E> ? "an array of whole numbers an int holds"
                                                      : "an array of numbers a float holds");
            out = std::move(items);
        } else {
            try {
                out = v.get<T>();
            } catch (const nlohmann::json::exception&) {
                Fail(field, TypeName<T>());
            }
        }
    }
    // As Read, but the field must be there.
    template <class T>
    void Require(const char* field, T& out) const {
        if (!json_.contains(field)) Missing(field);
        Read(field, out);
    }
    // A number that must also lie in [min, max] (a size, a step, a count, a price).
    template <class T>
    void Read(const char* field, T& out, T min, T max) const {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        if (!json_.contains(field)) return;
        T v{};
        if (!ContentNumber(json_.at(field), v) || !(v >= min && v <= max)) Fail(field, RangeForm(min, max));
        out = v;
    }
    template <class T>
    void Require(const char* field, T& out, T min, T max) const {
        if (!json_.contains(field)) Missing(field);
        Read(field, out, min, max);
    }
    // A field naming another object of the same template by its path below the template root
    // ("" is the root itself). Absent: nullptr; a path that names nothing throws ContentError.
    SceneObject* Object(const char* field) const;
    SceneObject* root() const { return root_; }

    [[noreturn]] void Fail(const char* field, const std::string& expected) const;
    [[noreturn]] void Missing(const char* field) const;

    // "a number from 0.5 to 100", "a whole number from 0 to 1000".
    template <class T>
    static std::string RangeForm(T min, T max) {
        if constexpr (std::is_integral_v<T>)
            return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        else
            return "a number from " + ShortNumber(min) + " to " + ShortNumber(max);
    }

private:
    template <class V>
    struct IsNumberVector : std::false_type {};
    template <class E, class A>
    struct IsNumberVector<std::vector<E, A>>
        : std::bool_constant<std::is_arithmetic_v<E> && !std::is_same_v<E, bool>> {};
    static std::string ShortNumber(double v);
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
