/*
 * Ties the type names used in content files to the component classes that implement them, so a
 * template can create them by name. The strings must match the "type" texts in the content
 * exactly; renaming one here breaks the files that use it.
 */
#include "car/car_module.h"

#include "car/car_collision.h"
#include "car/car_meshes.h"
#include "car/car_records.h"
#include "car/car_test_tool.h"
#include "car/vehicle_controller.h"
#include "engine/component_registry.h"

namespace nl {

void RegisterCarModule() {
    ComponentRegistry::Register<StockCarProperties>("StockCarProperties");
    ComponentRegistry::Register<CarKeeper>("CarKeeper");
    ComponentRegistry::Register<PartKeeperSimple>("PartKeeperSimple");
    ComponentRegistry::Register<LensFlaresArray>("LensFlaresArray");
    ComponentRegistry::Register<PartProperties>("PartProperties");
    ComponentRegistry::Register<ItemProperties>("ItemProperties");
    ComponentRegistry::Register<CursorProperties>("CursorProperties");
    ComponentRegistry::Register<CarBody>("CarBody");
    ComponentRegistry::Register<CarCollision>("CarCollision");
    ComponentRegistry::Register<WheelMesh>("WheelMesh");
    ComponentRegistry::Register<WheelFollower>("WheelFollower");
    // These two go through functions of their own; the second adds the command-line tool
    // "cartest", not a component.
    RegisterVehicleController();
    RegisterCarTestTool();
}

}  // namespace nl
