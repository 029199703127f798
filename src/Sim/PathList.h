#pragma once

#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

/// The named paths that a level lays out for its scripts to send ships along.
class PathList final : public Saveable {
public:
    struct Path {
        std::string name;
        std::vector<vector3> points;

        /// The first of equally near points; 0 when there are none.
        std::size_t nearestPointIndex(const vector3& position) const;

        auto savedMembers() { return std::tie(name, points); }
    };

    void add(Path path) { m_pathList.push_back(std::move(path)); }
    /// The first of exactly that name, or null.
    const Path* findByName(std::string_view name) const;
    const std::vector<Path>& getPaths() const { return m_pathList; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

private:
    std::vector<Path> m_pathList;
};
