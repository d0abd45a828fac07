#include "profile/profile_module.h"

namespace nl {

void RegisterProfileModule() {}

}  // namespace nl
