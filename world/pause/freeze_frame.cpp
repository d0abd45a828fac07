#include "world/pause/freeze_frame.h"

#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "world/menu_controller.h"
#include "world/world_hub.h"

namespace nl {

void FreezeFrame::SetBlur(float size) {
    Camera* cam = WorldHub::mainGamePlayCam;
    if (!cam) return;
    auto* blur = cam->gameObject->GetComponent<BlurEffect>();
    if (!blur && size > 0) blur = cam->gameObject->AddComponent<BlurEffect>();
    if (!blur) return;
    blur->blurSize = size;
    blur->SetEnabled(size > 0);
}

void FreezeFrame::Start(float blurSize) {
    SetBlur(blurSize);
    if (freezeFrameCo) mc_.StopSequence(freezeFrameCo);
    freezeFrameCo = mc_.StartSequence(Capture());
}

Sequence FreezeFrame::Capture() {
    co_await WaitFrame();
    Camera* cam = WorldHub::mainGamePlayCam;
    // The next frame the camera draws (blurred) into its picture instead of the screen.
    ShowStill();
    co_await WaitFrame();
    if (cam && WorldHub::mainGamePlayCam == cam) cam->SetEnabled(false);
    frozen_ = true;
    freezeFrameCo = 0;
}

void FreezeFrame::ShowStill() {
    if (Camera* cam = WorldHub::mainGamePlayCam) {
        cam->renderToTexture = true;
        if (!cam->targetTexture) cam->targetTexture = std::make_shared<Texture>();
        if (SceneObject* o = mc_.widgets.Find("renderedTextureObject"))
            if (auto* tex = o->GetComponent<UiTexture>()) tex->mainTexture = cam->targetTexture;
    }
    mc_.widgets.SetShown("renderTexturePanel", true);
}

void FreezeFrame::FreezeFirstPicture() { ShowStill(); }

void FreezeFrame::ReleaseFirstPicture() {
    if (Camera* cam = WorldHub::mainGamePlayCam) cam->renderToTexture = false;
    mc_.StartSequence(DisableRenderTexture());
}

Sequence FreezeFrame::DisableRenderTexture() {
    co_await WaitUnscaled(0.1f);
    if (!running() && !frozen_) mc_.widgets.SetShown("renderTexturePanel", false);
}

void FreezeFrame::DisableBlur() {
    if (freezeFrameCo) mc_.StopSequence(freezeFrameCo);
    freezeFrameCo = 0;
    frozen_ = false;
    if (Camera* cam = WorldHub::mainGamePlayCam) {
        cam->renderToTexture = false;
        cam->SetEnabled(true);
    }
    mc_.widgets.SetShown("renderTexturePanel", false);
    SetBlur(0);
}

}  // namespace nl
