// A menu that reaches the whole controller.
#include "car/wheel.h"
#include "garage/main_garage_manager.h"
