#pragma once
// The garage's message box: a short text over everything, closed with its OK button or the back step.
#include <string>

namespace nl {

class Scene;
class SceneObject;
class UiLabel;

class MessageBox {
public:
    SceneObject* messageParent = nullptr;
    SceneObject* messagePivot = nullptr;
    UiLabel* messageLabel = nullptr;
    void Build(Scene& s, SceneObject* parent);
    void OpenMessage(const std::string& message);
    void CloseMessage();
    bool open() const;
};

}  // namespace nl
