#include "race/race_module.h"

namespace nl {

void RegisterRaceModule() {}

}  // namespace nl
