#pragma once

#include "Memory/Prefetch.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"

#include <vector>

class LatchPointManagerStatic;
class Ship;
class ShipStatic;
struct LatchPoint;

/// Hands out the places on a ship's hull where others latch on to repair, capture or tow it.
///
/// A ship keeps its place while it is latched there or flying down to it. The latching itself is the commands' work.
class LatchPointManager : public SaveObject, private Selection::Observer {
public:
    ~LatchPointManager() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    virtual void update(float dt);

    /// Gives the ship the free place nearest to it. False when there is none, or the managed ship cannot take part.
    bool registerShip(Ship& ship);
    /// Frees the ship's place and unlatches it. Returns what else it is latched to, if anything.
    Sob* unregisterShip(Ship& ship);
    /// Null for a ship that has no place.
    const LatchPoint* getLatchPoint(const Ship& ship) const;
    const Selection& getRegisteredShips() const { return m_registeredShips; }
    /// Loops over many ships ask memory early for what the manager's step and modifiers read first, and for most
    /// ships all they read: the ship it serves and whether any ship is latched on or coming. Changes nothing.
    void fetchRegisteredEarly() const {
        constexpr std::size_t ListHead = 4 * sizeof(void*);  // a selection opens with its list
        const auto* first = reinterpret_cast<const char*>(&m_managedShip);
        prefetchLines(first, reinterpret_cast<const char*>(&m_registeredShips) + ListHead - first);
    }
    /// Sends every registered ship away.
    void releaseAll();

protected:
    LatchPointManager(const Ship& ship, const LatchPointManagerStatic& data);
    LatchPointManager();

    virtual const LatchPointManagerStatic* getStatic(const ShipStatic& type) const = 0;
    Ship* getManagedShip() const { return m_managedShip.getShip(); }
    bool isLatchedOn(const Ship& ship) const;
    /// Every change of the registered ships, however it comes (a load, a death), is heard here.
    void sobAdded(Sob* sob) override {}
    void sobRemoved(Sob* sob) override;

private:
    const LatchPoint* getPoint(std::size_t slot) const;
    void prune();

    SobID m_managedShip;
    Selection m_registeredShips;
    std::vector<Ship*> m_shipSlots;  // by latch point; null where free
};
