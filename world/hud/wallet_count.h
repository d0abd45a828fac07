#pragma once
// A wallet figure that counts up (or down) to its new value over a moment, so the player sees a
// pickup add to it. Only what is shown moves: the store holds the new value at once.
namespace nl {

class WalletCount {
public:
    static constexpr float kSeconds = 0.6f;

    // Shows value at once (a refresh, the pause screen, a purchase).
    void Jump(int value) { from_ = to_ = value, elapsed_ = kSeconds; }
    // Counts from what is shown now to value.
    void CountTo(int value) { from_ = Shown(), to_ = value, elapsed_ = 0; }
    // Moves on by dt seconds; true while still counting.
    bool Advance(float dt);
    bool counting() const { return elapsed_ < kSeconds; }
    int Shown() const;

private:
    int from_ = 0, to_ = 0;
    float elapsed_ = kSeconds;
};

}  // namespace nl
