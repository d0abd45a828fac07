#pragma once
// The advert requests that follow the driving car.

namespace nl {

// Heard at each of the car's upside-down checks: the advertising wrapper is told the game is running,
// and a banner is asked for only when none shows, so a running game does not send (and log) a banner
// request every frame.
void HearUpsideDownCheck();

}  // namespace nl
