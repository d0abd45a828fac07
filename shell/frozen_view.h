#pragma once
// The still picture behind an overlay: the main camera draws one (blurred) frame into a picture, a
// texture widget shows it under the overlay, and the camera is switched off, so the scene behind costs
// nothing to draw while the overlay is open. DisableBlur brings the live view back. Headless the same
// steps run; the picture simply stays empty. The world's pause and dialogs and the garage's settings
// use it.
#include "engine/sequence.h"

namespace nl {

class Camera;
class Component;
class SceneObject;
class UiTexture;

class FrozenView {
public:
    // Blur of blurSize on camera, then the still-picture sequence, run by host: one frame on, the
    // camera draws into its picture, shown by picture (on the object shown, which is made visible);
    // one frame more and the camera is off.
    void Start(Component& host, Camera* camera, UiTexture* picture, SceneObject* shown, float blurSize);
    // Stops the sequence if it runs, live rendering on, the picture hidden, blur off. Safe to call
    // whether or not a freeze ran or finished. camera: the camera to bring back when the scene's main
    // camera may have changed since Start (the one frozen when null).
    void DisableBlur(Camera* camera = nullptr);
    // The blur on the camera (a size of 0 switches it off).
    static void SetBlur(Camera* camera, float size);

    bool running() const { return sequence_ != 0; }
    bool frozen() const { return frozen_; }  // the camera is off and the still shows
    SequenceHandle sequence() const { return sequence_; }

private:
    Sequence Capture();
    Component* host_ = nullptr;
    Camera* camera_ = nullptr;
    UiTexture* picture_ = nullptr;
    SceneObject* shown_ = nullptr;
    SequenceHandle sequence_ = 0;
    bool frozen_ = false;
};

}  // namespace nl
