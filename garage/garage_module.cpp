/*
 * Registers the help button as a component under its name, then the garage scene and MapKeeper.
 */
#include "garage/garage_module.h"

#include "engine/component_registry.h"
#include "garage/garage_scene.h"
#include "garage/menus/question_mark_button.h"

namespace nl {

void RegisterGarageModule() {
    ComponentRegistry::Register<QuestionMarkButton>("QuestionMarkButton");
    RegisterGarageScene();
}

}  // namespace nl
