#pragma once

#include "Rules/Players/ResourceUnits.h"
#include "Sim/Selection.h"
#include "Sob/Physics/BodyController.h"
#include "Sob/SobWithMesh.h"

#include <memory>
#include <vector>

class ResourceCommand;
class ResourceStatic;
struct LatchPoint;

/// Brakes a resource that drifts or spins faster than its type allows.
class ResourceController final : public RigidBodyController {
public:
    explicit ResourceController(const ResourceStatic& type);
    ResourceController() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;
    bool listReads(std::vector<const PhysicsObject*>&) const override { return true; }

private:
    float m_maxVelocity = 0.0f;
    float m_maxAngularVelocity = 0.0f;
    float m_linearFriction = 0.2f;
    float m_angularFriction = 0.2f;
};

/// Something that collectors harvest. It has a slot for each latch point of its model.
///
/// A collector's command chooses the resource (the ship is then interested), asks for a slot (it is then resourcing),
/// flies there and calls attachCollector(). From then on the resource moves the units and lets the ship go. An empty
/// resource stays in the world.
class Resource : public SobWithMesh, private Selection::Observer {
public:
    ~Resource() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// Null for an object of another kind.
    static Resource* from(Sob* sob);
    static const Resource* from(const Sob* sob) { return from(const_cast<Sob*>(sob)); }
    const ResourceStatic& getResourceStatic() const;

    bool update(float dt) override;
    void removeFromWorld() override;

    FixedRU getResourceValue() const { return m_resourceValue; }
    void setResourceValue(FixedRU value) { m_resourceValue = value; }
    void addResourceValue(FixedRU amount) { m_resourceValue += amount; }
    bool isDepleted() const { return m_resourceValue <= 0; }
    bool canBeToppedUpByReactiveFleet() const { return m_canBeToppedUpByReactiveFleet; }

    // Collectors

    void addInterestedShip(Ship* ship);
    void removeInterestedShip(Ship* ship);
    const Selection& getInterestedShips() const { return m_shipsInterestedInMe; }
    const Selection& getResourcingShips() const { return m_shipsResourcingMe; }

    /// Gives the ship the free slot that is nearest to it; false when there is none.
    bool assignSlot(Ship& ship);
    /// Frees the ship's slot and undoes the latch.
    void releaseShip(Ship& ship);
    int getSlotCount() const { return static_cast<int>(m_shipSlots.size()); }
    int getFreeSlotCount() const { return getSlotCount() - static_cast<int>(m_shipsResourcingMe.size()); }
    /// Null for a ship without a slot.
    const LatchPoint* getSlotPoint(const Ship& ship) const;

    /// Starts the work of a ship that has reached its slot. False when that cannot be done.
    virtual bool attachCollector(Ship& ship) = 0;
    /// Whether a collector backs away before it heads for home.
    bool needsDepartureMove() const { return true; }
    virtual bool isTowed() const = 0;

    // Presentation

    /// 1 while it looks full, down to 0 when empty.
    float getFadeFactor() const;
    /// The named group that the interface shows it in, or null.
    Selection* getResourceGroup() const { return m_resourceGroup; }
    void setResourceGroup(Selection* group) { m_resourceGroup = group; }

protected:
    /// Full.
    Resource(SobType type, std::string_view staticName, bool canBeToppedUp);
    explicit Resource(SobType type);

    void place(const vector3& position, const vector3& velocity, const matrix3& orientation,
               const vector3& angularVelocity);
    /// The percentage may be above 100.
    void fillToPercent(int percent);
    void tumble();

    /// One step's work for a ship that has a slot.
    virtual void serve(Ship& ship, float dt) = 0;
    /// Releases the ship and tells its command.
    void endHarvest(Ship& ship);
    static ResourceCommand* commandOf(const Ship& ship);

private:
    void sobAdded(Sob* sob) override {}
    void sobRemoved(Sob* sob) override;

    std::vector<Ship*> m_shipSlots;  // by latch point; null where free
    Selection m_shipsResourcingMe;
    Selection m_shipsInterestedInMe;
    FixedRU m_resourceValue = kOneRU;
    std::unique_ptr<ResourceController> m_resourceController;
    Selection* m_resourceGroup = nullptr;
    bool m_canBeToppedUpByReactiveFleet = false;
};
