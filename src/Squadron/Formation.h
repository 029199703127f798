#pragma once

#include "Memory/FixedSizeObjAllocator.h"
#include "Ship/Motion/FlightManeuverID.h"
#include "Sim/Selection.h"
#include "Sob/SobRigidBody.h"
#include "Squadron/DynamicPoint.h"
#include "Squadron/FormationGoalQueue.h"
#include "Squadron/FormationTargetInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FormationCommand;
struct FollowedPose;
class SharedSelection;
class FormationController;
class FormationPattern;
class Squadron;
class ShipStatic;
class WeaponTargetInfo;
enum class FormationCommandKind;

/// An invisible body that flies some ships of one squadron as a unit.
///
/// The body steers through a queue of goals, and every step each ship is given its slot in the pattern as its own
/// goal. The formation also updates its ships. Its squadron owns it, and replaces its formations whenever it regroups.
/// A move order regroups hundreds of squadrons at once, and a formation is too large for the allocator's quick sizes,
/// so formations come from a pool of their own.
class Formation final : public SobRigidBody, private Selection::Observer, public Pooled<Formation, 64> {
public:
    /// Where a slot is and how it faces, in world space.
    struct SlotTransform {
        vector3 position{};
        vector3 forward{};
        vector3 up{};
    };

    /// The ships are the parent's, each named once.
    Formation(std::string_view patternName, const Selection& ships, Squadron& parent);
    /// An empty formation for a saved game to fill.
    Formation();
    ~Formation() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    bool update(float dt) override;
    /// Whether stepCommandAside() may step this formation's command beside other squadrons' (SideBySideTurn): a
    /// formation that update() steps, whose command, if any, is of a kind that keeps to its own formation and ships.
    bool canStepCommandAside() const;
    /// Whether update() would step the formation's command.
    bool stepsCommand() const;
    /// Steps the command of the formation's update ahead of it, beside other squadrons' commands, and the time to plan
    /// its path again, which the goals' processing would step after it: the update that follows steps neither. The
    /// plans that either asks for are made here, as all that a plan reads beyond the formation stands still meanwhile.
    void stepCommandAside(float dt);
    /// In the squadron's turn, before its update: makes what the command left aside the formation's own.
    void settleCommandAside();
    /// Asks memory early for what update() reads: the formation, then, once it has come, its parts. Changes nothing.
    enum class UpdateFetch { Formation, Parts };
    void fetchUpdateEarly(UpdateFetch stage) const;
    /// Asks memory early for what getLeadShip() reads: the list of slots, then, once it has come, the slots. Changes
    /// nothing.
    void fetchSlotListEarly() const { __builtin_prefetch(&m_shipsFormationPosition); }
    void fetchSlotsEarly() const {
        if (!m_shipsFormationPosition.empty())
            __builtin_prefetch(m_shipsFormationPosition.data());
    }
    /// Asks memory early for what the avoidance of its ships reads of it: the way to its position, and its command.
    /// Changes nothing.
    void fetchAvoidanceEarly() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_pCommand);
    }
    void setSleeping(bool sleeping) override;
    void removeFromWorld() override;
    /// Lets go of the ships before the squadron discards the formation. An update that is under way ends early.
    void disband();

    // A formation that is moved or turned holds the new pose instead of flying back.
    void setPosition(const vector3& position) override;
    void setOrientation(const matrix3& orientation) override;
    void setRotation(const quaternion& rotation) override;
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation) override;

    Squadron* getSquadron() const { return m_pParentSquadron; }
    FormationController* getController() const { return m_formationController.get(); }

    // Ships and slots

    const Selection& getShips() const { return m_Ships; }
    Ship* getFirstShip() const;
    /// The ship in the lowest occupied slot.
    Ship* getLeadShip() const;
    const vector3& getLeadShipPosition() const;
    std::size_t getSlotCount() const { return m_shipsFormationPosition.size(); }
    /// Null for a slot whose ship has left.
    Ship* getSlotShip(std::size_t slot) const {
        return slot < getSlotCount() ? m_shipsFormationPosition[slot] : nullptr;
    }
    void removeShips(const Selection& ships);

    const std::string& getPatternName() const { return m_patternName; }
    /// An unknown pattern is fatal.
    void setPattern(std::string_view name, bool reassign);
    /// With `reassign`, gives each slot in turn the nearest free ship.
    void assignShipsToSlots(bool reassign);
    /// Puts the ships into their slots at once.
    void placeShipsInSlots();
    /// Moves the formation to its lead ship.
    void snapToLeadShip(bool reassign);

    /// In the formation's frame, scaled by the ships' spacing.
    vector3 getSlotOffset(std::size_t slot) const;
    SlotTransform getSlotTransform(std::size_t slot) const;
    float getExtent() const;
    /// Half extents of the occupied slots with their ships, in the formation's frame.
    vector3 getBoundingExtents() const;
    AABB getBoundingBox() const;

    // Goals. A `distanceSquared` of 0 stands for the ships' own arrival distance.

    /// Replaces the goal queue, with a path round obstacles if the goal asks for one.
    void setGoal(const FormationTargetInfo& goal);
    const FormationTargetInfo& getOriginalGoal() const {
        settlePlan();
        return m_originalGoal;
    }
    /// The goals still to reach, along the path to the original goal.
    const FormationGoalQueue& getGoals() const {
        settlePlan();
        return m_formationGoals;
    }
    bool isAtGoal(bool checkOrientation, float distanceSquared = 0.0f, bool useLeadShip = false) const;
    bool isAtFinalGoal(float distanceSquared = 0.0f) const;
    bool isNearOriginalGoal(bool checkOrientation, float distanceSquared) const;
    /// Faces as the goal asks, wherever it is.
    bool isOrientedAsGoal() const;
    void stopAtCurrentPosition();
    /// Limits the speed to that share of the ships' own; 0 lifts the limit.
    void setMaxSpeedFactor(float factor);
    /// Takes the path of a plan left to a PathPlanBatch, if one waits, as the goals it was asked for. Every reader of
    /// the goals calls it first, so that none can tell when the path was found.
    void settlePlan() const {
        if (m_waitingPlan != kNoWaitingPlan)
            const_cast<Formation&>(*this).takeWaitingPath();
    }

    void startCircleStrafe(const DynamicPoint& target, float radius, float height, const vector3& axis, bool clockwise,
                           float angle);

    // Riding with another object
    void moveBy(const vector3& offset);
    /// For the next step, adds the other's motion to that of the formation and its ships.
    void matchVelocityOf(const Sob& other);
    void latchShipsTo(SobWithMesh& other, bool latch);

    // The formation command. Each setter discards the present one through the squadron.

    FormationCommand* getCommand() const { return m_pCommand.get(); }
    bool isDoing(FormationCommandKind kind) const;
    void setMoveCommand(const FormationTargetInfo& goal);
    /// The formation shares the list until it or its attack changes it.
    void setAttackCommand(const SharedSelection& targets);
    void setDockCommand(const SobID& carrier, int dockPathIndex);
    void setLaunchCommand(const SobID& carrier, int launchPathIndex);
    void setLatchCommand(const SobID& latchWith, const vector3& point, const matrix3& rotation, bool salvage);
    void dropCommand();
    /// Drops the command and stops.
    void clearCommand();
    Sob* getAvoidanceExemptSob() const;
    Sob* getCollisionExemptSob() const;

    // Flight manoeuvres

    void startFlightManeuver(FlightManeuverID maneuver);
    /// Starts a random one of the list.
    void pickFlightManeuver(const ManeuverList& choices);
    /// Mirrors the pattern and faces about; `side` says whether the goal is above (positive) or below.
    void turnAround(float side);
    bool isFlightManeuverInProgress() const { return m_flightManeuverInProgress; }
    void setFlightManeuverInProgress(bool inProgress) { m_flightManeuverInProgress = inProgress; }

    // Weapons

    /// Ship::fireWeapons() for each ship.
    void checkShipTargets(const WeaponTargetInfo& target, const Selection& candidates);
    /// Ship::stopWeapons() for each ship.
    void resetShipWeapons();
    bool anyShipFiredLastTurn() const;

private:
    void sobAdded(Sob* sob) override { m_controllerLimitsSet = false; }  // the first ship may be another now
    void sobRemoved(Sob* sob) override;

    // The stages of update(), in order.
    void updateShips(float dt);
    void stayWithShips();
    void closeGaps(float dt);
    void configureController();
    void stepCircleStrafe();
    void updateSwayFactor();
    void processGoals(float dt);
    /// Plans the path to the original goal again once it has been followed for recalcPathTime.
    void stepPathRecalculation(float dt);
    void updateCommand(float dt);
    void updateShipGoals();

    template <class NewCommand, class... Args>
    void startCommand(const Args&... arguments);
    void letGoOfShips();
    void disown(Sob& sob) const;

    /// Where a slot faces in the world for the way it faces in the pattern, and the side that it sways to.
    struct SlotHeading {
        vector3 patternForward{};
        vector3 patternUp{};
        vector3 forward{};
        vector3 up{};    // leaning into the turn
        vector3 side{};  // of unit length
    };

    /// What the places of all slots are worked out from. It holds for one step, while nothing moves the formation.
    struct SlotFrame {
        matrix3 orientation{};
        vector3 position{};
        float spacing = 0.0f;
        float swayPeriod = 0.0f;
        bool banks = false;    // the slots lean into the turn towards a new goal
        vector3 toGoal{};      // its direction, while they do
        float maxBank = 0.0f;  // and the lean at full approach
        float approachShare = 0.0f;
        // The last slot heading worked out, as the slots of a pattern mostly face alike.
        mutable std::optional<SlotHeading> kept;
    };

    void resizeSway();
    /// The slots' sway lies in lists apart, which the rest of the step gives time to fetch before the goals read it.
    void fetchSwayEarly() const;
    /// What a step of every slot's sway reads of the formation and the universe.
    struct SwayStep {
        const ShipStatic& type;
        float period = 0.0f;  // 0 for a type that does not sway
        float dt = 0.0f;
    };
    SwayStep getSwayStep() const;
    void updateSway(std::size_t slot, const SwayStep& step);
    SlotFrame getSlotFrame() const;
    SlotTransform getSlotTransform(std::size_t slot, const SlotFrame& frame) const;
    /// The position of getSlotTransform(), without the heading, which a size alone does not need.
    vector3 getSlotPosition(std::size_t slot, const SlotFrame& frame, float swayShare) const;
    /// The weight of the slot's old sway offset and tilt against the new ones: the share of its period still to run.
    float getSwayShare(std::size_t slot, const SlotFrame& frame) const;
    float getBankAngle(const SlotTransform& place, const SlotFrame& frame) const;
    /// A lean into the turn other than 0, with its cosine and sine.
    struct BankTurn {
        float angle = 0.0f;
        float cosine = 1.0f;
        float sine = 0.0f;
    };
    const BankTurn& getBankTurn(float angle) const;
    const SlotHeading& getSlotHeading(const vector3& patternForward, const vector3& patternUp,
                                      const SlotFrame& frame) const;
    AABB getOccupiedSlotBounds() const;

    void queuePathToGoal();
    /// Queues the goals along a path planned to `end`, the point of the original goal then.
    void queuePath(const std::vector<vector3>& path, const vector3& end, const FollowedPose* followed);
    void takeWaitingPath();
    /// Appends a copy of the goal.
    FormationTargetInfo& queueGoal(const FormationTargetInfo& goal);
    void dropGoals();
    void maneuverTowards(const vector3& point);
    void holdPose(const std::optional<vector3>& position, const std::optional<matrix3>& orientation,
                  bool replaceOriginalGoal);

    Squadron* m_pParentSquadron = nullptr;
    Selection m_Ships;
    std::unique_ptr<FormationController> m_formationController;
    std::unique_ptr<FormationCommand> m_pCommand;
    bool m_disbanded = false;
    // Whether the controller's limits have been set from the first ship since the ships last changed, a ship joining
    // or leaving; the first ship's factors tell whether they have changed since. Not saved: a loaded formation sets
    // them again.
    bool m_controllerLimitsSet = false;
    // The plan of the open PathPlanBatch whose path the goals wait for; only while the batch is open, so not saved.
    static constexpr std::uint32_t kNoWaitingPlan = ~0u;
    std::uint32_t m_waitingPlan = kNoWaitingPlan;
    // Only within a step, so not saved: the step whose command stepCommandAside() stepped.
    std::int32_t m_commandAsideStep = -1;

    std::string m_patternName;
    const FormationPattern* m_pattern = nullptr;
    std::vector<Ship*> m_shipsFormationPosition;  // by slot
    float m_currentReinitializeTime = 0.0f;       // seconds until a gap is closed; 0 when there is none
    bool m_inverted = false;                      // the pattern is mirrored left to right

    // Each slot sways from one random offset and tilt to the next. The step reads all of a slot's sway, so it lies
    // in one record; a save holds it as five lists, one a part, as it always has.
    struct SlotSway {
        float time = 0.0f;  // seconds until the next offset
        vector3 offset;
        vector3 newOffset;
        float up = 0.0f;
        float newUp = 0.0f;
    };
    std::vector<SlotSway> m_sway;
    // The lean often stays the same from one step to the next. Written by the slots' const getters, so those are not
    // for the pool's threads; not saved.
    mutable BankTurn m_lastBankTurn;
    float m_swayFactor = 0.0f;
    template <auto Part, std::size_t Index>
    void saveSwayPart(SaveGameData& data) const;
    template <auto Part, std::size_t Index>
    void loadSwayPart(SaveGameData& data);

    // The step reads the end of the original goal, the flags after it and the queue's ends, which share a line.
    FormationTargetInfo m_originalGoal;  // as given, before path finding
    float m_pathRecalculateTime = 0.0f;  // seconds since the path was found
    bool m_newGoal = false;              // the controller has yet to be given the front goal
    bool m_pointShips = false;
    bool m_flightManeuverInProgress = false;
    bool m_circleStrafing = false;
    FormationGoalQueue m_formationGoals;

    float m_circlestrafeRadius = 0.0f;
    float m_circlestrafeHeight = 0.0f;
    float m_circleStrafeAngle = 0.0f;
    DynamicPoint m_circleStrafeTarget;
    quaternion m_circleStrafeAdder{};
    quaternion m_circleStrafeCurrent{};
    std::array<std::uint32_t, 5> m_swayPartsLoaded{};  // the length of each part that a load read; not saved
};
