/*
 * Shows the selected car with its name and sends each button press to the manager as a named
 * operation. Open runs again on every return here, so it puts back what other menus may have
 * changed: the buttons, the car and the label.
 */
#include "garage/menus/main_menu.h"

#include "car/car_records.h"
#include "engine/scene.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/prompts.h"
#include "garage/showroom.h"

namespace nl {

using namespace garage_ui;

void MainMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "FirstMenuParent", parent);
    mainButtonsParent = Panel(s, "MainButtonsParent", root);
    carNameLabel = Text(s, "SelectedCarLabel", root, "", 30, {{0.5f, 0}, {0, 150}, {600, 44}}, kText);
    const float w = 250, h = 76, y = 60;
    // The operation is passed as a string, so the compiler will not catch a misspelt name.
    Button(s, "OpenCarsButton", mainButtonsParent, "CARS  车辆", {{0.5f, 0}, {-270, y}, {w, h}},
           [this] { mg.CallOperation("OpenCars"); });
    Button(s, "DriveButton", mainButtonsParent, "DRIVE  驾驶", {{0.5f, 0}, {0, y}, {w, h}},
           [this] { mg.CallOperation("DriveButton"); }, kAccent, 32);
    Button(s, "LookButton", mainButtonsParent, "LOOK  观看", {{0.5f, 0}, {270, y}, {w, h}},
           [this] { mg.CallOperation("LookButton"); });
    root->SetActive(false);
}

void MainMenu::Open() {
    Menu::Open();
    // The buttons have an active flag of their own, so showing root alone would not bring them
    // back.
    mainButtonsParent->SetActive(true);
    mg.showroom->ShowSelectedCar();
    // Read after ShowSelectedCar, so the label names the car now on show; without car data the old
    // text stays.
    if (mg.showroom->scp)
        carNameLabel->text = mg.showroom->scp->carType + "  " + mg.showroom->scp->carID;
}

void MainMenu::Back() { mg.prompts->ExitGameButton(); }

std::optional<CameraView> MainMenu::view() const {
    return CameraView{{0, -140, 0}, mg.startedCameraCenterPos, Vec3{0, 0, mg.cameraStartZ}};
}

}  // namespace nl
