/*
 * Binds the names of the camera and touch control components to their C++ types in the component
 * registry. It holds no state of its own: one function makes all the registrations, and each
 * component's behaviour stays in its own class.
 */
#include "controls/controls_module.h"

#include "controls/camera_rotate.h"
#include "controls/small_cameras.h"
#include "controls/touch/accelerometer_input_setter.h"
#include "controls/touch/arrows_control_button.h"
#include "controls/touch/brake_button.h"
#include "controls/touch/brake_light_button.h"
#include "controls/touch/gas_button.h"
#include "controls/touch/hand_brake_button.h"
#include "controls/touch/nos_button.h"
#include "controls/touch/repair_button.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/touch_control_set.h"
#include "controls/vehicle_camera.h"
#include "engine/component_registry.h"

namespace nl {

// The names are plain strings that the compiler does not check against the types, so renaming a
// class leaves its registered name unchanged until the string is edited too.
void RegisterControlsModule() {
    ComponentRegistry::Register<VehicleCamera>("VehicleCamera");
    // The pivot and its button belong together: the button's Configure throws if the object it
    // names carries no CameraRotateAroundObject, so dropping this line would break it.
    ComponentRegistry::Register<CameraRotateAroundObject>("CameraRotateAroundObject");
    ComponentRegistry::Register<CameraRotateButton>("CameraRotateButton");
    ComponentRegistry::Register<ArielCam>("ArielCam");
    ComponentRegistry::Register<StaticCam>("StaticCam");
    ComponentRegistry::Register<CFMMouseOrbit>("CFMMouseOrbit");
    ComponentRegistry::Register<Camera_Flyby>("Camera_Flyby");
    ComponentRegistry::Register<GpsCam>("GpsCam");
    ComponentRegistry::Register<MirrorCam>("MirrorCam");
    // The on-screen driving controls ("Controls/TouchControls").
    ComponentRegistry::Register<TouchControlSet>("TouchControlSet");
    // Each control is registered separately from the set, under its own name.
    ComponentRegistry::Register<GasButton>("GasButton");
    ComponentRegistry::Register<BrakeButton>("BrakeButton");
    ComponentRegistry::Register<BrakeButtonForLight>("BrakeButtonForLight");
    ComponentRegistry::Register<HandBrakeButton>("HandBrakeButton");
    ComponentRegistry::Register<NOSButton>("NOSButton");
    ComponentRegistry::Register<RepairButton>("RepairButton");
    ComponentRegistry::Register<ArrowsControlButton>("ArrowsControlButton");
    ComponentRegistry::Register<AccelerometerInputSetter>("AccelerometerInputSetter");
    ComponentRegistry::Register<SteeringWheel>("SteeringWheel");
}

}  // namespace nl
