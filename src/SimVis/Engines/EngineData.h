#pragma once

class IFF;
class JointTree;

/// The shapes, glows and burns of a model's engines.
struct EngineData {
    // PENDING(SimVis/Engines): all but these entry points
    /// For the chunks ETSH, GLOW and BURN.
    void addIFFParseHandlers(IFF& parser, const JointTree& joints) {}
    void countEngineNozzles(const JointTree& joints) {}
};

/// Gives the current script state setEngineTrail, setEngineBurn and setEngineGlow.
inline void registerEngineScriptFunctions() {}  // PENDING(SimVis/Engines): and call them in data/scripts/shipbasics.lua

inline void setEngineBurnsDrawn(bool drawn) {}  // PENDING(SimVis/Engines): the burns
