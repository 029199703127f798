#include "Assets/Modelling/Strips.h"

#include "Objects/Mesh/Build/RawMesh.h"
#include "Objects/Mesh/Build/Stripper.h"

namespace Assets {
namespace {

// Enough to find long strips; trying every free triangle for every strip costs the square of the count.
constexpr int kStartsTried = 10;

CorePtr<RawMesh> rawMeshOf(const TriangleGroup& group) {
    CorePtr<RawMesh> mesh = RawMesh::create();
    for (std::size_t t = 0; t + 2 < group.indices.size(); t += 3) {
        RawPoly poly;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const Vertex& vertex = group.vertices[group.indices[t + corner]];
            poly.positions[corner] = vertex.position;
            poly.normals[corner] = vertex.normal;
            poly.uvs[corner] = vertex.uv;
        }
        mesh->AppendPoly(poly);
    }
    mesh->Optimize();
    return mesh;
}

// Joins a run to the strip so far with repeated indices that make triangles of no area, keeping every run's first
// triangle on an even place, where the strip draws it the way it was wound.
void appendRun(std::vector<std::uint16_t>& strip, const StripNode& run) {
    if (!strip.empty()) {
        strip.push_back(strip.back());
        if (strip.size() % 2 == 0)
            strip.push_back(strip.back());
        strip.push_back(static_cast<std::uint16_t>(run.m_indices.front()));  // the run itself starts one further
    }
    for (const std::int32_t index : run.m_indices)
        strip.push_back(static_cast<std::uint16_t>(index));
}

}  // namespace

TriangleGroup stripped(const TriangleGroup& group) {
    if ((group.components & TriangleGroup::Colour) || group.indices.empty())
        return group;
    const CorePtr<RawMesh> mesh = rawMeshOf(group);
    Stripper stripper;
    stripper.BuildLists(*mesh);
    stripper.GenerateStrips(kStartsTried);

    TriangleGroup result{.material = group.material, .components = group.components};
    for (const FatVertex& vertex : stripper.GetVertices())
        result.addVertex({.position = {vertex.position.x, vertex.position.y, vertex.position.z},
                          .normal = {vertex.normal.x, vertex.normal.y, vertex.normal.z},
                          .uv = vertex.uv[0]});
    for (const auto& run : stripper.GetStripList())
        appendRun(result.strip, *run);
    for (const StripPoly& single : stripper.GetTriList()) {
        for (const std::int32_t index : single.vertices)
            result.indices.push_back(static_cast<std::uint16_t>(index));
    }
    return result;
}

}  // namespace Assets
