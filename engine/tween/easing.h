#pragma once
// Named easing curves shared by the tween components and the tweening library: each maps progress
// 0..1 to an eased 0..1 (the "back" curves overshoot a little on the way).
#include <string>
#include <string_view>
#include <vector>

namespace nl {

using EasingFn = float (*)(float t);

// nullptr when the name is unknown.
EasingFn FindEasing(std::string_view name);
// Throws std::invalid_argument naming the unknown easing and listing the known ones.
EasingFn GetEasing(std::string_view name);
// Every known name, "linear" first.
const std::vector<std::string>& EasingNames();
// Comma-separated list of EasingNames() for error messages.
std::string EasingNameList();

}  // namespace nl
