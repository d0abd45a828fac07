/*
 * Stores a run as frame lengths, input changes and placements, and reads it back frame by frame.
 * AddFrame packs repeated values together, and Reader unpacks them with one cursor for the lengths
 * and another for the inputs, both moved by Next.
 */
#include "world/replay/run_recording.h"

#include "car/vehicle_controller.h"

namespace nl {

CarInputs CarInputs::Of(const VehicleController& c) {
    return {c.gasInput, c.brakeInput, c.steerInput, c.handbrakeInput, c.boostInput, c.canControl};
}

void CarInputs::ApplyTo(VehicleController& c) const {
    c.gasInput = gas, c.brakeInput = brake, c.steerInput = steer, c.handbrakeInput = handbrake;
    c.boostInput = boost;
    c.canControl = canControl;
}

void RunRecording::Clear() { *this = RunRecording{}; }

void RunRecording::AddFrame(float length, const CarInputs& inputs) {
    // Lengths are compared exactly, since a replay needs the same values back: 0.02, 0.02, 0.03
    // become the spans {0.02, 2} and {0.03, 1}.
    if (!lengths_.empty() && lengths_.back().length == length)
        ++lengths_.back().count;
    else
        lengths_.push_back({length, 1});
    // Stamped before frames_ grows, so the number is the index of the first frame using these
    // inputs.
    if (changes_.empty() || !(changes_.back().inputs == inputs)) changes_.push_back({frames_, inputs});
    ++frames_;
}

void RunRecording::AddPlacement(int frame, const Placement& p) { placements_.push_back({frame, p}); }

float RunRecording::Reader::length() const {
    return span_ < r_->lengths_.size() ? r_->lengths_[span_].length : 0;
}

CarInputs RunRecording::Reader::inputs() const {
    return change_ < r_->changes_.size() ? r_->changes_[change_].inputs : CarInputs{};
}

void RunRecording::Reader::Next() {
    if (done()) return;
    ++frame_;
    // A span of count 2 serves two frames, then the cursor moves on and inSpan_ restarts at 0.
    if (span_ < r_->lengths_.size() && ++inSpan_ >= r_->lengths_[span_].count) ++span_, inSpan_ = 0;
    while (change_ + 1 < r_->changes_.size() && r_->changes_[change_ + 1].frame <= frame_) ++change_;
}

const RunRecording::Placement* RunRecording::PlacementBefore(int frame) const {
    for (const Placed& p : placements_)
        if (p.frame == frame) return &p.at;
    return nullptr;
}

std::size_t RunRecording::Bytes() const {
    return sizeof(*this) + lengths_.capacity() * sizeof(Span) + changes_.capacity() * sizeof(Change) +
           placements_.capacity() * sizeof(Placed);
}

}  // namespace nl
