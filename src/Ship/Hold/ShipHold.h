#pragma once

#include "Math/Vector.h"
#include "Ship/Hold/AutoLaunchMode.h"
#include "Ship/Hold/DockPathUse.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"
#include "Squadron/SquadronList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class DockCommand;
enum class DockArrival : std::uint8_t;
class DockPath;
class DockPathStatic;
class Ship;
class ShipHoldStatic;
class ShipStatic;
class Squadron;

/// A carrier's hangar. It unloads, repairs and refills the squadrons inside, decides when each leaves and sends it to
/// the rally point. The dock and launch commands do the flying, along the hold's paths.
class ShipHold final : public SaveObject {
public:
    /// Makes a path for each of the type's; one with fewer than two points is fatal.
    explicit ShipHold(Ship& carrier);
    /// An empty hold for a saved game to fill.
    ShipHold();
    ~ShipHold() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// The awake ships that have a hold, oldest first, so that finding a place to dock need not look at every ship.
    static std::vector<Ship*> getAwakeCarriers();

    void update(float dt);
    /// The carrier is leaving the world: ships inside die with it, and those latched on outside are set free.
    void abandon();

    Ship* getShip() const { return m_myShip; }
    const ShipHoldStatic& getShipHoldStatic() const;
    /// The carrier can take ships in at present.
    bool isActive() const;
    /// Nothing is flying in or out.
    bool isIdle() const;

    // Squadrons

    const SquadronList& getSquadronsInHold() const { return m_squadsInHold; }
    const SquadronList& getSquadronsDocking() const { return m_squadsDocking; }
    const SquadronList& getSquadronsInterestedInDocking() const { return m_squadsInterestedInDocking; }
    // The dock command enters its squadron; the hold drops it when it has arrived or turned away.
    void addDockingSquadron(Squadron& squadron) { m_squadsDocking.add(&squadron); }
    void addInterestedSquadron(Squadron& squadron) { m_squadsInterestedInDocking.add(&squadron); }
    /// Squadrons inside with nothing left to unload or repair.
    int countIdleDocked() const;

    /// A squadron has arrived inside.
    void completeDocking(Squadron& squadron, DockArrival arrival);
    /// Gives the squadron a dock command that is already complete.
    void dockNow(Squadron& squadron, bool stayDocked, DockArrival arrival);
    /// Docks a squadron from anywhere without flying, if there are paths for it.
    void instantDock(Squadron& squadron, bool stayDocked);
    /// Makes a new squadron inside, or beside the carrier when it could not launch. A `count` of 0 means a full one.
    Squadron* createDockedSquadron(std::string_view shipType, int count);
    void placeOutside(Squadron& squadron);
    void removeSquadron(Squadron& squadron);
    void launchAllOnOwnerChange();

    // Paths

    std::size_t getDockPathCount() const { return m_dockPaths.size(); }
    /// Null for an index that names none.
    DockPath* getDockPath(int index) const;
    /// The first path for the squadron's family that is a latch path or not as preferred, else the last for it.
    const DockPathStatic* findDockPathFor(const Squadron& squadron, DockPathUse use, bool preferLatch) const;
    int countPathsFor(const ShipStatic& shipType, DockPathUse use) const;

    // Launching

    AutoLaunchMode getAutoLaunch() const { return m_autoLaunch; }
    void setAutoLaunch(AutoLaunchMode mode) { m_autoLaunch = mode; }
    bool hasStayDockedLimit() const;
    const vector3& getRallyPoint() const { return m_rallyPoint; }
    const vector3& getRallyPointHeading() const { return m_rallyPointHeading; }
    /// What the rally point follows: the carrier at first, nothing for a fixed point.
    const SobID& getRallyObject() const { return m_rallyObject; }
    void setRallyObject(const SobID& object);
    void setRallyPoint(const vector3& point);

    // For the interface. It runs ahead of the orders, so the simulation never reads it.

    /// The squadrons inside that have not been told to leave, in the order of their arrival.
    const SquadronList& getRoster() const { return m_roster; }
    SquadronList& getRoster() { return m_roster; }
    void removeFromRoster(Squadron& squadron) { m_roster.remove(&squadron); }
    AutoLaunchMode getShownAutoLaunch() const { return m_shownAutoLaunch; }
    void setShownAutoLaunch(AutoLaunchMode mode) { m_shownAutoLaunch = mode; }

private:
    void pruneApproaching(SquadronList& squadrons);
    void updateRallyPoint();
    void takeResources(Squadron& squadron, float dt);
    void repairSquadron(Squadron& squadron, float dt);
    bool needsRepair(const Squadron& squadron) const;
    bool shouldLaunch(const Squadron& squadron, const DockCommand& dock, bool busy) const;
    void launchSquadron(Squadron& squadron);
    void sendToRallyPoint(Squadron& squadron);

    Ship* m_myShip = nullptr;
    SquadronList m_squadsInHold;
    SquadronList m_squadsDocking;              // on a path in
    SquadronList m_squadsInterestedInDocking;  // have chosen this carrier
    std::vector<std::unique_ptr<DockPath>> m_dockPaths;
    AutoLaunchMode m_autoLaunch = AutoLaunchMode::Launch;
    vector3 m_rallyPoint{};
    vector3 m_rallyPointHeading{};
    SobID m_rallyObject;

    SquadronList m_roster;
    AutoLaunchMode m_shownAutoLaunch = AutoLaunchMode::Launch;
};
