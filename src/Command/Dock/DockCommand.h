#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Dock/HoldCommand.h"

#include <cstdint>

class DockPathStatic;
class FormationTargetInfo;

/// Which kinds of dock path a carrier must have for a ship, to count as a place for it to dock.
enum class DockMode { Any = 0, Inside = 1, InsideOnly = 2, LatchOnly = 3, Latch = 4 };

/// Which of a carrier's paths a squadron would rather take. Saved by value.
enum class DockPreference : std::int32_t { AsTheHoldSays = 0, Inside = 1, Latch = 2 };

/// Saved by value.
enum class DockState : std::int32_t {
    Start,
    ChooseTarget,
    Approach,
    ChoosePath,
    EnterQueue,
    FlyToQueue,
    WaitInQueue,
    ReservePath,
    FlyToPathStart,
    OpenPath,
    ShipsDocking,  ///< From here on there is no turning back.
    DockFormations,
    Finish,
    Docked,
};

/// Takes a squadron into a carrier's hold, or onto its hull: it picks a carrier and a path, waits its turn, and sends
/// its ships down the path a few at a time. It stays the active command while the squadron is docked.
class DockCommand final : public HoldCommand {
public:
    /// With an empty `target` the command picks the carrier.
    DockCommand(Squadron& squadron, const SobID& target, bool stayDocked, CommandOrigin origin);
    DockCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// The best friendly carrier for the ship's squadron, by distance and by the traffic there; null without one.
    static Ship* findDockTarget(const Ship& ship, DockMode mode = DockMode::Any);
    static bool canDockWith(const Ship& carrier, const Sob& ship, DockMode mode = DockMode::Any);
    static vector3 predictMeetingPoint(const Sob& docking, const Ship& carrier);
    /// Docks the squadron at the carrier, with its present command waiting to resume. False when it cannot dock.
    static bool interruptToDock(Squadron& squadron, Ship& carrier, DockPreference preference);

    CommandType getType() const override { return CommandType::Dock; }
    const char* getNameKey() const override { return "COMMAND_Dock"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    void reset() override;
    bool allowsPassiveActions() const override { return m_dockState < DockState::ReservePath; }
    Sob* getCollisionExemptSob() const override;
    Sob* getAvoidanceExemptSob() const override;
    const Sob* getDestinationSob() const override;

    DockState getState() const { return m_dockState; }
    bool isDocked() const { return m_dockState == DockState::Docked; }
    /// Skips the flight: the squadron has been put into the hold.
    void enterDockedState();
    void setPreference(DockPreference preference) { m_dockLatchOverride = preference; }

    /// The hold may not launch the squadron of its own accord, or not yet.
    bool wantsToStay() const { return m_stayDocked || m_launchTime > 0.0f; }
    void setStayDocked(bool stay) { m_stayDocked = stay; }
    void setLaunchTime(float seconds) { m_launchTime = seconds; }

private:
    bool canTurnBack() const { return m_dockState < DockState::ShipsDocking; }
    bool isInQueueState() const override {
        return m_dockState >= DockState::EnterQueue && m_dockState <= DockState::WaitInQueue;
    }
    bool isWaitingInQueue() const override {
        return m_dockState == DockState::FlyToQueue || m_dockState == DockState::WaitInQueue;
    }
    bool isCarrierFriendly() const;
    void setDockWith(const SobID& carrier);
    std::int32_t getDockingFamily() const;
    bool prefersPath(const DockPathStatic& path) const;
    float computeApproachDistance() const;
    FormationTargetInfo makeQueueGoal(float distanceBehind) const;
    void setPathStartTarget(Formation& formation) const;
    void markShipsDocked();
    void reconsiderCarrier();
    void sendNextFormation(Formation& waiting);

    /// One step of the present state. Like those below, it returns the state to be in.
    DockState step();
    DockState chooseTarget();
    DockState approach();
    DockState choosePath();
    DockState enterQueue();
    DockState flyToQueue();
    DockState waitInQueue();
    DockState flyToPathStart();
    DockState openPath();
    DockState dockFormations();
    DockState finish();

    DockState m_dockState = DockState::Start;
    DockPreference m_dockLatchOverride = DockPreference::AsTheHoldSays;
    vector3 m_queuePosition{};  // the place that the squadron was last sent to
    float m_approachDistance = 0.0f;
    float m_launchTime = 0.0f;
    bool m_orderedToDockWithSpecificShip = false;
    bool m_stayDocked = false;
};

/// Lets a ship type dock.
class DockCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Dock;

    DockCommandStaticInfo() : BaseCommandStaticInfo(Type) {}
};
