/*
 * Keeps a name-to-function map that is built on first use, so tools can register during static
 * initialisation.
 */
#include "engine/tools.h"

#include <map>

namespace nl {

namespace {
std::map<std::string, Tool>& Tools() {
    static std::map<std::string, Tool> t;
    return t;
}
}  // namespace

// A repeated name replaces the earlier tool.
void RegisterTool(const std::string& name, Tool tool) { Tools()[name] = std::move(tool); }

bool ToolExists(const std::string& name) { return Tools().count(name) > 0; }

// Throws std::out_of_range for an unknown name; ask ToolExists first.
int RunTool(const std::string& name, const std::vector<std::string>& args) { return Tools().at(name)(args); }

}  // namespace nl
