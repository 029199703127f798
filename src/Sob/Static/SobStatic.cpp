/*
 * Answers questions about a type that its objects share: its families, its collision box, and the
 * detail level and goblin fade for a distance. Family indices are resolved through FamilyList,
 * with an empty family standing in for an unknown index. The detail switches at the top are common
 * to all types and overrule the distances of each one.
 */
#include "Sob/Static/SobStatic.h"

#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Static/ModelLoadContext.h"

#include <algorithm>

namespace {

constexpr const char* kHullLessFamily = "SMALL";

/// The switches that the render script library offers.
struct DetailOverrides {
    bool goblinFading = true;
    bool forceLOD = false;
    unsigned forcedLevel = 0;  // 0 is the finest level with its goblins, 1 the same without
} s_overrides;

int longAxisOf(const vector3& e) {
    // Half extents of (1, 5, 2) give axis 1, and (1, 2, 5) give axis 2.
    if (e.x < e.y && e.y > e.z)
        return 1;
    return e.y < e.z && e.x < e.z ? 2 : 0;
}

const Family& entry(const FamilyList::FamilyKind& kind, std::int32_t index) {
    // Static, so that callers can hold the reference although the lookup found nothing.
    static const Family none;
    const Family* family = kind.get(index);
    return family ? *family : none;
}

}  // namespace

AvoidanceShape AvoidanceShape::of(const OBB& model) {
    constexpr float kCoreShare = 0.8f;

    // Half extents of (2, 3, 10) give axis 2 and a core of 0.8 * 3 = 2.4. The two end points lie
    // 10 - 2.4 = 7.6 either side of the centre, so the core's round ends just reach the ends of
    // the box. The last value is the length of (2, 3, 2.4), about 4.33.
    const int axis = longAxisOf(model.halfExtents);
    vector3 girth = model.halfExtents;
    girth[axis] = 0.0f;
    const float core = kCoreShare * std::max({girth.x, girth.y, girth.z});
    girth[axis] = core;
    vector3 halfLength;
    halfLength[axis] = model.halfExtents[axis] - core;
    return {model.centre + halfLength, model.centre - halfLength, core, girth.length()};
}

SobStatic::SobStatic(std::string_view name, SobType type) : type(type), name(name) {}

SobStatic::~SobStatic() = default;

void SobStatic::prepareReload() {
    // While upLOD is empty, getLODForDistance() answers 0 for every distance.
    upLOD.clear();
    downLOD.clear();
    shipPatchList.clear();
}

const OBB& SobStatic::modelRootBox() const {
    static const OBB none{};
    const JointNode* root = model ? model->jointTree->getRoot() : nullptr;
    return root ? root->getCollisionBox() : none;
}

bool SobStatic::usesCollisionHulls() const {
    return getCollisionFamilyEntry().name != kHullLessFamily;
}

std::int32_t SobStatic::getAttackFamily() const {
    if (AttackFamily == kNoFamily)
        dbFatalf(
            "Could not find an attack family for ship name %s!\r\nCheck spelling and capitalisation in the level file",
            name.c_str());
    return AttackFamily;
}

const Family& SobStatic::getAttackFamilyEntry() const {
    return entry(FamilyList::instance().attack, getAttackFamily());
}

const Family& SobStatic::getBuildFamilyEntry() const {
    return entry(FamilyList::instance().build, getBuildFamily());
}

const Family& SobStatic::getDockFamilyEntry() const {
    return entry(FamilyList::instance().dock, getDockFamily());
}

const Family& SobStatic::getAvoidanceFamilyEntry() const {
    return entry(FamilyList::instance().avoidance, getAvoidanceFamily());
}

const Family& SobStatic::getCollisionFamilyEntry() const {
    return entry(FamilyList::instance().collision, getCollisionFamily());
}

const Family& SobStatic::getDisplayFamilyEntry() const {
    return entry(FamilyList::instance().display, getDisplayFamily());
}

const Family& SobStatic::getAutoFormationFamilyEntry() const {
    return entry(FamilyList::instance().autoFormation, getAutoFormationFamily());
}

const Family& SobStatic::getArmourFamilyEntry() const {
    return entry(FamilyList::instance().armour, getArmourFamily());
}

const Family& SobStatic::getUnitCapsFamilyEntry() const {
    return entry(FamilyList::instance().unitCaps, getUnitCapsFamily());
}

const Family& SobStatic::getUnitCapsShipTypeEntry() const {
    return entry(FamilyList::instance().unitCapsShipType, getUnitCapsShipType());
}

unsigned SobStatic::getLODForDistance(float distance, unsigned current) const {
    if (upLOD.empty())
        return 0;
    if (s_overrides.forceLOD)
        return std::max(s_overrides.forcedLevel, 1u) - 1;

    // Separate thresholds keep the level from flickering at a border. upLOD must ascend for the
    // search. With upLOD {1000, 2000} and downLOD {800, 1800}, level 0 becomes 1 at 1000; coming
    // back, 900 keeps level 1 and only a distance below 800 returns to 0.
    const auto level = static_cast<unsigned>(std::ranges::upper_bound(upLOD, distance) - upLOD.begin());
    const bool nearEnough = level >= downLOD.size() || downLOD[level] > distance;
    return level > current || nearEnough ? level : current;
}

float SobStatic::getGoblinFade(float distance) const {
    if (s_overrides.forceLOD)
        return s_overrides.forcedLevel == 0 ? 1.0f : 0.0f;
    // Both distances at zero mean that the type's goblins never fade.
    if ((goblinsStartFade == 0.0f && goblinsOff == 0.0f) || distance < goblinsStartFade)
        return 1.0f;
    if (distance > goblinsOff)
        return 0.0f;
    // Asked after the far limit, so without fading the goblins stay whole up to goblinsOff and
    // then vanish at once.
    if (!s_overrides.goblinFading)
        return 1.0f;

    const float range = goblinsOff - goblinsStartFade;
    // With a start of 1000 and an end of 2000, a distance of 1250 gives 0.75. When start and end
    // are equal, the check avoids a division by zero.
    return range == 0.0f ? 0.0f : 1.0f - (distance - goblinsStartFade) / range;
}

void SobStatic::setGoblinFading(bool on) {
    s_overrides.goblinFading = on;
}

void SobStatic::setForceLOD(bool force) {
    s_overrides.forceLOD = force;
}

void SobStatic::setForcedLODLevel(unsigned level) {
    s_overrides.forcedLevel = level;
}
