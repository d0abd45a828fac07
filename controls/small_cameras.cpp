/*
 * Implements six independent cameras that share only the two lookup helpers below. Configure reads
 * each one's settings and resolves its target or material. The orbiting, tracking and copying
 * cameras then place themselves in LateUpdate from the target's current pose and do nothing
 * without one, while the free-fly camera moves in Update from input alone. The minimap and mirror
 * cameras also recolour their material as they are switched on and off.
 */
#include "controls/small_cameras.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/json_types.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {

namespace {

// Gives null when the field yields no object; the cameras test for that before each use.
Transform* TransformOf(const ComponentData& d, const char* field) {
    SceneObject* o = d.Object(field);
    return o ? &o->transform : nullptr;
}

// An empty path gives null, and the colour switches then do nothing.
std::shared_ptr<Material> MaterialOf(const ComponentData& d, const char* field) {
    std::string path;
    d.Read(field, path);
    return path.empty() ? nullptr : Material::Load(path);
}

}  // namespace

void ArielCam::Configure(const ComponentData& d) {
    d.Read("Offset", Offset);
    d.Read("InitialAngle", InitialAngle);
    d.Read("OrbitSpeed", OrbitSpeed);
    Target = TransformOf(d, "Target");
}

void ArielCam::Start() {
    orbitAngle = InitialAngle;
    // Reported once here, as LateUpdate then returns silently each frame.
    if (!Target) LogError("ArielCam on \"" + gameObject->name + "\": no target set");
}

void ArielCam::LateUpdate() {
    if (!Target) return;
    // Wrapped so the angle stays small however long the camera runs: 359.5 plus 1 becomes 0.5.
    orbitAngle = mathf::Repeat(orbitAngle + OrbitSpeed * Time::deltaTime, 360.0f);
    // The position is rebuilt from the offset each frame before the full angle is applied.
    // Rotating the previous position instead would add the whole angle again every frame.
    transform->SetPosition(Target->position() + Offset);
    transform->RotateAround(Target->position(), Vec3::Up(), orbitAngle);
    transform->LookAt(Target->position());
}

void StaticCam::Configure(const ComponentData& d) {
    d.Read("TrackTarget", TrackTarget);
    target = TransformOf(d, "target");
}

void StaticCam::LateUpdate() {
    if (!TrackTarget || !target) return;
    // At the same point there is no direction to look in.
    if (transform->position() == target->position()) return;
    transform->LookAt(target->position());
}

void CFMMouseOrbit::Configure(const ComponentData& d) {
    target = TransformOf(d, "target");
    d.Read("distance", distance);
    d.Read("targetOffset", targetOffset);
    d.Read("xSpeed", xSpeed);
    d.Read("ySpeed", ySpeed);
    d.Read("yMinLimit", yMinLimit);
    d.Read("yMaxLimit", yMaxLimit);
}

void CFMMouseOrbit::Start() {
    Vec3 e = transform->eulerAngles();
    // Yaw comes from the y angle and pitch from the x angle, so the orbit takes over from the
    // scene's pose.
    x = e.y, y = e.x;
    // Keeps physics from turning the camera against the rotation set in LateUpdate.
    if (auto* rb = gameObject->GetComponent<Rigidbody>()) rb->constraints |= FreezeRotation;
}

void CFMMouseOrbit::LateUpdate() {
    if (!target) return;
    // At the default xSpeed of 250, one unit of mouse movement turns the yaw by 5 degrees.
    x += Input::GetAxis("Mouse X") * xSpeed * 0.02f;
    y -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
    if (y < -360) y += 360;
    if (y > 360) y -= 360;
    y = mathf::Clamp(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    Quat rotation = Quat::Euler(y, x, 0);
    // Steps back along the orbit's own view direction, so the camera ends up facing the offset
    // target from the set distance.
    Vec3 position = target->position() + targetOffset + rotation * Vec3{0, 0, -distance};
    float k = 2.0f * Time::deltaTime;
    // The share of the remaining way covered this frame: about 0.033 at 60 frames per second.
    // Rotation and position use the same share, so they settle together.
    transform->SetRotation(Quat::Slerp(transform->rotation(), rotation, k));
    transform->SetPosition(Vec3::Lerp(transform->position(), position, k));
}

void Camera_Flyby::Configure(const ComponentData& d) {
    d.Read("cameraSensitivity", cameraSensitivity);
    d.Read("climbSpeed", climbSpeed);
    d.Read("normalMoveSpeed", normalMoveSpeed);
    d.Read("slowMoveFactor", slowMoveFactor);
    d.Read("fastMoveFactor", fastMoveFactor);
}

void Camera_Flyby::Update() {
    float dt = Time::deltaTime;
    rotationX += Input::GetAxis("Mouse X") * cameraSensitivity * dt;
    rotationY += Input::GetAxis("Mouse Y") * cameraSensitivity * dt;
    // Stops at straight up and straight down, so the view cannot tip over backwards.
    rotationY = mathf::Clamp(rotationY, -90, 90);
    // Yaw is applied outside pitch, which keeps the horizon level. The rotation is built from the
    // two totals alone, so the first Update replaces the scene's orientation.
    transform->SetLocalRotation(Quat::AngleAxis(rotationX, Vec3::Up()) *
                                Quat::AngleAxis(rotationY, Vec3::Left()));
    // Shift wins when both modifiers are held. With the defaults the speed is 400 with shift and
    // 25 with control; the climb keys ignore both.
    float speed = normalMoveSpeed;
    // Key names as the input layer gives them: lowercase, no spaces.
    if (Input::GetKey("leftshift") || Input::GetKey("rightshift"))
        speed *= fastMoveFactor;
    else if (Input::GetKey("leftctrl") || Input::GetKey("rightctrl"))
        speed *= slowMoveFactor;
    Vec3 p = transform->position();
    // Forward follows the gaze, so looking down while moving ahead also loses height.
    p += transform->forward() * (speed * Input::GetAxis("Vertical") * dt);
    p += transform->right() * (speed * Input::GetAxis("Horizontal") * dt);
    if (Input::GetKey("e")) p += transform->up() * (climbSpeed * dt);
    if (Input::GetKey("q")) p -= transform->up() * (climbSpeed * dt);
    transform->SetPosition(p);
}

void GpsCam::Configure(const ComponentData& d) {
    MiniMapMaterial = MaterialOf(d, "MiniMapMaterial");
    d.Read("MiniMapOffColor", MiniMapOffColor);
    d.Read("MiniMapOnColor", MiniMapOnColor);
    target = TransformOf(d, "target");
}
void GpsCam::OnEnable() {
    if (MiniMapMaterial) MiniMapMaterial->SetColor("_Color", MiniMapOnColor);
}
void GpsCam::OnDisable() {
    if (MiniMapMaterial) MiniMapMaterial->SetColor("_Color", MiniMapOffColor);
}
void GpsCam::LateUpdate() {
    // Takes over the target's pose outright, with no smoothing or offset.
    if (target) transform->SetPositionAndRotation(target->position(), target->rotation());
}

void MirrorCam::Configure(const ComponentData& d) {
    RearViewMaterial = MaterialOf(d, "RearViewMaterial");
    d.Read("RearViewOffColor", RearViewOffColor);
    d.Read("RearViewOnColor", RearViewOnColor);
    target = TransformOf(d, "target");
}
void MirrorCam::OnEnable() {
    if (RearViewMaterial) RearViewMaterial->SetColor("_Color", RearViewOnColor);
}
// The count rises only while the camera is still enabled and its object active, as when this
// component alone is switched off.
void MirrorCam::OnDisable() {
    if (RearViewMaterial) RearViewMaterial->SetColor("_Color", RearViewOffColor);
    // One last frame, so the mirror does not freeze on a stale picture.
    if (auto* cam = gameObject->GetComponent<Camera>();
        cam && cam->enabled() && gameObject->activeInHierarchy())
        ++lastFramesRendered;
}
void MirrorCam::LateUpdate() {
    if (target) transform->SetPositionAndRotation(target->position(), target->rotation());
}

}  // namespace nl
