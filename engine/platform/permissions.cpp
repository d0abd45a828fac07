/*
 * Answers permission requests through an optional hook, granting everything when none is set.
 * Request wraps both callbacks into one answer and queues it with DeliverLater.
 */
#include "engine/platform/permissions.h"

#include "engine/log.h"
#include "engine/platform/platform_services.h"

namespace nl {

std::function<bool(const std::string&)> Permissions::platformAnswer;

bool Permissions::Has(const std::string& permission) { return !platformAnswer || platformAnswer(permission); }

bool Permissions::HasStorageRead() { return Has(kStorageRead); }

void Permissions::Request(const std::string& permission, std::function<void()> granted,
                          std::function<void()> denied) {
    Log("permissions: " + permission + " requested; Android would ask the player and answer later; " +
        (platformAnswer ? "answered by the platform hook" : "this platform grants it"));
    auto answer = [permission, granted, denied] {
        // Asked at delivery, so a hook changed after the request still decides the outcome.
        const bool yes = Has(permission);
        if (yes && granted) granted();
        if (!yes && denied) denied();
    };
    // With no scene to wait in, the callback runs at once, before Request returns.
    if (!DeliverLater(0, answer, "permission answer for " + permission)) answer();
}

void Permissions::Request(std::function<void()> granted, std::function<void()> denied) {
    Request(kStorageRead, std::move(granted), std::move(denied));
}

}  // namespace nl
