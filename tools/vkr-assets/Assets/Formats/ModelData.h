// Everything in the ".vkm" file of a ship or another space object. Angles are radians, right-handed, and applied about
// x, then y, then z.
#pragma once

#include "Assets/Formats/MeshData.h"

namespace Assets {

/// A box along the axes. It starts empty.
struct Bounds {
    vector3 min = vector3::all(kFloatMax);
    vector3 max = vector3::all(-kFloatMax);

    void add(const vector3& point) {
        min.minComponents(point);
        max.maxComponents(point);
    }
    bool empty() const { return min.x > max.x; }
    vector3 size() const { return max - min; }
    vector3 centre() const { return (min + max) * 0.5f; }
    float longestSide() const { return size()[size().largestAxis()]; }
};

/// A joint or a marker, placed relative to its parent. The root joint comes first and has no parent.
struct JointData {
    std::string name;
    std::string parent;
    vector3 position;
    vector3 angles;
};

/// What shots can hit at one joint: a box and, unless the hull is empty, triangles inside it.
struct CollisionData {
    std::string joint;
    Bounds box;
    TriangleGroup hull;
};

/// The surface that battle scars are cut from.
struct ScarMeshData {
    std::string joint;
    TriangleGroup surface;
};

struct NavLightData {
    std::string joint;
    std::string style;
    vector4 colour;
    float size = 1.0f;
    float phase = 0.0f;
    float rate = 1.0f;
    float radius = 0.0f;  ///< of the light that it casts
};

/// The effects of one engine. Its joint is "EngineNozzle1" or a later one, and faces along the exhaust.
struct NozzleData {
    std::string joint;
    std::vector<vector3> trailShape;
    std::vector<Geometry> glowLevels;
    std::vector<std::vector<vector3>> burnCurves;  ///< all of one length
};

struct DockPointData {
    vector3 position;
    vector3 angles;
    float tolerance = 100.0f;
    float speed = 0.0f;
    bool useOrientation = false;
    bool matchOrientation = false;
    bool forceBehaviour = false;
    bool interruptsLaunch = false;
    bool queueOrigin = false;
    bool clipsShip = false;
    bool releasesPath = false;
};

struct DockPathData {
    std::string name;
    std::string families;  ///< names, with commas between them
    std::string links;     ///< likewise, the paths that block this one
    bool launch = false;
    bool latch = false;
    bool door = false;
    std::vector<DockPointData> points;
};

struct ModelData {
    MeshData mesh;
    std::vector<JointData> joints;
    Bounds bounds;
    std::vector<CollisionData> collision;
    std::vector<ScarMeshData> scarMeshes;
    std::vector<JointData> markers;
    std::vector<NavLightData> navLights;
    std::vector<NozzleData> nozzles;
    std::vector<DockPathData> dockPaths;
};

Bytes writeModel(const ModelData& model);

}  // namespace Assets
