#pragma once
// Every placed challenge but one finished (beyond its last level) on the current profile, so the
// autopilot goes for that one.
#include <string>

#include "profile/prefs.h"
#include "world/challenges/challenge_content.h"

namespace nl::test {

inline void LeaveOnlyChallenge(const std::string& type, int no) {
    for (const auto& k : challenge_content::kPlacedKinds)
        for (int i = 0; i < k.count; ++i)
            if (!(type == k.type && i == no))
                Prefs::SetInt(std::string(k.type) + "Level" + std::to_string(i), 10);
}

}  // namespace nl::test
