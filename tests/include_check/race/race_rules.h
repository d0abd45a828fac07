#pragma once
#include "car/wheel.h"
