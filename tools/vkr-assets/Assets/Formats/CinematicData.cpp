/*
 * Serialises a cinematic into a chunk file of curves, animations, paths, leaders, followers and
 * cameras. After the version and the frame range, each kind of record goes into one chunk through
 * writeRecords, which puts the count first and leaves the fields to a lambda. Records refer to
 * each other by name, and nothing here checks that a name exists. The fields have no tags, so
 * their order and width are the format.
 */
#include "Assets/Formats/CinematicData.h"

#include "Orvask/IFFWriter.h"

#include <algorithm>

namespace Assets {
namespace {

constexpr std::int32_t kVersion = 1;
constexpr double kWeight = 1.0;

// The description holds floats; each component is widened to the eight bytes the file uses.
void writeDoubles(IFFWriter& file, const vector3& v) {
    file.writeAll(double{v.x}, double{v.y}, double{v.z});
}

// The tail that leaders and followers share, after their own names. All six curve names are
// written, even those left empty, so the fields after them keep their places.
void writeNode(IFFWriter& file, const CinematicData::Node& node) {
    for (const std::string& curve : node.curves)
        file.write(curve);
    writeDoubles(file, node.translation);
    writeDoubles(file, node.rotation);
    // Makes the code exactly four letters, as the copy below needs: "XYZ" gains a space, and "XYZ
    // " comes through unchanged.
    const std::string code = (node.rotationOrder + "    ").substr(0, 4);
    ChunkID order;
    std::copy(code.begin(), code.end(), order.letters.begin());
    file.write(order);
}

template <class Records, class Write>
void writeRecords(IFFWriter& file, ChunkID id, const Records& records, Write write) {
    file.beginChunk(id);
    // The count is written even when there are no records, so an empty kind still has its chunk.
    file.write(static_cast<std::int32_t>(records.size()));
    for (const auto& record : records)
        write(record);
    file.end();
}

}  // namespace

Bytes writeCinematic(const CinematicData& cinematic) {
    IFFWriter file;
    file.beginForm("NIS ");
    file.writeChunk("VERS", kVersion);
    file.writeChunk("INFO", std::int32_t{cinematic.frameRate}, std::int32_t{cinematic.startFrame},
                    std::int32_t{cinematic.endFrame});
    writeRecords(file, "NURB", cinematic.curves, [&](const CinematicData::Curve& curve) {
        file.writeAll(curve.name, std::int32_t{curve.degree}, std::int32_t{0});
        file.write(static_cast<std::int32_t>(curve.points.size()));
        for (const vector3& point : curve.points) {
            writeDoubles(file, point);
            // Equal weights make the curve an ordinary, non-rational B-spline.
            file.write(kWeight);
        }
        // The reader repeats the first and the last knot.
        const std::size_t inner = curve.knots.size() >= 2 ? curve.knots.size() - 2 : 0;
        file.write(static_cast<std::int32_t>(inner));
        for (std::size_t i = 1; i <= inner; ++i)
            file.write(double{curve.knots[i]});
    });
    writeRecords(file, "ANIM", cinematic.anims, [&](const CinematicData::Anim& anim) {
        file.write(anim.name);
        file.write(static_cast<std::int32_t>(anim.keys.size()));
        // Time and value are widened to double, while the tangents stay floats.
        for (const CinematicData::Key& key : anim.keys)
            file.writeAll(double{key.time}, double{key.value}, key.inTanX, key.inTanY, key.outTanX, key.outTanY);
        file.writeAll(std::int32_t{anim.preInfinity}, std::int32_t{anim.postInfinity});
    });
    writeRecords(file, "PATH", cinematic.paths, [&](const CinematicData::Path& path) {
        file.writeAll(path.name, path.orientAlongPath, std::int32_t{path.twistAxis}, std::int32_t{1}, path.uValue,
                      path.frontTwist, std::string(), std::string(), double{path.start}, double{path.end}, path.curve,
                      path.parametric, std::int32_t{0});
    });
    writeRecords(file, "LEAD", cinematic.leaders, [&](const CinematicData::Node& leader) {
        // Leaders name the path they move along; followers, below, name their leader, type and
        // definition instead.
        file.writeAll(leader.name, leader.path);
        writeNode(file, leader);
    });
    writeRecords(file, "FOLW", cinematic.followers, [&](const CinematicData::Node& follower) {
        file.writeAll(follower.name, follower.leader, follower.type, follower.definition);
        writeNode(file, follower);
    });
    writeRecords(file, "CMRA", cinematic.cameras, [&](const CinematicData::Camera& camera) {
        file.writeAll(camera.name, camera.eye, camera.target, std::string(), camera.lensCurve, double{camera.lens},
                      double{camera.aperture}, 0.0, 0.0, 0.0);
    });
    return file.finish();
}

}  // namespace Assets
