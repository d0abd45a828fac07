#include "world/hud/wallet_count.h"

#include <cmath>

namespace nl {

bool WalletCount::Advance(float dt) {
    if (!counting()) return false;
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    return true;
}

int WalletCount::Shown() const {
    if (!counting()) return to_;
    // Eases out: quick at first, settling on the new figure.
    const float t = elapsed_ / kSeconds, k = 1 - (1 - t) * (1 - t);
    return from_ + static_cast<int>(std::lround((static_cast<double>(to_) - from_) * k));
}

}  // namespace nl
