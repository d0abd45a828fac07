#pragma once
// Sub-commands of the binary besides "profile" (cartest, ...), registered by the game folders.
#include <functional>
#include <string>
#include <vector>

namespace nl {

using Tool = std::function<int(const std::vector<std::string>& args)>;
void RegisterTool(const std::string& name, Tool tool);
bool ToolExists(const std::string& name);
int RunTool(const std::string& name, const std::vector<std::string>& args);

}  // namespace nl
