/*
 * Fills a model's engine data from its file: nozzle radii from ETSH, flame meshes from GLOW and
 * spark curves from BURN. It also moves the sparks along those curves and finds their positions at
 * draw time. The handlers keep references to this object and to the joint tree, so both must
 * outlive the parse.
 */
#include "SimVis/Engines/EngineData.h"

#include "Orvask/IFF.h"
#include "Sob/Animation/JointTree.h"

#include <algorithm>
#include <cmath>

vector3 EngineBurnData::pointOnCurve(std::size_t curve, float t) const {
    const std::vector<vector3>& points = curves[curve];
    // With five points, t = 0.6 gives place 2.4: four tenths of the way from point 2 to point 3.
    // The curve must have a point, or size() - 1 wraps round.
    const float place = (t > 0.0f ? std::min(t, 1.0f) : 0.0f) * float(points.size() - 1);
    const auto index = static_cast<std::size_t>(place);
    if (index + 1 >= points.size())
        return points.back();
    return points[index] + (points[index + 1] - points[index]) * (place - float(index));
}

void EngineBurnData::advance(float now, float dt) {
    // Burns are shared by the ships of a model, so without this test the sparks would move once
    // for each ship drawn.
    if (std::exchange(lastUpdateTime, now) == now)
        return;
    for (EngineBurnParticle& particle : particles) {
        particle.t += particle.speed * dt;
        // Keeps only the fraction, so 2.3 becomes 0.3 even after a long frame.
        if (particle.t > 1.0f)
            particle.t -= std::trunc(particle.t);
    }
}

void EngineTrailStatic::addIFFParseHandlers(IFF& parser, const JointTree& joints) {
    parser.addHandler("ETSH", [this, &joints](IFF&, IFFChunk& chunk) {
        countEngineNozzles(joints);
        return readShape(chunk);
    });
    parser.addHandler("GLOW", ChunkKind::Form, [this](IFF& iff, IFFChunk&) { return readGlow(iff); });
    parser.addHandler("BURN", [this](IFF&, IFFChunk& chunk) { return readBurn(chunk); });
}

// Counting stops at the first gap: with joints 1, 2 and 4 there are two nozzles.
void EngineTrailStatic::countEngineNozzles(const JointTree& joints) {
    constexpr std::size_t kMostNozzles = 10;
    std::size_t count = 0;
    while (count < kMostNozzles && joints.findJoint(nozzleJointName(count)))
        ++count;
    // Runs again for each ETSH chunk; assigning at an unchanged count would wipe the shapes
    // already read.
    if (count != nozzles.size())
        nozzles.assign(count, {});
}

bool EngineTrailStatic::readShape(IFFChunk& chunk) {
    std::string name, parent;
    std::uint32_t count = 0;
    std::vector<vector3> points;
    if (!chunk.readAll(name, parent, count) || !chunk.readArray(points, count))
        return false;
    // The last character picks the nozzle: '3' gives index 2. An empty name or a '0' wraps to a
    // huge index, and such a shape is skipped without failing the parse.
    const auto index = static_cast<std::size_t>(name.empty() ? -1 : name.back() - '1');
    if (index >= nozzles.size())
        return true;

    EngineTrailTweaks& nozzle = nozzles[index];
    nozzle.hasShape = !points.empty();
    nozzle.minRadius = kFloatMax;
    nozzle.maxRadius = 0.0f;
    for (const vector3& point : points) {
        // Distance from the z axis; z itself is ignored.
        const float radius = vector3(point.x, point.y, 0.0f).length();
        nozzle.minRadius = std::min(nozzle.minRadius, radius);
        nozzle.maxRadius = std::max(nozzle.maxRadius, radius);
    }
    return true;
}

bool EngineTrailStatic::readGlow(IFF& parser) {
    EngineGlowStatic::EngineGlowEntry entry;
    std::uint32_t level = 0;
    parser.addHandler("INFO", [&](IFF&, IFFChunk& chunk) {
        std::string name;
        return chunk.readAll(name, entry.joint, level);
    });
    parser.addHandler("BMSH", [&](IFF& iff, IFFChunk& chunk) {
        CorePtr<BasicMesh> mesh = BasicMesh::create();
        if (chunk.skip(sizeof(std::uint32_t)) && mesh->load(iff, chunk)) {
            mesh->optimize();
            entry.mesh = std::move(mesh);
        }
        // True even when the mesh fails to load; the entry then has no mesh and is dropped after
        // the parse.
        return true;
    });
    const bool parsed = parser.parse();
    if (entry.mesh && level < glow.levels.size())
        glow.levels[level].push_back(std::move(entry));
    return parsed;
}

bool EngineTrailStatic::readBurn(IFFChunk& chunk) {
    EngineBurnData burn;
    std::string name;
    std::uint32_t pointCount = 0, curveCount = 0;
    if (!chunk.readAll(name, burn.joint, pointCount, curveCount))
        return false;
    // With no points no curve is added, which keeps the rule that none is empty.
    for (std::uint32_t curve = 0; pointCount > 0 && curve < curveCount; ++curve) {
        if (!chunk.readArray(burn.curves.emplace_back(), pointCount))
            return false;
    }
    burns.push_back(std::move(burn));
    return true;
}
