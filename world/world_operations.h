#pragma once
// The world controller's operations that the car's triggers call: the challenge starters, the speed
// cameras, checkpoints and street-show boxes hand their volume to the controller, which routes it to
// whatever is attached (the challenges) and to the named operations of interactive triggers.
#include <string>

namespace nl {

class SceneObject;
class Transform;

class WorldOperations {
public:
    virtual ~WorldOperations() = default;
    virtual void ActivateEventTriggerParent() = 0;
    virtual void CancelEventTrigger() = 0;
    virtual void EventInfo(SceneObject* infoParent) = 0;
    virtual void EventInfoLeft(SceneObject* infoParent) = 0;
    virtual void SpeedCamera() = 0;
    virtual void MoveCheckpointCollider() = 0;
    virtual void StreetShowPointUp(int points) = 0;
    virtual void StreetShowPointDown(int points) = 0;
    virtual void StartRestart(Transform* point) = 0;
    virtual void CallByName(const std::string& name, const std::string& arg = "") = 0;
};

}  // namespace nl
