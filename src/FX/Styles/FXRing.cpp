/*
 * Runs rings, each a square or a mesh that spins, grows and changes colour over its life and can
 * start other effects at its birth and its end. An object only ages itself in update and adds an
 * entry to its type's queue in render; the type draws and empties that queue in endRender. Each
 * frame therefore goes beginRender, which sets the camera axes that render reads, then the
 * renders, then endRender. The type must be prepared before its objects are built, since they pick
 * their mesh or fixed frame from what it has loaded.
 */
#include "FX/FXDynamics.h"
#include "FX/FXMath.h"
#include "FX/FXTexture.h"
#include "FX/Styles/FXStyles.h"
#include "Lumenor/RenderScope.h"
#include "Math/Scalar.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Objects/StateBlock/Shader/ShaderCatalog.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Task/Task.h"
#include "Util/Text.h"

#include <set>

namespace FXRing {
namespace {

// Spin curves count in tens of degrees per second: a value of 36 gives 360 degrees, one full turn
// each second, before the random factors.
constexpr float kDegreesPerSpinUnit = 10.0f;
// Sizes the fixed vertex array in drawPoints, so a caller must not hand that method more rings
// than this.
constexpr std::size_t kMaxPointsPerDraw = 384;

/// A ring that waits to be drawn.
struct Instance {
    matrix4 matrix;
    vector4 colour;
    unsigned frame = 0;
    // Borrowed from the object that queued the ring, so that object has to live until the queue is
    // drawn. Null when it has no mesh.
    const MeshInstance* mesh = nullptr;
    // Taken at the final position, offsets included. Both the sorting and the choice between
    // square and point go by it.
    float depth = 0.0f;
};

struct Type final : FXManager::Type {
    Type();

    FXStyle getStyle() const override { return FXStyle::Ring; }
    bool skipsSizeFade() const override { return pointDistance >= 0.0f; }
    float getDuration() const override;
    std::vector<std::string> collectDependencies() const override { return {spawnFx, birthSpawnFx}; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;
    void prepare() override;
    void release() override;
    void beginRender() override;
    void endRender() override;

    void loadMeshes();
    void loadShader();
    void drawSquares();
    void drawShadedSquares(std::span<const Instance> rings) const;
    void drawPoints(std::span<const Instance> rings) const;
    void drawMeshes() const;

    FXFloatCurve radius = FXFloatCurve::ramp(0.0f, 5.0f);
    FXVectorCurve offset = FXVectorCurve::constant({});
    FXFloatCurve spin[3] = {FXFloatCurve::constant(0.0f), FXFloatCurve::constant(0.0f), FXFloatCurve::constant(0.0f)};
    FXColourCurve colour = FXColourCurve::ramp({1, 0, 0, 1}, {0, 1, 0, 1});
    float radiusEpsilon = 0.0f;
    float rateEpsilon = 0.0f;
    vector3 spinEpsilon;
    bool spinRandom = false;
    float duration = 5.0f;
    bool useMesh = false;
    // Decides whether the squares write depth; meshes write it whatever this says.
    bool useDepthTest = false;
    bool useDepthSort = false;
    bool loop = false;
    bool alternateFOV = false;
    bool billboard = false;
    bool selfIlluminated = false;
    int blending = FXBlending::Alpha;
    std::string textureName = kDefaultEffectTexture;
    std::string shaderName;
    std::string meshName = "Data:art/fx/box.vkm";
    std::string spawnFx;
    std::string birthSpawnFx;
    bool randomBitmap = false;
    float depthOffset = 0.0f;
    float pointDistance = -1.0f;

    std::optional<FXTexture> texture;
    Shader* shader = nullptr;  // the catalog's
    std::vector<std::unique_ptr<ParentMesh>> meshes;
    // Allows for the mesh's own size in the objects' bounds; it stays 1 unless a mesh is loaded.
    float boundingRadius = 1.0f;
    matrix3 facingCamera;
    std::vector<Instance> queue;
};

class Obj final : public FXManager::Object, public Pooled<Obj, 1024> {
public:
    Obj(Type& type, FXHandle handle, FXHandle parent);

    std::optional<vector3> getVectorValue() const override { return m_offset; }
    std::optional<vector4> getColour() const override { return m_colour; }
    bool update(float dt) override;
    void render(float fade) override;

private:
    void spawn(const std::string& name, const FXManager::ChildStart& start) const;
    void updateBounds();

    Type& m_type;
    CorePtr<MeshInstance> m_mesh;
    std::optional<unsigned> m_frame;  // otherwise it goes by age
    vector3 m_angles;
    vector3 m_spinFactors;
    vector4 m_colour;
    vector3 m_offset;
    float m_radius = 1.0f;
    float m_radiusFactor;
    float m_rateFactor;
    bool m_born = false;
};

Type::Type() {
    addProperty("Radius", radius, 0, 10000);
    addProperty("Offset", offset);
    addProperty("SpinX", spin[0], -360, 360, "Spin around X axis in Degrees");
    addProperty("SpinY", spin[1], -360, 360, "Spin around Y axis in Degrees");
    addProperty("SpinZ", spin[2], -360, 360, "Spin around Z axis in Degrees (used for billboards)");
    addProperty("Colour", colour);
    addProperty("RadiusEpsilon", radiusEpsilon, 0, 1, "Radius random modifier (0.0-1.0)");
    addProperty("RateEpsilon", rateEpsilon, 0, 1, "Rate random modifier (0.0-1.0)");
    addProperty("SpinEpsilonX", spinEpsilon.x, 0, 1, "Spin random modifier in X (0.0-1.0)");
    addProperty("SpinEpsilonY", spinEpsilon.y, 0, 1, "Spin random modifier in Y (0.0-1.0)");
    addProperty("SpinEpsilonZ", spinEpsilon.z, 0, 1, "Spin random modifier in Z (0.0-1.0)");
    addProperty("SpinRandom", spinRandom, {}, "Spin random direction");
    addProperty("Duration", duration, 0.1f, 500);
    addProperty("UseMesh", useMesh, {}, "Set to true to use a mesh instead of a texture");
    addProperty("UseDepthTest", useDepthTest, {}, "Set to true to allow depth sorting of mesh");
    addProperty("UseDepthSort", useDepthSort, {}, "Depth Sort the particles of this type");
    addProperty("Loop", loop);
    addProperty("AlternateFOV", alternateFOV, {}, "Use the alternate FOV (for rendering FX on the background)");
    addProperty("Billboard", billboard);
    addProperty("SelfIlluminated", selfIlluminated);
    addProperty("Blending", blending, FXBlending::None, FXBlending::AdditiveAlpha, FXBlending::kHelp);
    addProperty("Texture", textureName, {}, "Name of texture");
    addProperty("Shader", shaderName, {}, "Shader script to draw the squares with, in place of the texture");
    addProperty("Mesh", meshName, {}, "Name of mesh");
    addProperty("Spawn_Fx", spawnFx, {}, "Name of fx that will be spawned when this one dies");
    addProperty("BirthSpawn_Fx", birthSpawnFx, {},
                "Name of fx that will be spawned when this one is created, attached to it");
    addProperty("RandomBitmap", randomBitmap, {}, "Choose one frame from the animated texture to use");
    addProperty("SortOrder", m_sortOrder, {}, "If not zero this value will be used to determine rendering order");
    addProperty("DepthOffset", depthOffset, {},
                "For billboards this will adjust the depth of the ring, in the viewing direction");
    addProperty("PointDistance", pointDistance, -1, std::numeric_limits<float>::max(),
                "The distance from the camera at which the ring renders as a point (set to -1 for no points)");
}

// The companion started at birth runs alongside the ring, so the longer of the two counts: 5 and 8
// seconds give 8. The effect started at the end runs after it, so the two add up: 5 and 3 also
// give 8. The second sum is used only when no duration is found for a companion.
float Type::getDuration() const {
    if (loop)
        return kEndlessEffect;
    FXManager& manager = *FXManager::instance();
    if (const std::optional<float> companion = manager.getTypeDuration(birthSpawnFx))
        return std::max(duration, *companion);
    return duration + manager.getTypeDuration(spawnFx).value_or(0.0f);
}

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

// A mesh type loads neither texture nor shader. A square type may hold both: the shader then draws
// the squares, while the texture still draws the far points, which are left out if it has none.
void Type::prepare() {
    if (useMesh)
        loadMeshes();
    else if (!textureName.empty())
        texture.emplace(textureName, blending, TextureWrap::Clamp);
    if (!useMesh && !shaderName.empty())
        loadShader();
}

// Several types may name one script, and each loads it again after its resources were let go: tell of it once.
void Type::loadShader() {
    // A name without a path alias is not looked up at all and ends up as missing.
    shader = FilePath::ContainsAlias(shaderName) ? ShaderCatalog::i().getShader(shaderName, true) : nullptr;
    static std::set<std::string, LessNoCase> s_missing;
    // A script with no passes would draw nothing, so it counts as missing and the squares fall
    // back to the texture, if there is one.
    if (shader && shader->getNumPasses() == 0)
        shader = nullptr;
    if (!shader && s_missing.insert(shaderName).second)
        dbTracef("FX -- could not load shader script '%s'", shaderName.c_str());
}

// A name ending in .avkm is a list whose "mesh" entries name the meshes; any other name is itself
// the one mesh. Entries that fail to load are skipped, so meshes may end up shorter than the list,
// or empty.
void Type::loadMeshes() {
    std::vector<std::string> names;
    if (!endsWithNoCase(meshName, ".avkm"))
        names.push_back(meshName);
    else if (Scriptory list{{}, Scriptory::kDataBudget}; FilePath::ContainsAlias(meshName) && list.LoadFile(meshName))
        list.Get("mesh", names);

    for (const std::string& name : names) {
        std::unique_ptr<ParentMesh> mesh = FilePath::ContainsAlias(name) ? MeshLoader::load(name) : nullptr;
        if (!mesh)
            continue;
        // The first mesh replaces the old radius instead of being compared with it, so neither the
        // default 1 nor a value from an earlier prepare survives: spheres of 0.4 and 0.7 give 0.7.
        // The test must come before the push_back, which makes meshes non-empty.
        boundingRadius = std::max(meshes.empty() ? 0.0f : boundingRadius, mesh->getBoundingSphere().w);
        meshes.push_back(std::move(mesh));
    }
}

// The boundingRadius is left as it is; loadMeshes starts it afresh because meshes is empty by
// then.
void Type::release() {
    texture.reset();
    shader = nullptr;
    meshes.clear();
}

// Turns the rows of the camera matrix into columns, the first one negated, to get the axes that
// billboards take in place of their own. Other rings need it too, as their depth offset is applied
// along its forward axis.
void Type::beginRender() {
    const matrix4& view = FXManager::instance()->getView().cameraMatrix;
    facingCamera = matrix3::fromColumns(-view.row(0).xyz(), view.row(1).xyz(), view.row(2).xyz());
}

void Type::endRender() {
    if (queue.empty())
        return;
    const rndTable& gl = *Core::getTable();
    // Lives outside the if, so that the effect projection stays in force for the drawing below and
    // is put back on return.
    std::optional<ScopedMatrix> projection;
    if (alternateFOV) {
        projection.emplace(gl, MatrixMode::Projection);
        gl.loadMatrix(FXManager::instance()->getView().effectProjection);
    }
    if (useMesh)
        drawMeshes();
    else if (texture || shader)
        drawSquares();
    // Emptied even if there was nothing to draw with; otherwise the entries would pile up and
    // their mesh pointers could outlive the objects.
    queue.clear();
}

void Type::drawSquares() {
    const rndTable& gl = *Core::getTable();
    const ScopedDepthWrite depthWrite(gl, useDepthTest);
    const ScopedState bothSides(gl, RenderState::CullFace, false);
    // Farthest first, so that nearer squares blend over those behind them. This has to come before
    // the split below, which keeps the order within each part.
    if (useDepthSort)
        std::ranges::sort(queue, std::greater(), &Instance::depth);
    // Squares go to the front and points to the back. With a point distance of 100, sorted depths
    // 150, 120, 80, 40 become squares 80, 40 and points 150, 120. A negative distance makes every
    // ring a square.
    const auto far = std::stable_partition(queue.begin(), queue.end(), [this](const Instance& ring) {
        return pointDistance < 0.0f || ring.depth < pointDistance;
    });
    if (shader) {
        drawShadedSquares(std::span(queue.begin(), far));
    } else {
        FXQuadBatch batch(*texture);
        for (const Instance& ring : std::span(queue.begin(), far)) {
            batch.add(ring.matrix.translation(), ring.matrix.right(), ring.matrix.up(), ring.colour,
                      texture->textureOfFrame(ring.frame), texture->cornersOfFrame(ring.frame));
        }
    }
    // Draws in slices that fit the vertex array: 1000 points go as 384, 384 and 232. Without a
    // texture the loop is not entered, which drawPoints relies on, as it binds the texture
    // unchecked.
    for (std::span<const Instance> rest(far, queue.end()); !rest.empty() && texture;) {
        const std::size_t count = std::min(rest.size(), kMaxPointsPerDraw);
        drawPoints(rest.first(count));
        rest = rest.subspan(count);
    }
}

// Each pass of the script draws every square, with the whole of the pass's own textures; the script's settings
// replace the type's blending. A pass ends with lighting and blending as it found them in no particular state, so
// the effects drawn after these find theirs again.
void Type::drawShadedSquares(std::span<const Instance> rings) const {
    const rndTable& gl = *Core::getTable();
    const ScopedTextureMode textureMode(gl, TextureMode::Modulate);
    const ScopedState unlit(gl, RenderState::Lighting, false);
    const ScopedState blending(gl, RenderState::Blend, true);
    // Read once, so that all passes are animated for the same moment.
    const float time = Task::getTotalTime();
    for (int index = 0; index < shader->getNumPasses(); ++index) {
        ShaderPass& pass = shader->getPass(index);
        pass.beginState(time);
        {
            // The inner block ends the batch before endState, so none of its drawing can fall
            // after the pass has taken its state down.
            FXQuadBatch batch;
            for (const Instance& ring : rings)
                batch.add(ring.matrix.translation(), ring.matrix.right(), ring.matrix.up(), ring.colour, nullptr,
                          FXTexture::kWholeTexture);
        }
        pass.endState();
    }
}

// Needs a loaded texture and at most kMaxPointsPerDraw rings. The vertex array is static and
// shared by all types, so calls must not overlap.
void Type::drawPoints(std::span<const Instance> rings) const {
    const float near = FXManager::instance()->getFadePointDistance();
    const float range = FXManager::instance()->getMaxPointDistance() - near;
    // Modes numbered above Additive are faded as Alpha is.
    const int fading = blending > FXBlending::Additive ? FXBlending::Alpha : blending;
    static FatVertex vertices[kMaxPointsPerDraw];
    int count = 0;
    for (const Instance& ring : rings) {
        // Full strength up to the near distance, then down to nothing at the far one: between 100
        // and 300, a depth of 200 gives 0.5. The lower bound on the range avoids a division by
        // zero when both distances are equal.
        const float fade = std::clamp(1.0f - (ring.depth - near) / std::max(range, 0.0001f), 0.0f, 1.0f);
        vertices[count++] = fxVertex(ring.matrix.translation(), FXBlending::faded(ring.colour, fade, fading));
    }
    const rndTable& gl = *Core::getTable();
    const ScopedPointSize size(gl, 2.0f);
    texture->bind(nullptr);
    gl.drawImmediate(PrimitiveType::Points, count, vertices, kEffectColouredVertex);
}

void Type::drawMeshes() const {
    const rndTable& gl = *Core::getTable();
    const ScopedTextureUnit unit(gl, 0);  // shaders leave another one active
    const ScopedDepthWrite depthWrite(gl, true);
    const ScopedDepthFunc depthFunc(gl, CompareFunc::Less);
    const ScopedTextureMode textureMode(gl, TextureMode::Modulate);
    for (const Instance& ring : queue) {
        // Happens when no mesh of the type could be loaded.
        if (!ring.mesh)
            continue;
        FXBlending::apply(gl, blending);
        gl.setColour(ring.colour);
        gl.setUnitColour(1, ring.colour);
        gl.setUnitColour(2, ring.colour);
        // Scoped to one turn of the loop, so that each ring's matrix is undone before the next is
        // multiplied in.
        const ScopedMatrix placement(gl);
        gl.multMatrix(ring.matrix);
        // The cast holds because objects attach only meshes from the type's own list, which are
        // all ParentMesh.
        const auto& mesh = static_cast<const ParentMesh&>(*ring.mesh->getMesh());
        for (int piece = 0; piece < mesh.numSubMesh(); ++piece)
            mesh.renderSubMesh(ring.mesh, 0, 1.0f, {}, piece);
    }
}

// The random choices are made once here and kept for life. A factor only ever adds to 1: a radius
// epsilon of 0.2 and a draw of 0.5 give 1.1.
Obj::Obj(Type& type, FXHandle handle, FXHandle parent)
    : Object(handle, parent), m_type(type), m_radiusFactor(1.0f + randomUnit() * type.radiusEpsilon),
      m_rateFactor(1.0f + randomUnit() * type.rateEpsilon) {
    for (int axis = 0; axis < 3; ++axis) {
        m_spinFactors[axis] = 1.0f + randomUnit() * type.spinEpsilon[axis];
        if (type.spinRandom && randomUnit() > 0.5f)
            m_spinFactors[axis] = -m_spinFactors[axis];
        // Only an axis whose spin starts off non-zero gets a random first angle; the others begin
        // exactly as the effect is placed.
        if (type.spin[axis].keys.front().value != 0.0f)
            m_angles[axis] = randomUnit() * kTwoPi;
    }
    if (type.randomBitmap && type.texture) {
        const unsigned frames = type.texture->frameCount();
        // The min guards against a draw of exactly 1: with 8 frames it would give 8, one past the
        // last frame, 7.
        m_frame = std::min(static_cast<unsigned>(randomUnit() * static_cast<float>(frames)), frames - 1);
    }
    if (!type.meshes.empty()) {
        const auto pick = static_cast<std::size_t>(randomUnit() * static_cast<float>(type.meshes.size() - 1));
        m_mesh = MeshInstance::create();
        m_mesh->attachMesh(type.meshes[pick].get());
    }
}

// The child starts as a copy of this effect's placement, length, scale and visibility. Callers
// check for an empty name first.
void Obj::spawn(const std::string& name, const FXManager::ChildStart& start) const {
    FXManager& manager = *FXManager::instance();
    const FXHandle child = manager.createChildEffect(name, m_handle, start);
    manager.setTransform(child, m_transform);
    manager.setLength(child, m_length);
    manager.setScale(child, m_scale);
    manager.setVisible(child, m_visible);
}

bool Obj::update(float dt) {
    // A stop cuts off a looping ring at once, without its end effect. One that does not loop
    // ignores the stop here and lives out its duration.
    if (m_stopRequested && m_type.loop)
        return true;
    // The exchange stands first in the condition so that it runs at every update; the companion
    // can thus start in the first update only.
    if (!std::exchange(m_born, true) && !m_type.birthSpawnFx.empty()) {
        FXDynamicsLocal attached;
        attached.setPosition(m_transform.translation());
        spawn(m_type.birthSpawnFx, {.dynamics = &attached});
    }
    // The rate factor speeds up ageing and spin together: at 1.25, a duration of 5 seconds is over
    // in 4.
    const float elapsed = dt * m_rateFactor;
    if (advance(elapsed, m_type.duration, m_type.loop)) {
        if (!m_type.spawnFx.empty())
            spawn(m_type.spawnFx, {.startTime = dt, .mayRepeat = true});
        return true;
    }

    const float t = m_age / m_type.duration;
    // Angles are summed step by step, as the spin rate itself changes with age.
    for (int axis = 0; axis < 3; ++axis)
        m_angles[axis] += degToRad(m_type.spin[axis].evaluate(t) * kDegreesPerSpinUnit) * elapsed * m_spinFactors[axis];
    m_colour = m_type.colour.evaluate(t);
    m_offset = m_type.offset.evaluate(t);
    m_radius = m_type.radius.evaluate(t) * m_radiusFactor;
    // Must follow the lines above, since the bounds are built from the new radius and offset.
    updateBounds();
    return false;
}

// Beyond the greatest point distance a ring drawn as a point has faded to nothing, so its bounds
// shrink to zero. Otherwise radius 2, scale 3 and a mesh radius of 1.5 give 9, and an offset of 4
// at length 1 makes that 13 for a ring that is no billboard.
void Obj::updateBounds() {
    const FXManager& manager = *FXManager::instance();
    if (m_type.pointDistance >= 0.0f &&
        manager.getView().depthOf(m_transform.translation()) >= manager.getMaxPointDistance())
        setOuterRadius(0.0f);
    else
        setOuterRadius(m_radius * m_scale * m_type.boundingRadius +
                       (m_type.billboard ? 0.0f : m_offset.length() * m_length));
}

// Only queues the ring. A size of zero is common, as the default radius curve starts there, and
// adds no entry.
void Obj::render(float fade) {
    const float size = m_scale * m_radius;
    if (size <= 0.0f)
        return;
    // A billboard takes the camera's axes and keeps only its Z spin, which turns it within its own
    // plane; X or Y would tilt it away from the viewer. For other rings the turns are applied in
    // the order X, Y, Z, each about the axes already turned.
    matrix3 axes = m_type.billboard ? m_type.facingCamera : m_transform.getMatrix3();
    if (!m_type.billboard && m_angles.x != 0.0f)
        axes *= matrix3::rotationX(m_angles.x);
    if (!m_type.billboard && m_angles.y != 0.0f)
        axes *= matrix3::rotationY(m_angles.y);
    if (m_angles.z != 0.0f)
        axes *= matrix3::rotationZ(m_angles.z);
    // The offset grows with the effect's length and not with its scale. The depth offset is added
    // afterwards, in world space, so the effect's own rotation does not bend it.
    const vector3 position = m_transform * (m_offset * m_length) + m_type.facingCamera.forward() * m_type.depthOffset;

    Instance& ring = m_type.queue.emplace_back();
    ring.matrix = matrix4::fromMatrix3(axes, position);
    ring.matrix.scaleAxes(size);
    ring.colour = FXBlending::faded(m_colour, fade, m_type.blending);
    // A frame fixed at birth wins over the one for the current age; without a texture the number
    // is unused and stays 0.
    ring.frame = m_frame ? *m_frame : m_type.texture ? m_type.texture->frameAt(m_age) : 0;
    ring.mesh = m_mesh.get();
    ring.depth = FXManager::instance()->getView().depthOf(position);
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXRing
