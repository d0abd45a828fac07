#include "props/props_module.h"

namespace nl {

void RegisterPropsModule() {}

}  // namespace nl
