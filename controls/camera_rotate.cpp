/*
 * Turns a pivot by dragging, measured from an anchor: the touch point and pivot angles stored at
 * the press. Each Update derives a target rotation from the drag since that anchor and eases
 * towards it, while LimitPitch holds the pitch and moves the anchor when a limit is hit. Release
 * only stops the reading of new touches, so the pivot goes on easing to the last target.
 */
#include "controls/camera_rotate.h"

#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

namespace nl {

Vec2 CameraRotateAroundObject::TouchInUiUnits() {
    Vec2 p = Input::lastTouchPosition();
    float half = Screen::height > 0 ? Screen::height * 0.5f : 1.0f;
    // Both axes divide by half the height, so equal drags turn equally on any aspect ratio: at
    // 1920 by 1080 the right edge is about 1.78.
    return {(p.x - Screen::width * 0.5f) / half, (p.y - Screen::height * 0.5f) / half};
}

void CameraRotateAroundObject::Configure(const ComponentData& d) {
    b = d.Object("b");
    bi = d.Object("bi");
    d.Read("reset", reset);
}

void CameraRotateAroundObject::Start() {
    Vec3 e = transform->localEulerAngles();
    // With the touch fields still zero, this makes the starting pose the target until a press.
    xStartedPivot = e.x, yStartedPivot = e.y;
}

void CameraRotateAroundObject::Press() {
    Vec2 t = TouchInUiUnits();
    xStarted = t.x, yStarted = t.y;
    xCurrent = t.x, yCurrent = t.y;
    Vec3 e = transform->localEulerAngles();
    xStartedPivot = e.x, yStartedPivot = e.y;
    reset = false;
    touched = true;
}

// Pitch wraps at 0, so the allowed range is 357 to 360 joined with 0 to 50, and the forbidden band
// lies between.
void CameraRotateAroundObject::LimitPitch() {
    float x = transform->localEulerAngles().x;
    if (!(x > 50 && x < 357)) return;
    if (x > 150)
        xStop = 357.1f;  // tilted up past the upper limit
    else if (x > 50 && x < 150)
        xStop = 49.9f;  // tilted down past the lower limit
    Vec3 e = transform->localEulerAngles();
    transform->SetLocalEulerAngles({xStop, e.y, e.z});
    // Re-anchors the pitch at the limit, so dragging back responds at once instead of first
    // undoing the overshoot. Yaw keeps its anchor.
    yStarted = yCurrent;
    xStartedPivot = transform->localEulerAngles().x;
}

void CameraRotateAroundObject::Update() {
    if (reset) return;
    // Scenes that name no enabling objects turn always; otherwise one of them must be active.
    bool gated = b || bi;
    if (gated && !(b && b->activeInHierarchy()) && !(bi && bi->activeInHierarchy())) return;
    if (touched) {
        Vec2 t = TouchInUiUnits();
        xCurrent = t.x, yCurrent = t.y;
    }
    LimitPitch();
    xDifference = xCurrent - xStarted;
    yDifference = yCurrent - yStarted;
    // A drag of half the screen height upwards lowers the pitch angle by 30 degrees; the same
    // distance sideways turns the yaw by 50.
    rotateTo.x = xStartedPivot - 30 * yDifference;
    rotateTo.y = yStartedPivot + 50 * xDifference;
    transform->SetLocalRotation(Quat::Slerp(transform->localRotation(), Quat::Euler(rotateTo), 0.1f));
    // Checked again because the easing step may have just crossed a limit.
    LimitPitch();
}

void CameraRotateButton::Configure(const ComponentData& d) {
    if (SceneObject* o = d.Object("pivot")) {
        pivot = o->GetComponent<CameraRotateAroundObject>();
        if (!pivot)
            throw ContentError(d.where() + ": field \"pivot\" names \"" + o->name +
                               "\", which has no CameraRotateAroundObject");
    }
}

void CameraRotateButton::OnPointerPress(bool pressed, Vec2) {
    if (!pivot) return;
    if (pressed)
        pivot->Press();
    else
        pivot->Release();
}

}  // namespace nl
