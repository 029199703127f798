#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

/// A named group of ship, subsystem or resource types.
struct Family {
    std::string name;  ///< In upper case.
    std::int32_t numParam = 0;
    std::u16string stringParam;
};

/// The families that types are sorted into, for targeting, docking, building and the rest, as
/// data:scripts/FamilyList.lua defines them. Data files name a family, in any case; the game keeps its index within its
/// kind.
class FamilyList {
public:
    /// The families of one kind, in the order of the file.
    class FamilyKind {
    public:
        FamilyKind() = default;
        FamilyKind(const FamilyKind&) = delete;  // the index points into this kind's own entries
        FamilyKind& operator=(const FamilyKind&) = delete;

        /// Fatal for an unknown name.
        std::int32_t getIndex(std::string_view name) const;
        const Family& find(std::string_view name) const { return *get(getIndex(name)); }
        /// Null for an index that names no family.
        const Family* get(std::int32_t index) const {
            return static_cast<std::size_t>(index) < m_index.size() ? m_index[static_cast<std::size_t>(index)]
                                                                    : nullptr;
        }
        bool contains(std::string_view name) const { return search(name) < size(); }
        Family& add(std::string_view name);
        std::int32_t size() const { return static_cast<std::int32_t>(m_families.size()); }

    private:
        std::int32_t search(std::string_view name) const;

        std::deque<Family> m_families;       // adding leaves the others in place
        std::vector<const Family*> m_index;  // the same entries, found by number without the deque's arithmetic
    };

    /// Loads the file on first use.
    static FamilyList& instance();
    static bool startup();
    static bool shutdown();

    FamilyKind attack;
    FamilyKind avoidance;
    FamilyKind collision;
    FamilyKind build;
    FamilyKind dock;
    FamilyKind display;
    FamilyKind autoFormation;
    FamilyKind armour;
    FamilyKind unitCaps;
    FamilyKind unitCapsShipType;

    /// Different for every list loaded while the program runs, so that an answer worked out from one list can be kept
    /// until the list is loaded again.
    std::uint32_t loadNumber() const { return m_loadNumber; }

private:
    FamilyList();

    std::uint32_t m_loadNumber;
};
