#pragma once

#include "Command/Command.h"
#include "Sim/SobID.h"

#include <cstdint>

class DockPath;
class Formation;
class Ship;
class ShipHold;

/// What docking and launching share: a carrier, one of its paths, and the squadron's claim on that path.
class HoldCommand : public Command {
public:
    /// Takes the squadron off the path and out of the hold, and brings back into the world what was inside.
    void cancel() override;

    /// Null while none is chosen, and once it is gone.
    Ship* getCarrier() const { return m_carrier.getShip(); }
    /// Null until a path is chosen, and once the carrier is gone.
    DockPath* getDockPath() const;
    /// The squadron has a command, waiting or not, that queues it for its turn on the path.
    static bool isQueuedFor(const Squadron& squadron, const DockPath& path);

    /// Refuses a command that waits for its turn in a queue that does not hold its squadron: it would wait for good.
    void postLoad() override;

protected:
    static constexpr std::int32_t kNoPath = -1;

    HoldCommand(Squadron& squadron, const SobID& carrier, CommandOrigin origin)
        : Command(squadron, origin), m_carrier(carrier) {}
    HoldCommand() = default;

    ShipHold* getHold() const;
    /// The state is one in which the squadron stands in its path's queue.
    virtual bool isInQueueState() const = 0;
    /// Of those, the states in which the squadron has already joined the queue, and waits there for its turn.
    virtual bool isWaitingInQueue() const = 0;
    /// Leaves the queue and reserves the path, if it is the squadron's turn.
    bool reservePathInTurn();
    void reservePath();
    void releasePath();
    /// Leaves the queue too.
    void leavePath();
    /// Some formation that flies the path is still heading for a point before that one.
    bool isAnyFormationBefore(std::int32_t pointIndex) const;
    /// Counts the time between two formations. True when the next is due.
    bool isNextFormationDue(float interval);

    SobID m_carrier;
    std::int32_t m_pathID = kNoPath;
    bool m_IReservedPath = false;
    bool m_stateStarted = false;       // the present state has had its first step
    float m_formationTime = 0.0f;      // seconds towards the next formation's start
    bool m_mainFormationSent = false;  // the last of the ships are on the path
};
