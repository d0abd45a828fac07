/*
 * Gives a close view of the car with the garage's buttons switched off, until Back returns to the
 * first menu. Orbit turns the camera pivot held in the shared garage state.
 */
#include "garage/menus/look_menu.h"

#include "engine/scene.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/showroom.h"
#include "profile/prefs.h"

namespace nl {

using namespace garage_ui;

void LookMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "LookMenuParent", parent);
    Text(s, "LookHint", root, TextOf{"garage.look.hint"}, 24, {{0.5f, 0}, {0, 40}, {900, 36}}, kDim);
    root->SetActive(false);
}

std::optional<CameraView> LookMenu::view() const {
    return CameraView{{8, -140, 0}, ctx.state.startedCameraCenterPos, Vec3{0, 0.1f, -4.5f}};
}

void LookMenu::Open() {
    ctx.routes.SetActiveAllButtons(false);
    Menu::Open();
}

void LookMenu::Back() { ctx.routes.OpenFirstMenu(); }

void LookMenu::Orbit(float degrees) {
    if (!ctx.state.cameraRotatePivot) return;
    // Adds to the heading alone and writes pitch and roll back as read; from 350, a turn of 20
    // writes 370, the same heading as 10.
    Vec3 e = ctx.state.cameraRotatePivot->transform.localEulerAngles();
    ctx.state.cameraRotatePivot->transform.SetLocalEulerAngles({e.x, e.y + degrees, e.z});
}

}  // namespace nl
