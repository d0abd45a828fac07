#pragma once
// Registers the renderer's component types by name for content files ("MeshRenderer", "Light", ...).
namespace nl {

void RegisterRenderComponents();

}  // namespace nl
