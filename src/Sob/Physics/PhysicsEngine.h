#pragma once

#include "Sim/Save/Saveable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class PhysicsObject;

/// Steps every physics object once per simulation step. It only borrows them, and knows nothing of collisions.
class PhysicsEngine final : public Saveable {
public:
    /// Created on first use.
    static PhysicsEngine& instance();
    static bool exists();

    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Does nothing for an object that is listed already.
    void add(PhysicsObject& object);
    /// The last object takes its place. Harmless for one that is not listed.
    void remove(PhysicsObject& object);
    /// In the order of the list. On several threads, the objects that step alone share the worker pool.
    void step(float dt);

    /// Enters the objects that were made unregistered into the save-object list.
    void registerForSave();
    std::size_t getObjectCount() const { return m_deterministicObjects.size(); }
    /// For the debug text of the game view.
    std::string describe() const { return "Physics: "; }

private:
    bool contains(const PhysicsObject& object) const;
    /// Asks memory early for what the steps of the objects some places after the `i`th read first; what those point
    /// to only for objects before `end`, which no other thread steps meanwhile, and `besideGroups`, while the
    /// stretch's groups step on other threads, for none of theirs.
    void fetchAhead(std::size_t i, std::size_t end, bool besideGroups = false) const;
    /// Of the stretch that steps: the object at place `i` belongs to a group.
    bool isInTurn(std::size_t i) const { return m_inTurnMarks[i] == m_stretch; }
    void stepObject(std::size_t i, float dt);
    /// Steps every object, one after another.
    void stepInOrder(float dt);
    /// Steps the objects at these places in the list, one after another.
    void stepInTurn(std::span<const std::uint32_t> places, float dt);
    /// Marks which of the objects from the `begin`th to the first that cannot tell what its step reads, to the end of
    /// the list or to a length's end, must step in their turn, lists them in m_inTurn by group and gives where the
    /// stretch ends.
    std::size_t sortStretch(std::size_t begin);
    /// Gathers the objects in m_inTurn into groups that read only each other, each group in the order of the list,
    /// and cuts the groups into m_turnRuns.
    void groupInTurn(std::size_t begin, std::size_t end);
    void saveObjects(SaveGameData& data) const;
    void loadObjects(SaveGameData& data);

    std::vector<PhysicsObject*> m_deterministicObjects;

    /// What the objects of one piece of a stretch read: the objects read and, for each, the place of the reader.
    struct PieceReads {
        std::vector<const PhysicsObject*> reads;
        std::vector<std::uint32_t> readers;
        std::size_t untold = 0;  // the place of the first that cannot tell, or the length of the list
    };

    // What a step on several threads keeps between steps, for their room.
    std::vector<PieceReads> m_pieceReads;
    std::vector<std::uint32_t> m_inTurn;
    /// Runs of m_inTurn that one thread steps in their order: whole groups, the largest first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_turnRuns;
    // For the grouping: by place in the stretch, a member's parent towards the group's root and a root's group; by
    // group, its size, where it starts in m_inTurn, and the groups by size.
    std::vector<std::uint32_t> m_turnParents;
    std::vector<std::uint32_t> m_groupNumbers;
    std::vector<std::uint32_t> m_groupSizes;
    std::vector<std::uint32_t> m_groupStarts;
    std::vector<std::uint32_t> m_groupOrder;
    std::vector<std::uint32_t> m_grouped;
    /// By place in the list, for an object outside the stretch: the first of the stretch's objects that reads it.
    struct OutsideReader {
        std::uint64_t stretch = 0;  // the number of the stretch that noted it
        std::uint32_t reader = 0;   // its place in the stretch
    };
    std::vector<OutsideReader> m_outsideReaders;
    std::vector<std::uint64_t> m_inTurnMarks;  // by place in the list: the number of the stretch that marked it
    std::uint64_t m_stretch = 0;
};
