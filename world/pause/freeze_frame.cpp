#include "world/pause/freeze_frame.h"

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

void FreezeFrame::DisableBlur() {
    view_.DisableBlur(WorldHub::mainGamePlayCam);
    // The panel is hidden whether or not a freeze ran.
    if (SceneObject* panel = mc_.widgets.Find("renderTexturePanel")) panel->SetActive(false);
}

}  // namespace nl
