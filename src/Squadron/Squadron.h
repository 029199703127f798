#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Ship/Hold/AutoLaunchMode.h"
#include "Sim/CommandType.h"
#include "Sim/NearShipsAhead.h"
#include "Sim/OrderType.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"
#include "Squadron/Tactics.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Command;
class Formation;
class Player;
class ResearchData;
class Ship;
class ShipStatic;
class Sob;
class SobID;
class SquadronList;
class StrikeGroup;
class SubSystem;
struct CommandSummary;
enum class Relation : std::uint32_t;

/// From which end of a formation's slots ships are peeled off.
enum class PeelOffType : std::int32_t { FromBack = 0, FromFront = 1 };

/// How an attack command is to be carried out.
struct AttackOptions {
    bool retaliating = false;
    bool specialAttack = false;
    vector3 groupOffset{};  ///< The squadron's place among those that were given the order together.
};

/// A path for a waypoint move and how to walk it.
struct WaypointRoute {
    std::vector<vector3> path;
    bool forward = true;
    int startIndex = 0;
    bool looped = false;
    bool attackMove = false;
};

/// The unit that takes commands: ships of one type and one owner, flying in one or more formations.
///
/// It has up to three commands: the active one; an inactive one, which resumes when the active one ends; and a
/// frustrated one, which the active one refused and which is offered again every step. The first ship stands for the
/// squadron in every query, and a squadron without ships answers null, zero or false. The universe owns squadrons and
/// deletes one in the step in which it has lost its last ship; keep its id, or a tracked SquadronList.
class Squadron final : public SaveObject, private Selection::Observer {
public:
    /// Starts idle and asleep. Made by SobFactory.
    Squadron(const Selection& ships, std::string_view name);
    /// An empty squadron for a saved game to fill.
    Squadron();
    ~Squadron() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// One step: spotting, world bounds, the hyperspace test, the formations with their ships, then the command.
    void update(float dt);
    /// Whether the formations' commands that update() would step may step ahead of it, beside other squadrons' (see
    /// SideBySideTurn): whether each keeps to its formation, its ships and its own objects.
    bool canStepCommandsAside() const;
    /// Steps them, on any thread, with a stream of the squadron's own, seeded by `seed` and the squadron's number: the
    /// update that follows steps the rest. What they drop stays until that update ends.
    void stepCommandsAside(float dt, std::uint32_t seed);
    /// In the squadron's turn of the ordered loop, before update(): makes what the commands set aside the formations'
    /// own, then runs what they left for the turn, in the order they left it.
    void settleCommandsAside();
    /// A squadron's update reads along chains of pointers: from the squadron to its lists, from them to its formation,
    /// command and ships, and from those to their parts. A caller that knows which squadrons come next asks for one
    /// link of each chain at a time, the stages in order a squadron apart, so that each stage reads what the one before
    /// brought in. Changes nothing.
    enum class UpdateFetch { Squadron, Lists, Members, Parts };
    static constexpr int UpdateFetchStages = 4;
    void fetchUpdateEarly(UpdateFetch stage) const;
    /// What the type's values and getLeadShip() read lies along a chain too: from the squadron to its lists, from them
    /// to the first ship and formation, and from the formation to its slots. A walk over a list asks, at each place,
    /// for one link of the chains of the squadrons ahead, each link some squadrons nearer than the one before it.
    /// Changes nothing.
    static void fetchLeadsEarly(std::span<Squadron* const> squadrons, std::size_t place);
    /// Asks memory early for the line that getActiveCommand() reads. Changes nothing.
    void fetchActiveCommandEarly() const { __builtin_prefetch(&m_pActiveCommand); }
    /// Asks memory early for what the avoidance of its ships reads of it: its commands and the squadron it spares.
    /// Changes nothing.
    void fetchAvoidanceEarly() const {
        fetchActiveCommandEarly();
        __builtin_prefetch(&m_pInactiveCommand);
        __builtin_prefetch(&m_squadNotToAvoid);
    }

    /// Frees a command, attack style, formation command or formation of this squadron. It may be the very code that is
    /// running, so during the squadron's update it is kept until the update ends; at other times it goes at once.
    void discard(std::unique_ptr<SaveObject> object);

    // Identity

    std::int32_t getID() const { return m_id; }
    void setID(std::int32_t id) { m_id = id; }
    const std::string& getName() const { return m_name; }
    void setName(std::string_view name) { m_name = name; }
    /// The ship type's number in the identifier map.
    std::uint32_t getTypeKey() const { return m_typeKey; }
    const ShipStatic* getShipStatic() const;
    /// Whether its type flies as one cohesive unit. Shown by the interface; nothing in the game's step reads it.
    bool isCohesive() const;
    Player* getPlayer() const;
    /// -1 without a player.
    int getPlayerIndex() const;

    // Ships

    const Selection& getShips() const { return m_Ships; }
    bool hasShips() const { return !m_Ships.empty(); }
    std::size_t getShipCount() const { return m_Ships.size(); }
    Ship* getShip(std::size_t index) const;
    Ship* getFirstShip() const;
    /// Whether getFirstShip() is this ship, told without reading the first ship itself.
    bool isFirstShip(const Ship& ship) const;
    /// The ship in the lowest slot of the first formation that has one.
    Ship* getLeadShip() const;
    /// Adds a ship and gathers the squadron into one formation.
    void addShip(Ship& ship);
    void addShipObserver(Selection::Observer* observer);
    void removeShipObserver(Selection::Observer* observer);

    // The pose of the lead ship.
    const vector3& getPosition() const;
    const matrix3& getOrientation() const;
    /// The ship whose pose stands for the squadron's; null without ships.
    const Ship* getPoseShip() const;

    // Commands held

    Command* getActiveCommand() const { return m_pActiveCommand.get(); }
    Command* getInactiveCommand() const { return m_pInactiveCommand.get(); }
    Command* getFrustratedCommand() const { return m_pFrustratedCommand.get(); }
    /// The active command if it is of that type, else the inactive one if it is.
    Command* getCommandOfType(CommandType type) const;
    /// Whether the active command is of that type.
    bool isDoing(CommandType type) const;
    vector3 getCommandDestination() const;
    bool canDoCommand(OrderType order) const;
    bool canDoPassiveActions() const;
    bool allowsPassiveActionsEvenIfTurnedOff() const { return m_allowPassiveActionsEvenIfTurnedOff; }
    void setAllowPassiveActionsEvenIfTurnedOff(bool allow) { m_allowPassiveActionsEvenIfTurnedOff = allow; }

    /// Makes the command active if the active one gives way. Otherwise it waits as the frustrated command or is
    /// dropped, and the result is false. (A waypoint move may adopt it as its final command, which counts as true.)
    bool giveCommand(std::unique_ptr<Command> command);
    /// Suspends the active command in favour of this one, without asking it.
    void interruptActiveCommand(std::unique_ptr<Command> command);
    void swapActiveAndInactiveCommands();
    void resetActiveCommand();
    void deleteInactiveCommand();
    /// Cancels and drops all three.
    void deleteAllCommands();
    /// Releases and drops all three.
    void releaseAllCommands();

    // Giving commands. Each does nothing when the ships cannot carry it out; a result says whether it was accepted.

    void idle(CommandOrigin origin);
    bool move(const vector3& point, bool attackMove, CommandOrigin origin);
    void moveWithHeading(const vector3& point, const vector3& heading, bool attackMove, CommandOrigin origin);
    void moveVia(const vector3& subDestination, const vector3& point, const vector3& heading, bool attackMove,
                 CommandOrigin origin);
    void moveToSob(const SobID& target, const vector3& offset, CommandOrigin origin);
    void moveToSobVia(const SobID& target, const vector3& offset, const vector3& subDestination, CommandOrigin origin);
    bool waypointMove(const WaypointRoute& route, const SobID& finalTarget, CommandOrigin origin);
    void attack(const Selection& targets, CommandOrigin origin, const AttackOptions& options = {});
    void guard(const Selection& targets, CommandOrigin origin, const vector3& offset = {});
    void repair(const Selection& targets, CommandOrigin origin, const vector3& offset = {});
    void resource(const Selection& targets, CommandOrigin origin);
    void capture(const SobID& target, CommandOrigin origin);
    void salvage(const SobID& target, CommandOrigin origin);
    void layMines(std::span<const vector3> points, CommandOrigin origin);
    /// With an empty `target` the squadron picks a carrier.
    bool dock(const SobID& target, CommandOrigin origin, bool stayDocked = false);
    /// Gives a dock command that starts out docked.
    void dockInstantly(const SobID& target, bool stayDocked);
    /// Only for a squadron that is docked with that carrier.
    void launch(const SobID& carrier, CommandOrigin origin);
    bool parade(const SobID& ship, CommandOrigin origin, ParadeMode mode = ParadeMode::Fly);
    void rallyParade(const SobID& carrier, CommandOrigin origin);
    bool hyperspace(const vector3& destination, const vector3& forward, const vector3& up, CommandOrigin origin);
    void hyperspaceOffMap(CommandOrigin origin, bool useEffects);
    void hyperspaceViaGate(const SobID& gate, CommandOrigin origin);
    void formHyperspaceGate(Squadron& partner, CommandOrigin origin);
    void retire(CommandOrigin origin);
    bool despawn(CommandOrigin origin);

    // Formations

    /// Walk it by index when the loop may regroup the squadron.
    const std::vector<std::unique_ptr<Formation>>& getFormations() const { return m_Formations; }
    Formation* getFirstFormation() const;
    /// Splits the ships into that many equal formations, and one more for any that are left over.
    void setNumFormations(unsigned count);
    /// Whether setNumFormations(count) would replace the formations, rather than keep them as they are.
    bool wouldRegroupInto(unsigned count) const;
    /// Moves ships into a new formation and returns it; null when that would empty the old one.
    Formation* peelOff(Formation& formation, unsigned count, PeelOffType type);
    /// Gathers the ships into one formation at the object's pose.
    void regroupAt(const Sob& sob);
    const std::string& getFormationPatternName() const;
    bool areFormationsAtGoal(bool checkOrientation, float distanceSquared) const;
    /// No formation is under a move command.
    bool allFormationsAttacking() const;
    void stopFormations();

    // Tactics

    TacticsType getTactics() const { return m_tactics; }
    void setTactics(TacticsType tactics);
    /// Adds what the squadron would attack unbidden.
    void getRetaliationTargets(Selection& out) const { getRetaliationTargets(out, m_tactics); }
    void getRetaliationTargets(Selection& out, TacticsType tactics) const;
    /// Finds what the ship index will give the searches of the squadron's retaliation range in its coming update, as
    /// the ships stand now, for those that their last intervals make due. Each squadron's own, so that the worker
    /// pool's threads may find for several at once, between the physics and the squadrons' updates.
    void findRetaliationShipsAhead() const;
    /// What findRetaliationShipsAhead() found for the searches for enemies, or for friends, and what they asked; only
    /// the searches of the retaliation range use it.
    NearShipsAhead& retaliationShipsAhead(bool forEnemies) const { return m_retaliationAhead[forEnemies ? 0 : 1]; }
    /// The ships within retaliation range, less those that allies are capturing or forming a gate with.
    void collectNearby(Selection& out, Relation relations) const;

    // Strike group

    StrikeGroup* getStrikeGroup() const { return m_strikeGroup; }
    /// Leaves the present group first.
    void setStrikeGroup(StrikeGroup* group);
    void leaveStrikeGroup();
    /// Called by a group that lets the squadron go.
    void forgetStrikeGroup(const StrikeGroup& group);

    // Sleeping

    bool isSleeping() const { return m_sleeping; }
    /// The squadron with its formations and ships.
    void putToSleep();
    void wakeUp();
    /// Only the squadron's own entry in its player's lists.
    void markSleeping();
    void markAwake();
    /// Only one formation and its ships, as they enter or leave a hold.
    void putFormationToSleep(Formation& formation);
    void wakeFormation(Formation& formation);

    // Hyperspace

    /// How far the hyperspace window has swept over the ships, from 0 to 1.
    float getHyperspaceProgress() const { return m_hyperspaceProgress; }
    void setHyperspaceProgress(float progress) { m_hyperspaceProgress = progress; }
    void advanceHyperspaceProgress(float dt);
    bool isHyperspaceEntering() const { return m_hyperspaceEntering; }
    void setHyperspaceEntering(bool entering) { m_hyperspaceEntering = entering; }
    /// The result of the last periodic test: allowed, and not inhibited.
    bool canHyperspace() const { return m_canHyperspace; }
    bool isInHyperspace() const;
    /// Takes the ships out of space, or puts them back: Sob::setInHyperspace for each.
    void setDetached(bool detached);

    // Questions about the ships

    float getTotalHealth() const;
    /// The health of a complete, undamaged squadron.
    float getFullHealth() const;
    float getShipMaxHealth() const;
    int getDockFamily() const;
    /// In whole units.
    float getTotalResources() const;
    /// The effective speed multiplier.
    float getSpeed() const;
    /// Some ship is held by a cinematic (SobFlag::QuietDeath).
    bool anyShipFlagged() const;
    bool hasFiredRecently() const;
    bool isUnderAttack() const;
    bool isInsideWorldBounds() const;
    bool isInsideOuterWorldBounds() const;
    SubSystem* findSubSystem(std::string_view hardPoint) const;
    /// Adds the owner's upgrades that apply to the ships, each once.
    void collectUpgrades(std::vector<const ResearchData*>& out) const;
    bool hasBeenSpottedBy(int playerIndex) const;
    void markSpottedBy(int playerIndex);

    // Done to every ship

    void deactivateShipAbilities();
    void forgetAttackers();
    /// True when any ship got one.
    bool createSubSystem(std::string_view name);
    void setAutoLaunch(AutoLaunchMode mode);
    void setWeaponEnabled(std::string_view weaponName, bool on);
    void setFogOfWarVisible(bool visible);
    /// 0 or less kills.
    void setHealth(float health);
    void damageShips(float amount);
    void setHidden(bool hidden);
    void setMaxSpeedMultiplier(float multiplier);
    void setSpeed(float speed);
    /// The ships' side of Player::transferSquadron().
    void changeOwner(Player& owner);
    void refundAndRemoveShips();

    /// The squadron whose ships this one's do not steer round. The universe clears it when that one is destroyed.
    Squadron* getSquadronNotToAvoid() const { return m_squadNotToAvoid; }
    void setSquadronNotToAvoid(Squadron* squadron);
    /// False only if no squadron names this one not to avoid, so that its destruction need not look for any.
    bool mayBeNamedNotToAvoid() const { return m_namedNotToAvoid > 0; }

    // Presentation. Nothing here may feed back into the simulation.

    /// An order that this machine has sent and that has not run yet, so that the interface can show it at once.
    void pushPendingCommand(const CommandSummary& summary);
    void popPendingCommand();
    bool hasPendingCommand() const { return !m_pendingCommands.empty(); }
    /// The newest pending order, else the active command.
    CommandSummary getLastCommandSummary() const;

private:
    friend class SquadronList;  // keeps m_holderLists

    static constexpr std::uint32_t kNoTypeKey = std::numeric_limits<std::uint32_t>::max();

    void sobAdded(Sob* sob) override {}
    void sobRemoved(Sob* sob) override;

    // The stages of update(), in order.
    void updateSpotting();
    void keepInsideWorldBounds();
    void testHyperspace();
    void updateFormations(float dt);
    void updateCommand(float dt);

    /// Gives the command and, for a player's order, announces it with its targets.
    bool issue(std::unique_ptr<Command> command, const Selection& targets);
    void announceCommand(const Selection& targets);
    void succeedActiveCommand();
    void releaseAndDiscard(std::unique_ptr<Command>& command);
    void discardFormations();
    void disown(Sob& sob) const;
    void leaveAllLists();

    std::int32_t m_id = 0;
    std::string m_name;
    std::uint32_t m_typeKey = kNoTypeKey;
    Selection m_Ships;
    std::vector<std::unique_ptr<Formation>> m_Formations;
    StrikeGroup* m_strikeGroup = nullptr;
    std::vector<SquadronList*> m_holderLists;  // one entry for each place in a tracked list

    std::unique_ptr<Command> m_pActiveCommand;
    std::unique_ptr<Command> m_pInactiveCommand;
    std::unique_ptr<Command> m_pFrustratedCommand;
    std::vector<std::unique_ptr<SaveObject>> m_discarded;
    bool m_updating = false;
    std::vector<std::function<void()>> m_leftAside;  // by the commands stepped aside, for the squadron's turn

    TacticsType m_tactics = TacticsType::Defensive;
    Squadron* m_squadNotToAvoid = nullptr;
    std::vector<float> m_everSpottedByPlayer;  // by player index: 1 once spotted
    float m_hyperspaceProgress = 1.0f;
    bool m_hyperspaceEntering = true;
    bool m_canHyperspace = false;
    bool m_sleeping = false;
    bool m_allowPassiveActionsEvenIfTurnedOff = false;
    bool m_hasBeenInWorldBoundsDesignerHack = false;  // ships that a level starts outside are left alone till then
    // Squadrons that have named this one not to avoid. One that is destroyed still naming it is not counted off, as
    // this one may have gone first; the count then only errs high. Here it takes no room of its own.
    std::uint32_t m_namedNotToAvoid = 0;

    std::vector<CommandSummary> m_pendingCommands;  // oldest first
    // Only a shortcut to what a search would find anyway, and so free to change in a const search.
    mutable NearShipsAhead m_retaliationAhead[2];
};
