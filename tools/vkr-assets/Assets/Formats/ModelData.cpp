/*
 * Serialises a ModelData into the bytes of one IFF file. The version form and the mesh form come
 * first, then a "DTRM" form that holds the joints, bounds, collision, scar surfaces, markers,
 * lights, nozzles and dock paths in that order. The helpers share one IFFWriter and append at its
 * current position, so the order of calls is the layout of the file. Lists are written as a count
 * followed by their items, and parts refer to joints by name.
 */
#include "Assets/Formats/ModelData.h"

#include "Orvask/IFFWriter.h"

#include <algorithm>

namespace Assets {
namespace {

constexpr std::uint32_t kUnused = 0;

// JointData has no scale, second rotation or flags, so each joint gets the same constants for
// them. The order of values in the call is the record's layout.
void writeJoints(IFFWriter& file, const std::vector<JointData>& joints) {
    constexpr vector3 kScale = vector3::all(1.0f), kSecondRotation;
    file.beginChunk("HIER");
    file.write(countOf(joints));
    for (const JointData& joint : joints)
        file.writeAll(joint.name, joint.parent, joint.position, joint.angles, kScale, kSecondRotation, true, true,
                      true);
    file.end();
}

/// The corners go round the rear face and then round the front one, so that 0 and 6 are opposite.
void writeBounds(IFFWriter& file, const Bounds& box, const std::string& rootJoint) {
    constexpr std::uint32_t kCorners = 8, kFaces = 0;
    file.beginChunk("BNDV");
    file.writeAll("Bounds", rootJoint, kCorners);
    for (const float z : {box.min.z, box.max.z})
        file.writeAll(box.min.x, box.min.y, z, box.max.x, box.min.y, z, box.max.x, box.max.y, z, box.min.x, box.max.y,
                      z);
    file.write(kFaces);
    file.end();
}

// The sphere shares the box's centre and reaches its corners, so it encloses the whole box: a box
// of 6 by 8 by 24 has a diagonal of 26 and gets a radius of 13.
void writeBoxAndSphere(IFFWriter& file, const Bounds& box) {
    file.writeChunk("BBOX", box.min, box.max);
    file.writeChunk("BSPH", box.centre(), box.size().length() * 0.5f);
}

// The member pointer selects what is written per vertex, while the index list stays the same. Two
// chunks made from one group therefore pair up index by index, as the positions and normals of a
// scar mesh do.
void writeIndexed(IFFWriter& file, ChunkID id, const TriangleGroup& triangles, vector3 Vertex::*member) {
    file.beginChunk(id);
    file.write(countOf(triangles.vertices));
    for (const Vertex& vertex : triangles.vertices)
        file.write(vertex.*member);
    file.write(countOf(triangles.indices));
    file.writeArray(triangles.indices);
    file.end();
}

void writeCollision(IFFWriter& file, const CollisionData& collision) {
    file.beginForm("COLD");
    file.write(collision.joint);
    writeBoxAndSphere(file, collision.box);
    if (!collision.hull.indices.empty())
        writeIndexed(file, "TRIS", collision.hull, &Vertex::position);
    file.end();
}

/// Lists for each cell of a grid the triangles whose boxes reach into it.
void writeTriangleGrid(IFFWriter& file, const TriangleGroup& triangles, const Bounds& box) {
    constexpr int kCells[3] = {3, 3, 6};
    // Maps a coordinate to a cell along one axis. With a box from 0 to 30 and three cells, 12
    // gives 0.4 * 3 = 1.2 and so cell 1, while 30 gives 3 and is clamped to cell 2. The divisor is
    // at least 1, so a flat box does not divide by zero. Points must lie inside the box, since
    // nothing clamps below cell 0.
    const auto cellOf = [&](const vector3& point, int axis) {
        const float fraction = (point[axis] - box.min[axis]) / std::max(box.size()[axis], 1.0f);
        return std::min(static_cast<int>(fraction * static_cast<float>(kCells[axis])), kCells[axis] - 1);
    };

    std::vector<std::vector<std::uint16_t>> cells(kCells[0] * kCells[1] * kCells[2]);
    for (std::size_t triangle = 0; triangle < triangles.indices.size() / 3; ++triangle) {
        Bounds reach;
        for (std::size_t corner = 0; corner < 3; ++corner)
            reach.add(triangles.vertices[triangles.indices[3 * triangle + corner]].position);
        // The test uses the triangle's bounding box, not its exact shape, so a slanted triangle
        // can be listed in cells that it misses, and a large one is listed in several. Cells are
        // stored with x running fastest: cell (1, 2, 3) is number 1 + (2 + 3 * 3) * 3 = 34.
        for (int z = cellOf(reach.min, 2); z <= cellOf(reach.max, 2); ++z) {
            for (int y = cellOf(reach.min, 1); y <= cellOf(reach.max, 1); ++y) {
                for (int x = cellOf(reach.min, 0); x <= cellOf(reach.max, 0); ++x)
                    cells[x + (y + z * kCells[1]) * kCells[0]].push_back(static_cast<std::uint16_t>(triangle));
            }
        }
    }

    file.beginChunk("SSUB");
    file.writeArray(kCells);
    for (const auto& cell : cells) {
        file.write(countOf(cell));
        file.writeArray(cell);
    }
    file.end();
}

void writeScarMesh(IFFWriter& file, const ScarMeshData& mesh) {
    Bounds box;
    for (const Vertex& vertex : mesh.surface.vertices)
        box.add(vertex.position);
    file.beginForm("BSRM");
    file.writeChunk("DESC", "Scars", mesh.joint, kUnused);
    writeBoxAndSphere(file, box);
    writeIndexed(file, "TRIS", mesh.surface, &Vertex::position);
    writeIndexed(file, "VNRM", mesh.surface, &Vertex::normal);
    writeTriangleGrid(file, mesh.surface, box);
    file.end();
}

// Position and angles are widened to doubles here, unlike those of a joint, which are passed as
// float vectors.
void writeMarker(IFFWriter& file, const JointData& marker) {
    file.beginForm("MRKR");
    file.beginChunk("HEAD");
    file.writeAll(marker.name, marker.parent, kUnused, kUnused);
    for (const vector3& triple : {marker.position, marker.angles})
        file.writeAll(double{triple.x}, double{triple.y}, double{triple.z});
    file.end();
    file.end();
}

void writeNavLights(IFFWriter& file, const std::vector<NavLightData>& lights) {
    constexpr std::uint32_t kVersion = 3;
    constexpr bool kVisible = true, kExtra = true;
    file.beginChunk("NAVL", kVersion);
    file.write(countOf(lights));
    for (const NavLightData& light : lights) {
        file.writeAll(light.joint, kUnused, light.size, light.phase, light.rate, light.style, light.colour,
                      light.radius, kVisible, kExtra);
    }
    file.end();
}

void writeNozzle(IFFWriter& file, const NozzleData& nozzle) {
    file.beginChunk("ETSH");
    file.writeAll(nozzle.joint, nozzle.joint, countOf(nozzle.trailShape));
    file.writeArray(nozzle.trailShape);
    file.end();

    // The level number goes into the "INFO" chunk of its own form; the geometry inside keeps the
    // default level of 0.
    for (std::uint32_t level = 0; level < nozzle.glowLevels.size(); ++level) {
        file.beginForm("GLOW");
        file.writeChunk("INFO", "Glow", nozzle.joint, level);
        writeGeometry(file, nozzle.glowLevels[level]);
        file.end();
    }

    if (nozzle.burnCurves.empty())
        return;
    file.beginChunk("BURN");
    // One length is written for all curves, taken from the first, so curves of unequal length
    // would make the data that follows unreadable. The early return above also keeps front() off
    // an empty list.
    file.writeAll("Burn", nozzle.joint, countOf(nozzle.burnCurves.front()), countOf(nozzle.burnCurves));
    for (const auto& curve : nozzle.burnCurves)
        file.writeArray(curve);
    file.end();
}

void writeDockPaths(IFFWriter& file, const std::vector<DockPathData>& paths, const std::string& rootJoint) {
    // These counts match the calls below: six values from launch to links, and ten after a point's
    // position and angles. Adding a value means raising its count as well.
    constexpr std::uint32_t kPathFields = 6, kPointFields = 10;
    // Widens a flag to a 32-bit integer, so that it does not go to the writer as a bool.
    const auto word = [](bool flag) { return std::int32_t{flag}; };

    file.beginChunk("DOCK");
    file.write(countOf(paths));
    for (const DockPathData& path : paths) {
        file.writeAll(path.name, rootJoint, kPathFields, kPointFields, word(path.launch), word(path.latch), kUnused,
                      path.families, word(path.door), path.links, countOf(path.points));
        for (const DockPointData& point : path.points) {
            file.writeAll(point.position, point.angles, word(point.useOrientation), point.tolerance, kUnused,
                          point.speed, word(point.matchOrientation), word(point.forceBehaviour),
                          word(point.interruptsLaunch), word(point.queueOrigin), word(point.clipsShip),
                          word(point.releasesPath));
        }
    }
    file.end();
}

}  // namespace

Bytes writeModel(const ModelData& model) {
    const std::string rootJoint = model.joints.empty() ? "" : model.joints.front().name;
    IFFWriter file;
    writeVersionForm(file);
    writeMeshForm(file, model.mesh);

    file.beginForm("DTRM");
    writeJoints(file, model.joints);
    // An empty box still holds its starting extremes, which would be written as huge corners
    // turned inside out.
    if (!model.bounds.empty())
        writeBounds(file, model.bounds, rootJoint);
    for (const CollisionData& collision : model.collision)
        writeCollision(file, collision);
    for (const ScarMeshData& mesh : model.scarMeshes)
        writeScarMesh(file, mesh);
    for (const JointData& marker : model.markers)
        writeMarker(file, marker);
    if (!model.navLights.empty())
        writeNavLights(file, model.navLights);
    for (const NozzleData& nozzle : model.nozzles)
        writeNozzle(file, nozzle);
    if (!model.dockPaths.empty())
        writeDockPaths(file, model.dockPaths, rootJoint);
    return file.finish();
}

}  // namespace Assets
