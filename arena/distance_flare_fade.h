#pragma once
#include <vector>

#include "engine/component.h"

namespace nl {

class LensFlare;

// Fades the lens flares below its object with the main camera's distance, so a row of street lamps
// does not pile its far flares into one glare at the end of the road.
class DistanceFlareFade : public Component {
public:
    float fullUntil = 40;  // m: authored brightness up to here
    float goneAt = 160;    // m: no flare from here on
    void Start() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
    // Share of the authored brightness at distance d.
    float Factor(float d) const;

private:
    struct Flare {
        LensFlare* flare;
        float authored;
    };
    std::vector<Flare> flares_;
};

}  // namespace nl
