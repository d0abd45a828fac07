#pragma once
// A material: a shader name and named properties ("_Color", "_MainTex", "_Metallic", "_Glossiness",
// "_Intensity", "_Alpha", ...). Materials are shared: every renderer holding the same pointer shows a
// change at once.
#include <map>
#include <memory>
#include <string>

#include "engine/math.h"

namespace nl {

struct Texture;
class ComponentData;

class Material {
public:
    std::string name;
    // "Standard" (lit, metallic/glossiness), "Unlit", "Emissive" (self-illuminated), "Transparent",
    // "Additive" (flares, glows), "Particle".
    std::string shader = "Standard";
    int renderQueue = 2000;  // draw order; 3000 and above is transparent

    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop) const;
    void SetColor(const std::string& prop, const Color& c) { colors_[prop] = c; }
    Color GetColor(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t) { textures_[prop] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    bool HasProperty(const std::string& prop) const;
    // Shorthands for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // A new material with the same properties (for a per-object copy).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    // content/Materials/NAME.json: {"shader": "Standard", "floats": {...}, "colors": {...},
    // "textures": {"_MainTex": "Vinyls/Plain/000"}}; cached, so every load of a path is the same material.
    static std::shared_ptr<Material> Load(const std::string& path);
    static std::shared_ptr<Material> TryLoad(const std::string& path);
    // The material a content field names (nullptr when the field is absent); errors name the field.
    static std::shared_ptr<Material> FromField(const ComponentData& d, const char* field);
    // Forgets cached materials (scene change); objects keep the ones they hold.
    static void UnloadUnused();

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace nl
