#pragma once
// The command line of the nightline binary (see --help).
#include <string>
#include <vector>

namespace nl {

int Main(const std::vector<std::string>& args);
extern const char* const kUsage;

}  // namespace nl
