#include "race/race_rules.h"

namespace nl {

std::string RaceSpeedText(float speed, bool mph) {
    if (!(speed > 0)) return "000";
    const int s = static_cast<int>(speed);
    if (mph) return std::to_string(s);
    if (s < 10) return "00" + std::to_string(s);
    if (s < 100) return "0" + std::to_string(s);
    return std::to_string(s);
}

int RacePosition(float playerProgress, const std::array<float, 3>& opponentProgress) {
    int ahead = 0;
    for (float p : opponentProgress)
        if (p > playerProgress) ++ahead;
    return 1 + ahead;
}

const char* FinishedText(int position) {
    switch (position) {
        case 1:
            return "You finished 1st.";
        case 2:
            return "You finished 2nd.";
        case 3:
            return "You finished 3rd.";
        default:
            return "You finished 4th.";
    }
}

}  // namespace nl
