/*
 * Connects "?" buttons to a shared help bubble. MakeBubble builds the hidden bubble and hands back
 * its label, Make ties a button to both, and a click writes that button's explanation into the
 * label. A button set up from scene data gets the same pointers through Configure.
 */
#include "garage/menus/question_mark_button.h"

#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/menu.h"

namespace nl {

using namespace garage_ui;

void QuestionMarkButton::Configure(const ComponentData& d) {
    d.Read("explanation", explanation);
    if (d.Has("questionParent")) questionParent = d.Object("questionParent");
    if (d.Has("questionLabel"))
        if (SceneObject* o = d.Object("questionLabel")) questionLabel = o->GetComponent<UiLabel>();
}

// A text id wins over the plain explanation when both are set. Without a bubble the click does
// nothing.
void QuestionMarkButton::OnClick() {
    if (!questionParent) return;
    questionParent->SetActive(true);
    Menu::FadeIn(questionParent);
    if (!explanationId.empty())
        ShowTextOf(questionLabel, explanationId);
    else
        ShowPlainText(questionLabel, explanation);
}

QuestionMarkButton* QuestionMarkButton::Make(Scene& s, const std::string& name, SceneObject* parent,
                                             const Place& at, const char* explanationId, SceneObject* bubble,
                                             UiLabel* bubbleLabel) {
    // Made without a handler, because the handler needs the component, which is added once the
    // button's object exists. The mark is sized by the button: a height of 40 gives 28.
    UiButton* b = Button(s, name, parent, "?", at, nullptr, kButton, at.size.y * 0.7f, 3);
    auto* q = b->gameObject->AddComponent<QuestionMarkButton>();
    if (explanationId) q->explanationId = explanationId;
    q->questionParent = bubble;
    q->questionLabel = bubbleLabel;
    b->onClick.push_back([q] { q->OnClick(); });
    return q;
}

SceneObject* QuestionMarkButton::MakeBubble(Scene& s, SceneObject* parent, UiLabel*& label) {
    SceneObject* bubble = Panel(s, "QuestionParent", parent, {{0.5f, 0.5f}, {0, 40}, {620, 170}});
    // The whole bubble is its own close button.
    UiButton* close = Button(
        s, "QuestionClose", bubble, "", {{0.5f, 0.5f}, {}, {620, 170}},
        [bubble] { bubble->SetActive(false); }, {0.05f, 0.07f, 0.12f, 0.96f}, 20, 20);
    // Depths 21 and 22 keep the edge and the texts in front of the close button, which fills the
    // bubble at 20.
    Box(s, "Edge", close->gameObject, {{0.5f, 0.5f}, {0, 83}, {620, 4}}, kAccent, 21);
    label = Text(s, "QuestionLabel", bubble, "", 22, {{0.5f, 0.5f}, {0, 12}, {580, 120}}, kText, 0, 22);
    Text(s, "QuestionHint", bubble, TextOf{"garage.help.close"}, 16, {{0.5f, 0.5f}, {0, -66}, {580, 24}},
         kDim, 0, 22);
    bubble->SetActive(false);
    return bubble;
}

}  // namespace nl
