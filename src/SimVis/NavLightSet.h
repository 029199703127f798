#pragma once

class IFF;
class JointTree;
class SobWithMesh;

/// The navigation lights of a model.
struct NavLightData {
    // PENDING(SimVis): all but this entry point
    /// For the chunk NAVL.
    void addIFFParseHandlers(IFF& parser, const JointTree& joints) {}
};

/// The navigation lights of one object.
class NavLightSet {
public:
    // PENDING(SimVis): all but this entry point
    NavLightSet(const SobWithMesh& owner, const NavLightData& data) {}
};
