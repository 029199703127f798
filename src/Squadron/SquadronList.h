#pragma once

#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Selection;
class Squadron;

/// An ordered, observable list of squadrons, which it does not own.
///
/// A tracked list (the default) is known to its squadrons, and one that loses its last ship leaves the list at once;
/// so walk a copy when the loop may kill ships. An untracked list is cheaper, and must not be kept across a step.
class SquadronList final : public Saveable {
public:
    enum Flags : std::uint32_t { Tracked = 0, Untracked = 0x1 };  // saved by value

    /// May remove observers while it hears of a removal, but not while it hears of an addition.
    class Observer {
    public:
        virtual void squadronAdded(Squadron* squadron) = 0;
        virtual void squadronRemoved(Squadron* squadron) = 0;

    protected:
        ~Observer() = default;
    };

    using const_iterator = std::vector<Squadron*>::const_iterator;

    SquadronList() = default;
    explicit SquadronList(Flags flags) : m_flags(flags) {}
    /// The copy is tracked and has no observers.
    SquadronList(const SquadronList& other);
    /// Copies the members only.
    SquadronList& operator=(const SquadronList& other);
    ~SquadronList() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    std::size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    Squadron* operator[](std::size_t index) const { return m_list[index]; }
    /// Null past the end.
    Squadron* get(std::size_t index) const { return index < m_list.size() ? m_list[index] : nullptr; }
    bool contains(const Squadron* squadron) const { return std::find(begin(), end(), squadron) != end(); }
    /// The origin for an empty list.
    vector3 getAveragePosition() const;

    /// Appends the squadron unless it is there already.
    void add(Squadron* squadron);
    /// Appends it without looking.
    void pushBack(Squadron* squadron);
    /// Makes room for that many, so that a list filled at once grows once.
    void reserve(std::size_t count) { m_list.reserve(count); }
    void addList(const SquadronList& other);
    /// Adds the squadron of each ship in the selection.
    void addSquadronsOfShips(const Selection& sobs);
    /// False when it was not there. The others keep their order.
    bool remove(Squadron* squadron);
    /// Returns the position after the erased one.
    const_iterator erase(const_iterator position);
    /// Removes from the last to the first.
    void clear();

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);

private:
    bool isTracked() const { return (m_flags & Untracked) == 0; }
    void recordHolder(Squadron* squadron);
    void dropHolder(Squadron* squadron);
    void saveMembers(SaveGameData& data) const;
    void loadMembers(SaveGameData& data);
    void saveFlags(SaveGameData& data) const;
    void loadFlags(SaveGameData& data);

    std::vector<Squadron*> m_list;
    std::uint32_t m_flags = Tracked;
    std::vector<Observer*> m_observers;
};
