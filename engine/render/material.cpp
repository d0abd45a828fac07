/*
 * Turns material JSON into shared Material objects and answers property lookups with defaults for
 * what was never set. Load and FromField both go through TryLoad, which looks in one cache by
 * path, and on a miss parses the content and stores the result. A missing material is a null from
 * TryLoad but a ContentError from Load, while malformed content throws from either.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/render/texture.h"
#include "engine/resources.h"

namespace nl {

namespace {

// Holds one reference to each loaded material, which is what UnloadUnused counts on. Clones are
// not entered here.
std::map<std::string, std::shared_ptr<Material>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}

const char* const kShaders[] = {"Standard", "Unlit", "Emissive", "Transparent", "Additive", "Particle"};

// Values a property has before anything sets it, so an unset "_Alpha" or "_Intensity" does not hide a
// material.
float DefaultFloat(const std::string& prop) {
    if (prop == "_Alpha" || prop == "_Intensity") return 1;
    if (prop == "_Glossiness") return 0.5f;
    return 0;
}

// Builds a material or throws ContentError at the first bad field, with the file in front of the
// message. A half-filled material never gets out, since m is returned only at the end.
std::shared_ptr<Material> Parse(const std::string& path, const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw ContentError(file + ": a material must be a JSON object");
    auto m = std::make_shared<Material>();
    m->name = path;
    auto fail = [&](const std::string& what) { throw ContentError(file + ": " + what); };
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) fail("field \"shader\" must be a text");
        m->shader = j["shader"].get<std::string>();
        bool known = false;
        for (const char* s : kShaders) known = known || m->shader == s;
        if (!known)
            fail("unknown shader \"" + m->shader +
                 "\" (Standard, Unlit, Emissive, Transparent, Additive or Particle)");
        // Set before "renderQueue" is read, so an explicit value in the file wins over this
        // default: a Transparent material with "renderQueue": 2500 ends at 2500.
        if (m->shader == "Transparent" || m->shader == "Additive" || m->shader == "Particle")
            m->renderQueue = 3000;
    }
    if (j.contains("renderQueue")) {
        // The integer test comes first because a number written as 3000.0 is a float to the JSON
        // library and is refused here.
        if (!j["renderQueue"].is_number_integer() || !ContentNumber(j["renderQueue"], m->renderQueue))
            fail("field \"renderQueue\" must be a whole number");
    }
    auto section = [&](const char* name) -> const nlohmann::json* {
        if (!j.contains(name)) return nullptr;
        if (!j[name].is_object()) fail(std::string("field \"") + name + "\" must be an object of properties");
        return &j[name];
    };
    if (auto* f = section("floats"))
        for (auto& [k, v] : f->items()) {
            float f = 0;
            if (!ContentNumber(v, f)) fail("float \"" + k + "\" must be a number (got " + ContentValueShown(v) + ")");
            m->SetFloat(k, f);
        }
    if (auto* c = section("colors"))
        for (auto& [k, v] : c->items()) {
            // The colour conversion reports a wrong shape with the library's own exception, which
            // is turned into a ContentError that names the file and property.
            try {
                m->SetColor(k, v.get<Color>());
            } catch (const nlohmann::json::exception&) {
                fail("colour \"" + k + "\" must be [r, g, b] or [r, g, b, a] (got " + ContentValueShown(v) + ")");
            }
        }
    if (auto* t = section("textures"))
        for (auto& [k, v] : t->items()) {
            if (!v.is_string()) fail("texture \"" + k + "\" must be a resource path text");
            auto tex = Texture::TryLoad(v.get<std::string>());
            if (!tex) fail("texture \"" + k + "\" names \"" + v.get<std::string>() + "\", which is missing");
            m->SetTexture(k, tex);
        }
    return m;
}

}  // namespace

// The default is computed, not stored, so HasProperty and floats() still show the property as
// unset after a read.
float Material::GetFloat(const std::string& prop) const {
    auto it = floats_.find(prop);
    return it != floats_.end() ? it->second : DefaultFloat(prop);
}

Color Material::GetColor(const std::string& prop) const {
    auto it = colors_.find(prop);
    if (it != colors_.end()) return it->second;
    return prop == "_Color" || prop == "_TintColor" ? Color::White() : Color::Black();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it != textures_.end() ? it->second : nullptr;
}

bool Material::HasProperty(const std::string& prop) const {
    return floats_.count(prop) || colors_.count(prop) || textures_.count(prop);
}

// The cache entry is written only after Parse succeeds, so content that failed is parsed again on
// the next request.
std::shared_ptr<Material> Material::TryLoad(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    const Template* tpl = Resources::TryLoad(path);
    if (!tpl) return nullptr;
    auto m = Parse(path, tpl->data, Resources::ContentRoot() + "/" + path + ".json");
    Cache()[path] = m;
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
    if (auto m = TryLoad(path)) return m;
    throw ContentError(Resources::ContentRoot() + "/" + path + ".json: missing (material \"" + path + "\")");
}

void Material::UnloadUnused() {
    // A use count of 1 means that only the cache holds the material. erase returns the next
    // iterator, which keeps the loop valid after a removal.
    for (auto it = Cache().begin(); it != Cache().end();)
        it = it->second.use_count() == 1 ? Cache().erase(it) : std::next(it);
}

// Only an absent field gives nullptr. A field that names a missing material is an error, because
// Load is used and not TryLoad, and the message gains the component's place and the field name in
// front.
std::shared_ptr<Material> Material::FromField(const ComponentData& d, const char* field) {
    if (!d.Has(field)) return nullptr;
    const auto& v = d.json()[field];
    if (!v.is_string()) d.Fail(field, "a material resource path");
    try {
        return Load(v.get<std::string>());
    } catch (const ContentError& e) {
        throw ContentError(d.where() + ": field \"" + field + "\": " + e.what());
    }
}

}  // namespace nl
