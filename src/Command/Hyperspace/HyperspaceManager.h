#pragma once

#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"
#include "Sim/SobID.h"

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class Player;
class Selection;
class Ship;
struct HyperspaceInhibitorStatic;
class SobID;
class Squadron;

/// Carries the squadrons that are in hyperspace, and knows where jumping is inhibited.
///
/// The hyperspace commands decide when a squadron jumps and where to. In between, it sleeps and moves in a straight
/// line, until its time is up or it meets an inhibitor: a volume that has been switched on, or an enemy ship's field.
class HyperspaceManager final : public Saveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt);
    /// Calls `visit` with each squadron in hyperspace that still has ships, in the order of leaving.
    template <class Visit>
    void forEachSquadronInHyperspace(Visit visit) const {
        for (const HyperspaceGroup& group : m_shipsInHyperspace)
            if (const Squadron* squadron = group.getSquadron())
                visit(*squadron);
    }

    /// Takes the squadron out of space, for the time and towards the destination of its active command.
    void startJump(Squadron& squadron);
    /// Takes the squadron out of space until arriveNow().
    void park(Squadron& squadron);
    void arriveNow(Squadron& squadron);
    /// Breaks the jump off where the squadron is, which damages its ships.
    void dropOut(Squadron& squadron);
    int countShipsInHyperspace() const;

    /// Its player may jump, and it stands in no inhibitor.
    bool canJump(const Squadron& squadron) const;
    /// Where an inhibitor would stop that player's ships on the way; nothing when the way is clear.
    std::optional<vector3> findStop(const vector3& start, const vector3& step, const Player* player) const;
    static float computeJumpCost(const Selection& ships, const vector3& from, const vector3& to);

    void addInhibitor(const SobID& sob);
    void removeInhibitor(const SobID& sob);

    // The window that sweeps over the ships as they enter or leave.
    void startEffect(Squadron& squadron, bool entering);
    void stopEffect(Squadron& squadron);

    void postLoad() override { m_handlesStale = true; }

private:
    struct HyperspaceGroup {
        vector3 step{};     // for each update
        float time = 0.0f;  // seconds until it arrives
        bool parked = false;
        std::int32_t squadronID = 0;

        auto savedMembers() { return std::tie(step, time, parked, squadronID); }
        /// Null once it has no ships.
        Squadron* getSquadron() const;
    };

    void takeOut(Squadron& squadron, HyperspaceGroup group);
    void removeGroupsOf(const Squadron& squadron);
    /// Returns whether the group goes on.
    bool advance(HyperspaceGroup& group, Squadron& squadron, float dt);
    /// An inhibitor as the tests find it. An id always names the same object, so what it is needs finding once.
    struct InhibitorHandle {
        std::uint32_t id = 0;
        SobID sob;
        bool known = false;          // what it is has been found
        const Ship* ship = nullptr;  // a ship with a field of its own, whose reach can be measured first
        const HyperspaceInhibitorStatic* field = nullptr;  // that ship's, which its type holds for the game
    };
    /// The inhibitors, in the order of their ids; looked up again after the list changed.
    std::vector<InhibitorHandle>& inhibitorHandles() const;
    /// The inhibitor of that id, or null; an id that named nothing when it was looked up is looked up again, as a
    /// loaded game binds its objects after its lists.
    static const Sob* inhibitorOf(InhibitorHandle& entry) {
        return entry.known ? entry.sob.get() : findInhibitor(entry);
    }
    static const Sob* findInhibitor(InhibitorHandle& entry);

    std::vector<HyperspaceGroup> m_shipsInHyperspace;         // in the order of leaving
    std::set<std::uint32_t> m_inhibitors;                     // by sob id
    mutable std::vector<InhibitorHandle> m_inhibitorHandles;  // spares each test the id searches
    mutable bool m_handlesStale = true;
};
