#pragma once
// The car's trigger dispatcher as the world has it, for the tags the challenges use; the challenge
// tests put it on their car (a box or the real one) in place of the world's.
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"

namespace nl::test {

class TestDispatcher : public Component {
public:
    ChallengeRunner* runner = nullptr;
    void OnTriggerEnter(Collider* other) override {
        SceneObject* o = other->gameObject;
        if (o->tag == "event") runner->ActivateEventTriggerParent(o->GetComponent<EventProperties>());
        if (o->tag == "checkpoint") runner->MoveCheckpointCollider();
        if (o->tag == "eventInfoTrigger") runner->EventInfo(o->parent());
        if (o->tag == "pointbox" || o->tag == "antibox") {
            o->scene().Destroy(o);
            if (o->tag == "pointbox")
                runner->StreetShowPointUp(300);
            else
                runner->StreetShowPointDown(300);
        }
        if (o->tag == "speedCamera") {
            auto* keeper = o->GetComponent<SpeedCameraKeeper>();
            runner->SpeedCamera(o->GetComponent<EventProperties>(), keeper ? keeper->requiredSpeed : 0,
                                o->transform.rotation());
        }
    }
    void OnTriggerExit(Collider* other) override {
        if (other->gameObject->tag == "event") runner->CancelEventTrigger();
        if (other->gameObject->tag == "eventInfoTrigger") runner->EventInfoLeft(other->gameObject->parent());
    }
};

}  // namespace nl::test
