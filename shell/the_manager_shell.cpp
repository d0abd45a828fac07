#include "profile/the_manager.h"

namespace nl {

void TheManager::ResetShell() {}

}  // namespace nl
