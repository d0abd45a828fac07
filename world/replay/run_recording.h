#pragma once
// A challenge run as the car lived it, from the moment it stood on the start line to the result:
// the length of every frame that moved the game on, the driver's inputs as the car read them, and
// where the car was put down again (a parkour return). Enough to drive the same run once more, step
// for step, since the world steps the same way from the same start. Kept small: the inputs are
// stored only when they change, and runs of equal frame lengths as one span.
#include <cstddef>
#include <vector>

#include "car/vehicle_controller.h"
#include "engine/math.h"

namespace nl {

// What the car is given by its driver at a physics step.
struct CarInputs {
    float gas = 0, brake = 0, steer = 0, handbrake = 0;
    float boost = 1;
    bool canControl = true;
    bool operator==(const CarInputs&) const = default;
    static CarInputs Of(const VehicleController& c);
    void ApplyTo(VehicleController& c) const;
};

class RunRecording {
public:
    struct Placement {
        Vec3 position;
        Quat rotation = Quat::Identity();
    };

    // The scaled seconds owed to the physics steps when the car stood on the start line.
    double stepPhase = 0;
    Placement start;
    VehicleController::Carry car{};  // what the car carried into its first step

    void Clear();
    // The next frame: its length, and the inputs the car had when its steps ran.
    void AddFrame(float length, const CarInputs& inputs);
    // The car was put down before the steps of frame `frame`.
    void AddPlacement(int frame, const Placement& p);

    int frames() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    // The placement before the steps of frame, or nullptr.
    const Placement* PlacementBefore(int frame) const;

    // Reads the frames in order, from the first.
    class Reader {
    public:
        explicit Reader(const RunRecording& r) : r_(&r) {}
        int frame() const { return frame_; }
        bool done() const { return frame_ >= r_->frames_; }
        float length() const;      // of the current frame
        CarInputs inputs() const;  // the car's at the current frame's steps
        void Next();

    private:
        const RunRecording* r_;
        int frame_ = 0;
        std::size_t span_ = 0, change_ = 0;
        int inSpan_ = 0;
    };
    // Bytes the recording holds.
    std::size_t Bytes() const;

private:
    friend class Reader;
    struct Span {
        float length;
        int count;
    };
    struct Change {
        int frame;
        CarInputs inputs;
    };
    struct Placed {
        int frame;
        Placement at;
    };
    int frames_ = 0;
    std::vector<Span> lengths_;
    std::vector<Change> changes_;
    std::vector<Placed> placements_;
};

}  // namespace nl
