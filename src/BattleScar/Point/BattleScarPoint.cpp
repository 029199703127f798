/*
 * Leaves a textured patch on the ship parts that a hit's sphere reaches, and draws these patches
 * in batches. One scar is a beginScar(), a projectOntoPart() for each part and an endScar(). The
 * hit, the random choices, the direction and the totals are kept in the type between these calls,
 * so one scar must end before the next begins. endScar() either completes all patches or destroys
 * them all. For drawing, objects queue their pieces by texture, and endRender() draws and empties
 * the queues.
 */
#include "BattleScar/Point/BattleScarPoint.h"

#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/Decal/VertexPool.h"
#include "BattleScar/ScarStats.h"
#include "BattleScar/ScarTextures.h"
#include "Debug/Debug.h"
#include "FX/FXManager.h"
#include "Lumenor/rndTable.h"
#include "Math/Scalar.h"
#include "Objects/Core/Core.h"
#include "Objects/Texture/Texture.h"
#include "Scriptory/Scriptory.h"
#include "Sim/GameRandomStreams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BattleScarPoint {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kAreaBudget = 16;
constexpr float kLeastSplitShare = 0.05f;
/// A normal this close to an axis lays the picture square to the others.
constexpr float kNearAxis = 0.95f;
/// The share of a ship's triangle budget that one patch may take.
constexpr float kBudgetShare = 0.1f;
constexpr ScarTextureStyle kTextureStyle{clearBorderAlpha, TextureWrap::Clamp, TextureWrap::Clamp, TextureWrap::Clamp};

/// Forms of the texture and effect tables, by the file's "version".
enum class TableForm { Plain, NestedTextures, Nested };
// Any version other than 1 and 2 is read as the fully nested form.
TableForm formOf(int version) {
    return version == 1 ? TableForm::Plain : version == 2 ? TableForm::NestedTextures : TableForm::Nested;
}

RandomStream& random() {
    return gameRandom().m_randyRender;
}

const rndTable& gl() {
    return *Core::getTable();
}

bool isFiniteNumber(float value) {
    return std::isfinite(value);
}

}  // namespace

Type::Type(std::string name) : BattleScarManager::Type(std::move(name)) {}

Type::~Type() {
    for (Texture* texture : m_textures)
        releaseScarTexture(texture);
}

// Loading

bool Type::load(Scriptory& config) {
    const int version = config.GetOr("version", 1);
    config.Get("radius", m_radius);
    config.Get("scarProbability", m_scarProbability);
    if (float degrees = 0.0f; config.Get("shallowAngleDeg", degrees))
        m_shallowAngleCos = Math::cos(degrees * kRadiansPerDegree);
    // Kept squared because isNear() compares squared distances: a distance of 3 is stored as 9.
    if (float distance = 0.0f; config.Get("minScarDist", distance))
        m_minScarDistSquared = distance * distance;
    config.Get("textureOrient", m_textureOrient);
    // NaN passes a test such as "less than zero", so finiteness is tested by itself. For the
    // distance, this also refuses a value whose square overflows.
    if (!isFiniteNumber(m_radius) || m_radius < 0.0f || !isFiniteNumber(m_minScarDistSquared) ||
        !isFiniteNumber(m_scarProbability) || (m_textureOrient != 0 && m_textureOrient != 1)) {
        dbTracef("Invalid battle scar type (%s).  Its radius, distance or orientation is out of range.",
                 getName().c_str());
        return false;
    }

    const TableForm form = formOf(version);
    readTextures(config, "textures", Plain, form != TableForm::Plain);
    if (form != TableForm::Plain)
        readTextures(config, "heavyDamageTextures", HeavyDamage, true);
    // Both sets share one texture list, so the plain ones must be read first. With 3 plain
    // textures from index 0 and 2 heavy ones, the heavy set starts at 3 and covers 3 and 4.
    m_sets[HeavyDamage].first = m_sets[Plain].first + m_sets[Plain].count;

    config.Get("fxProbability", m_fxProbability);
    readEffects(config, form == TableForm::Nested);
    if (m_textures.empty()) {
        dbTracef("Invalid battle scar type (%s).  Cannot have scar type with no texture.", getName().c_str());
        return false;
    }
    return true;
}

// Plain: a list of names. Nested: a list of {name, size}.
void Type::readTextures(Scriptory& config, std::string_view key, Set set, bool nested) {
    const BattleScarManager* manager = BattleScarManager::instance();
    const std::string folder = manager ? manager->getFolder() : std::string{};
    const auto add = [&](const std::string& name, float size) {
        Texture* texture = loadScarTexture(folder, name, kTextureStyle);
        if (!texture)
            return;
        // Texture and size are added together, so that one index serves both lists; a texture that
        // does not load adds to neither.
        m_textures.push_back(texture);
        m_textureSizes.push_back(isFiniteNumber(size) ? std::max(size, 0.0f) : 0.0f);
        ++m_sets[set].count;
    };
    if (!nested) {
        for (const std::string& name : readScarNames(config, key))
            add(name, 0.0f);
        return;
    }
    const auto table = config.Enter(key);
    // Entries count from 1 and the first missing one ends the list, so entries after a gap are not
    // read.
    for (int i = 1; table; ++i) {
        const auto entry = config.Enter(i);
        if (!entry)
            break;
        add(config.GetOr(1, std::string{}), config.GetOr(2, 0.0f));
    }
}

// Plain: a list of names. Nested: a list of {name, size, texture set}.
void Type::readEffects(Scriptory& config, bool nested) {
    const auto add = [&](std::string name, float size, int set) {
        if (name.empty())
            return;
        if (FXManager* fx = FXManager::instance())
            fx->preloadType(name);
        // Any set number but HeavyDamage becomes Plain, so beginScar() can index m_sets with it.
        m_effects.push_back({std::move(name), isFiniteNumber(size) ? size : 0.0f, set == HeavyDamage ? set : Plain});
    };
    if (!nested) {
        for (std::string& name : readScarNames(config, "fxs"))
            add(std::move(name), 0.0f, Plain);
        return;
    }
    const auto table = config.Enter("fxs");
    for (int i = 1; table; ++i) {
        const auto entry = config.Enter(i);
        if (!entry)
            break;
        add(config.GetOr(1, std::string{}), config.GetOr(2, 0.0f), config.GetOr(3, 0));
    }
}

void Type::reloadTextures() {
    for (Texture* texture : m_textures)
        reloadScarTexture(*texture, kTextureStyle);
}

std::unique_ptr<BattleScarManager::Object> Type::constructObject(const ScarHandle& handle) {
    return std::make_unique<Obj>(*this, handle);
}

// The request

bool Type::rejectByChance() {
    // A draw equal to the probability is rejected too, so a probability of 0 lets no draw of 0 or
    // more pass.
    return !(m_scarProbability > random().randFloat());
}

bool Type::isTooClose(const ScarHit& hit, float, const ScarHandleList& handles, const matrix4& partTransform) const {
    // Earlier scars keep their spheres in the part's own space. Bringing the hit there makes the
    // distance independent of how the part has moved since.
    const vector3 local = partTransform.inverted() * hit.position;
    const BattleScarManager* manager = BattleScarManager::instance();
    return std::ranges::any_of(handles, [&](const ScarHandle& handle) {
        const BattleScarManager::Object* object = manager->resolveHandle(handle);
        return object && object->isNear(local, m_minScarDistSquared);
    });
}

void Type::beginScar(const ScarHit& hit, float time, int triangleBudget, const WeaponFireStatic* source,
                     ScarStats& stats) {
    m_hit = hit;
    m_time = time;
    m_source = source;
    m_stats = &stats;
    // A budget of 5000 allows 500 triangles, unless kLeastTriangles is more. endScar() holds the
    // sum over all parts against this limit.
    m_maxTriangles = std::max(kLeastTriangles, static_cast<int>(static_cast<float>(triangleBudget) * kBudgetShare));
    m_partsDone = 0;
    m_trianglesMade = 0;
    m_aborted = false;
    m_touchedLists.clear();
    m_created.clear();

    Set set = Plain;
    // An effect costs two more draws; one for the texture and one for the size follow in either
    // case. Changing their order or number would give other scars from the same random state.
    const float d1 = random().randFloat();
    if (!m_effects.empty() && m_fxProbability > d1) {
        m_fxIndex = pickScarIndex(random().randFloat(), static_cast<int>(m_effects.size()));
        // The effect's size is a random extra on top of the radius: size 4 and radius 10 give 12
        // at a draw of 0.5.
        m_fxScale = random().randFloat() * m_effects[m_fxIndex].size + m_radius;
        set = static_cast<Set>(m_effects[m_fxIndex].set);
    } else {
        m_fxIndex = -1;
    }
    // An effect that asks for a set without textures makes do with the plain ones.
    if (m_sets[set].count == 0)
        set = Plain;
    // The pick counts within the set: with a set that starts at 3, a pick of 1 is texture 4.
    m_textureIndex = m_sets[set].first + pickScarIndex(random().randFloat(), m_sets[set].count);

    const float d5 = random().randFloat();
    const float size = m_textureSizes[m_textureIndex];
    // The larger of radius and texture size is the base, and the draw adds a share of the smaller.
    // Radius 10 and size 4 give 12 at a draw of 0.5, and so do radius 4 and size 10. A size of 0,
    // as plain lists have, leaves the radius alone.
    m_scarRadius = m_radius >= size ? d5 * size + m_radius : d5 * m_radius + size;
}

bool Type::chooseTangent(vector3& uAxis, vector3& vAxis) {
    if (m_textureOrient == 0) {
        randomTangentFrame(m_normal, uAxis, vAxis);
        return true;
    }
    // The first draw picks one of two axes and the second its sign, so there are four directions:
    // 0.7 and 0.2 give p = -1, q = 0.
    const float a = random().randFloat();
    const float b = random().randFloat();
    const float sign = b > 0.5f ? 1.0f : -1.0f;
    const float p = a > 0.5f ? sign : 0.0f;
    const float q = a > 0.5f ? 0.0f : sign;
    vector3 start{p, q, 0.0f};
    // Near an axis, the start is laid in the plane across it, so that it is never almost parallel
    // to the normal and something is left to normalise below. A normal near no axis has less than
    // 0.95 along each, so the start in x and y serves there.
    if (std::fabs(m_normal.z) >= kNearAxis)
        start = {p, q, 0.0f};
    else if (std::fabs(m_normal.x) >= kNearAxis)
        start = {0.0f, p, q};
    else if (std::fabs(m_normal.y) >= kNearAxis)
        start = {p, 0.0f, q};
    // Taking off the part along the normal puts the start into the patch's plane; the cross
    // product then gives the second axis at right angles to both.
    vAxis = (start - m_normal * start.dot(m_normal)).normalized();
    uAxis = vAxis.cross(m_normal);
    return true;
}

// Faces turned away from the patch's normal would show through the hull.
void Type::removeBackFaces(ScarScratch& scratch) const {
    // A zero normal faces nowhere, so nothing can be judged as turned away.
    const vector3 away = -m_normal;
    if (away.isZero())
        return;
    std::size_t triangles = scratch.triangleIds.size();
    for (std::size_t t = 0; t < triangles;) {
        vector3 sum;
        for (std::size_t c = 0; c < 3; ++c)
            sum += scratch.vertices[3 * t + c].normal.xyz();
        // The three corner normals are judged by their sum, and a triangle exactly edge-on is
        // kept.
        if (!(away.dot(sum) > 0.0f)) {
            ++t;
            continue;
        }
        // The last remaining triangle fills the gap, and t stays put so that it is tested next.
        // The order changes, but vertices and ids must move together, because DecalObj::build()
        // pairs them by position.
        --triangles;
        for (std::size_t c = 0; c < 3; ++c)
            scratch.vertices[3 * t + c] = scratch.vertices[3 * triangles + c];
        scratch.triangleIds[t] = scratch.triangleIds[triangles];
    }
    scratch.vertices.resize(3 * triangles);
    scratch.triangleIds.resize(triangles);
    scratch.indices.resize(scratch.vertices.size());
}

// Destroys the object that projectOntoPart() has just made, before its handle is in any list. With
// abortScar, the remaining parts are refused and endScar() takes back the patches already made.
bool Type::failPart(const ScarHandle& handle, bool abortScar) {
    BattleScarManager::instance()->destroyObject(handle);
    m_aborted = m_aborted || abortScar;
    return false;
}

bool Type::projectOntoPart(const ScarPart& part) {
    if (m_aborted || !part.mesh || !part.handles)
        return false;
    BattleScarManager& manager = *BattleScarManager::instance();
    const vector3 centre = part.transform.inverted() * m_hit.position;
    // From here on, a return must either enter the handle in the lists below or go through
    // failPart(), so that no unlisted object stays behind.
    const ScarHandle handle = manager.createObject(*this);
    ScarScratch& scratch = scarScratch();
    if (gatherSphereTriangles(centre, m_scarRadius, *part.mesh, scratch.vertices, scratch.indices,
                              scratch.triangleIds) == 0)
        return failPart(handle, false);

    // The first part to get a patch settles the normal, the axes and the stretch, and later parts
    // reuse them. Only successes are counted, so after a failed part the next one works them out
    // afresh.
    if (m_partsDone == 0) {
        std::vector<float> weights;
        // A twentieth of the scar's circle: for a radius of 10, 314.16 * 0.05 = 15.7.
        const float minArea = m_scarRadius * std::numbers::pi_v<float> * m_scarRadius * kLeastSplitShare;
        const float total = triangleAreasInSphere(scratch.vertices, scratch.indices, centre,
                                                  m_scarRadius * m_scarRadius, kAreaBudget, minArea, weights);
        normaliseWeights(weights, total);
        m_normal = weightedNormal(scratch.vertices, scratch.indices, weights);
        chooseTangent(m_uAxis, m_vAxis);
        m_stretch = stretchFactor(m_normal, scratch.vertices, scratch.indices);
    }
    if (m_stretch > kMostStretch)
        return failPart(handle, true);

    const ScarProjection projection =
        projectTexCoords(centre, m_normal, m_uAxis, m_vAxis, m_stretch, m_stretch, m_scarRadius, scratch.vertices);
    cullOutsideTexSquare(scratch.vertices, scratch.indices, scratch.triangleIds, true, true);
    removeBackFaces(scratch);
    if (scratch.indices.empty())
        return failPart(handle, false);

    BattleScarManager::Object& object = *manager.resolveHandle(handle);
    ScarMeshEntry& entry = object.addMeshEntry();
    entry.piece = manager.getVertexPool().createDecal();
    // When the pool runs out, the piece holds only some of its triangles, so the whole scar is
    // given up.
    if (!entry.piece->build(*part.mesh, scratch.vertices, scratch.triangleIds))
        return failPart(handle, true);

    entry.spheres.push_back(vector4::fromVector3(centre, m_scarRadius));
    entry.piece->setTextureIndex(m_textureIndex);
    object.setSphere(vector4::fromVector3(centre, m_scarRadius));
    object.setTime(m_time);
    object.setFrame(projection.frame, projection.centre);
    object.setTransform(part.transform);
    // The part's list serves later isTooClose() tests; m_created and m_touchedLists tell endScar()
    // what to finish or take back. Nothing after this point fails, so a listed handle has a
    // complete object.
    part.handles->push_back(handle);
    m_created.push_back(handle);
    m_trianglesMade += entry.piece->getTriangleCount();
    m_touchedLists.push_back(part.handles);
    ++m_partsDone;
    return true;
}

void Type::endScar() {
    BattleScarManager& manager = *BattleScarManager::instance();
    // The objects go first and the lists are swept after, since only then are the handles in them
    // dead.
    if (m_aborted || m_trianglesMade > m_maxTriangles) {
        for (const ScarHandle& handle : m_created)
            manager.destroyObject(handle);
        for (ScarHandleList* list : m_touchedLists)
            manager.removeDeadHandles(*list);
    } else if (!m_created.empty()) {
        // Patches share the damage evenly: 90 over 3 patches is 30 each. The branch guarantees at
        // least one, so this never divides by zero.
        const float share = m_hit.damage / static_cast<float>(m_created.size());
        for (const ScarHandle& handle : m_created) {
            BattleScarManager::Object& object = *manager.resolveHandle(handle);
            object.setDamageShare(share);
            object.setSource(m_source);
            object.recountTriangles();
            m_stats->addObject(share, object.getTriangleCount());
        }
        // One effect stands for the whole scar, at the first patch made.
        if (m_fxIndex >= 0)
            startScarEffect(*manager.resolveHandle(m_created.front()), m_effects[m_fxIndex].name, m_fxScale);
    }
    m_created.clear();
}

// Drawing

void Type::queue(const ScarMeshEntry& entry, const matrix4& transform, float fade) {
    const int index = entry.piece ? entry.piece->getTextureIndex() : 0;
    if (!m_lastBatch || index != m_lastBatchIndex) {
        m_lastBatch = &m_batch[index];  // the map's nodes stay put
        m_lastBatchIndex = index;
    }
    // The item points to the entry and the transform and views the piece's indices, so none of
    // them may move or be rebuilt before endRender().
    m_lastBatch->push_back(
        {&entry, &transform, fade, entry.piece ? entry.piece->getVertexIndices() : std::span<const std::uint32_t>{}});
}

// Pieces that lie on one joint and share a fade, as the pieces of one ship mostly do, go in one draw.
void Type::endRender() {
    BattleScarManager* manager = BattleScarManager::instance();
    if (!manager)
        return;
    VertexPool& pool = manager->getVertexPool();
    if (pool.apply(VertexPool::kMask)) {
        for (const auto& [index, items] : m_batch) {
            // A piece whose index is -1 or past the list is drawn with the first texture, which
            // exists because load() refuses a type without any.
            const bool known = index >= 0 && index < static_cast<int>(m_textures.size());
            if (items.empty())
                continue;
            m_textures[known ? index : 0]->bind(0);
            for (std::size_t first = 0; first < items.size();) {
                const ScarBatchItem& run = items[first];
                std::size_t next = first + 1;
                // Only neighbours in the queue are joined: fades 1, 1, 0.5, 1 on one joint take
                // three draws. Comparing the pointers first spares comparing the matrices when
                // they are the same object.
                while (next < items.size() && items[next].fade == run.fade &&
                       (items[next].transform == run.transform || *items[next].transform == *run.transform))
                    ++next;
                // A piece alone is drawn from its own indices; a run's are gathered into one list.
                std::span<const std::uint32_t> drawn = run.indices;
                if (next - first > 1) {
                    m_runIndices.clear();
                    for (std::size_t k = first; k < next; ++k)
                        m_runIndices.insert(m_runIndices.end(), items[k].indices.begin(), items[k].indices.end());
                    drawn = m_runIndices;
                }
                gl().setColour({run.fade, run.fade, run.fade, run.fade});
                gl().pushMatrix();
                gl().multMatrix(*run.transform);
                if (!drawn.empty())
                    gl().drawIndexed(PrimitiveType::Triangles, static_cast<int>(drawn.size()), drawn.data());
                gl().popMatrix();
                first = next;
            }
        }
        pool.unapply();
    }
    // Done even when the pool could not be bound, because the items point to objects that may be
    // gone by the next pass.
    for (auto& [index, items] : m_batch)
        items.clear();  // keeping their room for the next pass
}

void Obj::addToRenderBatch() {
    // The cast holds because Type::constructObject() makes each Obj with its own Type.
    auto& type = static_cast<Type&>(getType());
    for (const auto& entry : getMeshes()) {
        if (entry->piece)
            type.queue(*entry, getTransform(), getFade());
    }
}

bool Obj::isNear(const vector3& localPoint, float distanceSquared) const {
    // The comparison is strict, so a least distance of 0 finds nothing near, not even a scar on
    // the same spot.
    return distanceSquared > (localPoint - getSphere().xyz()).lengthSq();
}

}  // namespace BattleScarPoint
