#pragma once

#include "Command/Command.h"

class HyperspaceManager;

/// A command that carries its squadron through hyperspace: into a window, unseen across the map in the care of the
/// HyperspaceManager, and out of another window.
class HyperSpaceBaseCommand : public Command {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void release() override;
    /// A squadron that is in hyperspace drops out where it is.
    void cancel() override;

    /// Seconds that the squadron stays in hyperspace.
    virtual float getHyperspaceTime() const = 0;
    /// Finishes the present window at once, for cinematics.
    virtual void completeEffect();
    // The manager calls one of these as it puts the squadron back into space.
    virtual void exitAtDestination() = 0;
    virtual void exitAtCurrentPosition() = 0;

protected:
    HyperSpaceBaseCommand(Squadron& squadron, CommandOrigin origin) : Command(squadron, origin) {}
    HyperSpaceBaseCommand() = default;

    static HyperspaceManager& manager();
    /// A carrier does not jump while ships fly in or out.
    bool areShipHoldsIdle() const;
    /// Moves the window on. True once it has passed over the ships.
    bool advanceWindow(float dt);
    void finishWindow();
    float getRecoveryTime() const;
    /// A place near `wanted` with room for the squadron.
    vector3 findRoom(const vector3& wanted) const;
    void placeSquadron(const vector3& position);
    void placeSquadron(const vector3& position, const vector3& forward, const vector3& up);
};
