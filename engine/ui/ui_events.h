#pragma once
// Handlers that content attaches to widget events by name: call the operation on a component of an
// object of the template, or on the scene's controller when no object is named.
#include <functional>
#include <string>
#include <vector>

namespace nl {

class Component;
class ComponentData;
class SceneObject;

struct UiOperationTarget {
    std::string operation;
    std::string arg;
    SceneObject* object = nullptr;  // null: the scene's controller
};

// Reads field as "Operation", {"operation": "X", "arg": "...", "target": "path/in/template"} or a list
// of those; a target path that names nothing throws ContentError.
void ReadOperationTargets(const ComponentData& d, const char* field, std::vector<UiOperationTarget>& out);

// Calls each target; argOverride (when set) replaces the authored argument (a slider passes its value).
// A missing controller or operation is logged with the widget that asked, not thrown, so one bad
// button does not end the game.
void InvokeOperationTargets(const std::vector<UiOperationTarget>& targets, const Component& source,
                            const std::string* argOverride = nullptr);

// Calls each handler of a list; handlers may add to the list while it runs.
template <class... Args>
void Notify(const std::vector<std::function<void(Args...)>>& list, Args... args) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) {
            auto fn = list[i];
            fn(args...);
        }
}

}  // namespace nl
