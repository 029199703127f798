#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Scriptory;
class Squadron;
struct StrikeGroupPlace;

/// One squadron's place in a strike group, and the root of the places that hang on it. The root of the whole tree is
/// the leader's. Each place lies at an offset from its parent, scaled by the sizes of the two squadrons.
///
/// Slow squadrons settle near the root, and a tree that runs out of places grows outwards from a leaf.
class StrikeGroupFormationNode final : public SaveObject {
public:
    /// A template, from the script's current table. It is never saved.
    StrikeGroupFormationNode(Scriptory& script, StrikeGroupFormationNode* parent);
    /// An empty copy of a node and of all below it.
    StrikeGroupFormationNode(const StrikeGroupFormationNode& original, StrikeGroupFormationNode* parent);
    /// An empty node for a saved game to fill.
    StrikeGroupFormationNode() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const std::string& getName() const { return m_name; }
    bool isRoot() const { return !m_parent; }
    const StrikeGroupFormationNode& getRoot() const { return m_parent ? m_parent->getRoot() : *this; }
    /// Null for an empty place, as that of a dead squadron is.
    Squadron* getSquadron() const;
    StrikeGroupFormationNode* findNodeOfSquadron(const Squadron& squadron);
    bool acceptsSquadron(const Squadron& squadron) const;

    /// Finds the squadron a place, moving others if need be. False when there is none.
    bool assignSquadron(Squadron& squadron);
    bool removeSquadron(const Squadron& squadron);
    void clearSquadrons();

    /// This place, as seen from the root.
    StrikeGroupPlace getOffset() const;
    /// The share of its speed at which this place's squadron lets its direct followers keep up.
    float getSpeedFraction() const;
    /// Swaps left and right, also in the goals of the squadrons that are keeping station.
    void mirror();
    /// Some squadron from here down is attacking, and has fired lately.
    bool isAnyInCombat() const;
    bool isInCombat() const;

private:
    void addChild(std::unique_ptr<StrikeGroupFormationNode> child);
    void setSquadron(const Squadron* squadron);
    void updateSpacing();
    /// One walk over the nodes that do, or do not, accept the squadron.
    bool assignAmong(bool accepting, Squadron& squadron);
    std::vector<StrikeGroupFormationNode*> childrenNearest(const Squadron& squadron) const;

    StrikeGroupFormationNode* m_parent = nullptr;
    std::vector<std::unique_ptr<StrikeGroupFormationNode>> m_children;
    std::uint32_t m_familyFlags = 0;  // a bit for each attack family that belongs here
    std::int32_t m_squadID = 0;
    vector3 m_vectorFromParent{};  // in units of m_spacing
    vector3 m_vectorFromRoot{};    // a direction, by which squadrons are given the side that they are on
    std::string m_name;
    float m_spacing = 0.0f;
};

/// A strike-group formation as its script defines it.
struct StrikeGroupFormation {
    std::string name;
    std::unique_ptr<StrikeGroupFormationNode> root;  ///< Null when the script has no table "strikegroup".
};
