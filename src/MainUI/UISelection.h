// What the local player has selected, what lies under the mouse, and which objects a mouse-over or a band box picks.
//
// Twenty-four selections have fixed roles: the current selection, the band-box candidates, the mouse-over, the
// inspected set (shown as selected, but not commanded) and the control groups 1 to 20. Every member carries the
// local mark of its selection. The counts of a selection's kinds are taken from its members as they are now, so they
// follow every removal, a death or a pruning alike.
#pragma once

#include "MainUI/SelTarg.h"
#include "Sim/Selection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class SensorsBlobList;
struct SelectionMix;
struct SelectionPriorities;

/// Sums up the current selection for the interface: what its ships can do between them. It hears of every member
/// that comes or goes; while the selection changes many members in one go it leaves the sum to the end of the change,
/// where it is told once, so that selecting a fleet costs in proportion to the fleet and not to its square.
class SelectionSummary {
public:
    virtual void summarise() = 0;

protected:
    ~SelectionSummary() = default;
};

/// The kinds of members that a selection counts.
enum class SelectionCategory : int { OwnShip = 0, OwnSubSystem = 1, Waypoint = 2, Enemy = 3, Other = 4 };
inline constexpr int kSelectionCategoryCount = 5;

/// Filter bits of the band box, one set per command mode.
namespace BandBoxFilter {
enum : std::uint32_t {
    Controllable = 0x2,
    AttackableEnemy = 0x4,
    Attackable = 0x8,
    GuardTarget = 0x10,
    Waypoints = 0x20,
    Harvestable = 0x40,
    Repairable = 0x80,
    SpecialAttackable = 0x100,
    Military = 0x200,
};
}  // namespace BandBoxFilter

class UISelection {
public:
    /// The roles of the selections, by number.
    enum Slot : int {
        Selected = 0,
        BandBox = 1,
        MouseOver = 2,
        Inspected = 3,
        FirstControlGroup = 4,  ///< group g is FirstControlGroup - 1 + g
    };
    static constexpr int kControlGroupCount = 20;
    static constexpr int kSlotCount = FirstControlGroup + kControlGroupCount;  // 24

    /// The interface's selection; null without the in-game interface.
    static UISelection* instance();

    UISelection();
    UISelection(const UISelection&) = delete;
    UISelection& operator=(const UISelection&) = delete;
    ~UISelection();

    // The selections

    const Selection& getSelected() const { return m_selections[Selected]; }
    const Selection& getBandBox() const { return m_selections[BandBox]; }
    const Selection& getMouseOver() const { return m_selections[MouseOver]; }
    const Selection& getInspected() const { return m_selections[Inspected]; }
    /// Groups 1 to 20; 0 gives the inspected set. Any other number gives an empty selection.
    const Selection& getControlGroup(int group) const;
    const Selection& getSlot(int slot) const { return m_selections[slot]; }

    void select(Sob* sob);
    void selectList(const Selection& sobs);
    /// Replaces the selection; for callers that hold a whole new one.
    void select(const Selection& sobs) { setSelection(sobs, nullptr); }
    void addInspected(Sob* sob);
    void addInspected(const Selection& sobs);
    /// A ship brings its whole squadron.
    void addBandBox(Sob* sob);
    /// Ships and subsystems only when selectable.
    void addMouseOver(Sob* sob);

    void clearSelected();
    void clearInspected();
    void clearBandBox();
    void clearMouseOver();
    void clearAll();

    void deselectShip(Sob* sob);
    void deselectShips(const Selection& sobs);
    /// Clears the selection and the inspected set, then selects `primary` first and the others in order.
    void setSelection(const Selection& sobs, Sob* primary);
    void selectOnly(Sob* sob);
    void setInspected(const Selection& sobs);
    void selectMouseOver();
    void selectBandBox();
    /// Nothing is added while the interface's screens have the mouse.
    void setMouseOver(const Selection& sobs, Sob* primary);
    /// Drops the members that the local player cannot see.
    void pruneInvisible(int slot);

    // Picking

    /// The objects of `sobs` under the screen point, and the members of the group target under it.
    const Selection& collectMouseOverCandidates(const Selection& sobs, float x, float y);
    const Selection& getMouseOverCandidates() const { return m_candidates; }
    void pickMouseOver(const SelectionPriorities& priorities, const SelectionMix& mix);
    void bandBoxSelect(const Selection& sobs, const ScreenRect& box, std::uint32_t filter,
                       const SelectionPriorities& priorities, const SelectionMix& mix);
    /// With an own ship first under the mouse: every own ship in view of its squadron's type that is large enough.
    void selectSameTypeOnScreen(const Selection& sobs);
    bool passesFilter(const Sob& sob, std::uint32_t filter) const;
    /// Once a frame, before picking.
    void rebuildGroupTargets(const Camera& camera, const Selection* renderList, SensorsBlobList* blobs,
                             bool inSensorsView);
    void addGroupTarget(const Selection& members, float screenX, float screenY, float screenRadius, float depth,
                        std::uint32_t flags, std::uint32_t priority);
    const std::vector<std::unique_ptr<MetaSelTarg>>& getGroupTargets() const { return m_groupTargets; }

    // Control groups

    void addToControlGroup(int group, Sob* sob);
    void assignControlGroup(int group, const Selection& sobs);
    void removeFromControlGroup(int group, Sob* sob);
    void removeFromAllControlGroups(const Selection& sobs);
    void clearControlGroup(int group);
    /// Adds the members to the selection, which is not cleared first.
    void selectControlGroup(int group);
    bool isControlGroupChanged(int group) const;
    void clearControlGroupChanged(int group);

    // Counts

    int count(int slot, SelectionCategory category) const;
    bool hasOnlyCategory(int slot, SelectionCategory category) const;
    bool hasOnlyCategories(int slot, SelectionCategory a, SelectionCategory b) const;
    void countSquadrons(int slot);
    int squadronCount(int slot) const { return m_squadronCounts[slot]; }

    void setMilitarySelection(bool on) { m_militarySelection = on; }

    /// Who sums up the current selection; null for nobody.
    void setSummary(SelectionSummary* summary) { m_summary = summary; }
    /// Within a change of many members this is true, and the sum is taken once at its end; else false.
    bool postponeSummary();

private:
    /// Holds the sum of the current selection while many members change; a change within a change holds it once.
    class ManyChanges {
    public:
        explicit ManyChanges(UISelection& selection);
        ManyChanges(const ManyChanges&) = delete;
        ManyChanges& operator=(const ManyChanges&) = delete;
        ~ManyChanges();

    private:
        UISelection& m_selection;
    };

    /// Takes out the members for which `leaves` holds, the others keeping their order, in time proportional to the
    /// selection's size however many leave. Returns those that left, in their order.
    template <class Leaves>
    std::vector<Sob*> removeWhere(int number, Leaves leaves);

    Selection& slot(int number) { return m_selections[number]; }
    bool addTo(int number, Sob* sob);
    bool removeFrom(int number, Sob* sob);
    void clearSlot(int number, std::uint32_t mark);
    static std::uint32_t markOf(int number);
    static bool isGroup(int group) { return group >= 1 && group <= kControlGroupCount; }
    void addGroupTargetsOfSquadrons(const Camera& camera);

    std::array<Selection, kSlotCount> m_selections;
    std::array<int, kSlotCount> m_squadronCounts{};
    std::vector<std::unique_ptr<MetaSelTarg>> m_groupTargets;
    bool m_militarySelection = false;
    std::array<bool, kControlGroupCount> m_groupChanged{};
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    unsigned m_individualCandidates = 0;
    const MetaSelTarg* m_candidateGroup = nullptr;  ///< whose members follow the individual candidates; this frame's
    Selection m_candidates;
    SelectionSummary* m_summary = nullptr;
    int m_manyChanges = 0;
    bool m_summaryDue = false;
};

/// Tests of single objects that selection and orders share.
namespace SelectionTest {
bool isControllableByLocalPlayer(const Sob* sob);
bool isOwnShip(const Sob* sob);
bool isOwnSubSystem(const Sob* sob);
bool isNeutral(const Sob* sob);
bool isEnemy(const Sob* sob);
bool isAllied(const Sob* sob);
bool isOwnMilitaryShip(const Sob* sob);
bool isSelectable(const Sob* sob);
bool isHarvestable(const Sob* sob);
bool isAttackableEnemy(const Sob* sob);
bool isAttackable(const Sob* sob);
bool isGuardOrMoveTarget(const Sob* sob);
bool isRepairable(const Sob* sob);
bool canCloak(const Sob* sob);
bool canRaiseDefenseField(const Sob* sob);
bool canScuttle(const Sob* sob);
bool isRetirableSubSystem(const Sob* sob);
bool canDock(const Sob* sob);
bool isGateFormer(const Sob* sob);
bool canFormGate(const Sob* sob);
/// The local player has the resources to open a gate with the object's squadron.
bool canPayGateCost(const Sob* sob);
bool isSalvageable(const Sob* sob);
bool isUsableGate(const Sob* sob);
bool isDamaged(const Sob* sob);
bool isResource(const Sob* sob);
bool isCapturable(const Sob* sob);
bool isFocusable(const Sob* sob);
/// The category under which selections count the object.
SelectionCategory categoryOf(const Sob* sob);
}  // namespace SelectionTest
