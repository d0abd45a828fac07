#include "garage/menus/menu.h"

#include "engine/scene.h"
#include "engine/tween/tween_components.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_rect.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/cars_menu.h"

namespace nl {

bool Menu::isOpen() const { return root && root->activeSelf(); }

void Menu::Open() {
    if (root) {
        root->SetActive(true);
        FadeIn(root);
    }
    mg.currentMenu = state;
    if (!title.empty()) mg.StartSequence(mg.ChangeTitle(title));
    if (auto v = view()) MoveCamera(mg, *v);
    if (mg.backButtonObject) mg.backButtonObject->SetActive(hasBack());
}

void Menu::Close() {
    if (root) root->SetActive(false);
}

void Menu::Back() { mg.SwitchTo(*mg.carsMenu); }

void Menu::MoveCamera(MainGarageManager& mg, const CameraView& v) {
    TweenOptions o;
    o.easing = "easeInOutCubic";
    o.ignoreTimeScale = true;
    if (mg.cameraCenter) {
        Tweening::RotateTo(mg.cameraCenter, v.centerRotation, 1, o);
        TweenOptions w = o;
        w.space = TweenSpace::World;
        Tweening::MoveTo(mg.cameraCenter, v.centerPosition, 1, w);
    }
    if (mg.myCamera) Tweening::MoveTo(mg.myCamera, v.cameraLocal, 1, o);
    if (mg.cameraRotatePivot) Tweening::RotateTo(mg.cameraRotatePivot, {0, 0, 0}, 1, o);
}

void Menu::FadeIn(SceneObject* panel, float seconds) {
    if (!panel) return;
    auto* fade = panel->GetComponent<TweenAlpha>();
    if (!fade) {
        fade = panel->AddComponent<TweenAlpha>();
        fade->from = 0;
        fade->to = 1;
        fade->ignoreTimeScale = true;
        fade->curve = "easeOutCubic";
    }
    fade->duration = seconds;
    fade->Replay();
}

}  // namespace nl
