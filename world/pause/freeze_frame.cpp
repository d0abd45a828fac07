/*
 * Connects the world's main camera and the HUD's picture widgets to FrozenView, which does the
 * freezing for pauses and dialogs. The world's first picture takes a separate path: the camera is
 * pointed at a texture directly, and a short sequence hides the panel after release. Both paths
 * share one panel, so that sequence checks the state of the freeze before hiding it.
 */
#include "world/pause/freeze_frame.h"

#include "engine/component.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "world/world_hub.h"
#include "world/world_state.h"

namespace nl {

void FreezeFrame::SetBlur(float size) { FrozenView::SetBlur(WorldHub::mainGamePlayCam, size); }

void FreezeFrame::Start(float blurSize) {
    SceneObject* still = world_.widgets.Find("renderedTextureObject");
    view_.Start(host_, WorldHub::mainGamePlayCam, still ? still->GetComponent<UiTexture>() : nullptr,
                world_.widgets.Find("renderTexturePanel"), blurSize);
}

void FreezeFrame::FreezeFirstPicture() {
    if (Camera* cam = WorldHub::mainGamePlayCam) {
        cam->renderToTexture = true;
        // An existing target texture is kept, so repeated calls draw into the same one.
        if (!cam->targetTexture) cam->targetTexture = std::make_shared<Texture>();
        if (SceneObject* o = world_.widgets.Find("renderedTextureObject"))
            if (auto* tex = o->GetComponent<UiTexture>()) tex->mainTexture = cam->targetTexture;
    }
    world_.widgets.SetShown("renderTexturePanel", true);
}

void FreezeFrame::ReleaseFirstPicture() {
    if (Camera* cam = WorldHub::mainGamePlayCam) cam->renderToTexture = false;
    host_.StartSequence(DisableRenderTexture());
}

Sequence FreezeFrame::DisableRenderTexture() {
    // The wait is in unscaled time so that it still ends if a pause sets the time scale to 0
    // meanwhile.
    co_await WaitUnscaled(0.1f);
    if (!running() && !frozen()) world_.widgets.SetShown("renderTexturePanel", false);
}

void FreezeFrame::DisableBlur() {
    view_.DisableBlur(WorldHub::mainGamePlayCam);
    // The panel is hidden whether or not a freeze ran.
    if (SceneObject* panel = world_.widgets.Find("renderTexturePanel")) panel->SetActive(false);
}

}  // namespace nl
