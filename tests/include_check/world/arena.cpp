#include "car/wheel.h"
#include "race/race_rules.h"
