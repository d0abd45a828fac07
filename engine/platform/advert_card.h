#pragma once
// The placeholder the local advert layer shows while a rewarded video plays: a card over the whole
// screen that counts the video's seconds down and can be closed (closed early, nothing is paid).
// It takes all input while it shows, as a real video does, and goes when the video ends.
#include "engine/component.h"

namespace nl {

class UiLabel;

class AdvertCard : public Component {
public:
    UiLabel* countdown = nullptr;  // "Reward in 30 s"
    void Update() override;
};

// Puts the card over the current scene (nothing without a scene).
void ShowAdvertCard();

}  // namespace nl
