/*
 * Places a mesh on the screen by mapping its x and z into the rectangle of each draw, without
 * altering its vertices. The constructor reads the flags first, because they decide whether
 * fitMeshes must measure the loaded levels. A draw then turns flags, measurements and rectangle
 * into one Axis for each direction and runs the vertices through both. A mesh without indices is
 * taken as pairs of line ends, one with indices as triangles.
 */
#include "UI/UIGraphicMesh2D.h"

#include "Objects/Core/DebugRender/DebugRender.h"
#include "Objects/Mesh/SimpleMesh.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>
#include <limits>

namespace {

// Without the inset the anchor would sit on the edge itself, and at the right edge no vertex would
// lie beyond it, so nothing would stretch.
constexpr float kAnchorInset = 0.01f;  // share of the mesh's size between an edge and its anchor

/// One axis of the placement: scale or stretch past the anchor, then move to the origin and clip.
struct Axis {
    bool stretch = false;
    float scale = 1.0f;
    float grow = 0.0f;
    float anchor = 0.0f;
    float origin = 0.0f;
    bool clipBelow = false;  // the value may not be below `clip`
    bool clipAbove = false;
    float clip = 0.0f;

    // Stretch takes precedence over scale. With anchor 10, grow 30 and origin 100, a value of 20
    // gives 150 and one of 5 gives 105. Clipping comes last because the clip line is in screen
    // shares; it flattens points onto the line rather than cutting the shape.
    float place(float value) const {
        value = stretch ? (value > anchor ? value + grow : value) : value * scale;
        value += origin;
        if (clipBelow)
            value = std::max(value, clip);
        if (clipAbove)
            value = std::min(value, clip);
        return value;
    }
};

}  // namespace

UIGraphicMesh2D::UIGraphicMesh2D(Scriptory& config) : UIGraphic2D(Kind::Mesh2D) {
    readCommon(config, true);
    parseLODSimpleMeshes(config);
    std::string texture;
    if (config.Get("texture", texture)) {
        renderFlags |= UIRenderFlag::Textured;
        for (Lod& lod : m_lods)
            if (lod.mesh)
                lod.mesh->loadTexture("data:" + texture);
    }
    // Only these flags make draw depend on the sizes and anchors, which otherwise stay 0. Setting
    // one of them on renderFlags after construction leaves the levels unmeasured.
    if (renderFlags &
        (UIRenderFlag::StretchX | UIRenderFlag::StretchY | UIRenderFlag::JustifyRight | UIRenderFlag::JustifyTop))
        fitMeshes();
}

void UIGraphicMesh2D::fitMeshes() {
    for (Lod& lod : m_lods) {
        if (!lod.mesh || lod.mesh->getFatVertices().empty())
            continue;
        float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
        float minZ = minX, maxZ = maxX;
        for (const FatVertex& vertex : lod.mesh->getFatVertices()) {
            minX = std::min(minX, vertex.position.x);
            maxX = std::max(maxX, vertex.position.x);
            minZ = std::min(minZ, vertex.position.z);
            maxZ = std::max(maxZ, vertex.position.z);
        }
        lod.width = maxX - minX;
        lod.height = maxZ - minZ;
        // For x from 0 to 200, FromLeft gives 2, FromRight 198 and neither 100; FromLeft wins over
        // FromRight.
        lod.anchorX = renderFlags & UIRenderFlag::FromLeft    ? minX + kAnchorInset * lod.width
                      : renderFlags & UIRenderFlag::FromRight ? maxX - kAnchorInset * lod.width
                                                              : (minX + maxX) / 2.0f;
        lod.anchorY = renderFlags & UIRenderFlag::FromTop      ? minZ + kAnchorInset * lod.height
                      : renderFlags & UIRenderFlag::FromBottom ? maxZ - kAnchorInset * lod.height
                                                               : (minZ + maxZ) / 2.0f;
    }
}

void UIGraphicMesh2D::draw(const Rect& rect, float lodMetric, float time) {
    selectLod(lodMetric);
    const Lod* lod = currentLod();
    if (!lod || !lod->mesh)
        return;
    const std::uint32_t f = renderFlags;
    // Under StretchX a mesh 0.1 wide in a rectangle 0.3 wide grows by 0.2; in a narrower one it
    // keeps its size. JustifyRight is ignored there, as growing already carries the right part
    // across.
    Axis x{.stretch = (f & UIRenderFlag::StretchX) != 0,
           .scale = f & UIRenderFlag::ScaleX ? rect.w : 1.0f,
           .grow = std::max(0.0f, rect.w - lod->width),
           .anchor = lod->anchorX,
           .origin = (f & UIRenderFlag::JustifyRight) && !(f & UIRenderFlag::StretchX) ? rect.x + rect.w - lod->width
                                                                                       : rect.x};
    Axis y{.stretch = (f & UIRenderFlag::StretchY) != 0,
           .scale = f & UIRenderFlag::ScaleY ? rect.h : 1.0f,
           .grow = std::max(0.0f, rect.h - lod->height),
           .anchor = lod->anchorY,
           .origin = f & UIRenderFlag::JustifyTop ? rect.y + rect.h - lod->height : rect.y};
    // One clip line, by the first of the flags that is set.
    if (f & UIRenderFlag::ClipTop) {
        // Clip flags name the side that is lost: with y 0.2, height 0.4 and fill 0.25, ClipTop
        // puts the line at 0.3 and keeps what is below, ClipBottom at 0.5 and keeps what is above.
        y.clipAbove = true;
        y.clip = rect.y + rect.h * fill;
    } else if (f & UIRenderFlag::ClipBottom) {
        y.clipBelow = true;
        y.clip = rect.y + rect.h - rect.h * fill;
    } else if (f & UIRenderFlag::ClipLeft) {
        x.clipBelow = true;
        x.clip = rect.x + rect.w - rect.w * fill;
    } else if (f & UIRenderFlag::ClipRight) {
        x.clipAbove = true;
        x.clip = rect.x + rect.w * fill;
    }

    const auto vertices = lod->mesh->getFatVertices();
    const auto at = [&](const FatVertex& vertex) {
        return vector2{x.place(vertex.position.x), y.place(vertex.position.z)};
    };
    const auto indices = lod->mesh->getIndices();
    if (indices.empty()) {
        // Overlays draw this for every ship on screen each frame: the lines' room is kept from one draw to the next,
        // and they are queued together.
        static thread_local std::vector<DebugRender::Line2D> lines;
        lines.clear();
        lines.reserve(vertices.size() / 2);
        // An odd last vertex has no partner and is left out.
        for (std::size_t i = 0; i + 1 < vertices.size(); i += 2)
            lines.push_back({at(vertices[i]), at(vertices[i + 1]), colour, lineWeight});
        DebugRender::DrawLines2D(lines, getDisplay());
        return;
    }
    if (f & UIRenderFlag::Textured) {
        lod->mesh->getTexture(time);
        return;
    }
    static thread_local std::vector<vector2> points;
    points.clear();
    points.reserve(vertices.size());
    for (const FatVertex& vertex : vertices)
        points.push_back(at(vertex));
    static thread_local std::vector<DebugRender::Tri2D> triangles;
    triangles.clear();
    triangles.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle with an index outside the vertices is skipped and the others are still
        // queued.
        if (indices[i] >= points.size() || indices[i + 1] >= points.size() || indices[i + 2] >= points.size())
            continue;
        triangles.push_back({{points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]}, colour});
    }
    DebugRender::DrawTris2D(triangles, getDisplay());
}
