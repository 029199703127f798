#pragma once

#include "Sim/GameEvents.h"
#include "Sim/Save/SaveObject.h"

#include <cstdint>
#include <functional>
#include <map>

class SOBGroup;
class SquadronList;

/// What groups of nebulae and of dust clouds share: they remember which squadrons have touched them in the last second.
class NebulaGroupBase : public SaveObject {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Returns whether the group is finished.
    virtual bool update(float dt);

    void addSquadron(const Squadron& squadron);
    bool containsSquadron(std::int32_t id) const { return m_squadronsInside.contains(id); }

    // For scripts. Sleeping squadrons are neither inside nor outside.
    bool anySquadronInside(const SOBGroup& group) const;
    bool anySquadronOutside(const SOBGroup& group) const;
    /// Leaves those that are awake, launched and not inside.
    void removeSquadronsInside(SquadronList& squadrons) const;
    void collectSquadronsOfPlayer(SOBGroup& group, int playerIndex) const;

protected:
    /// The visit may kill the ship.
    void forEachShipInside(const std::function<void(Ship&)>& visit) const;

private:
    std::map<std::int32_t, float> m_squadronsInside;  // seconds left, by squadron id
};

/// Raises the event for the first of the local player's ships that is attacking this one, if any.
void tellLocalAttacker(const Ship& ship, GameEvent_CloudEvent::Code code);
