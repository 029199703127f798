#pragma once

#include <cstdint>
#include <memory>

class SaveGameData;
class Ship;
class Sob;
class SobWithMesh;

/// The record that all handles of one object share. Clearing it empties them all at once.
struct SobIDShared {
    Sob* sob = nullptr;
};

/// A weak handle to a space object: it outlives its target and then yields null.
///
/// The 32-bit id is the object's kind in the low four bits and a serial per kind above them; 0 means no object. Ids
/// name objects in saves and orders, and are never used twice in one game.
class SobID {
public:
    static constexpr unsigned kTypeBits = 4;

    SobID() = default;
    /// The handle of the live object with that id; an empty one (id 0) when there is none.
    explicit SobID(std::uint32_t id);
    /// The handle of an object; an empty one for null.
    static SobID of(const Sob* sob);
    /// Like of(), but the handle shares the object's record without holding it, so that making and dropping it counts
    /// nothing up or down in that record. Only for a look that ends while the object's own handle is sure to last;
    /// never kept.
    static SobID borrowed(const Sob* sob);

    /// Game module "SobID": the serials start again, and stopping also forgets every id.
    static bool startModule();
    static bool stopModule();
    /// The last serials of the synchronised kinds, so that a loaded game hands out the ids that the saved one would.
    static void saveCounters(SaveGameData& data);
    static void loadCounters(SaveGameData& data);

    /// Gives a new object its id. Only called on the object's own handle.
    void assignNew(Sob& sob);
    /// Restores a saved handle, whose object may be loaded later or may be long gone.
    void reset(std::uint32_t id);
    /// Enters a loaded object under its saved id, which fills every handle restored with that id.
    void bind(std::uint32_t id, Sob& sob);
    /// Makes every handle of the object yield null. They keep their id.
    void release();
    /// Empties this handle alone.
    void clear() { *this = SobID(); }

    /// The object, even while it is dying; null once it has left the world.
    Sob* get() const { return m_shared ? m_shared->sob : nullptr; }
    /// Like get(), but null for a dead object too.
    Sob* getLiving() const;
    /// Asks memory for the record that get() reads. Changes nothing.
    void fetchEarly() const { __builtin_prefetch(m_shared.get()); }
    Ship* getShip() const;
    SobWithMesh* getSobWithMesh() const;

    std::uint32_t getId() const { return m_id; }
    std::uint32_t getSerial() const { return m_id >> kTypeBits; }
    /// True when the handle never named an object; false says nothing about the object still existing.
    bool isEmpty() const { return m_id == 0; }

    bool operator==(const SobID& other) const { return m_id == other.m_id; }

private:
    std::shared_ptr<SobIDShared> m_shared;
    std::uint32_t m_id = 0;
};
