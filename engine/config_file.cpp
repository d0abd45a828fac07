/*
 * Wraps a tuning table, or a part of one, for checked reading. ConfigFile gives the whole table,
 * and the other two narrow it to a nested object or to array entries, extending the location text
 * so that errors lead to the exact spot. The results refer to the loaded JSON without copying it,
 * so that data must outlive them.
 */
#include "engine/config_file.h"

#include "engine/resources.h"

namespace nl {

ComponentData ConfigFile(const std::string& name) {
    const Template& t = Resources::Load("config/" + name);
    const std::string file = Resources::ContentRoot() + "/config/" + name + ".json";
    if (!t.data.is_object()) throw ContentError(file + ": must be a JSON object of tuning fields");
    return ComponentData(t.data, file, nullptr);
}

ComponentData ConfigObject(const ComponentData& d, const char* field) {
    if (!d.Has(field)) d.Missing(field);
    const nlohmann::json& j = d.json().at(field);
    if (!j.is_object()) d.Fail(field, "an object of fields");
    return ComponentData(j, d.where() + " \"" + field + "\"", nullptr);
}

std::vector<ComponentData> ConfigEntries(const ComponentData& d, const char* field) {
    if (!d.Has(field)) d.Missing(field);
    const nlohmann::json& j = d.json().at(field);
    if (!j.is_array()) d.Fail(field, "an array of objects");
    std::vector<ComponentData> entries;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // One entry of the wrong kind rejects the whole array.
        if (!j[i].is_object()) d.Fail(field, "an array of objects");
        entries.emplace_back(j[i], d.where() + " \"" + field + "\" entry " + std::to_string(i), nullptr);
    }
    return entries;
}

}  // namespace nl
