/*
 * Shows the selected car's name above the cars, drive and look buttons. The buttons open nothing
 * themselves: each hands an operation name to the garage's routes, which decide what follows.
 */
#include "garage/menus/main_menu.h"

#include "car/car_records.h"
#include "engine/scene.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/prompts.h"
#include "garage/showroom.h"

namespace nl {

using namespace garage_ui;

void MainMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "FirstMenuParent", parent);
    mainButtonsParent = Panel(s, "MainButtonsParent", root);
    carNameLabel = Text(s, "SelectedCarLabel", root, "", 30, {{0.5f, 0}, {0, 150}, {600, 44}}, kText);
    // Centres at -270, 0 and 270 with a width of 250 leave 20 units between neighbouring buttons.
    const float w = 250, h = 76, y = 60;
    Button(s, "OpenCarsButton", mainButtonsParent, TextOf{"garage.main.cars"}, {{0.5f, 0}, {-270, y}, {w, h}},
           [this] { ctx.routes.Operate("OpenCars"); });
    Button(
        s, "DriveButton", mainButtonsParent, TextOf{"garage.main.drive"}, {{0.5f, 0}, {0, y}, {w, h}},
        [this] { ctx.routes.Operate("DriveButton"); }, kAccent, 32);
    Button(s, "LookButton", mainButtonsParent, TextOf{"garage.main.look"}, {{0.5f, 0}, {270, y}, {w, h}},
           [this] { ctx.routes.Operate("LookButton"); });
    root->SetActive(false);
}

void MainMenu::Open() {
    Menu::Open();
    mainButtonsParent->SetActive(true);
    // The car is shown before the label is written, because the text is read from showroom.scp;
    // without an scp the label keeps its former text.
    ctx.showroom.ShowSelectedCar();
    if (ctx.showroom.scp) carNameLabel->text = ctx.showroom.scp->carType + "  " + ctx.showroom.scp->carID;
}

void MainMenu::Back() { ctx.routes.AskToLeaveGame(); }

std::optional<CameraView> MainMenu::view() const {
    return CameraView{{0, -140, 0}, ctx.state.startedCameraCenterPos, Vec3{0, 0, ctx.state.cameraStartZ}};
}

}  // namespace nl
