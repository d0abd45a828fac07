#include "profile/the_manager.h"

namespace nl {

std::string TheManager::currentCarID;

void TheManager::ResetCars() { currentCarID.clear(); }

}  // namespace nl
