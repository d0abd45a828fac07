/*
 * Holds the named surface materials in two copies: the values as read from the config file, which
 * stay constant, and a table of shared instances that colliders point to and that may be changed.
 * The table is filled from the constant copy on first use, and Reset writes those values back into
 * the same instances.
 */
#include "engine/physics/physics_material.h"

#include "engine/config_file.h"

namespace nl {

namespace {
// The surfaces of content/config/surfaces.json, read once.
const std::vector<PhysicsMaterial>& Surfaces() {
    static const std::vector<PhysicsMaterial> surfaces = [] {
        std::vector<PhysicsMaterial> out;
        for (const ComponentData& e : ConfigEntries(ConfigFile("surfaces"), "surfaces")) {
            PhysicsMaterial m;
            e.Require("name", m.name);
            e.Require("dynamicFriction", m.dynamicFriction);
            e.Require("staticFriction", m.staticFriction);
            e.Require("bounciness", m.bounciness);
            out.push_back(m);
        }
        return out;
    }();
    return surfaces;
}

std::vector<std::shared_ptr<PhysicsMaterial>>& Table() {
    static std::vector<std::shared_ptr<PhysicsMaterial>> table;
    static bool seeded = false;
    if (!seeded) {
        // Copies, so that changing a shared material leaves the values Reset needs intact.
        for (const auto& m : Surfaces()) table.push_back(std::make_shared<PhysicsMaterial>(m));
        seeded = true;
    }
    return table;
}
}  // namespace

std::shared_ptr<PhysicsMaterial> PhysicsMaterials::Find(const std::string& name) {
    for (auto& m : Table())
        if (m->name == name) return m;
    return nullptr;
}

std::shared_ptr<PhysicsMaterial> PhysicsMaterials::Register(const PhysicsMaterial& m) {
    // Replace in place so colliders holding the old instance see the new values too.
    if (auto existing = Find(m.name)) {
        *existing = m;
        return existing;
    }
    Table().push_back(std::make_shared<PhysicsMaterial>(m));
    return Table().back();
}

std::vector<std::string> PhysicsMaterials::Names() {
    std::vector<std::string> out;
    for (auto& m : Table()) out.push_back(m->name);
    return out;
}

void PhysicsMaterials::Reset() {
    auto& t = Table();
    const auto& surfaces = Surfaces();
    // The file's surfaces come first in the table, since Register appends or overwrites in place.
    // Cutting to their count therefore drops just the materials added later; colliders still
    // holding one keep it alive.
    t.resize(surfaces.size());
    for (std::size_t i = 0; i < surfaces.size(); ++i) *t[i] = surfaces[i];
}

}  // namespace nl
