/*
 * Gives the garage menus a default open, close and back step, plus the camera move and fade they
 * share. Open writes the menu's state into the shared GarageState and moves the camera; Close only
 * hides the panel, so state, title and camera stay until something else sets them.
 */
#include "garage/menus/menu.h"

#include "engine/scene.h"
#include "engine/tween/tween_components.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_rect.h"
#include "garage/garage_context.h"

namespace nl {

bool Menu::isOpen() const { return root && root->activeSelf(); }

void Menu::Open() {
    if (root) {
        root->SetActive(true);
        FadeIn(root);
    }
    ctx.state.currentMenu = state;
    if (!title.empty()) ctx.routes.ShowTitle(title);
    if (auto v = view()) MoveCamera(ctx.state, *v);
    if (ctx.state.backButtonObject) ctx.state.backButtonObject->SetActive(hasBack());
}

void Menu::Close() {
    if (root) root->SetActive(false);
}

void Menu::Back() { ctx.routes.BackToCars(); }

void Menu::StepUpTo(const std::string& state) {
    Menu* up = ctx.routes.MenuFor(state);
    // A state that resolves to this same menu would switch to itself, so it goes to the car menu,
    // as a null result does.
    if (up && up != this)
        ctx.routes.SwitchTo(*up);
    else
        ctx.routes.BackToCars();
}

void Menu::MoveCamera(GarageState& rig, const CameraView& v) {
    TweenOptions o;
    o.easing = "easeInOutCubic";
    o.ignoreTimeScale = true;
    if (rig.cameraCenter) {
        Tweening::RotateTo(rig.cameraCenter, v.centerRotation, 1, o);
        TweenOptions w = o;
        w.space = TweenSpace::World;
        Tweening::MoveTo(rig.cameraCenter, v.centerPosition, 1, w);
    }
    if (rig.myCamera) Tweening::MoveTo(rig.myCamera, v.cameraLocal, 1, o);
    if (rig.cameraRotatePivot) Tweening::RotateTo(rig.cameraRotatePivot, {0, 0, 0}, 1, o);
}

void Menu::FadeIn(SceneObject* panel, float seconds) {
    if (!panel) return;
    auto* fade = panel->GetComponent<TweenAlpha>();
    // The tween is added once per panel and replayed later; an existing one keeps its own curve
    // and alpha range.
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
