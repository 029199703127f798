#pragma once

#include "Ship/Hold/DockPathStatic.h"

#include <map>
#include <memory>
#include <set>

class IFFChunk;
class JointTree;

/// The hold of a ship type: its figures, from the definition, and its dock paths, from the model.
class ShipHoldStatic {
public:
    /// Appends the paths of a model's "DOCK" chunk. False for a damaged chunk; an unknown dock family is fatal.
    bool readDockChunk(IFFChunk& chunk, const JointTree& joints);
    void copyDockPathsFrom(const ShipHoldStatic& other);

    /// Null when there is none of that number.
    const DockPathStatic* getDockPath(std::int32_t index) const;
    /// Whether ships of the family come inside; others can only latch on.
    bool acceptsDockFamily(std::int32_t family) const { return acceptedDockFamilies.contains(family); }
    /// In health per second.
    float repairRateFor(std::int32_t family) const;

    std::string holdName;
    float dropOffRate = 0.0f;          ///< Resource units per second, from each docked ship.
    std::int32_t stayDockedLimit = 0;  ///< Of idle squadrons.
    float defaultRepairRate = 0.0f;
    std::map<std::int32_t, float> repairRateByFamily;
    std::set<std::int32_t> acceptedDockFamilies;
    std::vector<std::unique_ptr<DockPathStatic>> dockPaths;
};
