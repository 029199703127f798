#pragma once

class SobWithMesh;
struct EngineData;

/// The trails behind one object's engines.
class ShipEngineTrails {
public:
    // PENDING(SimVis/Engines): all but these entry points
    void update(float renderTime, float period) {}
    /// The trails start out following the engines' output.
    ShipEngineTrails(const SobWithMesh& owner, const EngineData& data) {}
    /// Once a step.
    void updateSimulation() {}
};
