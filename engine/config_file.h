#pragma once
// Tuning tables in content/config/ (handling.json, surfaces.json, rims.json, leagues.json). The folder
// that owns a table reads it once, on first use, into a plain struct of its own; the fields are read
// with ComponentData's Read and Require, so every error names the file and the field.
#include <string>
#include <vector>

#include "engine/component_registry.h"

namespace nl {

// The data of content/config/NAME.json. Throws ContentError naming the file when it is missing, is not
// valid JSON or is not an object.
ComponentData ConfigFile(const std::string& name);
// The object in field of d, named in errors after d's file and the field; throws when it is no object.
ComponentData ConfigObject(const ComponentData& d, const char* field);
// The objects of the array in field of d, each named in errors as entry N (from 0) of the field.
std::vector<ComponentData> ConfigEntries(const ComponentData& d, const char* field);

}  // namespace nl
