#include "garage/menus/look_menu.h"

#include "engine/scene.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/showroom.h"
#include "profile/prefs.h"

namespace nl {

using namespace garage_ui;

void LookMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "LookMenuParent", parent);
    Text(s, "LookHint", root, "DRAG OR ← → TO LOOK AROUND  拖动查看", 24, {{0.5f, 0}, {0, 40}, {900, 36}}, kDim);
    root->SetActive(false);
}

std::optional<CameraView> LookMenu::view() const {
    return CameraView{{8, -140, 0}, mg.startedCameraCenterPos, Vec3{0, 0.1f, -4.5f}};
}

void LookMenu::Open() {
    mg.SetActiveAllButtons(false);
    Menu::Open();
}

void LookMenu::Back() { mg.OpenFirstMenu(); }

void LookMenu::Orbit(float degrees) {
    if (!mg.cameraRotatePivot) return;
    Vec3 e = mg.cameraRotatePivot->transform.localEulerAngles();
    mg.cameraRotatePivot->transform.SetLocalEulerAngles({e.x, e.y + degrees, e.z});
}

void PartsMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "PartsParent", parent);
    Text(s, "PartsHint", root, "PARTS  零件", 28, {{0.5f, 0}, {0, 60}, {600, 40}}, kDim);
    root->SetActive(false);
}

void PartsMenu::Open() {
    // As every menu into a car: the shown (owned) car becomes the selected one.
    if (mg.showroom->shownOwned()) Prefs::SetString("CurrentCarID", mg.showroom->currentCarID);
    Menu::Open();
}

std::optional<CameraView> PartsMenu::view() const {
    return CameraView{{5, -130, 0}, Vec3{mg.startedCameraCenterPos.x, 1, mg.startedCameraCenterPos.z},
                      Vec3{0, 0.2f, -4.5f}};
}

}  // namespace nl
