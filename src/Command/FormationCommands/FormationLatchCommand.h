#pragma once

#include "Command/FormationCommands/FormationCommand.h"
#include "Math/Matrix.h"
#include "Sim/SobID.h"

#include <cstdint>

class FormationTargetInfo;

/// Brings a formation down onto a point of another object and latches it there: it hovers above the point, descends,
/// and then stays until the squadron's command clears it.
class FormationLatchCommand final : public FormationCommand {
public:
    /// The point and rotation are in the other object's frame. `salvage` picks the side by which the ships hold on.
    FormationLatchCommand(Formation& formation, const SobID& latchWith, const vector3& point, const matrix3& rotation,
                          bool salvage)
        : FormationCommand(formation), m_latchWith(latchWith), m_latchPointInBS(point), m_latchRotationInBS(rotation),
          m_salvage(salvage) {}
    FormationLatchCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    FormationCommandKind getKind() const override { return FormationCommandKind::Latch; }
    bool update(float dt) override;
    void abort() override;
    Sob* getAvoidanceExemptSob() const override { return m_State >= State::Descending ? getLatchWith() : nullptr; }
    Sob* getCollisionExemptSob() const override { return getAvoidanceExemptSob(); }
    vector3 getPosition() const override;
    ShownGoal getShownPosition() const override;

    /// Null once it is gone.
    Sob* getLatchWith() const { return m_latchWith.get(); }
    bool isLatched() const { return m_State == State::Latched; }

private:
    enum class State : std::int32_t { Start = 0, Hovering = 1, Descending = 2, Latched = 3 };  // saved by value

    /// Where a ship sits, in the other object's frame.
    struct Placement {
        vector3 position;
        matrix3 orientation;
    };

    /// `clearance` is the gap between the ship and the point.
    Placement getPlacement(const Ship& ship, float clearance) const;
    FormationTargetInfo makeGoal(const SobWithMesh& host, float clearance) const;
    void hoverAbove(const SobWithMesh& host);
    void descend(const SobWithMesh& host);
    void latchAll(SobWithMesh& host);

    SobID m_latchWith;
    vector3 m_latchPointInBS{};
    matrix3 m_latchRotationInBS{};
    State m_State = State::Start;
    bool m_salvage = false;
};
