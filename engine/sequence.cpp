/*
 * Runs coroutines across frames: Start runs a sequence up to its first wait, and Tick resumes
 * those whose wait is over. While one runs, current points at its entry, and each wait's
 * await_suspend records there which coroutine to resume and when. A wait inside a child sequence
 * therefore parks the whole chain on the root's single entry. Stopping only marks an entry; Sweep
 * later frees it together with its coroutine frame.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <stdexcept>

#include "engine/time.h"

namespace nl {

Sequencer::Entry* Sequencer::current = nullptr;
double Sequencer::scaledNow = 0;
double Sequencer::unscaledNow = 0;

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

namespace {
Sequencer::Entry& Current() {
    if (!Sequencer::current) throw std::logic_error("a sequence wait was awaited outside a started sequence");
    return *Sequencer::current;
}
}  // namespace

void WaitFrame::await_suspend(std::coroutine_handle<> h) const {
    auto& e = Current();
    e.resumeAt = h;
    e.wait = Sequencer::Wait::Frame;
    // Tick needs a frame number strictly above this one, so a wait begun in frame 10 before that
    // frame's Tick still lasts until frame 11.
    e.frame = Time::frameCount;
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    auto& e = Current();
    e.resumeAt = h;
    e.wait = Sequencer::Wait::Scaled;
    // A wait of 2 seconds begun at clock 10 is due at 12 and ends on the first Tick at or past
    // that.
    e.until = Sequencer::scaledNow + seconds;
}

void WaitUnscaled::await_suspend(std::coroutine_handle<> h) const {
    auto& e = Current();
    e.resumeAt = h;
    e.wait = Sequencer::Wait::Unscaled;
    e.until = Sequencer::unscaledNow + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    auto& e = Current();
    e.resumeAt = h;
    e.wait = Sequencer::Wait::Until;
    e.predicate = predicate;
}

Sequencer::~Sequencer() { StopEverything(); }

SequenceHandle Sequencer::Start(Component* owner, Sequence seq) {
    if (!seq.Valid()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = next_++;
    e->owner = owner;
    // Read before the move below, which leaves seq without a handle.
    e->resumeAt = seq.handle();
    e->root = std::move(seq);
    // Stays valid if the sequence starts others and the vector grows, since each entry has its own
    // heap allocation.
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    Resume(*raw);
    // Copied now because the entry may be freed below.
    SequenceHandle id = raw->id;
    // Not while another sequence runs: it may have stopped itself, and its frame is still on the stack.
    // Only when something stopped: a sweep per start would make a burst of starts quadratic.
    if (!ticking_ && !current && raw->stopped && entries_.back().get() == raw) {
        entries_.pop_back();
        --stoppedCount_;
    }
    if (!ticking_ && !current && stoppedCount_ > 0) Sweep();
    return id;
}

void Sequencer::Resume(Entry& e) {
    // A running sequence may start another, so the outer entry is restored afterwards for its own
    // next wait.
    Entry* previous = current;
    current = &e;
    e.wait = Wait::None;
    auto at = e.resumeAt;
    // Cleared before resuming because the coroutine writes its next wait into the same field.
    e.resumeAt = nullptr;
    at.resume();
    current = previous;
    if (e.root.Done()) {
        MarkStopped(e);
        // A child's exception is rethrown in the sequence awaiting it; one that reaches the root
        // goes to the caller of Start or Tick. The entry is marked stopped first, so it is not
        // resumed again.
        if (auto err = e.root.handle().promise().error) std::rethrow_exception(err);
    }
}

void Sequencer::Stop(SequenceHandle id) {
    for (auto& e : entries_)
        if (e->id == id) MarkStopped(*e);
    // During a tick or a resume the entry is only marked, as freeing it could destroy a coroutine
    // that is still executing.
    if (!ticking_ && !current) Sweep();
}

void Sequencer::StopAll(Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) MarkStopped(*e);
    if (!ticking_ && !current) Sweep();
}

void Sequencer::StopEverything() {
    for (auto& e : entries_) MarkStopped(*e);
    if (!ticking_ && !current) Sweep();
}

bool Sequencer::Running(SequenceHandle id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->stopped;
    return false;
}

std::size_t Sequencer::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void Sequencer::Tick() {
    ticking_ = true;
    // Sequences started during this tick wait for the next one.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || !e.resumeAt) continue;
        bool ready = false;
        switch (e.wait) {
            case Wait::None:
                ready = true;
                break;
            case Wait::Frame:
                ready = Time::frameCount > e.frame;
                break;
            case Wait::Scaled:
                ready = scaledNow >= e.until;
                break;
            case Wait::Unscaled:
                ready = unscaledNow >= e.until;
                break;
            case Wait::Until:
                ready = e.predicate && e.predicate();
                break;
        }
        if (ready) {
            try {
                Resume(e);
            } catch (...) {
                // Reset first so later stops can sweep again. Entries after the failing one are
                // not visited until the next Tick.
                ticking_ = false;
                Sweep();
                throw;
            }
        }
    }
    ticking_ = false;
    Sweep();
}

void Sequencer::MarkStopped(Entry& e) {
    // Stopping twice counts once, which keeps stoppedCount_ equal to the number of marked entries.
    if (e.stopped) return;
    e.stopped = true;
    ++stoppedCount_;
}

void Sequencer::Sweep() {
    if (stoppedCount_ == 0) return;
    std::erase_if(entries_, [](const auto& x) { return x->stopped; });
    stoppedCount_ = 0;
}

}  // namespace nl
