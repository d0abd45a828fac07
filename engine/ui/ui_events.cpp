/*
 * Turns operation targets written in content into a list, and later calls each named operation on
 * the component that offers it. ReadOperationTargets resolves object paths while the component
 * data is read, so InvokeOperationTargets needs no path lookup. An entry without an object goes to
 * the scene controller.
 */
#include "engine/ui/ui_events.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace nl {

namespace {
void ReadOne(const ComponentData& d, const char* field, const nlohmann::json& j,
             std::vector<UiOperationTarget>& out) {
    UiOperationTarget t;
    if (j.is_string()) {
        t.operation = j.get<std::string>();
    } else if (j.is_object() && j.contains("operation") && j["operation"].is_string()) {
        t.operation = j["operation"].get<std::string>();
        // An arg that is not a string is kept as its JSON text: 3 becomes "3" and true becomes
        // "true".
        if (j.contains("arg")) t.arg = j["arg"].is_string() ? j["arg"].get<std::string>() : j["arg"].dump();
        if (j.contains("target")) {
            if (!j["target"].is_string()) d.Fail(field, "targets whose \"target\" is an object path");
            std::string path = j["target"].get<std::string>();
            // An empty path means the root itself; a path without a root finds nothing and is
            // reported below.
            t.object = path.empty() ? d.root() : (d.root() ? d.root()->FindChild(path) : nullptr);
            if (!t.object) d.Fail(field, "targets naming objects of this template (no \"" + path + "\")");
        }
    } else {
        d.Fail(field, "an operation name or {\"operation\": ..., \"arg\": ..., \"target\": ...}");
    }
    out.push_back(std::move(t));
}
}  // namespace

void ReadOperationTargets(const ComponentData& d, const char* field, std::vector<UiOperationTarget>& out) {
    // An absent field leaves out as it was; otherwise entries are appended in content order, which
    // is also the call order.
    if (!d.Has(field)) return;
    const auto& j = d.json().at(field);
    if (j.is_array())
        for (const auto& e : j) ReadOne(d, field, e, out);
    else
        ReadOne(d, field, j, out);
}

void InvokeOperationTargets(const std::vector<UiOperationTarget>& targets, const Component& source,
                            const std::string* argOverride) {
    for (const auto& t : targets) {
        Component* receiver = nullptr;
        if (t.object) {
            // The search runs to the end, so of several components with the operation the last one
            // gets the call.
            for (auto& c : t.object->components())
                if (c->HasOperation(t.operation)) receiver = c.get();
        } else if (Component* c = source.scene().controller; c && c->HasOperation(t.operation)) {
            receiver = c;
        }
        std::string where = "\"" + source.gameObject->name + "\" " + source.typeName();
        if (!receiver) {
            LogError(where + ": no " +
                     (t.object ? "component on \"" + t.object->name + "\"" : "scene controller") +
                     " with the operation \"" + t.operation + "\"");
            continue;
        }
        // argOverride replaces the content's arg whenever it is not null, even when it is an empty
        // string.
        receiver->CallOperation(t.operation, argOverride ? *argOverride : t.arg);
    }
}

}  // namespace nl
