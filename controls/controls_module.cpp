#include "controls/controls_module.h"

#include "controls/camera_rotate.h"
#include "controls/small_cameras.h"
#include "controls/vehicle_camera.h"
#include "engine/component_registry.h"

namespace nl {

void RegisterControlsModule() {
    ComponentRegistry::Register<VehicleCamera>("VehicleCamera");
    ComponentRegistry::Register<CameraRotateAroundObject>("CameraRotateAroundObject");
    ComponentRegistry::Register<CameraRotateButton>("CameraRotateButton");
    ComponentRegistry::Register<ArielCam>("ArielCam");
    ComponentRegistry::Register<StaticCam>("StaticCam");
    ComponentRegistry::Register<CFMMouseOrbit>("CFMMouseOrbit");
    ComponentRegistry::Register<Camera_Flyby>("Camera_Flyby");
    ComponentRegistry::Register<GpsCam>("GpsCam");
    ComponentRegistry::Register<MirrorCam>("MirrorCam");
}

}  // namespace nl
