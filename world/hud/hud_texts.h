#pragma once
// The world HUD's fixed texts: every word of the HUD content comes from the string tables in the chosen
// language, and follows a change of it.
namespace nl {

class WorldWidgets;

void ShowHudTexts(WorldWidgets& widgets);

}  // namespace nl
