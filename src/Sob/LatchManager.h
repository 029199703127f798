#pragma once

#include "Math/Quaternion.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"

#include <vector>

class SobWithMesh;

/// Carries the objects that are latched onto one host: a collector on an asteroid, salvage on its collector.
/// Physics leaves them alone; each glides from where it latched on to its place in the host's frame, and stays there.
class LatchManager final : public SaveObject {
public:
    explicit LatchManager(const SobWithMesh& host, bool registerNow = true);
    /// An empty manager for a saved game to fill.
    LatchManager() = default;
    /// Sets the objects free.
    ~LatchManager() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void latch(SobWithMesh& object, const vector3& localPosition, const matrix3& localOrientation, bool instant);
    void unlatch(SobWithMesh& object);
    void offsetLatchPosition(const SobWithMesh& object, const vector3& delta);
    /// Moves the objects along with the host. Called once a step.
    void update();
    bool holdsAny() const { return !m_latchedSobs.empty(); }
    /// Asks memory early for what update() reads first. Changes nothing.
    void fetchUpdateEarly() const { __builtin_prefetch(&m_latchedSobs); }

    /// The object has all but reached its place.
    bool isFullyLatched(const SobID& object) const;
    const Selection& getLatchedSelection() const { return m_latchedSel; }

private:
    /// Poses are in the host's frame.
    struct LatchData {
        SobID sob;
        quaternion targetRotation{};
        quaternion startRotation{};
        vector3 targetPosition{};
        vector3 startPosition{};
        float progress = 0.0f;  // from the start, 0, to the target, 1
    };

    static void carry(SobWithMesh& object, const LatchData& latch, const Sob& host);
    void saveLatches(SaveGameData& data) const;
    void loadLatches(SaveGameData& data);

    SobID m_managedSob;
    std::vector<LatchData> m_latchedSobs;  // in the order of latching
    Selection m_latchedSel;
};
