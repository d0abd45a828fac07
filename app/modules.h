#pragma once

namespace nl {
// Registers every folder's components and scenes (once per process; later calls do nothing).
void RegisterAllModules();
}  // namespace nl
