#pragma once
// A garage controller, which its menus reach only through their context.
#include "car/wheel.h"
