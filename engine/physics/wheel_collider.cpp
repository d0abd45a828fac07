/*
 * Simulates ray-cast wheels that hold up, drive, brake and steer a rigidbody. ComputeSprungMasses
 * divides the body's mass among its wheels, and StepWheel relies on those shares for the
 * suspension load. StepWheel casts a ray for the ground, turns compression into load, integrates
 * tyre friction and wheel spin in sub-steps, then applies the averaged forces to the body. What it
 * finds stays in the wheel's State, which carries spin from one step to the next and feeds the
 * getters, the visual pose and the saved Motion.
 */
#include "engine/physics/wheel_collider.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene.h"

namespace nl {

namespace {
// Below this contact speed slips are measured against it, so they stay finite at a standstill.
constexpr float kSlipSpeedFloor = 1.0f;
// Below this speed a tyre holds still up to its peak grip (static friction), fading out by it.
constexpr float kStictionSpeed = 2.0f;
}  // namespace

// Works on the size of the slip and puts the sign back at the end. With the default curve, slip
// 0.6 lies halfway from peak to tail and gives 0.75, while slip -0.2 gives -0.5. The middle branch
// needs extremumSlip < s < asymptoteSlip, so its divisor is above zero.
float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float v;
    if (s <= extremumSlip)
        v = extremumSlip > 0 ? s / extremumSlip * extremumValue : extremumValue;
    else if (s < asymptoteSlip)
        v = extremumValue +
            (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    else
        v = asymptoteValue;
    return (slip < 0 ? -v : v) * stiffness;
}

WheelCollider::WheelCollider() : state_(new State) {}
// The state is a raw pointer owned by this wheel, made in the constructor and freed here.
WheelCollider::~WheelCollider() { delete state_; }

WheelCollider::Motion WheelCollider::motion() const {
    return {state_->grounded, state_->hit, state_->extension, state_->omega, state_->spinDegrees};
}

// Restores what motion() saved and leaves the sprung mass, sub-step settings and attachment alone.
// The hit holds a bare Collider pointer, which is good only while that collider lives.
void WheelCollider::SetMotion(const Motion& m) {
    state_->grounded = m.grounded;
    state_->hit = m.hit;
    state_->extension = m.extension;
    state_->omega = m.omega;
    state_->spinDegrees = m.spinDegrees;
}

// Spin is kept in radians per second: 10 rad/s reads as about 95.5 rpm.
float WheelCollider::rpm() const { return state_->omega * 60.0f / (2.0f * kPi); }
bool WheelCollider::isGrounded() const { return state_->grounded; }
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // In the air the caller's hit is left untouched.
    if (!state_->grounded) return false;
    hit = state_->hit;
    return true;
}
float WheelCollider::sprungMass() const { return state_->sprungMass; }

// Spin is applied inside steer, so the axle turns with the steering and the wheel then rolls about
// the turned axle.
void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Quat rot = transform->rotation();
    // Off the ground, or outside a world, the wheel hangs at its full travel.
    const float ext = state_->world && state_->grounded ? state_->extension : suspensionDistance;
    position = transform->TransformPoint(center) - (rot * Vec3::Up()) * ext;
    rotation =
        rot * Quat::AngleAxis(steerAngle, Vec3::Up()) * Quat::AngleAxis(state_->spinDegrees, Vec3::Right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    // Like the engine we follow: the setting belongs to the whole vehicle.
    auto apply = [&](State& s) {
        s.speedThreshold = speedThreshold;
        // At least one sub-step keeps the division of the time step defined; the upper bound
        // limits the cost.
        s.stepsBelow = std::clamp(stepsBelow, 1, 64);
        s.stepsAbove = std::clamp(stepsAbove, 1, 64);
    };
    // This wheel is set directly because it may have no rigidbody yet. With one, the wheels listed
    // at the time of the call are set too.
    apply(*state_);
    if (state_->rigidbody)
        for (auto* w : state_->rigidbody->impl()->wheels) apply(w->state());
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    // Uses the attachment already made if there is one; otherwise the nearest enabled rigidbody,
    // starting at this object and going up through its parents.
    if (state_->rigidbody) return state_->rigidbody;
    for (const SceneObject* o = gameObject; o; o = o->parent())
        for (auto* rb : o->GetComponents<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

void WheelCollider::OnEnable() { scene().System<PhysicsWorld>().AddWheel(this); }
void WheelCollider::OnDisable() {
    if (state_->world) state_->world->RemoveWheel(this);
}
void WheelCollider::OnDestroy() { OnDisable(); }

namespace {
template <class T>
void ReadNumber(const ComponentData& d, const char* field, const nlohmann::json& obj, const char* key,
                T& out) {
    // A missing key keeps the current value, so a partial object overrides just what it names.
    if (!obj.contains(key)) return;
    if (!obj[key].is_number()) d.Fail(field, std::string("a number for \"") + key + "\"");
    out = obj[key].get<T>();
}
void ReadCurve(const ComponentData& d, const char* field, WheelFrictionCurve& c) {
    if (!d.Has(field)) return;
    const auto& j = d.json().at(field);
    if (!j.is_object()) d.Fail(field, "an object with extremumSlip, extremumValue, asymptoteSlip, ...");
    ReadNumber(d, field, j, "extremumSlip", c.extremumSlip);
    ReadNumber(d, field, j, "extremumValue", c.extremumValue);
    ReadNumber(d, field, j, "asymptoteSlip", c.asymptoteSlip);
    ReadNumber(d, field, j, "asymptoteValue", c.asymptoteValue);
    ReadNumber(d, field, j, "stiffness", c.stiffness);
    // Tests the merged curve and not just the keys given: extremumSlip 0.9 on its own fails
    // against a default asymptoteSlip of 0.8.
    if (!(c.asymptoteSlip > c.extremumSlip) || c.extremumSlip < 0)
        d.Fail(field, "0 <= extremumSlip < asymptoteSlip");
}
}  // namespace

void WheelCollider::Configure(const ComponentData& d) {
    d.Read("center", center);
    d.Read("radius", radius);
    d.Read("suspensionDistance", suspensionDistance);
    if (d.Has("suspensionSpring")) {
        const auto& j = d.json().at("suspensionSpring");
        if (!j.is_object()) d.Fail("suspensionSpring", "an object with spring, damper and targetPosition");
        ReadNumber(d, "suspensionSpring", j, "spring", suspensionSpring.spring);
        ReadNumber(d, "suspensionSpring", j, "damper", suspensionSpring.damper);
        ReadNumber(d, "suspensionSpring", j, "targetPosition", suspensionSpring.targetPosition);
    }
    d.Read("mass", mass);
    d.Read("wheelDampingRate", wheelDampingRate);
    d.Read("forceAppPointDistance", forceAppPointDistance);
    ReadCurve(d, "forwardFriction", forwardFriction);
    ReadCurve(d, "sidewaysFriction", sidewaysFriction);
    d.Read("motorTorque", motorTorque);
    d.Read("brakeTorque", brakeTorque);
    d.Read("steerAngle", steerAngle);
    if (!(radius > 0)) d.Fail("radius", "a radius above 0");
    if (suspensionDistance < 0) d.Fail("suspensionDistance", "a distance of 0 or more");
    if (!(mass > 0)) d.Fail("mass", "a mass above 0");
}

// --- the model (docs/WHEEL.md) ------------------------------------------------------------------

void ComputeSprungMasses(Rigidbody& rb) {
    auto& wheels = rb.impl()->wheels;
    const std::size_t n = wheels.size();
    if (n == 0) return;
    const float total = rb.mass;
    const Vec3 com = rb.worldCenterOfMass();
    const Quat inv = rb.transform->rotation().Inverse();
    // Least-squares shares: sum to the mass and balance about the centre of mass in the ground plane.
    double a[3][3] = {};
    std::vector<Vec3> p(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Wheel positions relative to the centre of mass, in the body's own axes, so the result
        // does not change with its heading. Height is left out of the balance.
        p[i] = inv * (wheels[i]->transform->TransformPoint(wheels[i]->center) - com);
        // A wheel's share is modelled as lambda dotted with (1, x, z). Summing the products of
        // these rows gives the matrix whose solution makes the shares add up to the mass, with no
        // net moment in x or z.
        const double row[3] = {1, p[i].x, p[i].z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) a[r][c] += row[r] * row[c];
    }
    const double trace = a[0][0] + a[1][1] + a[2][2];
    // A single wheel or wheels in one line make the matrix singular. This small addition to the
    // diagonal keeps it solvable, and the slight error in the sum goes when the shares are
    // rescaled.
    for (int r = 0; r < 3; ++r) a[r][r] += 1e-6 * trace;
    // Solve a * lambda = (mass, 0, 0) by Cramer's rule.
    auto det3 = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double det = det3(a);
    // An even split, kept when the determinant is too small to divide by.
    double lambda[3] = {total / static_cast<double>(n), 0, 0};
    if (std::fabs(det) > 1e-12) {
        const double b[3] = {total, 0, 0};
        for (int k = 0; k < 3; ++k) {
            double m[3][3];
            // Cramer's rule: column k is replaced by the right-hand side.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) m[r][c] = c == k ? b[r] : a[r][c];
            lambda[k] = det3(m) / det;
        }
    }
    double sum = 0;
    std::vector<double> share(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A centre of mass outside the wheelbase would give some wheels a negative share, but a
        // wheel cannot pull on the ground, so those get zero.
        share[i] = std::max(0.0, lambda[0] + lambda[1] * p[i].x + lambda[2] * p[i].z);
        sum += share[i];
    }
    // Rescales so the shares add up to the full mass after clamping. For 1200 kg with a pair of
    // wheels at z = 1 and a pair at z = -2, the near wheels carry about 400 each and the far ones
    // 200.
    for (std::size_t i = 0; i < n; ++i)
        wheels[i]->state().sprungMass =
            static_cast<float>(sum > 0 ? share[i] * total / sum : total / static_cast<double>(n));
}

// Expects st.rigidbody to be set. When the body is not built or the wheel is inactive it returns
// early and the state keeps its last values.
void StepWheel(WheelCollider& w, PhysicsWorld& world, float dt) {
    auto& st = w.state();
    Rigidbody& rb = *st.rigidbody;
    auto* body = rb.impl()->body;
    if (!body || !body->rigid || !w.isActiveAndEnabled()) return;
    btRigidBody& rigid = *body->rigid;

    // The fields are public and can change after Configure has checked them, so they are bounded
    // again here; radius and inertia are divisors below.
    const float radius = std::max(w.radius, 0.01f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    // Inertia of a solid disc: 20 kg at radius 0.35 gives 1.225.
    const float inertia = 0.5f * std::max(w.mass, 0.01f) * radius * radius;
    const Quat rot = w.transform->rotation();
    const Vec3 up = rot * Vec3::Up();
    const Vec3 origin = w.transform->TransformPoint(w.center);

    RaycastHit ray;
    // The ray starts at the top of the suspension and ends at the bottom of the tyre at full
    // extension: 0.3 of travel plus a 0.35 radius gives 0.65.
    st.grounded =
        world.Raycast(origin, -up, ray, travel + radius, LayersCollidingWith(body->layer), false, &rigid);

    // Drive, brake and bearing torques acting on the spin whether or not the tyre grips.
    auto spinFree = [&](float& omega, float h) {
        omega += (w.motorTorque - w.wheelDampingRate * omega) / inertia * h;
        // The most spin the brake can take away in this time. Less spin than that ends at exactly
        // zero, so braking never reverses the wheel. At a limit of 2 rad/s, 1.5 becomes 0 and 5
        // becomes 3.
        const float stop = std::max(w.brakeTorque, 0.0f) / inertia * h;
        omega = std::fabs(omega) <= stop ? 0.0f : omega - (omega > 0 ? stop : -stop);
    };

    if (!st.grounded) {
        st.extension = travel;
        spinFree(st.omega, dt);
        st.hit = {};
        // Wrapped to one turn so the angle does not grow and lose float precision.
        st.spinDegrees = mathf::Repeat(st.spinDegrees + st.omega * dt * kRad2Deg, 360.0f);
        return;
    }

    const Vec3 n = ray.normal;
    const Vec3 contact = ray.point;
    // The hit distance less the radius is the suspension's length. A hit at 0.5 with radius 0.35
    // leaves 0.15 of extension; one closer than the radius counts as fully compressed.
    st.extension = mathf::Clamp(ray.distance - radius, 0, travel);
    const float compression = travel - st.extension;
    const btVector3 com = rigid.getCenterOfMassPosition();
    Vec3 v = FromBt(rigid.getVelocityInLocalPoint(ToBt(contact) - com));
    // On a moving body the slip and closing speed are those relative to that body, so a wheel
    // riding along with it sees no motion.
    if (ray.rigidbody) v -= ray.rigidbody->GetPointVelocity(contact);

    // Suspension: holds the sprung mass at the target position; the damper never more than stops it.
    const float sprung = std::max(st.sprungMass, 1.0f);
    const float g = Physics::gravity.Magnitude();
    // Closing speed against the ground, along the suspension: motion along the road is not compression.
    const float alongAxis = std::max(Vec3::Dot(up, n), 0.2f);
    const float compressionSpeed = -Vec3::Dot(v, n) / alongAxis;
    float damper = w.suspensionSpring.damper * compressionSpeed;
    // The force that would take the whole closing speed out of the sprung mass in one step. For
    // 300 kg at 0.5 m/s and a step of 0.02 s that is 7500, so a damper of 4500, asking for 2250,
    // passes unchanged.
    const float damperCap = sprung * std::fabs(compressionSpeed) / dt;
    damper = mathf::Clamp(damper, -damperCap, damperCap);
    // At the target compression with no movement the spring term vanishes and the load is just the
    // sprung weight. The floor at zero keeps the ground from pulling the wheel down.
    const float load = std::max(
        0.0f, sprung * g +
                  w.suspensionSpring.spring * (compression - w.suspensionSpring.targetPosition * travel) +
                  damper);

    // Contact frame: the steered wheel's heading laid on the ground.
    const Vec3 heading = rot * (Quat::AngleAxis(w.steerAngle, Vec3::Up()) * Vec3::Forward());
    Vec3 forward = Vec3::ProjectOnPlane(heading, n).Normalized();
    // A heading straight along the ground normal projects to nothing, so a direction is built from
    // the wheel's right axis instead.
    if (forward.SqrMagnitude() == 0) forward = Vec3::Cross(rot * Vec3::Right(), n).Normalized();
    const Vec3 side = Vec3::Cross(n, forward).Normalized();
    const Vec3 gravity = rb.useGravity ? Physics::gravity : Vec3{};
    const float gf = Vec3::Dot(gravity, forward), gs = Vec3::Dot(gravity, side);

    float vf = Vec3::Dot(v, forward), vs = Vec3::Dot(v, side);
    // The mass the tyre pushes at its contact point, shared with the body's other wheels: spin of the
    // body counts, so cancelling a slip never over-corrects a roll or a yaw.
    const btVector3 r = ToBt(contact) - com;
    const btMatrix3x3& invI = rigid.getInvInertiaTensorWorld();
    const float shares = static_cast<float>(std::max<std::size_t>(rb.impl()->wheels.size(), 1));
    // Effective mass at the contact along d: the inverse mass plus the inverse inertia felt
    // through the lever arm, inverted, then divided by the wheel count. A body with no inverse
    // mass or inertia gives zero, and the sprung mass is used instead.
    auto massAlong = [&](const Vec3& d) {
        btVector3 c = r.cross(ToBt(d));
        float inv = rigid.getInvMass() + c.dot(invI * c);
        return inv > 0 ? 1.0f / inv / shares : sprung;
    };
    const float mF = massAlong(forward), mS = massAlong(side);
    const float speed = FromBt(rigid.getLinearVelocity()).Magnitude();
    // Picked by the speed of the whole body and not of the contact, so a spinning tyre does not
    // change the sub-step count.
    const int steps = speed < st.speedThreshold ? st.stepsBelow : st.stepsAbove;
    const float h = dt / static_cast<float>(std::max(steps, 1));
    const float peakF = std::fabs(w.forwardFriction.extremumValue * w.forwardFriction.stiffness) * load;
    const float peakS = std::fabs(w.sidewaysFriction.extremumValue * w.sidewaysFriction.stiffness) * load;
    const float peak = std::max(peakF, peakS);
    // This wheel's share of the pull of gravity along the ground, which a standing tyre must hold.
    const float pullF = sprung * gf, pullS = sprung * gs;
    float sumF = 0, sumS = 0, slipF = 0, slipS = 0;

    for (int k = 0; k < steps; ++k) {
        // 1 at a standstill, falling to 0 at kStictionSpeed: a contact speed of 0.5 gives 0.75.
        const float stiction = 1.0f - mathf::Clamp01(std::sqrt(vf * vf + vs * vs) / kStictionSpeed);
        const float motor = w.motorTorque;
        const float brake = std::max(w.brakeTorque, 0.0f);
        float omega = st.omega;
        // A brake that can stop the spin this sub-step holds the wheel: the tyre then drags on the ground.
        const bool locked = brake > 0 && std::fabs(omega) * inertia / h <= brake && std::fabs(motor) <= brake;
        // A locked wheel has no rolling speed, so the slip below comes from the contact's motion
        // alone.
        if (locked) omega = 0;
        // Positive when the tyre runs faster than the road, as in driving, and negative under
        // braking. A tyre surface at 11 m/s over a road passing at 10 m/s has slip 0.1.
        const float slipSpeed = omega * radius - vf;
        slipF = slipSpeed / std::max(std::fabs(vf), kSlipSpeedFloor);
        // The sideways slip is an angle in radians between the contact's motion and the wheel's
        // heading.
        slipS = std::atan2(vs, std::max(std::fabs(vf), kSlipSpeedFloor));

        // The force that would leave no slip at the end of the sub-step, wheel and body coupled.
        float lockF;
        if (locked) {
            // With the spin held, the force has to stop the body's share of mass and also cancel
            // the pull of the slope.
            lockF = -vf * mF / h - pullF;
        } else {
            const float torque = motor - w.wheelDampingRate * omega -
                                 (omega > 0   ? brake
                                  : omega < 0 ? -brake
                                              : 0);
            // Solves for the force at which tyre speed and road speed are equal after h. The top
            // line is the slip there would be without friction, and the bottom is how much slip a
            // unit of force removes from wheel and body together.
            lockF = (slipSpeed + torque * radius * h / inertia - pullF * h / mF) /
                    (h * (radius * radius / inertia + 1.0f / mF));
        }
        const float lockS = -vs * mS / h - pullS;
        // The curve alone gives no force at zero slip, so a parked car would creep downhill. Near
        // standstill the stiction term raises the limit towards the peak.
        const float capF = std::max(std::fabs(w.forwardFriction.Evaluate(slipF)) * load, peakF * stiction);
        const float capS = std::max(std::fabs(w.sidewaysFriction.Evaluate(slipS)) * load, peakS * stiction);
        // Limiting the no-slip force, and not applying the curve's force outright, keeps friction
        // from overshooting and pushing the slip the other way.
        float fF = mathf::Clamp(lockF, -capF, capF);
        float fS = mathf::Clamp(lockS, -capS, capS);
        // One tyre has one grip: the two directions share it.
        const float both = std::sqrt(fF * fF + fS * fS);
        // Scales both parts alike, so the direction of the force is kept. With a peak of 3000 and
        // 3000 asked for in both directions, about 2121 is left for each.
        if (both > peak && both > 0) fF *= peak / both, fS *= peak / both;

        if (locked) {
            st.omega = 0;
        } else {
            // The ground force turns the wheel the opposite way to how it pushes the body. Motor,
            // damping and brake come afterwards in spinFree and must not be added here as well.
            float om = omega - fF * radius / inertia * h;
            spinFree(om, h);
            st.omega = om;
        }
        // Moves local copies of the contact velocity, so the next sub-step sees this one's effect;
        // the Bullet body is not touched until the loop is done.
        vf += (fF + pullF) / mF * h;
        vs += (fS + pullS) / mS * h;
        sumF += fF * h;
        sumS += fS * h;
    }

    // The sub-steps add up impulses. Dividing by the full step gives the steady force that
    // delivers the same total when Bullet integrates it.
    const Vec3 friction = forward * (sumF / dt) + side * (sumS / dt);
    const Vec3 suspension = n * load;
    const btVector3 at = ToBt(contact) - com;
    // Raising the point where friction acts changes its lever arm about the centre of mass, and so
    // how far the body rolls and pitches. The suspension force stays at the contact.
    const btVector3 atFriction = ToBt(contact + up * w.forceAppPointDistance) - com;
    rigid.applyForce(ToBt(suspension), at);
    rigid.applyForce(ToBt(friction), atFriction);
    // The ground body receives the equal and opposite force, so a car standing on a loose object
    // presses down on it.
    if (ray.rigidbody && !ray.rigidbody->isKinematic)
        ray.rigidbody->AddForceAtPosition(-(suspension + friction), contact);

    st.hit.collider = ray.collider;
    st.hit.point = contact;
    st.hit.normal = n;
    st.hit.forwardDir = forward;
    st.hit.sidewaysDir = side;
    // The reported force is the suspension load without friction, and the slips are those of the
    // last sub-step.
    st.hit.force = load;
    st.hit.forwardSlip = slipF;
    st.hit.sidewaysSlip = slipS;
    st.spinDegrees = mathf::Repeat(st.spinDegrees + st.omega * dt * kRad2Deg, 360.0f);
}

}  // namespace nl
