/*
 * Meshes a surface by looking for a crossed cubelet from each molecule and spreading from there to
 * neighbours. tesselate checks the input, sets up the shared grid and empties the mesh; seed then
 * walks to the surface, and flood calls visit to polygonise cubelets and learn where to go next.
 * The set of visited cubelets lasts for the whole run, so molecules that blend into one surface
 * trace it once. The grid object holds a single current cubelet, which has to be set before each
 * polygonize call.
 */
#include "Objects/Mesh/Implicit/SurfaceTracker.h"

#include "Objects/Mesh/Implicit/CubePolygonizer.h"
#include "Objects/Mesh/Implicit/CubeTables.h"
#include "Objects/Mesh/Implicit/MarchingCube.h"
#include "Objects/Mesh/Implicit/Molecule.h"

#include <cmath>
#include <vector>

namespace {

// Edge keys double a cubelet's index and are kept modulo 65536.
constexpr float kMostCubelets = 32767.0f;

struct Step {
    CubeTables::Face face;
    int axis;
    std::uint32_t delta;  // added modulo 2^32, so that a step below 0 gives the signed index -1
};
constexpr Step kSteps[]{{CubeTables::MinusX, 0, ~0u}, {CubeTables::PlusX, 0, 1u},   {CubeTables::MinusY, 1, ~0u},
                        {CubeTables::PlusY, 1, 1u},   {CubeTables::MinusZ, 2, ~0u}, {CubeTables::PlusZ, 2, 1u}};

bool isPositive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

bool SurfaceTracker::tesselate(const MoleculeList& molecules, float cellSize, float isoValue) {
    vector3 min, max;
    molecules.findMinMax(min, max);
    vector3 snappedMin, snappedMax;
    std::uint32_t counts[3]{1, 1, 1};
    bool sound = isPositive(cellSize) && isPositive(isoValue);
    // An empty list has an inverted box, so it skips the loop, keeps the counts of 1 and, with
    // valid sizes, succeeds with an empty mesh.
    for (int axis = 0; axis < 3 && sound && molecules.size() > 0; ++axis) {
        // Cell size 10 and a box from -25 to 25 give -30 and 30, so 6 cubelets.
        snappedMin[axis] = static_cast<float>(std::floor(static_cast<double>(min[axis] / cellSize))) * cellSize;
        snappedMax[axis] = static_cast<float>(std::ceil(static_cast<double>(max[axis] / cellSize))) * cellSize;
        const float count = (snappedMax[axis] - snappedMin[axis]) / cellSize;
        // Tested before the cast, as converting a float that does not fit the integer type is
        // undefined.
        sound = std::isfinite(count) && count <= kMostCubelets;
        if (sound)
            counts[axis] = static_cast<std::uint32_t>(count);
    }
    m_cube->setBoundingBox(min, max);
    m_cube->setCubeletDensity(counts[0], counts[1], counts[2]);
    m_visited.clear();
    // Runs for refused input too, which is what leaves the mesh empty.
    m_polygonizer->beginTesselation();
    for (int i = 0; sound && i < molecules.size(); ++i) {
        const vector3 cell = (molecules[i].centre - snappedMin) / cellSize;
        seed({static_cast<std::uint32_t>(std::floor(cell.x)), static_cast<std::uint32_t>(std::floor(cell.y)),
              static_cast<std::uint32_t>(std::floor(cell.z))},
             isoValue);
    }
    m_polygonizer->endTesselation();
    return sound;
}

void SurfaceTracker::seed(const Cubelet& start, float isoValue) {
    Cubelet cubelet = start;
    m_cube->setCurrentCubelet(cubelet.x, cubelet.y, cubelet.z);
    CubePolygonizer::CubeletLocation location = m_polygonizer->polygonize(*m_cube, isoValue, nullptr, false);
    // The field falls toward 0 away from the molecules, and the iso value is above 0, so this walk ends.
    while (location == CubePolygonizer::Inside) {
        ++cubelet.y;
        m_cube->setCurrentCubelet(cubelet.x, cubelet.y, cubelet.z);
        location = m_polygonizer->polygonize(*m_cube, isoValue, nullptr, false);
    }
    // Outside means that no crossed cubelet was met, as can happen for a molecule much smaller
    // than a cubelet; a visited one means that an earlier molecule already traced this surface.
    if (location != CubePolygonizer::Crossed || m_visited.contains(cubelet.x, cubelet.y, cubelet.z))
        return;
    // visit reads the iso value from this member, so it is set before the flood.
    m_isoValue = isoValue;
    flood(cubelet);
}

std::uint32_t SurfaceTracker::visit(const Cubelet& cubelet) {
    if (m_visited.contains(cubelet.x, cubelet.y, cubelet.z))
        return 0;
    m_cube->setCurrentCubelet(cubelet.x, cubelet.y, cubelet.z);
    std::uint32_t faces = 0;
    const auto location = m_polygonizer->polygonize(*m_cube, m_isoValue, &faces, true);
    // Cubelets that turn out not to be crossed are marked too, so the flood samples none of them
    // twice.
    m_visited.insert(cubelet.x, cubelet.y, cubelet.z);
    return location == CubePolygonizer::Crossed ? faces : 0;
}

// Depth first with a stack of its own, in the order that recursion would take: a large surface at a fine cell size
// makes the path thousands of cubelets long.
void SurfaceTracker::flood(const Cubelet& start) {
    struct Frame {
        Cubelet cubelet;
        std::uint32_t faces = 0;
        std::size_t nextStep = 0;
    };
    std::vector<Frame> stack;
    if (const std::uint32_t faces = visit(start))
        stack.push_back({start, faces, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        // Faces 18, which is PlusX and MinusZ, stop the search at steps 1 and 4 and skip the rest.
        while (top.nextStep < std::size(kSteps) && !(top.faces & kSteps[top.nextStep].face))
            ++top.nextStep;
        if (top.nextStep == std::size(kSteps)) {
            stack.pop_back();
            continue;
        }
        // The step counter moves on and the neighbour is copied before the push below, which may
        // reallocate the stack and leave top dangling.
        const Step& step = kSteps[top.nextStep++];
        Cubelet neighbour = top.cubelet;
        std::uint32_t* index[3]{&neighbour.x, &neighbour.y, &neighbour.z};
        *index[step.axis] += step.delta;
        if (const std::uint32_t faces = visit(neighbour))
            stack.push_back({neighbour, faces, 0});
    }
}
