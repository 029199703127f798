#pragma once

/// The meshes that decals are cut from.
class DecalRefMeshRegistry {
public:
    // PENDING(BattleScar): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
