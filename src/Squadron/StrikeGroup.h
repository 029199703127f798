#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"
#include "Squadron/SquadronList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Selection;
class StrikeGroupFormationNode;

/// A squadron's place in a strike group.
struct StrikeGroupPlace {
    Squadron* leader = nullptr;  ///< Null for the lead squadron itself.
    vector3 offset{};            ///< In the leader's frame.
};

/// Squadrons that travel as one body: the lead squadron flies to the goal, the others keep station on it, and it slows
/// down when they fall behind. While the group fights, each member acts on its own.
///
/// The universe owns strike groups, and deletes one in the first step that finds it empty.
class StrikeGroup final : public SaveObject, private SquadronList::Observer {
public:
    /// Null for no squadrons, or when the formation's script does not load. Repair craft stay out and tend the others.
    static StrikeGroup* formStrikeGroup(std::span<Squadron* const> squadrons, std::string_view formationName);
    static StrikeGroup* formStrikeGroup(const SquadronList& squadrons, std::string_view formationName);
    /// Before an order to part of a group: those squadrons leave it, and the rest form up again.
    static void splitForOrder(const SquadronList& squadrons);
    /// Each group once, in the order of first appearance.
    static std::vector<StrikeGroup*> collectStrikeGroups(const SquadronList& squadrons);
    static std::vector<StrikeGroup*> collectStrikeGroups(const Selection& ships);
    /// No group has members both among the ships and elsewhere.
    static bool areStrikeGroupsWhole(const Selection& ships);

    /// Copies the formation, which may be null.
    StrikeGroup(const StrikeGroupFormationNode* formation, std::string_view name);
    /// An empty group for a saved game to fill.
    StrikeGroup();
    ~StrikeGroup() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// False when there are no members left.
    bool update();

    std::int32_t getID() const { return m_id; }
    void setID(std::int32_t id) { m_id = id; }
    /// That of its formation.
    const std::string& getName() const { return m_strikeGroupName; }
    const SquadronList& getSquadrons() const { return m_allSquadrons; }
    Squadron* getLeadSquadron() const;

    /// Adds the squadron if it can keep station; one that can repair is set to tend `shipsToRepair` instead.
    void enlistSquadron(Squadron& squadron, const Selection& shipsToRepair);
    void addSquadron(Squadron& squadron);
    void removeSquadron(Squadron& squadron);

    bool isInCombat() const { return m_groupInCombat; }
    bool keepsFormation() const { return !m_formation || !m_groupInCombat; }
    /// Nothing during a fight, or for a squadron without a place.
    std::optional<StrikeGroupPlace> getSquadronFormationOffset(const Squadron& squadron) const;
    /// How far the outermost place is from the leader.
    float getFormationRadius() const;
    /// The share of its speed at which the squadron's followers can keep up; 0 without a place.
    float getSquadronSpeed(const Squadron& squadron) const;
    /// Mirrors the formation when the course is reversed, so that the wings need not cross.
    void setDestination(const vector3& point);

private:
    void squadronAdded(Squadron* squadron) override {}
    void squadronRemoved(Squadron* squadron) override;

    void updateCombatState();
    void reassignPlaces();

    SquadronList m_allSquadrons;  // in the order of joining
    std::unique_ptr<StrikeGroupFormationNode> m_formation;
    bool m_squadronsRemoved = false;  // since the places were last assigned
    bool m_groupInCombat = false;
    vector3 m_destination{};
    std::string m_strikeGroupName;
    std::int32_t m_id = 0;
};
