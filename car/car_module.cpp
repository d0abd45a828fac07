#include "car/car_module.h"

namespace nl {

void RegisterCarModule() {}

}  // namespace nl
