#pragma once

#include "Assets/Formats/AnimationData.h"
#include "Assets/Formats/ModelData.h"
#include "Assets/Modelling/Patch.h"

#include <optional>

namespace Assets {

/// One solid of a model, in the space of its joint.
struct Part {
    std::string joint;
    std::vector<Patch> patches;
    bool mirrored = false;  ///< it also stands at negative x, wearing the same piece of texture
    bool goblin = false;

    /// The patches with their mirror images.
    std::vector<Patch> allPatches() const;
};

/// Repaints the hull plating inside a box, on both sides of the ship.
struct Marking {
    Surface surface = Surface::Team;
    Bounds box;
    vector2 sweep;  ///< how far aft the box moves for each unit of x and of y
};

/// The colours and the manner of a race's ships.
struct Livery {
    std::string name = "plain";
    vector3 hull = vector3::all(0.7f);
    vector3 trim = vector3::all(0.4f);
    vector3 machine = vector3::all(0.2f);
    vector3 light = vector3::all(1.0f);
    vector3 windows = vector3::all(1.0f);
    float wear = 0.2f;       ///< 0 is fresh from the yard
    float patchwork = 0.1f;  ///< how much the panels differ in tone
};

struct Nozzle {
    std::string joint;
    float radius = 1.0f;
};

/// A model as its description gives it, before it is unwrapped, painted and reduced to levels of detail.
struct Design {
    static constexpr const char* kRootJoint = "Root";

    std::string name;
    std::string shader = "ship";
    int textureWidth = 128;
    int textureHeight = 128;
    std::optional<Image> picture;  ///< worn by every patch, in place of a painted texture
    bool solid = false;            ///< it has a collision hull and can be scarred
    Livery livery;
    std::vector<JointData> joints{{.name = kRootJoint}};
    std::vector<Part> parts;
    std::vector<Marking> markings;
    std::vector<Nozzle> nozzles;
    std::vector<JointData> markers;
    std::vector<NavLightData> navLights;
    std::vector<DockPathData> dockPaths;
    std::vector<AnimationData> animations;

    const JointData* findJoint(const std::string& joint) const;
    /// From a joint's space to the model's, at rest. Fatal for a joint that the model lacks.
    matrix4 placementOfJoint(const std::string& joint) const;
    /// Every part but the goblins, in the model's space.
    std::vector<Patch> patchesAtRest() const;
    /// Where a ray first meets the parts of the root joint.
    std::optional<vector3> castRay(const vector3& from, const vector3& direction) const;
};

Bounds boundsOf(const std::vector<Patch>& patches);

}  // namespace Assets
