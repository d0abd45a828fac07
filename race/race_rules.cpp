/*
 * Stateless helpers that UiManager calls to rank the cars and word the result. RaceStanding turns
 * each car's progress into one comparable distance, RacePosition counts the opponents beyond the
 * player's, and the place selects the text.
 */
#include "race/race_rules.h"

#include <algorithm>

#include "engine/strings.h"
#include "engine/transform.h"
#include "engine/units.h"
#include "race/track_manager.h"

namespace nl {

std::string RaceSpeedText(float speed, bool mph) {
    // Written as a negation so that NaN also reads "000".
    if (!(speed > 0)) return "000";
    return units::SpeedText(speed, units::kKilometres, units::Rounding::TowardZero, mph ? 1 : 3);
}

int RacePosition(float playerProgress, const std::array<float, 3>& opponentProgress) {
    int ahead = 0;
    for (float p : opponentProgress)
        if (p > playerProgress) ++ahead;
    return 1 + ahead;
}

float RaceStanding(const TrackManager& t) {
    const RoutePoint& p = t.progressPoint;
    if (!t.transform) return t.progressDistance;
    // Only the offset along the route counts: with a unit direction, a car 3 m behind a point at
    // 100 and 2 m aside stands at 97.
    return t.progressDistance + Vec3::Dot(t.transform->position() - p.position, p.direction);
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

const char* FinishedTextId(int position) {
    static constexpr const char* kIds[] = {TextId("race.finished1"), TextId("race.finished2"),
                                           TextId("race.finished3"), TextId("race.finished4")};
    // Place 2 picks index 1; the clamp keeps the index inside the table.
    return kIds[std::clamp(position, 1, 4) - 1];
}

}  // namespace nl
