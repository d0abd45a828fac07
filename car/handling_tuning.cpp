/*
 * Reads two config files into static records the first time each is asked for and hands out const
 * references, so callers may keep them and later calls touch no file. An edited file takes effect
 * only after a restart. WheelGrips also gives each wheel its friction factor through
 * WheelGrip::On, which looks up the ground's material name in the loaded table.
 */
#include "car/handling_tuning.h"

#include "engine/config_file.h"
#include "engine/physics/collider.h"

namespace nl {

const HandlingTuning& Handling() {
    // If the loader throws, the static stays unset and the next call reads the file again.
    static const HandlingTuning h = [] {
        const ComponentData d = ConfigFile("handling");
        HandlingTuning t;
        d.Require("handbrakeHeldAbove", t.handbrakeHeldAbove);
        d.Require("helperMinSpeed", t.helperMinSpeed);
        d.Require("helperMaxAngle", t.helperMaxAngle);
        d.Require("helperTurnRate", t.helperTurnRate);
        d.Require("helperYawDamping", t.helperYawDamping);
        d.Require("stabilityMinSpeed", t.stabilityMinSpeed);
        d.Require("stabilitySlip", t.stabilitySlip);
        d.Require("stabilityGain", t.stabilityGain);
        d.Require("tractionSpinSlip", t.tractionSpinSlip);
        d.Require("tractionCutRate", t.tractionCutRate);
        d.Require("tractionMinShare", t.tractionMinShare);
        d.Require("absMinSpeed", t.absMinSpeed);
        d.Require("absLockSlip", t.absLockSlip);
        d.Require("absBrakeShare", t.absBrakeShare);
        d.Require("handbrakeSideGripLoss", t.handbrakeSideGripLoss);
        d.Require("turboTorqueShare", t.turboTorqueShare);
        return t;
    }();
    return h;
}

const WheelGrip& WheelGrips() {
    static const WheelGrip g = [] {
        const ComponentData d = ConfigFile("surfaces");
        WheelGrip t;
        for (const ComponentData& e : ConfigEntries(d, "surfaces")) {
            std::string name;
            float grip = 0;
            e.Require("name", name);
            e.Require("wheelGrip", grip);
            // File order is kept, and On returns the first match, so for a repeated name the
            // earlier entry counts.
            t.bySurface.emplace_back(name, grip);
        }
        d.Require("terrainWheelGrip", t.terrain);
        d.Require("otherWheelGrip", t.other);
        return t;
    }();
    return g;
}

// A null ground, a collider without material and an unlisted name all fall through to the last
// line.
float WheelGrip::On(const Collider* ground, bool isTerrain) const {
    if (ground && ground->material)
        for (const auto& [name, grip] : bySurface)
            if (ground->material->name == name) return grip;
    return isTerrain ? terrain : other;
}

}  // namespace nl
