/*
 * Turns a Design into a ModelData: it measures the design, paints or adopts its main textures,
 * then gathers the patches of each joint into triangle groups at several levels of detail. The
 * same patch filter also supplies the collision hull and the surface for scars, with coarser or
 * finer settings. Results build up in one model, whose bounds set the size thresholds and whose
 * first material is the painted one, so both must exist before any mesh is made. Collision comes
 * after the meshes because it walks the finished list of them.
 */
#include "Assets/Modelling/Assembler.h"

#include "Assets/Modelling/Atlas.h"
#include "Assets/Modelling/Painter.h"
#include "Assets/Modelling/Shapes.h"
#include "Debug/Debug.h"

#include <algorithm>
#include <map>

namespace Assets {
namespace {

struct DetailLevel {
    int step = 1;                ///< see Patch::triangles
    float smallestPart = 0.0f;   ///< as a share of the model's length
    float smallestPatch = 0.0f;  ///< likewise, the side of a square of its area
    bool distant = false;        ///< turrets are part of the hull, and badges are left off
};

using DetailLevels = std::array<DetailLevel, 4>;
// Shares are multiplied by the longest side of the model's bounds. For a model 100 units long, the
// third level drops parts shorter than 10 units and patches of less than 1.8 * 1.8 = 3.24 square
// units.
constexpr DetailLevels kLevels = {
    {{1, 0.0f, 0.0f, false}, {2, 0.04f, 0.0f, false}, {2, 0.1f, 0.018f, true}, {4, 0.16f, 0.034f, true}}};
/// Small craft come by the hundred, and are specks by the time they reach their coarse levels.
constexpr DetailLevels kSmallCraftLevels = {
    {{1, 0.0f, 0.0f, false}, {2, 0.04f, 0.02f, false}, {4, 0.2f, 0.05f, true}, {4, 0.3f, 0.075f, true}}};
// In model units. A design without nozzles uses kLevels however short it is.
constexpr float kLongestSmallCraft = 70.0f;
// Being distant, this level folds parts on unanimated joints into the root's hull. The scar level
// is not, so it takes just the parts that sit on the root joint itself.
constexpr DetailLevel kCollisionLevel{2, 0.22f, 0.0f, true};
constexpr DetailLevel kScarLevel{1, 0.16f, 0.0f, false};

/// The texture variables of the shaders that a description may name; any other takes "$diffuse".
const std::map<std::string, std::vector<std::string>> kShaderVariables = {
    {"ship", {"$diffuse0", "$glow0"}}, {"megalith", {"$diffuse0", "$glow0"}}, {"resource", {"$diffuseA", "$diffuseB"}}};

// Half the length of the cross product of two edges is a triangle's area, whichever way it winds.
float areaOf(const Patch& patch) {
    float area = 0.0f;
    for (const auto& [a, b, c] : patch.triangles()) {
        const vector3& corner = patch.points[a].position;
        area += (patch.points[b].position - corner).cross(patch.points[c].position - corner).length() * 0.5f;
    }
    return area;
}

// Remembers where each patch point landed in the group, so triangles of the patch share vertices,
// and points that a coarse step skips are not added. Nothing is shared between patches, which lets
// each keep its own normals and texture coordinates along a common border.
void append(TriangleGroup& group, const Patch& patch, int step) {
    std::vector<int> placed(patch.points.size(), -1);
    for (const Patch::Triangle& triangle : patch.triangles(step)) {
        for (const int corner : triangle) {
            const Patch::Point& point = patch.points[corner];
            if (placed[corner] < 0)
                placed[corner] = group.addVertex({point.position, point.normal, point.uv});
            group.indices.push_back(static_cast<std::uint16_t>(placed[corner]));
        }
    }
}

// The reference points into the geometry's vector, so it holds only until another group is added.
// Use it at once, as geometryOf does.
TriangleGroup& groupOf(Geometry& geometry, std::uint32_t material) {
    const auto found =
        std::find_if(geometry.begin(), geometry.end(), [&](auto& each) { return each.material == material; });
    return found != geometry.end() ? *found : geometry.emplace_back(TriangleGroup{.material = material});
}

/// The flame of an engine: a teardrop along z.
Geometry buildFlame(float radius, int step) {
    // The profile is half a circle, from (0, 1) through (1, 0) to (0, -1), and the two calls of
    // buildHalf supply the two sides. The rings stand at 0, 1 and 3.6 radii along z and shrink
    // from 0.85 of the radius through 0.8 to a point.
    constexpr int kHalfSides = 4;
    Loft flame{.rounded = true, .curved = true, .rear = Surface::None};
    for (int i = 0; i <= kHalfSides; ++i)
        flame.profile.emplace_back(Math::sin(kPi * float(i) / kHalfSides), Math::cos(kPi * float(i) / kHalfSides));
    for (const vector2 ring : {vector2(0.0f, 0.85f), vector2(1.0f, 0.8f), vector2(3.6f, 0.0f)})
        flame.sections.push_back({.z = ring.x * radius, .halfSize = vector2(ring.y, ring.y) * radius});

    TriangleGroup group{.components = TriangleGroup::Position | TriangleGroup::Normal};
    for (const float side : {1.0f, -1.0f})
        append(group, flame.buildHalf(side).front(), step);
    return {group};
}

NozzleData buildNozzle(const Nozzle& nozzle) {
    constexpr int kShapePoints = 6;
    constexpr float kBurnLength = 4.0f;
    NozzleData data{.joint = nozzle.joint};
    for (int i = 0; i < kShapePoints; ++i) {
        const float angle = kTwoPi * float(i) / kShapePoints;
        data.trailShape.push_back(vector3(Math::cos(angle), Math::sin(angle), 0.0f) * nozzle.radius);
    }
    // Four levels are made whatever the size of the craft: the two near ones at full detail and
    // the two distant ones at step 2.
    for (const DetailLevel& level : kLevels)
        data.glowLevels.push_back(buildFlame(nozzle.radius, level.distant ? 2 : 1));
    // A single curve of two points, running from the joint to four radii along z.
    data.burnCurves = {{vector3(), vector3::unitZ() * (kBurnLength * nozzle.radius)}};
    return data;
}

/// Carries one design through to its model.
class Assembler {
public:
    explicit Assembler(Design design) : m_design(std::move(design)) {}

    ModelData run() {
        // The order matters. patchesOf reads the bounds for its thresholds, addMainMaterial must
        // claim material 0 and set the texture coordinates that append copies, and addCollision
        // reads the submeshes that addMeshes leaves behind.
        m_model.bounds = boundsOf(m_design.patchesAtRest());
        if (m_model.bounds.empty())
            dbFatalf("%s has nothing to draw", m_design.name.c_str());
        addMainMaterial();
        for (const JointData& joint : m_design.joints)
            addMeshes(joint.name);
        addCollision();
        for (const Nozzle& nozzle : m_design.nozzles)
            m_model.nozzles.push_back(buildNozzle(nozzle));
        m_model.joints = m_design.joints;
        m_model.markers = m_design.markers;
        m_model.navLights = m_design.navLights;
        m_model.dockPaths = m_design.dockPaths;
        // The model is moved out, so an Assembler can run only once.
        return std::move(m_model);
    }

private:
    std::int32_t addTexture(const std::string& name, Image image) {
        m_model.mesh.textures.push_back({name, std::move(image)});
        return static_cast<std::int32_t>(m_model.mesh.textures.size() - 1);
    }

    void addMainMaterial() {
        // A supplied picture replaces the painting step, and the patches then keep the texture
        // coordinates that they came with. The 1 by 1 image stands in for the second texture.
        Atlas atlas = m_design.picture ? Atlas{*m_design.picture, Image(1, 1)} : unwrapAndPaint(m_design);
        const auto known = kShaderVariables.find(m_design.shader);
        MaterialData material{.shader = m_design.shader};
        for (const auto& variable :
             known != kShaderVariables.end() ? known->second : std::vector<std::string>{"$diffuse"}) {
            // The first variable takes the first image and a later one the second. Images are
            // moved out, so an entry of kShaderVariables can name two variables at most. A shader
            // with "$diffuse" alone drops the second image.
            Image& image = material.textures.empty() ? atlas.first : atlas.second;
            material.textures.emplace_back(variable, addTexture(m_design.name + variable, std::move(image)));
        }
        m_model.mesh.materials.push_back(material);
    }

    /// Thrusters and badges share their textures with all ships of the livery.
    MaterialData makeSharedMaterial(Surface surface) {
        constexpr int kPlainSize = 4;
        const Livery& livery = m_design.livery;
        const auto plain = [&](const char* use, const vector3& colour) {
            return addTexture(livery.name + use, Image(kPlainSize, kPlainSize, {colour, 0.0f}));
        };
        if (surface == Surface::Badge)
            return {"badge", {{"$diffuse0", plain("$trim", livery.trim)}, {"$glow0", plain("$unlit", {})}}};
        // The lit and unlit states use one metal texture, added once and referred to by the same
        // index.
        const std::int32_t metal = plain("$metal", livery.machine * 0.5f);
        return {"thruster",
                {{"$diffuseOn", metal},
                 {"$glowOn", addTexture(livery.name + "$burning", paintThruster(livery, 1.0f))},
                 {"$diffuseOff", metal},
                 {"$glowOff", addTexture(livery.name + "$idle", paintThruster(livery, 0.0f))}}};
    }

    std::uint32_t materialOf(Surface surface) {
        if (surface != Surface::Thruster && surface != Surface::Badge)
            return 0;
        // The index is taken before the material exists, as the place it is about to fill. That
        // holds because makeSharedMaterial adds textures but no materials. Later calls for the
        // same surface find the entry and add nothing.
        const auto [entry, added] = m_sharedMaterials.emplace(surface, countOf(m_model.mesh.materials));
        if (added)
            m_model.mesh.materials.push_back(makeSharedMaterial(surface));
        return entry->second;
    }

    // A joint counts as animated when it or any ancestor has a track, since it moves along with
    // them. The climb ends at the root, whose parent name is empty.
    bool isAnimated(const std::string& joint) const {
        for (const AnimationData& animation : m_design.animations) {
            for (const TrackData& track : animation.tracks) {
                if (track.joint == joint)
                    return true;
            }
        }
        return !joint.empty() && isAnimated(m_design.findJoint(joint)->parent);
    }

    /// What a joint carries at a level of detail, in its own space.
    std::vector<Patch> patchesOf(const std::string& joint, const DetailLevel& level, bool goblins = false) const {
        const float length = m_model.bounds.longestSide();
        std::vector<Patch> result;
        for (const Part& part : m_design.parts) {
            // At a distant level a part on an unanimated joint is treated as the root's, so asking
            // for its own joint no longer finds it. An animated part stays on its joint, because
            // merging would freeze it in place.
            const bool merged = level.distant && !isAnimated(part.joint);
            if (part.goblin != goblins || (merged ? Design::kRootJoint : part.joint) != joint)
                continue;
            const bool hasThruster = std::any_of(part.patches.begin(), part.patches.end(),
                                                 [](const Patch& patch) { return patch.surface == Surface::Thruster; });
            // Thrusters are exempt from both size tests, so an engine never loses its nozzle at a
            // coarse level.
            if (!hasThruster && boundsOf(part.patches).longestSide() < level.smallestPart * length)
                continue;
            for (Patch& patch : part.allPatches()) {
                if (areaOf(patch) < square(level.smallestPatch * length) && patch.surface != Surface::Thruster)
                    continue;
                // Merged patches are still in the space of their own joint and must be moved to
                // where that joint stands.
                if (merged)
                    patch.transform(m_design.placementOfJoint(part.joint));
                result.push_back(std::move(patch));
            }
        }
        return result;
    }

    Geometry geometryOf(const std::string& joint, const DetailLevel& level, bool goblins = false) {
        Geometry geometry;
        for (const Patch& patch : patchesOf(joint, level, goblins)) {
            if (!level.distant || patch.surface != Surface::Badge)
                append(groupOf(geometry, materialOf(patch.surface)), patch, level.step);
        }
        return geometry;
    }

    void addMeshes(const std::string& joint) {
        SubMeshData subMesh{.name = joint, .joint = joint};
        const bool smallCraft = !m_design.nozzles.empty() && m_model.bounds.longestSide() < kLongestSmallCraft;
        for (const DetailLevel& level : smallCraft ? kSmallCraftLevels : kLevels) {
            // Empty levels are not stored. A joint whose parts merge into the root at distant
            // levels therefore ends with just its near ones, and a joint without parts gets no
            // submesh.
            if (Geometry geometry = geometryOf(joint, level); !geometry.empty())
                subMesh.levels.push_back(std::move(geometry));
        }
        if (!subMesh.levels.empty())
            m_model.mesh.subMeshes.push_back(std::move(subMesh));
        if (Geometry goblins = geometryOf(joint, kLevels[0], true); !goblins.empty())
            m_model.mesh.goblins.push_back({joint + "_Detail", joint, {std::move(goblins)}});
    }

    TriangleGroup surfaceOfRoot(const DetailLevel& level) const {
        TriangleGroup group;
        for (const Patch& patch : patchesOf(Design::kRootJoint, level))
            append(group, patch, level.step);
        return group;
    }

    void addCollision() {
        m_model.collision.push_back({.joint = Design::kRootJoint, .box = m_model.bounds});
        // Every ship can be scarred, small craft too, whether or not shots strike its hull or only its box.
        if (TriangleGroup surface = surfaceOfRoot(kScarLevel); m_design.shader == "ship" && !surface.indices.empty())
            m_model.scarMeshes.push_back({Design::kRootJoint, std::move(surface)});
        if (!m_design.solid)
            return;
        // back() must still be the root's entry, so the hull is set before the boxes of other
        // joints are pushed.
        m_model.collision.back().hull = surfaceOfRoot(kCollisionLevel);
        for (const SubMeshData& subMesh : m_model.mesh.subMeshes) {
            // The root already has the box of the whole model. Other joints get a box in their own
            // space from the finest level, where the thresholds are zero and nothing is dropped.
            if (subMesh.joint != Design::kRootJoint)
                m_model.collision.push_back(
                    {.joint = subMesh.joint, .box = boundsOf(patchesOf(subMesh.joint, kLevels[0]))});
        }
    }

    Design m_design;
    ModelData m_model;
    std::map<Surface, std::uint32_t> m_sharedMaterials;
};

}  // namespace

ModelData assemble(Design design) {
    return Assembler(std::move(design)).run();
}

}  // namespace Assets
