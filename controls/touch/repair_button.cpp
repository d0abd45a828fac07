/*
 * Connects a click on its own object's button to the hub's car body repair.
 */
#include "controls/touch/repair_button.h"

#include "car/car_hub.h"
#include "controls/touch/touch_button.h"

namespace nl {

void RepairButton::Awake() {
    touch::ListenToClick(*this, [] { CarHub::RepairCarBody(); });
}

}  // namespace nl
