#pragma once

#include "Command/FormationCommands/FormationCommand.h"
#include "Sim/SobID.h"
#include "Sob/MadStateID.h"

#include <cstdint>
#include <optional>

class DockPathPointStatic;
class DockPathStatic;
class FormationTargetInfo;
class Ship;

/// What docking and launching share: a formation rides with a carrier and flies one of its paths point by point.
class FormationPathCommand : public FormationCommand {
public:
    Sob* getAvoidanceExemptSob() const override { return m_carrier.get(); }
    Sob* getCollisionExemptSob() const override { return m_carrier.get(); }

    const SobID& getCarrier() const { return m_carrier; }
    /// The point that is being flown to. The formation starts at point 0.
    int getPointIndex() const { return m_pointIndex; }

protected:
    /// The stretch that is being flown.
    struct Leg {
        Ship& carrier;
        const DockPathStatic& path;
        const DockPathPointStatic& point;
        bool isLast;
    };

    FormationPathCommand(Formation& formation, const SobID& carrier, int pathIndex)
        : FormationCommand(formation), m_carrier(carrier), m_pathIndex(pathIndex) {}
    FormationPathCommand() = default;

    /// Nothing when the carrier is gone, or has no such path or point.
    std::optional<Leg> findLeg() const;
    static FormationTargetInfo makeGoal(const Leg& leg);
    bool hasArrived(const Leg& leg) const;
    static bool isDoorIn(const Leg& leg, MadStateID state);
    /// In the carrier's frame.
    static vector3 getDoorPosition(const Leg& leg);
    /// Moves the formation along with the door of an animated path.
    void rideDoor(const Leg& leg);

    SobID m_carrier;
    std::int32_t m_pathIndex = 0;
    std::int32_t m_pointIndex = 1;
    vector3 m_referencePosition{};  // of the door, in the last step
};
