#pragma once

namespace nl {

// Registers the widgets and the tween components by name for content files (once per process).
void RegisterUiComponents();

}  // namespace nl
