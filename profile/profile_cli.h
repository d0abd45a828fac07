#pragma once
// "nightline profile ...": inspect and edit the profile from the command line.
//   [--profile PATH] dump | get KEY [--as int|float|text|colour|textlist] | set KEY KIND VALUE |
//   repair-career
// Returns 0 on success, 2 on a usage error, 1 when the profile cannot be used or written.
#include <iosfwd>
#include <string>
#include <vector>

namespace nl {

// args are the words after "profile".
int RunProfileCommand(const std::vector<std::string>& args);
int RunProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nl
