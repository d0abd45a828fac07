#include "shell/ui_effects.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/ui/ui_rect.h"
#include "shell/shell_hub.h"

namespace nl {

namespace {
// A zero duration finishes the fade in one frame instead of dividing by zero.
float Step(float duration) { return duration > 0 ? Time::unscaledDeltaTime / duration : 1.0f; }
}  // namespace

void AlphaFaderClose::Configure(const ComponentData& d) { d.Read("duration", duration); }

void AlphaFaderClose::Awake() {
    widget = gameObject->GetComponent<UiRect>();
    value = 0;
    if (widget) widget->alpha = value;
}

void AlphaFaderClose::Update() {
    value = std::min(1.0f, value + Step(duration));
    if (widget) widget->alpha = value;
}

void StartAlphaFaderUpdate::Configure(const ComponentData& d) { d.Read("duration", duration); }

void StartAlphaFaderUpdate::Awake() {
    widget = gameObject->GetComponent<UiRect>();
    value = 1;
    if (widget) widget->alpha = value;
}

void StartAlphaFaderUpdate::Update() {
    value -= Step(duration);
    if (widget) widget->alpha = std::max(0.0f, value);
    // The tolerance keeps float drift from ending the fade a frame early (0.5 s is 30 steps of 1/30).
    if (value < -1e-4f) scene().Destroy(gameObject);
}

Sequence ShellHub::IncreaseBlur(float blurSize, float time, BlurEffect* blurEffect) {
    if (!blurEffect) co_return;
    blurEffect->blurSize = 0;
    blurEffect->SetEnabled(true);
    co_await WaitFrame();
    float t = 0;
    while (t < time) {
        blurEffect->blurSize += Time::unscaledDeltaTime * blurSize / time;
        if (blurEffect->blurSize < blurSize) {
            co_await WaitFrame();  // frames run while paused: the ramp counts unscaled time
            t += Time::unscaledDeltaTime;
        } else {
            break;  // at the target already: the rest of the ramp would only overshoot, then be set exact
        }
    }
    blurEffect->blurSize = blurSize;
}

}  // namespace nl
