#pragma once
// The still picture behind the pause screen and the world's dialogs (shell/frozen_view.h): the world's
// main camera renders one blurred frame into the HUD's "renderedTextureObject", "renderTexturePanel"
// shows it full screen, and the camera is switched off, so the paused world costs nothing to draw.
#include "engine/sequence.h"
#include "shell/frozen_view.h"

namespace nl {

struct WorldState;
class Component;
class Camera;

class FreezeFrame {
public:
    FreezeFrame(WorldState& world, Component& host) : world_(world), host_(host) {}

    // Blur of that size on the main camera, then the still-picture sequence (freezeFrameCo).
    void Start(float blurSize = 5);
    // Stops the sequence if it runs, live rendering on, the picture hidden, blur off. Safe to call
    // whether or not a freeze ran or finished.
    void DisableBlur();
    void SetBlur(float size);
    // The world's first picture: the main camera draws into the still and the panel shows it while
    // the world starts; Start puts the camera back on the screen and the panel goes 0.1 s later
    // (unless a pause froze a still of its own meanwhile).
    void FreezeFirstPicture();
    void ReleaseFirstPicture();

    bool running() const { return view_.running(); }
    bool frozen() const { return view_.frozen(); }  // the camera is off and the still shows
    SequenceHandle freezeFrameCo() const { return view_.sequence(); }

private:
    Sequence DisableRenderTexture();
    WorldState& world_;
    Component& host_;
    FrozenView view_;
};

}  // namespace nl
