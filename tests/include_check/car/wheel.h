#pragma once
// A car header that reaches up into a scene folder its library does not use.
#include "engine/math.h"
#include "race/race_rules.h"
