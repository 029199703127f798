/*
 * Sorts the records of one display into a tuple of vectors, one vector per kind, so that a whole
 * kind can be read or extended at once. Records enter through add, or straight into the vector
 * that all returns.
 */
#pragma once

#include "Objects/Core/DebugRender/DebugRender.h"

#include <tuple>

/// The records queued on one display, kind by kind. Outlines and wire frames are kept as their lines.
class DebugRecords {
public:
    void add(DebugRender::Record record);
    void clear();

    // Kind must be one of the types listed in m_lists. Asking for RectOutline, OvalOutline, Cube
    // or Cylinder does not compile, since they have no vector.
    template <class Kind>
    std::vector<Kind>& all() {
        return std::get<std::vector<Kind>>(m_lists);
    }

private:
    template <class... Kinds>
    using Lists = std::tuple<std::vector<Kinds>...>;

    // For the four outline and wire frame kinds, overload resolution prefers the plain functions
    // below to this template.
    template <class Kind>
    void store(Kind record);
    void store(const DebugRender::RectOutline& rect);
    void store(const DebugRender::OvalOutline& oval);
    void store(const DebugRender::Cube& cube);
    void store(const DebugRender::Cylinder& cylinder);

    Lists<DebugRender::Point2D, DebugRender::Line2D, DebugRender::Lines2DDupeVerts, DebugRender::Tri2D,
          DebugRender::Tris2DDupeVerts, DebugRender::Texture2D, DebugRender::Text2D, DebugRender::WText2D,
          DebugRender::Point, DebugRender::Line, DebugRender::Tri, DebugRender::Sphere, DebugRender::Text3D,
          DebugRender::WText3D>
        m_lists;
};
