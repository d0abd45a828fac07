#pragma once
// Named surface materials shared by colliders. Content refers to them by name ({"material": "Sand"});
// the ground a wheel stands on is recognised by the name of its material.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace nl {

class PhysicsMaterials {
public:
    // The material of that name, or nullptr. The surfaces of content/config/surfaces.json ("Tarmac",
    // "Grass", "Sand", "Kerb", "Ice") always exist; the file is read on first use.
    static std::shared_ptr<PhysicsMaterial> Find(const std::string& name);
    // Adds or replaces a material by its name and returns the shared instance.
    static std::shared_ptr<PhysicsMaterial> Register(const PhysicsMaterial& m);
    // Names in registration order.
    static std::vector<std::string> Names();
    // Back to the surfaces of the file as read (tests, new run).
    static void Reset();
};

}  // namespace nl
