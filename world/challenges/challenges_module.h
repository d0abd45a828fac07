#pragma once

namespace nl {
// Registers the challenge components (records, keepers, icons, markers, the clock, the runner).
void RegisterChallenges();
}  // namespace nl
