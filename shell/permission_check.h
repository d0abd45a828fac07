#pragma once
// The garage's storage check: when the content cannot be read, a panel asks for the storage
// permission; the button asks the platform, and a refusal is counted and shown.
#include <memory>

#include "engine/component.h"

namespace nl {

class SceneObject;

// What the permission components reach on the garage controller; MainGarageManager derives from it
// and so carries these fields itself.
class PermissionHost {
public:
    virtual ~PermissionHost() = default;
    SceneObject* mainButtonsParent = nullptr;
    SceneObject* upBarParent = nullptr;
    SceneObject* permissionAskParent = nullptr;
    SceneObject* permissionDeniedParent = nullptr;
    SceneObject* permissionRequiredWindowParent = nullptr;
    // Thanks the player and restarts the garage.
    virtual void PermissionGranted() = 0;
};

class CheckPermission : public Component {
public:
    static constexpr const char* kProbe = "Misc/TestObject";
    SceneObject* PermissionRequiredParent = nullptr;
    PermissionHost* mgm = nullptr;                    // the scene's controller when not set
    void Configure(const ComponentData& d) override;  // {"PermissionRequiredParent": "path"}
    void Start() override;
};

class AskPermissionButton : public Component {
public:
    static constexpr const char* kPermission = "android.permission.READ_EXTERNAL_STORAGE";
    PermissionHost* mgm = nullptr;
    void Awake() override;
    void Start() override;
    void OnClick();
    void AskPermission(int askTime);
    void PermissionGranted();
    void PermissionDenied();
    void OnDestroy() override;

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace nl
