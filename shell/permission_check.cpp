/*
 * Probes a content resource on start and, when it cannot be read, shows the permission panel in
 * place of the garage's main buttons and top bar. The ask button sends the platform request and
 * receives the answer through two callbacks, which lead to the host's PermissionGranted or to a
 * stored refusal count and the denied window. Both components find the garage through the same
 * host lookup and skip the host's steps when it yields null.
 */
#include "shell/permission_check.h"

#include <memory>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/platform/permissions.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "profile/prefs.h"
#include "shell/scene_loader.h"

namespace nl {

namespace {
// A host set explicitly wins; otherwise the scene's controller is used, or null if it is not a
// PermissionHost.
PermissionHost* Host(PermissionHost* set, Component& c) {
    return set ? set : dynamic_cast<PermissionHost*>(c.scene().controller);
}
void Show(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void CheckPermission::Configure(const ComponentData& d) {
    PermissionRequiredParent = d.Object("PermissionRequiredParent");
}

void CheckPermission::Start() {
    bool readable = true;
    try {
        // A null result and a ContentError both count as unreadable, but only the error is logged.
        readable = Resources::TryLoad(kProbe) != nullptr;
    } catch (const ContentError& e) {
        LogError(e.what());
        readable = false;
    }
    if (readable) {
        Show(PermissionRequiredParent, false);
        return;
    }
    Show(PermissionRequiredParent, true);
    if (auto* host = Host(mgm, *this)) {
        Show(host->mainButtonsParent, false);
        Show(host->upBarParent, false);
    }
}

void AskPermissionButton::Awake() {
    RegisterOperation("OnClick", [this](const std::string&) { OnClick(); });
}

void AskPermissionButton::Start() {
    HookOwnButton(*this, [](Component& c) { static_cast<AskPermissionButton&>(c).OnClick(); });
}

void AskPermissionButton::OnClick() { AskPermission(1); }

void AskPermissionButton::AskPermission(int askTime) {
    // The answer comes in a later frame; a removed button must not be called back.
    auto alive = std::make_shared<bool>(true);
    alive_ = alive;
    Permissions::Request(
        kPermission,
        [this, alive] {
            if (*alive) PermissionGranted();
        },
        [this, alive] {
            if (*alive) PermissionDenied();
        });
}

// The flag is shared with the callbacks of the latest request and can outlive this object, so they
// can test it without touching the button.
void AskPermissionButton::OnDestroy() {
    if (alive_) *alive_ = false;
}

void AskPermissionButton::PermissionGranted() {
    // The platform is asked again, and a grant that does not hold is handled as a refusal.
    if (!Permissions::Has(kPermission)) {
        PermissionDenied();
        return;
    }
    if (auto* host = Host(mgm, *this)) host->PermissionGranted();
}

void AskPermissionButton::PermissionDenied() {
    Prefs::SetInt("DeniedPermission", Prefs::GetInt("DeniedPermission") + 1);
    if (auto* host = Host(mgm, *this)) {
        Show(host->permissionAskParent, false);
        Show(host->permissionDeniedParent, true);
        Show(host->permissionRequiredWindowParent, true);
    }
}

}  // namespace nl
