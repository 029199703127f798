#pragma once

#include "Math/Vector.h"

#include <cstddef>
#include <span>
#include <vector>

class Squadron;
class SquadronList;

/// Clusters of squadrons, one after another in a single list; walking them gives each cluster's squadrons in turn.
class ProximityGroups {
public:
    class Iterator {
    public:
        std::span<Squadron* const> operator*() const { return (*m_groups)[m_group]; }
        Iterator& operator++() {
            ++m_group;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        friend class ProximityGroups;
        Iterator(const ProximityGroups& groups, std::size_t group) : m_groups(&groups), m_group(group) {}

        const ProximityGroups* m_groups;
        std::size_t m_group;
    };

    std::size_t size() const { return m_ends.size(); }
    std::span<Squadron* const> operator[](std::size_t group) const {
        const std::size_t first = group == 0 ? 0 : m_ends[group - 1];
        return std::span(m_squadrons).subspan(first, m_ends[group] - first);
    }
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    friend ProximityGroups findProximityGroups(const vector3& reference, const SquadronList& squadrons);

    std::vector<Squadron*> m_squadrons;  // cluster after cluster
    std::vector<std::size_t> m_ends;     // of each cluster in m_squadrons
};

/// Sorts squadrons into clusters that lie close together, so that an order can treat each as one body.
/// No cluster is empty. `reference` only decides their order.
ProximityGroups findProximityGroups(const vector3& reference, const SquadronList& squadrons);
