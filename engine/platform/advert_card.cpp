/*
 * Builds a full-screen card for the playing rewarded video and takes it down again. ShowAdvertCard
 * hangs the backdrop, labels and close button under one root object, and the component on that
 * root asks Adverts each update whether the video still plays. Closing only tells Adverts; the
 * next Update sees the video gone and destroys the root. The video must therefore be marked as
 * playing before the card is made.
 */
#include "engine/platform/advert_card.h"

#include <cmath>
#include <string>

#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

namespace {

constexpr int kCardDepth = 10000;  // above every screen of the game

template <class W>
W* Widget(Scene& scene, SceneObject* parent, const char* name, Vec2 offset, Vec2 size, Color color) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* w = o->AddComponent<W>();
    w->offset = offset;
    w->size = size;
    w->color = color;
    w->depth = kCardDepth;
    return w;
}

UiLabel* Text(Scene& scene, SceneObject* parent, const char* name, const char* text, Vec2 offset,
              float fontSize, Color color) {
    auto* l = Widget<UiLabel>(scene, parent, name, offset, {900, fontSize * 1.5f}, color);
    l->text = text;
    l->fontSize = fontSize;
    return l;
}

// Rounds up, so 29.2 s left reads 30 and 0.3 s still reads 1; zero appears only when nothing is
// left.
std::string CountdownText(float seconds) {
    return Strings::Format("advert.countdown",
                           {{"seconds", std::to_string(static_cast<int>(std::ceil(seconds)))}});
}

}  // namespace

void AdvertCard::Update() {
    if (!Adverts::rewardedVideoPlaying()) {
        scene().Destroy(gameObject);
        return;
    }
    // The component is added before its label exists, so countdown can still be null.
    if (countdown) countdown->text = CountdownText(Adverts::rewardedVideoRemaining());
}

void ShowAdvertCard() {
    Scene* scene = SceneManager::current();
    if (!scene) return;
    SceneObject* root = scene->CreateObject("AdvertCard");
    auto* backdrop = root->AddComponent<UiSprite>();
    backdrop->stretch = true;
    backdrop->color = {0.02f, 0.02f, 0.05f, 0.96f};
    backdrop->depth = kCardDepth;
    auto* card = root->AddComponent<AdvertCard>();
    const Color white{1, 1, 1, 1}, grey{0.7f, 0.72f, 0.78f, 1};
    ShowTextOf(Text(*scene, root, "AdvertTitle", "", {0, 150}, 64, white), "advert.title");
    ShowTextOf(Text(*scene, root, "AdvertNote", "", {0, 70}, 30, grey), "advert.note");
    card->countdown = Text(*scene, root, "AdvertCountdown", "", {0, 0}, 40, {1, 0.85f, 0.3f, 1});
    // Filled here as well, so the label is not empty until the first Update.
    card->countdown->text = CountdownText(Adverts::rewardedVideoRemaining());

    auto* close = Widget<UiSprite>(*scene, root, "AdvertClose", {0, -140}, {360, 80}, {0.85f, 0.2f, 0.2f, 1});
    auto* button = close->gameObject->AddComponent<UiButton>();
    button->onClick.push_back([] { Adverts::CloseRewardedVideo(); });
    UiLabel* closeLabel = Text(*scene, close->gameObject, "Label", "", {0, 0}, 30, white);
    // Text made a box of 900 by 45 for this font size; the label gets the button's own size
    // instead.
    closeLabel->size = {360, 80};
    ShowTextOf(closeLabel, "advert.close");
    MakeModal(root, [] { Adverts::CloseRewardedVideo(); });
}

}  // namespace nl
