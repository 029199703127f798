/*
 * Builds a tree of places from a script, copies it for each group, and decides which squadron sits
 * where. assignSquadron() walks the tree from the top through assignAmong(), which may push a
 * faster squadron out and seat it again. Places hold squadron IDs that are looked up at each use,
 * so a squadron that loses its last ship vacates its place without any call. Seating goes through
 * setSquadron(), which refreshes the spacing that getOffset() and getSpeedFraction() multiply the
 * offsets by.
 */
#include "Squadron/StrikeGroupFormation.h"

#include "Command/FormationCommands/FormationCommand.h"
#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"
#include "Util/Text.h"

#include <algorithm>
#include <limits>

namespace {

/// A script's tables nest deeper than this only when one contains itself.
constexpr int kDeepestScript = 64;

// The remainder keeps the shift below 32, as a larger one would be undefined. Family 3 gives 8,
// and so does family 35; the cast makes a negative index usable too.
std::uint32_t familyBit(std::int32_t attackFamily) {
    return 1u << (static_cast<unsigned>(attackFamily) % std::numeric_limits<std::uint32_t>::digits);
}

float topSpeedOf(const Squadron& squadron) {
    return squadron.getShipStatic()->mainEngineMaxSpeed;
}

// Half the extent of the first formation, or 0 for a missing squadron or one without a formation.
float radiusOf(const Squadron* squadron) {
    return squadron && squadron->getFirstFormation() ? 0.5f * squadron->getFirstFormation()->getExtent() : 0.0f;
}

}  // namespace

// Children are marked NotNull because the walks over the tree dereference them unchecked.
const SaveTable StrikeGroupFormationNode::s_fields{
    "StrikeGroupFormationNode",
    {saveField<&StrikeGroupFormationNode::m_parent>("m_parent", Deterministic),
     saveField<&StrikeGroupFormationNode::m_children>("m_children", Deterministic | NotNull),
     saveField<&StrikeGroupFormationNode::m_familyFlags>("m_familyFlags", Deterministic),
     saveField<&StrikeGroupFormationNode::m_squadID>("m_squadID", Deterministic),
     saveField<&StrikeGroupFormationNode::m_vectorFromParent>("m_vectorFromParent", Deterministic),
     saveField<&StrikeGroupFormationNode::m_vectorFromRoot>("m_vectorFromRoot", Deterministic),
     saveField<&StrikeGroupFormationNode::m_name>("m_name", Deterministic),
     saveField<&StrikeGroupFormationNode::m_spacing>("m_spacing", Deterministic)}};

StrikeGroupFormationNode::StrikeGroupFormationNode(Scriptory& script, StrikeGroupFormationNode* parent)
    : SaveObject(false), m_parent(parent), m_vectorFromParent(script.GetOr("OffsetFromParent", vector3())),
      m_name(script.GetOr("Name", "")) {
    int depth = 0;
    // Counts the ancestors before any children are read, as a table that contains itself would
    // otherwise recurse without end. 64 ancestors pass; 65 are fatal.
    for (const StrikeGroupFormationNode* node = parent; node; node = node->m_parent)
        if (++depth > kDeepestScript)
            dbFatalf("The strike group place '%s' is among its own children", m_name.c_str());

    // Blank entries are skipped. A place that names no family keeps flags of 0 and accepts nobody,
    // so below the root it is filled only in the second pass of assignSquadron().
    for (const std::string& family : splitText(script.GetOr("DesiredShipTypes", ""), ","))
        if (const std::string_view name = trim(family); !name.empty())
            m_familyFlags |= familyBit(FamilyList::instance().attack.getIndex(name));

    const auto children = script.Enter("Children");
    script.ForEachTable(
        [&](const std::string&) { addChild(std::make_unique<StrikeGroupFormationNode>(script, this)); });
}

// The squadron ID and the spacing are deliberately not copied and start at 0. Each copied child is
// linked to its new parent, not to the original's.
StrikeGroupFormationNode::StrikeGroupFormationNode(const StrikeGroupFormationNode& original,
                                                   StrikeGroupFormationNode* parent)
    : m_parent(parent), m_familyFlags(original.m_familyFlags), m_vectorFromParent(original.m_vectorFromParent),
      m_vectorFromRoot(original.m_vectorFromRoot), m_name(original.m_name) {
    for (const auto& child : original.m_children)
        m_children.push_back(std::make_unique<StrikeGroupFormationNode>(*child, this));
}

void StrikeGroupFormationNode::postLoad() {
    // getOffset() and getRoot() climb by these links, so each must agree with the tree that owns
    // the child.
    for (const auto& child : m_children)
        saveCheck(child->m_parent == this, "the places of a strike group");
}

void StrikeGroupFormationNode::addChild(std::unique_ptr<StrikeGroupFormationNode> child) {
    child->m_vectorFromRoot = (m_vectorFromRoot + child->m_vectorFromParent).normalized();
    m_children.push_back(std::move(child));
}

// Who is where

Squadron* StrikeGroupFormationNode::getSquadron() const {
    // ID 0 marks a vacant place, so no seated squadron may have it.
    Squadron* squadron = m_squadID != 0 ? Universe::instance().findSquadronByID(m_squadID) : nullptr;
    return squadron && squadron->hasShips() ? squadron : nullptr;
}

StrikeGroupFormationNode* StrikeGroupFormationNode::findNodeOfSquadron(const Squadron& squadron) {
    // Compares the stored ID and not getSquadron(), so a squadron that has lost all its ships can
    // still be found and removed.
    if (m_squadID == squadron.getID())
        return this;
    for (const auto& child : m_children)
        if (StrikeGroupFormationNode* node = child->findNodeOfSquadron(squadron))
            return node;
    return nullptr;
}

bool StrikeGroupFormationNode::acceptsSquadron(const Squadron& squadron) const {
    return (m_familyFlags & familyBit(squadron.getShipStatic()->getAttackFamily())) != 0;
}

// A spacing depends on a place and its parent, so a new holder affects this place and its direct
// children, but nothing further down.
void StrikeGroupFormationNode::setSquadron(const Squadron* squadron) {
    m_squadID = squadron ? squadron->getID() : 0;
    updateSpacing();
    for (const auto& child : m_children)
        child->updateSpacing();
}

void StrikeGroupFormationNode::updateSpacing() {
    // With extents of 10 and 6 and a strikeGroupSpacing of 1.5, the spacing is (5 + 3) * 1.5 = 12.
    // A vacant place keeps its last value, and a missing parent counts as radius 0.
    if (const Squadron* squadron = getSquadron())
        m_spacing = (radiusOf(squadron) + radiusOf(m_parent ? m_parent->getSquadron() : nullptr)) *
                    ITweak::i()->strikeGroupInfo.strikeGroupSpacing;
}

bool StrikeGroupFormationNode::removeSquadron(const Squadron& squadron) {
    StrikeGroupFormationNode* node = findNodeOfSquadron(squadron);
    if (node)
        node->m_squadID = 0;
    return node != nullptr;
}

// The shape of the tree stays, including places added by assignAmong().
void StrikeGroupFormationNode::clearSquadrons() {
    m_squadID = 0;
    for (const auto& child : m_children)
        child->clearSquadrons();
}

bool StrikeGroupFormationNode::assignSquadron(Squadron& squadron) {
    // A vacant starting place is taken whatever the squadron's family. Otherwise places meant for
    // the family are tried throughout the tree before any others.
    if (!getSquadron()) {
        setSquadron(&squadron);
        return true;
    }
    return assignAmong(true, squadron) || assignAmong(false, squadron);
}

// Walks breadth first, so places near the root are considered before those further out. The queue
// grows during the loop, hence the index instead of an iterator.
bool StrikeGroupFormationNode::assignAmong(bool accepting, Squadron& squadron) {
    StrikeGroupFormationNode* leaf = nullptr;
    std::vector<StrikeGroupFormationNode*> queue{this};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        StrikeGroupFormationNode& node = *queue[next];
        Squadron* holder = node.getSquadron();
        if (node.acceptsSquadron(squadron) == accepting) {
            // In the second pass a holder that belongs in its place may not be pushed out by a
            // squadron that does not.
            const bool mayDisplace = holder && (accepting || !node.acceptsSquadron(*holder));
            // A newcomer with top speed 200 displaces a holder with 300. Equal speeds displace
            // nobody, so each squadron handed on is strictly faster than the last and the
            // recursion must end.
            if (!holder || (mayDisplace && topSpeedOf(*holder) > topSpeedOf(squadron))) {
                // The newcomer is seated before the old holder looks for a place, so the holder
                // cannot find its former one vacant.
                node.setSquadron(&squadron);
                if (holder)
                    assignSquadron(*holder);
                return true;
            }
            if (!leaf && node.m_children.empty())
                leaf = &node;
        }
        // The walk does not go below a vacant place, so nobody is seated under a parent without a
        // squadron.
        if (holder)
            std::ranges::copy(node.childrenNearest(squadron), std::back_inserter(queue));
    }
    if (!leaf)
        return false;
    // No place was free, so the outermost line is extended: the new place repeats the leaf's
    // families and offset. A leaf at (1, 0, 0) from its parent gets a child at (1, 0, 0) from
    // itself.
    leaf->addChild(std::make_unique<StrikeGroupFormationNode>(*leaf, leaf));
    leaf->m_children.back()->setSquadron(&squadron);
    return true;
}

std::vector<StrikeGroupFormationNode*> StrikeGroupFormationNode::childrenNearest(const Squadron& squadron) const {
    std::vector<StrikeGroupFormationNode*> children;
    for (const auto& child : m_children)
        children.push_back(child.get());
    // Without a leader there is no frame to compare in, and the children keep their stored order.
    if (const Squadron* leader = getRoot().getSquadron()) {
        const vector3 side = leader->getOrientation().toLocal(squadron.getPosition() - leader->getPosition());
        // Against directions of unit length, the smallest distance means the best-aligned
        // direction. For a squadron at (50, 0, 0), the child at (1, 0, 0) scores 2401 and the one
        // at (-1, 0, 0) scores 2601, so the first is tried first.
        std::ranges::stable_sort(children, {},
                                 [&](const auto* child) { return distanceSq(child->m_vectorFromRoot, side); });
    }
    return children;
}

// Flying together

StrikeGroupPlace StrikeGroupFormationNode::getOffset() const {
    StrikeGroupPlace place{nullptr, m_vectorFromParent * m_spacing};
    // Adds up the offsets on the way to the root, whose own offset is left out. A place at (1, 0,
    // 0) with spacing 12, under one at (0, 0, -1) with spacing 10, lies at (12, 0, -10).
    for (const StrikeGroupFormationNode* node = m_parent; node; node = node->m_parent) {
        if (node->isRoot())
            place.leader = node->getSquadron();
        else
            place.offset += node->m_vectorFromParent * node->m_spacing;
    }
    return place;
}

float StrikeGroupFormationNode::getSpeedFraction() const {
    const ITweak::StrikeGroupInfo& tuning = ITweak::i()->strikeGroupInfo;
    const Squadron* squadron = getSquadron();
    float fraction = 1.0f;
    for (const auto& child : m_children) {
        const Squadron* follower = squadron ? child->getSquadron() : nullptr;
        const Formation* formation = follower ? follower->getFirstFormation() : nullptr;
        // A vacant place or an attacking follower does not hold the squadron back.
        if (!formation || formation->isDoing(FormationCommandKind::Attack))
            continue;
        const vector3 station = squadron->getFirstShip()->localToWorld(child->m_vectorFromParent * child->m_spacing);
        const float excess = distanceSq(station, formation->getPosition()) - tuning.maxSpeedWhenCloserThanSqr;
        if (excess > 0.0f)
            fraction = std::min(fraction,
                                std::max(1.0f - excess / tuning.minSpeedWhenFurtherThanSqr, tuning.minSpeedFraction));
    }
    // The cap also applies when there are no followers.
    return std::min(fraction, tuning.maxSpeedFraction);
}

void StrikeGroupFormationNode::mirror() {
    m_vectorFromParent.x = -m_vectorFromParent.x;
    m_vectorFromRoot.x = -m_vectorFromRoot.x;
    if (const Squadron* squadron = getSquadron()) {
        for (const auto& formation : squadron->getFormations()) {
            // These goals carry an offset of their own, which must be flipped along with the
            // place. Goals that do not follow the strike group are left alone.
            FormationTargetInfo goal = formation->getOriginalGoal();
            if (!goal.m_followStrikeGroup)
                continue;
            goal.m_position.setOffset(goal.m_position.getOffset().scaled({-1.0f, 1.0f, 1.0f}));
            goal.m_position.setOffsetInBodySpace(true);
            formation->setGoal(goal);
        }
    }
    for (const auto& child : m_children)
        child->mirror();
}

// An attack order alone is not enough; the squadron must also have fired recently, and only its
// first formation is examined.
bool StrikeGroupFormationNode::isInCombat() const {
    const Squadron* squadron = getSquadron();
    const Formation* formation = squadron ? squadron->getFirstFormation() : nullptr;
    return formation && formation->isDoing(FormationCommandKind::Attack) && squadron->hasFiredRecently();
}

bool StrikeGroupFormationNode::isAnyInCombat() const {
    return isInCombat() || std::ranges::any_of(m_children, [](const auto& child) { return child->isAnyInCombat(); });
}
