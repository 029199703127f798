#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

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
        /// Fatal for an unknown name.
        std::int32_t getIndex(std::string_view name) const;
        const Family& find(std::string_view name) const { return *get(getIndex(name)); }
        /// Null for an index that names no family.
        const Family* get(std::int32_t index) const;
        bool contains(std::string_view name) const { return search(name) < size(); }
        Family& add(std::string_view name);
        std::int32_t size() const { return static_cast<std::int32_t>(m_families.size()); }

    private:
        std::int32_t search(std::string_view name) const;

        std::deque<Family> m_families;  // adding leaves the others in place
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

private:
    FamilyList();
};
