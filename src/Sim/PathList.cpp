/*
 * Searches the paths and their points linearly, the first match winning, and saves the list as one
 * member.
 */
#include "Sim/PathList.h"

#include "Sim/Save/SaveTable.h"

#include <algorithm>

const SaveTable PathList::s_fields{"PathList", {saveField<&PathList::m_pathList>("m_pathList")}};

std::size_t PathList::Path::nearestPointIndex(const vector3& position) const {
    // An empty path gives end(), which equals begin(), so the index comes out as 0.
    const auto nearest =
        std::ranges::min_element(points, {}, [&](const vector3& point) { return (point - position).lengthSq(); });
    return static_cast<std::size_t>(nearest - points.begin());
}

const PathList::Path* PathList::findByName(std::string_view name) const {
    const auto found = std::ranges::find(m_pathList, name, &Path::name);
    return found == m_pathList.end() ? nullptr : &*found;
}
