#include "world/pause/freeze_frame.h"

#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "world/menu_controller.h"
#include "world/world_hub.h"

namespace nl {

void FreezeFrame::SetBlur(float size) { FrozenView::SetBlur(WorldHub::mainGamePlayCam, size); }

void FreezeFrame::Start(float blurSize) {
    SceneObject* still = mc_.widgets.Find("renderedTextureObject");
    view_.Start(mc_, WorldHub::mainGamePlayCam, still ? still->GetComponent<UiTexture>() : nullptr,
                mc_.widgets.Find("renderTexturePanel"), blurSize);
}

void FreezeFrame::FreezeFirstPicture() {
    if (Camera* cam = WorldHub::mainGamePlayCam) {
        cam->renderToTexture = true;
        if (!cam->targetTexture) cam->targetTexture = std::make_shared<Texture>();
        if (SceneObject* o = mc_.widgets.Find("renderedTextureObject"))
            if (auto* tex = o->GetComponent<UiTexture>()) tex->mainTexture = cam->targetTexture;
    }
    mc_.widgets.SetShown("renderTexturePanel", true);
}

void FreezeFrame::ReleaseFirstPicture() {
    if (Camera* cam = WorldHub::mainGamePlayCam) cam->renderToTexture = false;
    mc_.StartSequence(DisableRenderTexture());
}

Sequence FreezeFrame::DisableRenderTexture() {
    co_await WaitUnscaled(0.1f);
    if (!running() && !frozen()) mc_.widgets.SetShown("renderTexturePanel", false);
}

void FreezeFrame::DisableBlur() {
    view_.DisableBlur(WorldHub::mainGamePlayCam);
    // The panel is hidden whether or not a freeze ran.
    if (SceneObject* panel = mc_.widgets.Find("renderTexturePanel")) panel->SetActive(false);
}

}  // namespace nl
