#include "garage/garage_module.h"

namespace nl {

void RegisterGarageModule() {}

}  // namespace nl
