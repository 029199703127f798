/*
 * Lays trails as chains of pieces: a start dot, then dashes that each end in a dot. For one hit,
 * beginScar resets the shared state and picks textures, projectOntoPart starts or extends a trail
 * on a part, and endScar commits or undoes the result, so they must run in that order. The first
 * part that succeeds fixes the frames, and later parts reuse them so that the pattern carries on
 * across meshes. Changes wait in each trail's pending record until endScar. Drawing goes through
 * addTrail and, for batched types, endRender.
 */
#include "BattleScar/Trail/BattleScarTrail.h"

#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/Decal/DecalRefMesh.h"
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

namespace BattleScarTrail {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
/// A hit whose surface turns further from the trail's than this cosine, or is stretched this much more or less,
/// starts a trail of its own.
constexpr float kLeastNormalAgreement = 0.5f;
// The ratio is tested both ways round, so scales between 0.8 and 1.25 of each other still make one
// trail.
constexpr float kMostStretchRatio = 1.25f;

constexpr ScarTextureStyle kDotStyle{clearBorderAlpha, TextureWrap::Clamp, TextureWrap::Clamp, TextureWrap::Clamp};
// Repeats in s because a dash's u runs along the trail and keeps growing as the dash is
// lengthened.
constexpr ScarTextureStyle kDashStyle{clearEndAlpha, TextureWrap::Repeat, TextureWrap::Clamp, TextureWrap::Clamp};
constexpr ScarTextureStyle kMaskStyle{clearSideAlpha, TextureWrap::Clamp, TextureWrap::Repeat, TextureWrap::Clamp};

/// The pool is bound with all that it holds: a dot leaves the mask's coordinates unread.
constexpr VertexMask kDashMask = VertexPool::kMask;
constexpr VertexMask kDotMask = VertexPool::kMask;

RandomStream& random() {
    // Texture and effect picks share this stream, so adding, dropping or reordering a draw changes
    // the picks that follow.
    return gameRandom().m_randyRender;
}

const rndTable& gl() {
    return *Core::getTable();
}

BattleScarManager& manager() {
    return *BattleScarManager::instance();
}

Obj* trailOf(const ScarHandle& handle) {
    // The cast holds only for objects that a trail type made through constructObject. A handle
    // that no longer resolves gives null.
    return static_cast<Obj*>(manager().resolveHandle(handle));
}

/// The sphere that holds both.
vector4 mergeSpheres(const vector4& a, const vector4& b) {
    // Radii of 2 and 2 with centres 6 apart give a radius of 5, and a centre moved 3 from a
    // towards b.
    const vector3 offset = b.xyz() - a.xyz();
    const float distance = offset.length();
    const float radius = (a.w + b.w + distance) * 0.5f;
    return vector4::fromVector3(a.xyz() + offset.normalized() * (radius - a.w), radius);
}

/// Axes along the way from the previous point to this one; false when there is no way across the normal.
bool directionFrame(const vector3& point, const vector3& previous, const vector3& normal, vector3& uAxis,
                    vector3& vAxis) {
    // Both axes are left as they were when this returns false.
    vector3 along = point - previous;
    if (along.isZero())
        return false;
    along.normalize();
    // Only the part of the way that lies in the surface counts, and it is shorter than 1 once the
    // rest is gone, hence the second normalising. For normal (0, 0, 1) and a way of (3, 0, 4) the
    // steps are (0.6, 0, 0.8), (0.6, 0, 0) and (1, 0, 0).
    along -= normal * normal.dot(along);
    if (along.isZero())
        return false;
    along.normalize();
    vAxis = normal.cross(along).normalized();
    // Crossing with the normal twice turns the direction round: for a normal along +z and a way
    // along +x, v is +y and u is -x. So u points back to the previous point, and
    // projectDashMaskCoords relies on that sign.
    uAxis = normal.cross(vAxis);
    return true;
}

bool readFinite(Scriptory& config, std::string_view key, float& out) {
    // The output is written even when the value is not finite, so the caller must look at the
    // result before using it.
    float value = 0.0f;
    config.Get(key, value);
    out = value;
    return std::isfinite(value);
}

}  // namespace

Type::Type(std::string name) : BattleScarManager::Type(std::move(name)) {
    const BattleScarManager* scars = BattleScarManager::instance();
    // May be null; load refuses the type in that case.
    m_dashMask = loadScarTexture(scars ? scars->getFolder() : std::string{}, kDashMaskFile, kMaskStyle);
}

Type::~Type() {
    // Also covers a type that load refused halfway, since each texture is listed as soon as it is
    // loaded.
    for (Texture* texture : m_textures)
        releaseScarTexture(texture);
    releaseScarTexture(m_dashMask);
}

// Loading

bool Type::load(Scriptory& config) {
    float shallowAngle = 0.0f;
    float minScarDist = 0.0f;
    float minExtendDist = 0.0f;
    float maxExtendDist = 0.0f;
    // Every initialiser runs, in this order, so one bad value does not keep the later keys from
    // being read.
    const bool finite[] = {readFinite(config, "radius", m_radius), readFinite(config, "shallowAngleDeg", shallowAngle),
                           readFinite(config, "minScarDist", minScarDist),
                           readFinite(config, "minExtendDist", minExtendDist),
                           readFinite(config, "maxExtendDist", maxExtendDist)};
    m_shallowAngleCos = Math::cos(shallowAngle * kRadiansPerDegree);
    // Kept squared to compare with lengthSq directly; the sign of a configured distance is lost.
    m_minScarDistSquared = minScarDist * minScarDist;
    m_minExtendDistSquared = minExtendDist * minExtendDist;
    m_maxExtendDistSquared = maxExtendDist * maxExtendDist;
    m_batchRender = config.GetOr("batchRender", 0) == 1;
    m_dashOverDot = config.GetOr("dashOverDot", 0) == 1;
    if (std::ranges::count(finite, false) > 0 || !(m_radius > 0.0f)) {
        dbTracef("Invalid battle scar type (%s).  Its radius or distances are out of range.", getName().c_str());
        return false;
    }

    const std::string folder = manager().getFolder();
    // Dots must be loaded before dashes: indices below m_dotCount are dots, and beginScar adds
    // m_dotCount to reach a dash. m_isDash grows in step with m_textures, and a texture that fails
    // to load takes a place in neither.
    for (const std::string& name : readScarNames(config, "dotTextures")) {
        if (Texture* texture = loadScarTexture(folder, name, kDotStyle)) {
            m_textures.push_back(texture);
            m_isDash.push_back(false);
            ++m_dotCount;
        }
    }
    for (const std::string& name : readScarNames(config, "dashTextures")) {
        Texture* texture = loadScarTexture(folder, name, kDashStyle);
        if (!texture)
            continue;
        const float aspect = texture->getWidth() > 0
                                 ? static_cast<float>(texture->getHeight()) / static_cast<float>(texture->getWidth())
                                 : 1.0f;
        // The first dash texture sets the aspect for the whole type; one that differs is reported
        // but still used. A texture 256 wide and 64 high gives 0.25, the factor that makeDash and
        // mergeDash put on the u scale.
        if (m_dashCount == 0)
            m_dashAspect = aspect;
        else if (aspect != m_dashAspect)
            dbWarningf("Inconsistent dash texture aspect ratios for trail scar (%s) and texture (%d)",
                       getName().c_str(), m_dashCount + 1);
        m_textures.push_back(texture);
        m_isDash.push_back(true);
        ++m_dashCount;
    }

    config.Get("fxProbability", m_fxProbability);
    for (std::string& name : readScarNames(config, "fxs")) {
        if (name.empty())
            continue;
        if (FXManager* fx = FXManager::instance())
            fx->preloadType(name);
        m_fxNames.push_back(std::move(name));
    }
    m_transitionFxNames = readScarNames(config, "transitionFXs");

    // Names the first gap found. Past this test the texture list is not empty, which the fallback
    // to index 0 in knownTexture needs.
    const char* missing = m_dotCount == 0    ? "dot texture"
                          : m_dashCount == 0 ? "dash texture"
                          : !m_dashMask      ? "dash mask"
                                             : nullptr;
    if (missing) {
        dbTracef("Invalid battle scar type (%s).  Cannot have scar type with no %s.", getName().c_str(), missing);
        return false;
    }
    return true;
}

void Type::reloadTextures() {
    // m_isDash at the same index gives back the style that the texture was loaded with.
    for (std::size_t i = 0; i < m_textures.size(); ++i)
        reloadScarTexture(*m_textures[i], m_isDash[i] ? kDashStyle : kDotStyle);
}

std::unique_ptr<BattleScarManager::Object> Type::constructObject(const ScarHandle& handle) {
    return std::make_unique<Obj>(*this, handle);
}

// Checks

bool Type::usesHealthCap(float time, const ScarStats& stats) const {
    // The cap is lifted for kExtendTime after this type last scarred the ship, so that a running
    // trail can go on. For a ship it never scarred the stored time is 0, and the game time itself
    // is compared.
    return time - stats.getTypeValue(this) > kExtendTime;
}

bool Type::isTooClose(const ScarHit& hit, float time, const ScarHandleList& handles,
                      const matrix4& partTransform) const {
    // Scars keep their positions in the joint's space, so the hit has to be taken there before any
    // distance is measured.
    const vector3 local = partTransform.inverted() * hit.position;
    return std::ranges::any_of(handles, [&](const ScarHandle& handle) {
        const BattleScarManager::Object* object = manager().resolveHandle(handle);
        if (!object)
            return false;
        // A recent trail of this type is judged by its end point alone, with the extend distance.
        // Testing it with isNear as well would let a trail block its own next hit.
        if (&object->getType() == this && time - object->getTime() <= kExtendTime)
            return !object->getMeshes().empty() &&
                   (static_cast<const Obj*>(object)->getEndPoint() - local).lengthSq() < m_minExtendDistSquared;
        return object->isNear(local, m_minScarDistSquared);
    });
}

// The request

void Type::beginScar(const ScarHit& hit, float time, int, const WeaponFireStatic* source, ScarStats& stats) {
    // While this is 0, makeDot, makeDash and isShallowOrStretched work out new frames; later parts
    // of the same hit reuse them.
    m_partsDone = 0;
    m_hit = hit;
    m_time = time;
    m_source = source;
    // Used again in endScar, so the caller's stats must live until then.
    m_stats = &stats;
    m_touchedLists.clear();
    m_touched.clear();
    m_dotTextureIndex = pickScarIndex(random().randFloat(), m_dotCount);
    m_failed = false;
    // With 3 dots and 2 dashes, a draw of 0.6 picks dash 1, which is index 4. The dot is drawn
    // first, and both are drawn for each hit, whichever pieces it ends up making.
    m_dashTextureIndex = m_dotCount + pickScarIndex(random().randFloat(), m_dashCount);
}

bool Type::projectOntoPart(const ScarPart& part) {
    // After one failure the remaining parts are skipped, since endScar then undoes what the hit
    // did.
    if (m_failed || !part.mesh || !part.handles)
        return false;
    const vector3 local = part.transform.inverted() * m_hit.position;
    Obj* trail = findTrailToExtend(part, local);
    if (!(trail ? extendTrail(*trail, local, part) : newTrail(local, part)))
        return false;
    // Recorded only on success: newTrail adds its handle to the list as its last step, so a part
    // that gave nothing leaves no handle to sweep out.
    m_touchedLists.push_back(part.handles);
    ++m_partsDone;
    return true;
}

Obj* Type::findTrailToExtend(const ScarPart& part, const vector3& local) const {
    for (const ScarHandle& handle : *part.handles) {
        // A ship's list holds the scars of every type: only one of this type is a trail.
        BattleScarManager::Object* scar = manager().resolveHandle(handle);
        if (!scar || &scar->getType() != this)
            continue;
        Obj* trail = static_cast<Obj*>(scar);
        // A pending command rules out a trail that another part has already changed in this hit,
        // which matters when parts share one list.
        if (trail->pending.command != Pending::None || trail->getSource() != m_source ||
            m_time - trail->getTime() > kExtendTime || trail->getMeshes().empty())
            continue;
        const ScarMeshEntry& last = *trail->getMeshes().back();
        // Triangle ids are only meaningful within one mesh, and mergeDash compares them, so the
        // last piece must have been cut from this part's mesh.
        if (last.piece && last.piece->getRefMesh() == part.mesh && !last.spheres.empty() &&
            (trail->getEndPoint() - local).lengthSq() < m_maxExtendDistSquared)
            return trail;
    }
    return nullptr;
}

bool Type::newTrail(const vector3& point, const ScarPart& part) {
    // The object has to exist first because makeDot adds its piece to it. On failure it is
    // destroyed before its handle has reached any list.
    const ScarHandle handle = manager().createObject(*this);
    Obj& trail = *trailOf(handle);
    ScarProjection projection;
    if (!makeDot(trail, point, ScarMeshEntry::StartDot, part, &projection)) {
        manager().destroyObject(handle);
        return false;
    }
    trail.setTime(m_time);
    trail.setFrame(projection.frame, projection.centre);
    trail.setTransform(part.transform);
    trail.setSphere(vector4::fromVector3(point, m_radius));
    // The frame becomes the trail's head only in commitPending; until then the head does not
    // describe this trail.
    trail.pending.command = Pending::Started;
    trail.pending.frame = m_dotFrame;
    part.handles->push_back(handle);
    m_touched.push_back(handle);
    return true;
}

// The shared end of making a dot or a dash: cut, then build into the pool.
bool Type::finishPiece(Obj& trail, const ScarPart& part, ScarMeshEntry::Kind kind, int textureIndex,
                       const vector3& point, ScarMeshEntry*& made) {
    // Works on what the caller has just gathered and projected into the shared scratch arrays, so
    // nothing else may fill them in between.
    ScarScratch& scratch = scarScratch();
    const bool dash = kind == ScarMeshEntry::Dash;
    cullOutsideTexSquare(scratch.vertices, scratch.indices, scratch.triangleIds, !dash, true);
    if (scratch.triangleIds.empty()) {
        // Having nothing left after the cut, or a piece that cannot be built, fails the whole hit
        // and not just this part.
        m_failed = true;
        return false;
    }
    ScarMeshEntry& entry = trail.addMeshEntry();
    entry.piece = manager().getVertexPool().createDecal();
    if (!entry.piece->build(*part.mesh, scratch.vertices, scratch.triangleIds)) {
        m_failed = true;
        trail.removeLastMeshEntry();
        return false;
    }
    entry.spheres.push_back(vector4::fromVector3(point, m_radius));
    entry.piece->setTextureIndex(textureIndex);
    entry.kind = kind;
    made = &entry;
    return true;
}

ScarMeshEntry* Type::makeDot(Obj& trail, const vector3& point, ScarMeshEntry::Kind kind, const ScarPart& part,
                             ScarProjection* projection) {
    ScarScratch& scratch = scarScratch();
    // A part with no triangles in reach is merely missed: null is returned without setting
    // m_failed, and the other parts carry on.
    if (gatherSphereTriangles(point, m_radius, *part.mesh, scratch.vertices, scratch.indices, scratch.triangleIds) == 0)
        return nullptr;
    if (m_partsDone == 0) {
        // A start dot has no direction yet and takes its frame from the surface. A closing dot
        // takes the dash's axes, moved to its own centre, which is why addDashAndDot makes the
        // dash first.
        if (kind == ScarMeshEntry::StartDot) {
            m_dotFrame = buildScarFrame(scratch.vertices, scratch.indices, point, m_radius);
        } else {
            m_dotFrame = m_dashFrame;
            m_dotFrame.origin = point;
        }
    }
    const ScarFrame& frame = m_dotFrame;
    const ScarProjection made = projectTexCoords(frame.origin, frame.normal, frame.uAxis, frame.vAxis, frame.scaleU,
                                                 frame.scaleV, m_radius, scratch.vertices);
    ScarMeshEntry* entry = nullptr;
    if (!finishPiece(trail, part, kind, m_dotTextureIndex, point, entry))
        return nullptr;
    if (projection)
        *projection = made;
    return entry;
}

ScarMeshEntry* Type::makeDash(Obj& trail, const vector3& point, const ScarPart& part) {
    // Must be read before finishPiece adds the dash, because the dash's own sphere is the trail's
    // end from then on.
    const vector3 previousEnd = trail.getEndPoint();
    ScarScratch& scratch = scarScratch();
    if (gatherSphereTriangles(point, m_radius, *part.mesh, scratch.vertices, scratch.indices, scratch.triangleIds) == 0)
        return nullptr;
    if (m_partsDone == 0) {
        m_dashFrame.origin = point;
        // Normal and scales come from the head, not from the new surface, so that the texture
        // keeps its size from one dash to the next.
        m_dashFrame.normal = trail.head.normal;
        m_dashFrame.scaleU = trail.head.scaleU;
        m_dashFrame.scaleV = trail.head.scaleV;
        directionFrame(point, previousEnd, m_dashFrame.normal, m_dashFrame.uAxis, m_dashFrame.vAxis);
    }
    const ScarFrame& frame = m_dashFrame;
    projectTexCoords(frame.origin, frame.normal, frame.uAxis, frame.vAxis, m_dashAspect * frame.scaleU, frame.scaleV,
                     m_radius, scratch.vertices);
    projectDashMaskCoords(frame.origin, previousEnd, frame, scratch.vertices);
    ScarMeshEntry* entry = nullptr;
    return finishPiece(trail, part, ScarMeshEntry::Dash, m_dashTextureIndex, point, entry) ? entry : nullptr;
}

// The mask runs from a quarter of its width at the origin to three quarters at the end point.
void Type::projectDashMaskCoords(const vector3& origin, const vector3& endPoint, const ScarFrame& frame,
                                 std::span<FatVertex> vertices) const {
    // For a dash of length 10 the scale is 0.05: the origin gets 0.25, the end point 0.25 + 0.5 =
    // 0.75, and a vertex 5 beyond the origin gets 0. A length of 0 would divide by zero, so all
    // vertices get 0.25 instead. Across, with scaleV 1 and radius 2, offsets of -2 and 2 give 0
    // and 1.
    const float length = std::fabs(frame.uAxis.dot(endPoint - origin));
    const float alongScale = length > 0.0f ? 0.5f / length : 0.0f;
    for (FatVertex& vertex : vertices) {
        const vector3 offset = vertex.position.xyz() - origin;
        vertex.uv[1] = {alongScale * frame.uAxis.dot(offset) + 0.25f,
                        frame.scaleV / (2.0f * m_radius) * frame.vAxis.dot(offset) + 0.5f};
    }
}

bool Type::extendTrail(Obj& trail, const vector3& point, const ScarPart& part) {
    bool made = true;
    // A trail that is still a lone start dot has no line to follow and goes straight to a dash and
    // a dot. Later hits may break off into a new trail, lengthen the last dash while they stay on
    // its line, or turn off with another dash when they leave it or lengthening fails.
    if (trail.getMeshes().back()->kind == ScarMeshEntry::Dot) {
        if (isShallowOrStretched(trail, point, part))
            return newTrail(point, part);
        if (isOffLine(trail, point, kSideTolerance * m_radius) || !lengthenLastDash(trail, point, part)) {
            made = addDashAndDot(trail, point, part);
            if (!made)
                return false;
        }
    } else {
        made = addDashAndDot(trail, point, part);
        if (!made)
            return false;
    }
    trail.setTime(m_time);
    trail.setTransform(part.transform);
    m_touched.push_back(trail.getHandle());
    return made;
}

bool Type::isShallowOrStretched(const Obj& trail, const vector3& point, const ScarPart& part) {
    // The surface is measured on the first part only; the later ones are compared through the same
    // m_dotFrame. With no triangles in reach there is nothing to compare, and the extension goes
    // on.
    if (m_partsDone == 0) {
        ScarScratch& scratch = scarScratch();
        if (gatherSphereTriangles(point, m_radius, *part.mesh, scratch.vertices, scratch.indices,
                                  scratch.triangleIds) == 0)
            return false;
        m_dotFrame = buildScarFrame(scratch.vertices, scratch.indices, point, m_radius);
    }
    if (trail.head.normal.dot(m_dotFrame.normal) < kLeastNormalAgreement)
        return true;
    // Guards the two divisions below; a scale that is 0 or NaN counts as not stretched.
    if (!(m_dotFrame.scaleU > 0.0f) || !(trail.head.scaleU > 0.0f))
        return false;
    // Scales of 1 and 0.75 give 1.33 and start a new trail, while 1 and 0.85 give 1.18 and do not.
    const float ratio = trail.head.scaleU / m_dotFrame.scaleU;
    return std::max(ratio, 1.0f / ratio) > kMostStretchRatio;
}

bool Type::isOffLine(const Obj& trail, const vector3& point, float tolerance) const {
    // Taking out the parts along the normal and along u leaves the distance to the side. A point 5
    // ahead and 0.3 beside the line is within a tolerance of 0.5, however far ahead it is.
    vector3 beside = point - trail.head.origin;
    beside -= trail.head.normal * trail.head.normal.dot(beside);
    beside -= trail.head.uAxis * trail.head.uAxis.dot(beside);
    return beside.lengthSq() > tolerance * tolerance;
}

bool Type::lengthenLastDash(Obj& trail, const vector3& point, const ScarPart& part) {
    // The shortest trail with a dash to lengthen is start dot, dash, dot.
    if (trail.getMeshes().size() < 3)
        return false;
    // The old dot and dash are set aside whole, and the work is done on a copy of the dash, so
    // that either this method or discardPending can put them back.
    std::unique_ptr<ScarMeshEntry> heldDot = trail.takeLastMeshEntry();
    std::unique_ptr<ScarMeshEntry> heldDash = trail.takeLastMeshEntry();
    // With both pieces taken off, the trail's end is the last sphere of the piece before the dash,
    // which is where the dash begins.
    const vector3 start = trail.getEndPoint();
    ScarMeshEntry& dash = trail.addMeshEntryCopy(*heldDash);

    // The new end is pulled back onto the dash's line. With the head at the origin and v along y,
    // a hit at (4, 0.5, 0) ends the dash at (4, 0, 0).
    const vector3 offset = point - trail.head.origin;
    const vector3 end =
        offset.isZero() ? point : trail.head.origin + offset - trail.head.vAxis * trail.head.vAxis.dot(offset);
    if (const ScarMeshEntry* dot = makeDot(trail, end, ScarMeshEntry::Dot, part, nullptr)) {
        if (mergeDash(trail, dash, *dot, end, start, part)) {
            trail.pending.command = Pending::Lengthened;
            // Held until endScar decides: commitPending frees them, discardPending hangs them back
            // on the trail.
            trail.pending.heldDot = std::move(heldDot);
            trail.pending.heldDash = std::move(heldDash);
            trail.pending.sphere = mergeSpheres(vector4::fromVector3(end, m_radius), trail.getSphere());
            return true;
        }
        trail.removeLastMeshEntry();
    }
    // The copied dash goes, then the originals return in trail order, dash before dot, because
    // extendTrail looks at the last piece's kind.
    trail.removeLastMeshEntry();
    trail.appendMeshEntry(std::move(heldDash));
    trail.appendMeshEntry(std::move(heldDot));
    return false;
}

// The dash keeps the triangles that it has and gains those of the new dot that it lacks.
bool Type::mergeDash(Obj& trail, ScarMeshEntry& dash, const ScarMeshEntry& dot, const vector3& end,
                     const vector3& start, const ScarPart& part) {
    ScarScratch& scratch = scarScratch();
    // Replaces the scratch contents that makeDot left; the dot's triangles are read from its piece
    // further down instead.
    dash.piece->rebuildVertices(scratch.vertices, scratch.indices, scratch.triangleIds);

    static std::vector<bool> marks;  // by triangle id; all clear between calls
    // Only ever grows, so that ids of the largest mesh met so far fit. Clearing just the ids that
    // were set is cheaper than wiping it on each call.
    marks.resize(std::max(marks.size(), part.mesh->getNumTriangles()));
    for (const std::uint16_t id : scratch.triangleIds)
        marks[id] = true;
    std::vector<std::uint16_t> newIds;
    // If the dash has triangles 4, 5 and 6 and the dot has 6 and 7, only 7 is new. Adding 6 again
    // would draw it twice.
    for (const std::uint16_t id : dot.piece->getTriangleIds()) {
        if (!marks[id])
            newIds.push_back(id);
    }
    for (const std::uint16_t id : scratch.triangleIds)
        marks[id] = false;

    if (!newIds.empty()) {
        std::vector<FatVertex> added;
        gatherTriangles(newIds, *part.mesh, added);
        // The head is not moved by lengthening, so the added triangles get coordinates that
        // continue those of the old ones.
        const ScarFrame& head = trail.head;
        projectTexCoords(head.origin, head.normal, head.uAxis, head.vAxis, head.scaleU * m_dashAspect, head.scaleV,
                         m_radius, added);
        for (const FatVertex& vertex : added) {
            scratch.indices.push_back(static_cast<std::uint16_t>(scratch.vertices.size()));
            scratch.vertices.push_back(vertex);
        }
        scratch.triangleIds.insert(scratch.triangleIds.end(), newIds.begin(), newIds.end());
    }
    // Done for old and new vertices alike, because the dash is longer now and its mask has to
    // stretch from the new end to the start.
    projectDashMaskCoords(end, start, trail.head, scratch.vertices);
    if (!dash.piece->build(*part.mesh, scratch.vertices, scratch.triangleIds)) {
        m_failed = true;
        return false;
    }
    dash.spheres.push_back(vector4::fromVector3(end, m_radius));
    return true;
}

bool Type::addDashAndDot(Obj& trail, const vector3& point, const ScarPart& part) {
    // The pieces are owned one by one through pointers, so this stays valid while makeDash adds to
    // the list.
    ScarMeshEntry* last = trail.getMeshes().back().get();
    if (!makeDash(trail, point, part))
        return false;
    bool made = true;
    if (last->kind == ScarMeshEntry::StartDot && last->piece && !last->spheres.empty()) {
        // The start dot was laid before the trail had a direction. Now that one is known, its
        // texture is turned to line up with the first dash, still centred on the dot's own sphere.
        ScarFrame frame = m_dashFrame;
        frame.origin = last->spheres.front().xyz();
        ScarScratch& scratch = scarScratch();
        last->piece->rebuildVertices(scratch.vertices, scratch.indices, scratch.triangleIds);
        projectTexCoords(frame.origin, frame.normal, frame.uAxis, frame.vAxis, frame.scaleU, frame.scaleV, m_radius,
                         scratch.vertices);
        if (!last->piece->build(*part.mesh, scratch.vertices, scratch.triangleIds)) {
            m_failed = true;
            made = false;
        }
    }
    if (!makeDot(trail, point, ScarMeshEntry::Dot, part, nullptr)) {
        // A dash is never left without its closing dot, so the one just made is taken off again.
        trail.removeLastMeshEntry();
        return false;
    }
    trail.pending.command = Pending::DashAndDot;
    // Kept apart from trail.head, which goes on describing the trail as it was until the hit is
    // committed.
    trail.pending.frame = m_dashFrame;
    trail.pending.sphere = mergeSpheres(vector4::fromVector3(point, m_radius), trail.getSphere());
    return made;
}

void Type::commitPending(Obj& trail) const {
    // Going back to None at the end is what lets findTrailToExtend pick this trail for the next
    // hit. Lengthening leaves the head alone, as the dash still lies in the same frame.
    TrailPending& pending = trail.pending;
    switch (pending.command) {
    case Pending::None: break;
    case Pending::Started: trail.head = pending.frame; break;
    case Pending::DashAndDot:
        trail.head = pending.frame;
        trail.setSphere(pending.sphere);
        break;
    case Pending::Lengthened:
        pending.heldDot.reset();
        pending.heldDash.reset();
        trail.setSphere(pending.sphere);
        break;
    }
    pending.command = Pending::None;
}

// The command stays, so that a trail whose change was undone is never extended again.
void Type::discardPending(Obj& trail) const {
    // Each case takes off exactly the pieces that its command added. Undoing Started empties the
    // trail, which tells endScar to destroy the object.
    TrailPending& pending = trail.pending;
    switch (pending.command) {
    case Pending::None: break;
    case Pending::Started: trail.removeLastMeshEntry(); break;
    case Pending::DashAndDot:
        trail.removeLastMeshEntry();
        trail.removeLastMeshEntry();
        break;
    case Pending::Lengthened:
        trail.removeLastMeshEntry();
        trail.removeLastMeshEntry();
        trail.appendMeshEntry(std::move(pending.heldDash));
        trail.appendMeshEntry(std::move(pending.heldDot));
        break;
    }
}

void Type::endScar() {
    BattleScarManager& scars = manager();
    if (m_failed) {
        // Objects are destroyed first and the lists swept after, since only then are their handles
        // dead. The ship's stats need no undoing: they are not touched before the success path
        // below.
        for (const ScarHandle& handle : m_touched) {
            Obj* trail = trailOf(handle);
            if (!trail)
                continue;
            discardPending(*trail);
            if (trail->getMeshes().empty())
                scars.destroyObject(handle);
        }
        m_touched.clear();
        for (ScarHandleList* list : m_touchedLists)
            scars.removeDeadHandles(*list);
        return;
    }
    if (m_touched.empty())
        return;

    // The hit's damage is split evenly: 30 over 3 touched trails adds 10 to each.
    const float share = m_hit.damage / static_cast<float>(m_touched.size());
    for (const ScarHandle& handle : m_touched) {
        Obj& trail = *trailOf(handle);
        const float old = trail.getDamageShare();
        const int oldTriangles = trail.getTriangleCount();
        trail.setDamageShare(old + share);
        trail.setSource(m_source);
        // The old count was read above; this one includes the pieces just added, and the stats
        // below need the difference.
        trail.recountTriangles();
        commitPending(trail);
        // A trail with no share so far is counted as a new scar. One that goes from a share of 10
        // and 40 triangles to 15 and 55 reports a rise of 5 and 15, with its new totals.
        if (old == 0.0f)
            m_stats->addObject(trail.getDamageShare(), trail.getTriangleCount());
        else
            m_stats->adjust(share, trail.getTriangleCount() - oldTriangles, old + share, trail.getTriangleCount());
    }
    random().randFloat();  // drawn and not used, so that the effects that follow draw what they always drew
    startRandomEffect(m_transitionFxNames);
    // The chance is drawn even when there are no effects to start, which keeps the stream in step
    // between types with and without them.
    if (const float chance = random().randFloat(); !m_fxNames.empty() && m_fxProbability > chance)
        startRandomEffect(m_fxNames);
    // Starts the time in which usesHealthCap lifts the cap for this type on this ship.
    m_stats->setTypeValue(this, m_time);
    m_touched.clear();
}

void Type::startRandomEffect(const std::vector<std::string>& names) {
    if (names.empty() || m_touched.empty())
        return;
    const std::string& name = names[pickScarIndex(random().randFloat(), static_cast<int>(names.size()))];
    // Only the first touched trail carries the effect, so a hit that spans several parts does not
    // start it several times.
    if (BattleScarManager::Object* first = manager().resolveHandle(m_touched.front()))
        startScarEffect(*first, name, m_radius);
}

// Drawing

int Type::knownTexture(int index) const {
    // An index outside the list falls back to the first texture, so the callers can index
    // m_textures and m_isDash without a test.
    return index >= 0 && index < static_cast<int>(m_textures.size()) ? index : 0;
}

void Type::bindTextures(int index) {
    m_textures[index]->bind(0);
    if (m_isDash[index] && m_dashMask) {
        // The state found here is kept in one member, so each call must be followed by
        // unbindTextures with the same index before the next bind.
        m_secondUnitWasOn = gl().setState(RenderState::Texture1, true);
        m_dashMask->bind(1);
        Texture::setUnitMode(1, TextureMode::Modulate);
    }
}

void Type::unbindTextures(int index) {
    if (m_isDash[index] && m_dashMask) {
        Texture::setUnitMode(1, TextureMode::Replace);
        gl().setState(RenderState::Texture1, m_secondUnitWasOn);
    }
}

void Type::draw(const QueuedDraw& item) const {
    gl().setColour({item.fade, item.fade, item.fade, item.fade});
    gl().pushMatrix();
    gl().multMatrix(item.transform);
    item.entry->piece->render();
    gl().popMatrix();
}

void Type::addTrail(const Obj& trail) {
    VertexPool& pool = manager().getVertexPool();
    const auto drawNow = [&](const ScarMeshEntry& entry) {
        const int index = knownTexture(entry.piece->getTextureIndex());
        // A pool that cannot be applied skips the piece, and unapply is then not called either.
        if (!pool.apply(m_isDash[index] ? kDashMask : kDotMask))
            return;
        bindTextures(index);
        draw({&entry, trail.getTransform(), trail.getFade()});
        unbindTextures(index);
        pool.unapply();
    };
    for (const auto& entry : trail.getMeshes()) {
        if (!entry->piece)
            continue;
        // The queue keeps a plain pointer to the piece, so a trail must not lose pieces between
        // this call and endRender.
        if (m_batchRender)
            m_queue[knownTexture(entry->piece->getTextureIndex())].push_back(
                {entry.get(), trail.getTransform(), trail.getFade()});
        else if (!m_dashOverDot || entry->kind != ScarMeshEntry::Dash)
            drawNow(*entry);
    }
    // The first pass left the dashes out; drawing them now puts them on top of this trail's dots.
    // When batching, m_dashOverDot is not consulted here.
    if (!m_batchRender && m_dashOverDot) {
        for (const auto& entry : trail.getMeshes()) {
            if (entry->piece && entry->kind == ScarMeshEntry::Dash)
                drawNow(*entry);
        }
    }
}

void Type::endRender() {
    VertexPool& pool = manager().getVertexPool();
    for (auto& [index, draws] : m_queue) {
        if (!draws.empty() && pool.apply(m_isDash[index] ? kDashMask : kDotMask)) {
            bindTextures(index);
            for (const QueuedDraw& item : draws)
                draw(item);
            unbindTextures(index);
            pool.unapply();
        }
        // Cleared even when nothing was drawn, or pointers to pieces would be carried into the
        // next pass.
        draws.clear();
    }
}

// Objects

vector3 Obj::getEndPoint() const {
    // A lengthened dash gains a sphere for each new end, so the last sphere of the last piece is
    // the newest point. Without pieces or spheres, the centre of the scar's sphere stands in.
    const auto& meshes = getMeshes();
    if (meshes.empty() || meshes.back()->spheres.empty())
        return getSphere().xyz();
    return meshes.back()->spheres.back().xyz();
}

void Obj::addToRenderBatch() {
    static_cast<Type&>(getType()).addTrail(*this);
}

bool Obj::isNear(const vector3& localPoint, float distanceSquared) const {
    if (!(distanceSquared > (localPoint - getSphere().xyz()).lengthSq()))
        return false;
    // The emptiness test must come first, since closestSphereDistanceSquared needs at least one
    // sphere.
    return std::ranges::any_of(getMeshes(), [&](const auto& entry) {
        return !entry->spheres.empty() && entry->closestSphereDistanceSquared(localPoint) < distanceSquared;
    });
}

}  // namespace BattleScarTrail
