#pragma once

#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"
#include "Sim/TrackingList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Sob;
class SquadronList;
class Volume;
enum class SobType : std::uint32_t;

/// An ordered set of space objects: a squadron's ships, a command's targets, what the player has selected.
///
/// Each member knows the tracked selections that hold it and leaves them when it dies, so these never hold a dead sob.
/// An untracked selection is cheaper, but its owner must see to that. Predicates are any callable taking a Sob*.
class Selection : public Saveable {
public:
    /// Told of additions to a tracked selection, and of removals from any.
    class Observer {
    public:
        virtual void sobAdded(Sob* sob) = 0;
        virtual void sobRemoved(Sob* sob) = 0;

    protected:
        ~Observer() = default;
    };

    /// Holds for a sob whose position lies in the volume.
    struct InsideVolume {
        const Volume& volume;
        bool operator()(const Sob* sob) const;
    };

    enum Flag : std::uint32_t {
        Ordered = 1 << 0,    ///< Removal keeps the order; otherwise the last member fills the gap.
        Untracked = 1 << 1,  ///< The members do not know of this selection.
    };

    using const_iterator = std::vector<Sob*>::const_iterator;
    using iterator = const_iterator;

    Selection();
    explicit Selection(std::uint32_t flags);
    Selection(std::uint32_t flags, const Selection& other);
    /// Copying takes the members only, neither flags nor observers.
    Selection(const Selection& other);
    Selection& operator=(const Selection& other);
    ~Selection() override;

    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    std::size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    Sob* operator[](std::size_t index) const { return m_list[index]; }
    Sob* front() const { return m_list.front(); }
    Sob* back() const { return m_list.back(); }
    /// A copy to walk while the selection may change.
    std::vector<Sob*> snapshot() const { return m_list; }
    /// Asks memory early for what empty(), size() and a walk read of the selection itself. Changes nothing.
    void fetchListEarly() const {
        __builtin_prefetch(&m_list);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_list + 1) - 1);
    }

    const_iterator find(const Sob* sob) const;
    /// The stages of what remove(sob) reads, each asked for once the one before has come: this selection, its index,
    /// where the index keeps the sob, and its place in the lists. Changes nothing.
    enum class RemovalFetch { Selection, Index, IndexSlot, Place };
    void fetchRemovalEarly(const Sob* sob, RemovalFetch stage) const;
    bool contains(const Sob* sob) const;

    /// Makes room for that many members in all, so that adding up to them allocates nothing.
    void reserve(std::size_t members);
    /// Does nothing for a member.
    void add(Sob* sob);
    /// For a sob that is known not to be a member.
    void append(Sob* sob);
    /// For sobs that are distinct and of which none is a member.
    void appendDistinct(std::span<Sob* const> sobs);
    void insertAt(const_iterator position, Sob* sob);
    /// As insertAt(), for a sob that is known not to be a member, which is not looked for in a long selection.
    void insertNewAt(const_iterator position, Sob* sob);
    bool remove(const Sob* sob);
    /// Returns the position to examine next.
    const_iterator erase(const_iterator position);
    void clear();

    void addSelection(const Selection& other);
    void appendSelection(const Selection& other);
    void removeSelection(const Selection& other);
    void setFromSquadrons(const SquadronList& squadrons);
    /// Leaves the members of `other`, in its order, as clear() and then appendSelection() would. Where nobody observes,
    /// the members that stay keep their tracking entries, so a scan that finds much the same as the last one costs
    /// little.
    void replaceWith(const Selection& other);

    /// What replaceWith() works out before it touches any tracking: which members of the new list stay, and where.
    class Refill;
    /// Works out ahead what replaceWith(other) would hand on. It only reads, so several threads may plan at once.
    Refill planReplacement(const Selection& other) const;
    /// As replaceWith(other), taking the plan made for it. `other` must hold what it held then; where this selection
    /// holds other members than it did then, or no plan was made (nothing to hand on, or the lists were the same),
    /// replaceWith(other) works it out again.
    void replaceWith(const Selection& other, const Refill& plan);

    /// For the observers, becoming untracked is the removal of every member, and becoming tracked its addition.
    void setFlag(Flag flag);
    void clearFlag(Flag flag);
    bool hasFlag(Flag flag) const { return (m_flags & flag) != 0; }

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);
    bool isObserved() const { return !m_observers.empty(); }

    bool all(auto predicate) const { return std::all_of(begin(), end(), predicate); }
    bool any(auto predicate) const { return std::any_of(begin(), end(), predicate); }
    bool none(auto predicate) const { return !any(predicate); }
    int countIf(auto predicate) const { return static_cast<int>(std::count_if(begin(), end(), predicate)); }
    bool allOfType(SobType type) const;
    bool anyOfType(SobType type) const;
    /// False for an empty `other`.
    bool containsAllOf(const Selection& other) const;
    bool intersects(const Selection& other) const;
    /// The same members, in any order.
    bool equals(const Selection& other) const;

    /// The first member that no other beats under `better(candidate, best)`; null when empty.
    Sob* findBest(auto better) const { return empty() ? nullptr : *std::min_element(begin(), end(), better); }

    /// Both replace the contents of `target`, which must be another selection.
    void copyIf(auto predicate, Selection& target) const {
        target.clear();
        for (Sob* sob : m_list)
            if (predicate(sob))
                target.add(sob);
    }
    void filterOutInto(auto predicate, Selection& target) const {
        copyIf([&](Sob* sob) { return !predicate(sob); }, target);
    }

    void removeIf(auto predicate) {
        for (auto position = begin(); position != end();)
            position = predicate(*position) ? erase(position) : position + 1;
    }
    void keepIf(auto predicate) {
        removeIf([&](Sob* sob) { return !predicate(sob); });
    }

    /// The origin when empty.
    vector3 getAveragePosition() const;
    /// The box around the centres of the members' bounding spheres. Returns half its diagonal; when empty, returns 0
    /// and writes nothing. Any output may be null.
    float getBounds(vector3* min, vector3* max, vector3* centre) const;
    /// The same around the place that `placeOf` gives for each member.
    float getBoundsOf(vector3 (*placeOf)(const Sob*), vector3* min, vector3* max, vector3* centre) const;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    class Index;

    const Index* index() const;
    void store(const_iterator position, Sob* sob);
    void storeFlags(std::uint32_t flags, bool announce);
    void announceAdded(Sob* sob);
    void announceRemoved(Sob* sob);
    bool mayAlreadyHold(const Sob* sob) const;
    TrackingList::Holder* holder();
    void letGoOfAll();
    TrackingList::Ticket track(Sob* sob);
    void trackFrom(std::size_t first);
    void indexFrom(std::size_t first);
    bool keepEntriesOfStaying(const Selection& other);
    bool mayKeepEntriesFor(const Selection& other) const;
    bool planStaying(const Selection& other, Refill& plan) const;
    void refill(const Selection& other, const Refill& plan);
    void trackJoining(std::span<const std::size_t> joins, std::vector<TrackingList::Ticket>& tickets);
    void untrack(std::size_t place);
    void untrackAll();
    void saveMembers(SaveGameData& data) const;
    void loadMembers(SaveGameData& data);
    void saveFlags(SaveGameData& data) const;
    void loadFlags(SaveGameData& data);

    std::vector<Sob*> m_list;
    std::vector<TrackingList::Ticket> m_tickets;  // by place, while tracked: each member's entry in its tracking list
    TrackingList::Holder* m_holder = nullptr;     // what our entries name; made by the first that we track
    std::uint32_t m_flags = 0;
    bool m_mayRepeat = false;  // a member may be here more than once; until emptied, its tickets are not used
    std::vector<Observer*> m_observers;
    mutable std::unique_ptr<Index> m_index;  // made by the first search of a long selection
};

class Selection::Refill {
public:
    Refill() = default;

private:
    friend class Selection;

    std::vector<Sob*> m_from;          // the members that it was planned for
    std::vector<std::size_t> m_was;    // for each member of the new list, its place among them, or none
    std::vector<std::size_t> m_joins;  // the places in the new list of the members that were not among them
};
