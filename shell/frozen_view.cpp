/*
 * Freezes a camera's view into a texture through a sequence spread over two frame waits, and
 * undoes it on request. The host component, camera and widgets given at the start are kept as
 * plain pointers that both the sequence and the undo use.
 */
#include "shell/frozen_view.h"

#include "engine/component.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

void FrozenView::SetBlur(Camera* camera, float size) {
    if (!camera) return;
    auto* blur = camera->gameObject->GetComponent<BlurEffect>();
    // The effect is added only when there is blur to show; switching off a blur that was never
    // added does nothing.
    if (!blur && size > 0) blur = camera->gameObject->AddComponent<BlurEffect>();
    if (!blur) return;
    blur->blurSize = size;
    blur->SetEnabled(size > 0);
}

void FrozenView::Start(Component& host, Camera* camera, UiTexture* picture, SceneObject* shown,
                       float blurSize) {
    // A freeze still under way is stopped first, so two sequences never work on the same fields.
    if (host_ && sequence_) host_->StopSequence(sequence_);
    host_ = &host;
    camera_ = camera;
    picture_ = picture;
    shown_ = shown;
    SetBlur(camera, blurSize);
    sequence_ = host.StartSequence(Capture());
}

Sequence FrozenView::Capture() {
    co_await WaitFrame();
    if (camera_) {
        // The next frame the camera draws (blurred) into its picture instead of the screen.
        camera_->renderToTexture = true;
        if (!camera_->targetTexture) camera_->targetTexture = std::make_shared<Texture>();
        if (picture_) picture_->mainTexture = camera_->targetTexture;
    }
    if (shown_) shown_->SetActive(true);
    Camera* drawn = camera_;
    co_await WaitFrame();
    // Only the camera that was set up to draw the still is switched off.
    if (camera_ && camera_ == drawn) camera_->SetEnabled(false);
    frozen_ = true;
    // Clearing the handle makes running() false and keeps a later stop from using a finished
    // sequence.
    sequence_ = 0;
}

void FrozenView::DisableBlur(Camera* camera) {
    if (camera) camera_ = camera;
    if (host_ && sequence_) host_->StopSequence(sequence_);
    sequence_ = 0;
    frozen_ = false;
    if (camera_) {
        camera_->renderToTexture = false;
        camera_->SetEnabled(true);
    }
    if (shown_) shown_->SetActive(false);
    SetBlur(camera_, 0);
}

}  // namespace nl
