// The game's events. Each is written as an aggregate whose first value is the player that it concerns:
//
//     raiseGameEvent(GameEvent_HyperspaceStatus{player, GameEvent_HyperspaceStatus::Arrived, squadron});
#pragma once

#include "Sim/GameEventSys.h"
#include "Sim/SobID.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class CommandType : std::int32_t;
enum class TacticsType : std::int32_t;
enum class KillReason : std::uint32_t;

class BuildData;
class Objective;
class ResearchData;
class Selection;
class SensorsBlob;
class Ship;
class Sob;
class Squadron;
class StrikeGroup;
class SubSystem;

template <GameEventKind Kind>
struct GameEventOf : GameEventSys::Event {
    static constexpr GameEventKind kKind = Kind;
    GameEventOf(Player* concerned) : Event{concerned, Kind} {}
};

// Families of events that carry the same values and differ only in their kind.

/// A builder's queue and one kind of unit in it.
template <GameEventKind Kind>
struct BuildDataEventOf : GameEventOf<Kind> {
    const BuildData* buildData;
    Ship* builder;
};

/// A ship and the carrier that lets it out.
template <GameEventKind Kind>
struct CarrierEventOf : GameEventOf<Kind> {
    SobID ship;
    SobID carrier;
};

/// Of a device that drains a store of energy.
enum class DeviceStatus { SwitchedOn = 0, SwitchedOff = 1, Exhausted = 2, NearlyExhausted = 3 };

template <GameEventKind Kind>
struct DeviceStatusEventOf : GameEventOf<Kind> {
    DeviceStatus status;
    Ship* ship;
};

/// What became of an order to a squadron.
template <GameEventKind Kind>
struct CommandEventOf : GameEventOf<Kind> {
    CommandType commandType;
    Squadron* squadron;
};

// Building and research

using GameEvent_BuildUnitStart = BuildDataEventOf<GameEventKind::BuildUnitStart>;

struct GameEvent_BuildUnitComplete : GameEventOf<GameEventKind::BuildUnitComplete> {
    Ship* builder;
    Squadron* squadron;
};

struct GameEvent_BuildSubSystemComplete : GameEventOf<GameEventKind::BuildSubSystemComplete> {
    Ship* builder;
    SubSystem* subSystem;
};

using GameEvent_BuildUnitCancel = BuildDataEventOf<GameEventKind::BuildUnitCancel>;

/// The unit caps have begun to hold up the builder's queue.
using GameEvent_BuildUnitUnitCaps = BuildDataEventOf<GameEventKind::BuildUnitUnitCaps>;

struct GameEvent_BuildAvailable : GameEventOf<GameEventKind::BuildAvailable> {
    std::span<const std::uint32_t> typeIds;  ///< What has become buildable.
    Ship* builder;
};

struct GameEvent_Research : GameEventOf<GameEventKind::Research> {
    enum State { Started = 0, Cancelled = 1, Completed = 2, NoFunds = 3, Available = 4, DoneWithoutCost = 5 };

    const ResearchData* research;
    State state;
};

// Players and what they own

struct GameEvent_PlayerKilled : GameEventOf<GameEventKind::PlayerKilled> {
    Player* killed;  ///< `player` is null.
};

/// Raised once for each of the two players; only the first carries the amount.
struct GameEvent_PlayerAlliance : GameEventOf<GameEventKind::PlayerAlliance> {
    enum State { Offered = 0, Formed = 1, Broken = 2, ResourcesGiven = 3, SquadronsGiven = 4 };

    Player* other;
    State state;
    int amount;
};

struct GameEvent_ShipRemoved : GameEventOf<GameEventKind::ShipRemoved> {
    Ship* ship;
    KillReason reason;
    int remover;  ///< The index of the player whose fire destroyed it.
};

struct GameEvent_AddSquadronToPlayer : GameEventOf<GameEventKind::AddSquadronToPlayer> {
    Squadron* squadron;
    bool transferred;  ///< From another player, rather than new.
};

struct GameEvent_RemoveSquadronFromPlayer : GameEventOf<GameEventKind::RemoveSquadronFromPlayer> {
    Squadron* squadron;
};

struct GameEvent_AddShipToSquadron : GameEventOf<GameEventKind::AddShipToSquadron> {
    Ship* ship;
};

/// `player` is the one who has seen it, for the first time.
struct GameEvent_SquadronSpotted : GameEventOf<GameEventKind::SquadronSpotted> {
    Squadron* squadron;
};

// What ships do

/// `player` is the new owner.
struct GameEvent_ShipCaptured : GameEventOf<GameEventKind::ShipCaptured> {
    Ship* capturer;
    Ship* target;
};

struct GameEvent_ShipCaptureFailed : GameEventOf<GameEventKind::ShipCaptureFailed> {
    Ship* capturer;
    Ship* target;  ///< Null when it is gone.
};

struct GameEvent_ShipRepairs : GameEventOf<GameEventKind::ShipRepairs> {
    enum State { Started = 0, Finished = 2 };

    Ship* repairer;
    Ship* target;
    State state;
};

struct GameEvent_ResourceCollection : GameEventOf<GameEventKind::ResourceCollection> {
    enum State {
        Full = 0,
        DroppedOff = 1,
        NothingLeft = 2,
        ExhaustedMovingOn = 3,
        ExhaustedNoOther = 4,
        WaitingForSlot = 5,
        Idle = 6,
    };

    Ship* ship;
    State state;
};

/// How a docked ship came into its carrier's hold.
enum class DockArrival : std::uint8_t {
    FlewIn,      // along a dock path
    MadeInside,  // built in the hold, or made there by a level or a script
    PutInside,   // taken in at once from wherever it was, by a script or a fleet carried over from a mission
};

/// A ship and the carrier that took it in, and how it came in.
struct GameEvent_ShipDocked : GameEventOf<GameEventKind::ShipDocked> {
    SobID ship;
    SobID carrier;
    DockArrival arrival = DockArrival::FlewIn;
};
using GameEvent_ShipLaunched = CarrierEventOf<GameEventKind::ShipLaunched>;

using GameEvent_CloakingStatusChange = DeviceStatusEventOf<GameEventKind::CloakingStatusChange>;
using GameEvent_DefenseFieldStatusChange = DeviceStatusEventOf<GameEventKind::DefenseFieldStatusChange>;

struct GameEvent_HyperspaceStatus : GameEventOf<GameEventKind::HyperspaceStatus> {
    enum Status {
        Entering = 0,
        EnteringGate = 1,
        Arrived = 2,
        Interrupted = 3,
        GateFormed = 4,
        Inhibited = 5,
        CannotPay = 6,
    };

    Status status;
    Squadron* squadron;
};

struct GameEvent_Combat : GameEventOf<GameEventKind::Combat> {
    enum CombatKind {
        Retaliating = 0,
        UnderFire = 1,
        NoTargetsLeft = 2,
        Damaged = 3,
        FirstAttacked = 4,
        HeavilyDamaged = 5,
        HealthLow = 6,
        HitByMine = 7,
        HealthCritical = 8,
        MovingWhileAttacking = 9,
        AttackedFromBehind = 10,
        AttackedFromSide = 11,
        LastShipLeft = 12,
    };

    Squadron* squadron;
    const Selection& involved;  ///< Targets or attackers; often empty.
    CombatKind combatKind;
};

struct GameEvent_SubSystemEvent : GameEventOf<GameEventKind::SubSystemEvent> {
    enum State { FirstDamaged = 0, HealthLow = 1, Destroyed = 2, Reactivated = 3 };

    SubSystem* subSystem;
    Ship* parent;
    State state;
};

/// Depends on who the local player is.
struct GameEvent_SpecialSpeech : GameEventOf<GameEventKind::SpecialSpeech> {
    enum Speech {
        MissileIncoming = 0,
        ShotStoppedByField = 1,
        CaptureStarted = 2,
        BeingCaptured = 3,
        CaptureHalfDone = 4,
        CaptureRefusedByUnitCaps = 5,
        LeftStrikeGroup = 6,
        StrikeGroupChanged = 7,
    };

    Ship* ship;
    Speech speech;
};

/// Depends on who the local player is.
struct GameEvent_CloudEvent : GameEventOf<GameEventKind::CloudEvent> {
    enum Code {
        InHarmfulNebula = 1,
        InDustCloud = 2,
        TargetInDustCloud = 3,
        HurtByChargedDustCloud = 4,
        TargetInNebula = 5,
    };

    Ship* ship;
    Code code;
};

// Commands

struct GameEvent_CommandGiven : GameEventOf<GameEventKind::CommandGiven> {
    CommandType commandType;
    Squadron* squadron;
    const Selection& targets;
};

using GameEvent_CommandCouldNotBeIssued = CommandEventOf<GameEventKind::CommandCouldNotBeIssued>;
using GameEvent_CommandCancelled = CommandEventOf<GameEventKind::CommandCancelled>;
using GameEvent_CommandCompelete = CommandEventOf<GameEventKind::CommandCompelete>;

/// Raised before the squadron's tactics change.
struct GameEvent_TacticsSet : GameEventOf<GameEventKind::TacticsSet> {
    TacticsType tactics;
    Squadron* squadron;
};

struct GameEvent_StrikeGroupFormed : GameEventOf<GameEventKind::StrikeGroupFormed> {
    StrikeGroup* strikeGroup;
};

// The interface of this machine

struct NDGameEvent_HotkeyGroupSelected : GameEventOf<GameEventKind::HotkeyGroupSelected> {
    enum Action { Selected = 1, Created = 2, Extended = 3 };

    const Selection& selection;
    int group;
    Action action;
};

struct NDGameEvent_ShipsSelected : GameEventOf<GameEventKind::ShipsSelected> {
    const Selection& selection;
};

struct NDGameEvent_SubSystemSelected : GameEventOf<GameEventKind::SubSystemSelected> {
    const Selection& selection;
};

struct NDGameEvent_BattleStatus : GameEventOf<GameEventKind::BattleStatus> {
    float value;
    const SensorsBlob* blob;
    bool newEngagement;
};

struct NDGameEvent_Objectives : GameEventOf<GameEventKind::Objectives> {
    enum Change { Added = 0, Completed = 1, Failed = 2 };

    Change change;
    const Objective* objective;
};

/// A cue from a model's animation. `player` is null.
struct NDGameEvent_RenderModel : GameEventOf<GameEventKind::RenderModel> {
    std::string_view text;
};

/// A builder is at work, in each step of its work. A listener lets it be heard only from close by.
struct NDGameEvent_BuildingUnit : GameEventOf<GameEventKind::BuildingUnit> {
    /// The work can be heard from this close to the camera.
    static constexpr float kEarshot = 700.0f;
    Ship* builder;
};

struct NDGameEvent_PlayerNameChanged : GameEventOf<GameEventKind::PlayerNameChanged> {
    Player* renamed;  ///< `player` is null.
};
