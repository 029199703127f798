/*
 * Keeps the handles of an object's scars in one list per joint, while BattleScarManager holds the
 * scars themselves. addScar() offers the manager the decals of the joints together with the lists
 * to file a new scar in, and update() then moves the lists with their joints. m_stats goes along
 * with each request to add or heal. After a load the order is load() and then rebuild(); the
 * joints may arrive before, between or after them.
 */
#include "SimVis/RenderModelScars.h"

#include "Debug/Debug.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Universe.h"
#include "SimVis/RenderAnim/ModelDrawing.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Collision/CollisionMesh.h"
#include "Sob/Sob.h"
#include "Sob/SobWithMesh.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>
#include <cmath>

namespace {

/// Scars are positioned and drawn only at the two finest levels of detail.
constexpr unsigned kCoarsestScarredLevel = 1;

}  // namespace

RenderModelScars::RenderModelScars(Sob& sob, bool initialise) : m_sob(sob) {
    if (initialise)
        this->initialise();
}

RenderModelScars::~RenderModelScars() {
    releaseAll();
}

void RenderModelScars::initialise() {
    // Starting from the present health keeps the first updateDamage() from taking it for a repair.
    m_lastHealth = m_sob.getHealth();
    m_stats.setHealthPerTriangle(m_sob.getMaxHealth(), getTriangleBudget());
}

int RenderModelScars::getTriangleBudget() const {
    const BattleScarManager* manager = BattleScarManager::instance();
    const float scale = manager ? manager->getTriangleBudgetScale() : 1.0f;
    const SobStatic& type = m_sob.getSobStatic();
    const float budget =
        static_cast<float>(type.battleScarMaxTriBase) + scale * static_cast<float>(type.battleScarMaxTriInc);
    // A base of 100 and an increment of 50 at scale 2 give 200. Less than 1, 1e9 or more, and NaN
    // all give 0, which addScar() takes as no scars at all; the upper bound also keeps the cast
    // within an int.
    return budget >= 1.0f && budget < 1.0e9f ? static_cast<int>(budget) : 0;
}

void RenderModelScars::setJoints(MeshAnimatorList* animators) {
    m_animators = animators;
    if (m_animators)
        fitListsToModel();
}

// Needs m_animators, which each caller tests first. With 5 lists and 3 joints, the scars of lists
// 3 and 4 are destroyed before resize() drops the handles to them; with fewer lists than joints,
// empty ones are added.
void RenderModelScars::fitListsToModel() {
    const std::size_t joints = m_animators->getJointStates().size();
    if (m_jointLists.size() > joints) {
        if (BattleScarManager* manager = BattleScarManager::instance()) {
            for (std::size_t k = joints; k < m_jointLists.size(); ++k) {
                for (const ScarHandle& handle : m_jointLists[k])
                    manager->destroyObject(handle);
            }
        }
    }
    m_jointLists.resize(joints);
}

void RenderModelScars::releaseAll() {
    if (BattleScarManager* manager = BattleScarManager::instance()) {
        for (const ScarHandleList& list : m_jointLists) {
            for (const ScarHandle& handle : list)
                manager->destroyObject(handle);
        }
    }
    // The lists are emptied but not removed, so their number still matches the joints.
    for (ScarHandleList& list : m_jointLists)
        list.clear();
    m_stats.reset();
}

// Adding scars

ScarResult RenderModelScars::addScar(std::string_view typeName, const ScarHit& hit, float time,
                                     const WeaponFireStatic* source) {
    BattleScarManager* manager = BattleScarManager::instance();
    const int budget = getTriangleBudget();
    if (!m_animators || budget == 0 || !manager)
        return ScarResult::NotAdded;

    const matrix4 world = getSobRenderTransform(m_sob);
    const std::span<const JointState> joints = m_animators->getJointStates();
    m_parts.clear();
    // The decals of a joint share that joint's list. The parts hold bare pointers to the decals
    // and into m_jointLists, so they serve this one request only, and the lists must not be
    // resized before it ends.
    for (std::size_t k = 0; k < joints.size() && k < m_jointLists.size(); ++k) {
        for (const auto& decal : getDecalRefs(*joints[k].node))
            m_parts.push_back({decal.get(), &m_jointLists[k], world * joints[k].world});
    }
    ScarResult result = ScarResult::NotAdded;
    manager->addScar(typeName, hit, time, source, budget, m_sob.getMaxHealth(), m_sob.getHealth(), m_stats, m_parts,
                     result);
    return result;
}

int RenderModelScars::addRandomScars(std::string_view typeName, int count) {
    // A script can ask this of any ship, and some have no hull: that costs it the scars, not the game.
    const CollisionMesh* hull = findHull();
    if (!hull) {
        dbWarningf("Unable to generate battle scars for (%s) as there is no collision mesh!",
                   m_sob.getSobName().c_str());
        return 0;
    }
    const float time = Universe::instance().getTotalTime();
    int made = 0;
    // Failures are counted over the whole call and not in a row, so successes in between do not
    // reset them. A cap ends the loop at once, and a count of 0 or less makes none.
    for (int failed = 0; made < count && failed < kMostFailedAttempts;) {
        const ScarHit hit = randomHit(*hull);
        const ScarResult result = addScar(typeName, hit, time, nullptr);
        if (result == ScarResult::Made)
            ++made;
        else if (result == ScarResult::HealthCap || result == ScarResult::TriangleCap)
            break;
        else
            ++failed;
    }
    return made;
}

const CollisionMesh* RenderModelScars::findHull() const {
    if (!m_animators)
        return nullptr;
    for (const JointState& joint : m_animators->getJointStates()) {
        // Three indices make one triangle, the least that randomHit() can work with: with none,
        // its triangles - 1 would wrap round to a huge index. The first joint that qualifies
        // supplies the hull.
        if (const CollisionMesh* hull = joint.node->getCollisionMesh(); hull && hull->getIndices().size() >= 3)
            return hull;
    }
    return nullptr;
}

// A point of a triangle picked by the square root of a uniform number, so that later triangles come up more often.
ScarHit RenderModelScars::randomHit(const CollisionMesh& hull) const {
    RandomStream& random = gameRandom().m_randyRender;
    const std::vector<std::uint16_t>& indices = hull.getIndices();
    const std::vector<vector3>& vertices = hull.getVertices();
    const std::size_t triangles = indices.size() / 3;
    // Of 100 triangles, a draw of 0.25 has the root 0.5 and picks triangle 50. The min() below
    // covers a draw of 1, which would land one past the last.
    const float pick = std::sqrt(random.randFloat()) * static_cast<float>(triangles);
    const std::size_t triangle = std::min(triangles - 1, static_cast<std::size_t>(pick));
    const vector3& a = vertices[indices[3 * triangle]];
    const vector3& b = vertices[indices[3 * triangle + 1]];
    const vector3& c = vertices[indices[3 * triangle + 2]];
    const vector3 normal = (b - a).cross(c - a).normalized();
    const float d = random.randFloat();
    const float f = random.randFloat();
    // For d and f from 0 to 1 the weights add up to 1 and none is negative, which keeps the point
    // in the triangle: 0.5 and 0.5 give 0.5, 0.25 and 0.25.
    const vector3 point = a * d + b * ((1.0f - d) * f) + c * ((1.0f - d) * (1.0f - f));

    const SobWithMesh* body = m_sob.asSobWithMesh();
    const matrix4 render = body ? getRenderTransform(*body) : getSobRenderTransform(m_sob);
    const vector3 worldNormal = render.transformDirection(normal);
    return {render * point, -worldNormal, worldNormal, 0.0f};
}

// Damage and drawing

void RenderModelScars::updateDamage() {
    if (!m_animators)
        return;
    const float health = m_sob.getHealth();
    const float damage = m_sob.getMaxHealth() - health;
    BattleScarManager* manager = BattleScarManager::instance();
    // Only a rise since the last call can heal. If the health falls from 1000 to 400 and is then
    // repaired to 600, the second call sees 600 against 400 and passes on a damage of 400.
    if (manager && health > m_lastHealth && manager->needsHeal(damage, m_stats))
        manager->heal(damage, Universe::instance().getTotalTime(), m_stats, m_jointLists);  // scars keep game time
    m_lastHealth = health;
}

void RenderModelScars::update(const Camera& camera, float renderTime, float fade, bool inHyperspace) {
    BattleScarManager* manager = BattleScarManager::instance();
    if (!m_animators || !manager || !BattleScarManager::areScarsAllowed() || !m_sob.asSobWithMesh())
        return;
    // positionScars() relies on the tests above for its joints and its SobWithMesh. While the
    // object is in a window, drawInWindow() does the placing.
    if (!inHyperspace && isShownAt(camera))
        positionScars(*manager, fade);
}

void RenderModelScars::drawInWindow(const Camera& camera, float fade) {
    BattleScarManager* manager = BattleScarManager::instance();
    if (!m_animators || !manager || !BattleScarManager::areScarsAllowed() || !isShownAt(camera))
        return;
    for (const ScarHandleList& list : m_jointLists)
        manager->clearEffects(list);
    positionScars(*manager, fade);
    manager->setClipPlaneOn(true);
    manager->render(camera);
    manager->setClipPlaneOn(false);
}

bool RenderModelScars::isShownAt(const Camera& camera) const {
    const SobWithMesh* body = m_sob.asSobWithMesh();
    // Levels count up from the finest, so 0 and 1 pass and 2 does not. An object without a mesh
    // answers false, which is why drawInWindow() needs no test of its own for one.
    return body && !m_sob.isCulled() && getLODForCamera(*body, camera) <= kCoarsestScarredLevel;
}

void RenderModelScars::positionScars(BattleScarManager& manager, float fade) {
    const matrix4 render = getRenderTransform(*m_sob.asSobWithMesh());
    const std::span<const JointState> joints = m_animators->getJointStates();
    for (std::size_t k = 0; k < joints.size() && k < m_jointLists.size(); ++k) {
        if (m_jointLists[k].empty())
            continue;
        manager.setTransform(m_jointLists[k], render * joints[k].world);
        manager.markVisible(m_jointLists[k], fade);
    }
}

// Saving

void RenderModelScars::save(SaveGameData& data) const {
    // load() reads in this same order: count, lists, last health, stats.
    data.stream().writeCount(m_jointLists.size());
    for (const ScarHandleList& list : m_jointLists)
        BattleScarManager::saveHandleList(data, list);
    data.stream().writeFloat(m_lastHealth);
    m_stats.save(data);
}

// The count is only what the file says: the lists are fitted to the model once its joints are known.
void RenderModelScars::load(SaveGameData& data) {
    constexpr std::size_t kLeastBytesOfAList = 2 * sizeof(std::uint32_t);
    // Must come first: the lists about to be overwritten hold the handles by which the present
    // scars are destroyed.
    releaseAll();
    m_jointLists.resize(data.stream().readCount(kLeastBytesOfAList));
    for (ScarHandleList& list : m_jointLists)
        BattleScarManager::restoreHandleList(data, list);
    m_lastHealth = data.stream().readFloat();
    m_stats.restore(data);
    if (m_animators)
        fitListsToModel();
}

void RenderModelScars::rebuild() {
    // Puts the object's present health over the one that load() read. Fitting comes before the
    // refresh, so that lists beyond the known joints are gone by then.
    initialise();
    if (m_animators)
        fitListsToModel();
    if (BattleScarManager* manager = BattleScarManager::instance()) {
        for (ScarHandleList& list : m_jointLists)
            manager->refreshList(list);
    }
}
