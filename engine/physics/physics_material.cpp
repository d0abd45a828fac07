#include "engine/physics/physics_material.h"

namespace nl {

namespace {
std::vector<std::shared_ptr<PhysicsMaterial>>& Table() {
    static std::vector<std::shared_ptr<PhysicsMaterial>> table;
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        for (auto m : {PhysicsMaterial{"Tarmac", 1.0f, 1.0f, 0.0f},
                       PhysicsMaterial{"Grass", 0.6f, 0.7f, 0.0f}, PhysicsMaterial{"Sand", 0.5f, 0.6f, 0.0f},
                       PhysicsMaterial{"Kerb", 0.9f, 1.0f, 0.05f}, PhysicsMaterial{"Ice", 0.05f, 0.1f, 0.0f}})
            table.push_back(std::make_shared<PhysicsMaterial>(m));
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
    t.resize(5);
    *t[0] = {"Tarmac", 1.0f, 1.0f, 0.0f};
    *t[1] = {"Grass", 0.6f, 0.7f, 0.0f};
    *t[2] = {"Sand", 0.5f, 0.6f, 0.0f};
    *t[3] = {"Kerb", 0.9f, 1.0f, 0.05f};
    *t[4] = {"Ice", 0.05f, 0.1f, 0.0f};
}

}  // namespace nl
