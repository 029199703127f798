/*
 * Draws the per-frame marks over objects by handing each object to the overlay record that fits
 * its owner's relation to the local player. draw() is the way in: it sets the overlay's switch,
 * refreshes the record table in s_records and then runs the passes one after another. Squadron,
 * subsystem and missile marks take their records from that table, so it has to be filled before
 * the first pass. The selection's pass first turns objects into plain SelectionMark values and
 * only then draws them, which keeps the choice of flags apart from the drawing.
 */
#include "MainUI/MainUIMarks.h"

#include "Debug/Debug.h"
#include "MainUI/ATI.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIRender.h"
#include "MainUI/PiePlate.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/UISelection.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/OrderType.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Visibility.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace MainUIMarks {
namespace {

// Gives -1 when there is no local player, so an owner with a real index then matches nobody in
// isLocal().
int localIndex() {
    const Player* local = Universe::instance().getLocalPlayer();
    return local ? local->getIndex() : -1;
}

// An object without an owner is never the local player's, even while localIndex() is -1. Players
// are compared by index, not by pointer.
bool isLocal(const Player* owner) {
    return owner && owner->getIndex() == localIndex();
}

/// The records of one kind of object, by its owner's relation to the local player.
struct RelationRecords {
    // Each of the three may be null when the overlay has no such record; the draw helpers then
    // leave out the mark.
    const ATIRelation* friendly = nullptr;
    const ATIRelation* allied = nullptr;
    const ATIRelation* enemy = nullptr;

    // Leaves all three pointers null, which is how s_records starts until the first
    // lookUpRecords().
    RelationRecords() = default;
    RelationRecords(std::string_view friendlyName, std::string_view alliedName, std::string_view enemyName)
        : friendly(ATI::relation(friendlyName)), allied(ATI::relation(alliedName)), enemy(ATI::relation(enemyName)) {}
};

/// Looked up once a pass, at its start, rather than by name for every object: the overlay's file may be read again
/// between two passes, never during one.
struct PassRecords {
    RelationRecords squadrons;
    RelationRecords subsystems;
    RelationRecords missiles;
};
// Shared by the squadron, subsystem and missile helpers. The pointers are borrowed, not owned, and
// must not be kept from one draw() to the next.
PassRecords s_records;

// Replaces the whole table at once, so no pointer of an earlier pass survives in it.
void lookUpRecords() {
    s_records = {.squadrons = {"friendly", "allied", "enemy"},
                 .subsystems = {"subsystemFriendly", "subsystemAllied", "subsystemEnemy"},
                 .missiles = {"missilefriendly", "missileallied", "missileenemy"}};
}

/// The record of an owner's relation to the local player; enemy for none.
const ATIRelation* relationOf(const Player* owner, const RelationRecords& records) {
    // The local player is tested before alliances, so the result does not depend on what
    // areAllied() answers for a player and itself.
    if (isLocal(owner))
        return records.friendly;
    if (owner && AllianceManager::areAllied(owner->getIndex(), localIndex()))
        return records.allied;
    return records.enemy;
}

void drawSquadron(const Squadron& squadron, std::uint32_t flags) {
    // A missing record drops only the marks of that relation; the other relations still draw.
    if (const ATIRelation* record = relationOf(squadron.getPlayer(), s_records.squadrons))
        record->drawSquadron(squadron, flags, Task::getTotalTime());
}

void drawSubsystem(const SubSystem& subsystem, std::uint32_t flags) {
    // The side of a subsystem is that of its parent ship's owner. Without a parent ship the player
    // stays null, and relationOf() then picks the enemy record.
    const Ship* owner = subsystem.getParentShip();
    const Player* player = owner ? owner->getOwner() : nullptr;
    if (const ATIRelation* record = relationOf(player, s_records.subsystems))
        record->drawSubsystem(subsystem, flags);
}

/// A squadron's marks are not shown while it is in hyperspace.
bool marksShown(const Squadron& squadron) {
    return !squadron.isInHyperspace();
}

// Null for a null object, for anything that is not a ship and for a ship without a squadron, so
// callers need a single test.
const Squadron* squadronOf(const Sob* sob) {
    const Ship* ship = sob ? sob->asShip() : nullptr;
    return ship ? ship->getSquadron() : nullptr;
}

bool hyperspaceDiscUp() {
    const PiePlate* disc = PiePlate::instance();
    return disc && disc->isActive() && disc->getOrderType() == static_cast<int>(OrderType::Hyperspace);
}

/// A cloak or a defense field at work on a squadron that has not yet come fully out of hyperspace.
bool fieldAtWork(bool on, const Ship& ship) {
    const Squadron* squadron = ship.getSquadron();
    return on && squadron && squadron->getHyperspaceProgress() != 1.0f;
}

}  // namespace

// The order is fixed: cloak, defense field, inhibitor. A type with a cloak radius of 0, a field
// radius of 500 and an inhibitor radius of 2000 yields two spheres, 500 and then 2000, provided
// the ship has its field manager.
std::vector<RangeSphere> rangesOf(const Ship& ship) {
    std::vector<RangeSphere> ranges;
    const ShipStatic& type = ship.getShipStatic();
    // The radius comes from the type and the on/off state from the ship's own manager, so both
    // must exist before either is read.
    if (const CloakManager* cloak = ship.getCloakManager(); cloak && type.cloakStatic)
        if (type.cloakStatic->radius > 0.0f)
            ranges.push_back({type.cloakStatic->radius, fieldAtWork(cloak->isCloaked(), ship)});
    if (const DefenseFieldManager* field = ship.getDefenseFieldManager(); field && type.defenseFieldStatic)
        if (type.defenseFieldStatic->radius > 0.0f)
            ranges.push_back({type.defenseFieldStatic->radius, fieldAtWork(field->isOn(), ship)});
    // No manager is asked here: an inhibitor counts as at work while the hyperspace disc is up,
    // whichever ship carries it.
    if (type.hyperspaceInhibitorStatic && type.hyperspaceInhibitorStatic->radius > 0.0f)
        ranges.push_back({type.hyperspaceInhibitorStatic->radius, hyperspaceDiscUp()});
    return ranges;
}

namespace {

/// The spheres of the ranges of a squadron's ships, for the local player's squadrons only.
void drawRanges(const Squadron& squadron, std::uint32_t flags) {
    if (!isLocal(squadron.getPlayer()))
        return;
    // Looked up at the first range: most ships have none, and every squadron on screen comes here each frame.
    const ATIRelation* record = nullptr;
    // Filled together with the record below, so it is read only once the record is known.
    vector4 colour;
    for (const Sob* sob : squadron.getShips())
        if (const Ship* ship = sob ? sob->asShip() : nullptr)
            for (const RangeSphere& range : rangesOf(*ship)) {
                if (!record) {
                    record = ATI::relation("sphereRangeModifierAllied");
                    // Leaves the whole function, not just this range: the same lookup would fail
                    // for every further range as well.
                    if (!record)
                        return;
                    colour = ATI::getRelationColours().friendly;
                }
                // Only a sphere at work gets the modifier bit; the others are drawn with the
                // caller's flags as they are.
                record->drawSphere(*ship, range.radius, colour, flags | (range.atWork ? AVF::TO_SphereModifier : 0));
            }
}

/// A picked subsystem's model takes the colour of its relation to the local player, faintly.
void highlight(const SubSystem& subsystem) {
    if (RenderModelVis* vis = subsystem.getRenderModelVis()) {
        vector4 colour = getRelationColour(subsystem);
        // The relation colour's own alpha is thrown away in favour of the tweak's, which is what
        // makes the tint faint.
        colour.w = MainUIRender::tweaks().mouseOverAlpha;
        vis->setAnimParam(colour, RenderModelVis::Highlight::Steady, 1);
    }
}

/// The squadrons of the ships under the mouse, gathered once a pass: the pass asks for each selected ship whether its
/// squadron is among them.
class SquadronsUnderMouse {
public:
    explicit SquadronsUnderMouse(const Selection& mouseOver) {
        for (const Sob* sob : mouseOver)
            if (const Squadron* squadron = squadronOf(sob))
                m_squadrons.push_back(squadron);
        // Sorting serves two steps: std::unique removes only neighbouring duplicates, and
        // contains() searches by halves. Ships of squadrons A, B, A become A, A, B and then A, B.
        std::sort(m_squadrons.begin(), m_squadrons.end());
        // std::unique only moves the kept entries to the front and returns their end; erase() cuts
        // off what remains behind it.
        m_squadrons.erase(std::unique(m_squadrons.begin(), m_squadrons.end()), m_squadrons.end());
    }
    // A null squadron is never found, because the constructor stores no nulls.
    bool contains(const Squadron* squadron) const {
        return std::binary_search(m_squadrons.begin(), m_squadrons.end(), squadron);
    }

private:
    std::vector<const Squadron*> m_squadrons;  // sorted for the search only: nothing is drawn in this order
};

void selectionPass(const Selection& sobs, const UISelection& selection, std::uint32_t base) {
    for (const SelectionMark& mark : selectionMarks(sobs, selection, base)) {
        // A mark from selectionMarks() carries either a subsystem or a squadron, so the other
        // branch may dereference the squadron without a test.
        if (mark.subsystem) {
            drawSubsystem(*mark.subsystem, mark.flags);
            highlight(*mark.subsystem);
        } else {
            drawSquadron(*mark.squadron, mark.flags);
            // The spheres use their own flags, which lack the bits that the mouse adds to the
            // squadron's mark.
            drawRanges(*mark.squadron, mark.rangeFlags);
        }
    }
}

// Tries three things in turn and stops at the first that fits: a selectable subsystem, a
// selectable squadron, then a resource group.
void mouseOverPass(const UISelection& selection, std::uint32_t base) {
    const Selection& over = selection.getMouseOver();
    // All objects are searched for a subsystem before any squadron is considered, so a subsystem
    // wins even if a ship stands before it in the list.
    for (Sob* sob : over) {
        if (const SubSystem* subsystem = sob ? sob->asSubSystem() : nullptr; subsystem && sob->isSelectable()) {
            drawSubsystem(*subsystem, base | AVF::Selected | AVF::PlayerName | AVF::MouseOver | AVF::NearTOs);
            highlight(*subsystem);
            return;
        }
    }
    for (Sob* sob : over) {
        const Squadron* squadron = squadronOf(sob);
        // An object that fails here does not end the search; the next one under the mouse may
        // still be marked.
        if (squadron && sob->isSelectable() && marksShown(*squadron)) {
            drawSquadron(*squadron, base | AVF::Selected | AVF::PlayerName | AVF::MouseOver | AVF::NearTOs);
            drawRanges(*squadron, base | AVF::Selected | AVF::MouseOver);
            return;
        }
    }
    // Reached only if neither loop drew anything. The set is handed over whole, without a filter
    // here.
    if (const ATIRelation* resource = ATI::relation("resource"); resource && !over.empty())
        resource->drawResourceGroup(over, {}, base | AVF::MouseOver | AVF::NearTOs);
}

void everySquadronPass(std::uint32_t base) {
    const std::uint32_t settings = TacticalOverlay::getSettings();
    for (const auto& [id, squadron] : Universe::instance().getSquadrons()) {
        if (!squadron)
            continue;
        // The near bit is decided for each squadron, since the settings hold separate switches for
        // the local player's and the others'.
        const std::uint32_t flags = base | nearFlag(isLocal(squadron->getPlayer()), settings);
        if (marksShown(*squadron)) {
            drawSquadron(*squadron, flags);
            drawRanges(*squadron, flags);
        }
        // This loop stands outside the hyperspace test above, so subsystems are drawn whether or
        // not their squadron's own marks are.
        for (Sob* sob : squadron->getShips())
            if (const Ship* ship = sob ? sob->asShip() : nullptr)
                for (const SubSystem* subsystem : ship->getSubSystems())
                    if (subsystem)
                        drawSubsystem(*subsystem, flags);
    }
}

void bandBoxPass(const UISelection& selection) {
    const Selection& box = selection.getBandBox();
    Selection harvestable;
    // The band box is only read; the harvestable objects go into a separate set so that they can
    // be drawn as one group.
    box.copyIf(SelectionTest::isHarvestable, harvestable);
    const ATIRelation* resource = ATI::relation("resource");
    if (resource && !harvestable.empty())
        resource->drawResourceGroup(harvestable, {}, AVF::Selecting);
    // Dust clouds are also drawn one by one, with the visible bit added. One that is harvestable
    // as well takes part in both steps.
    for (Sob* sob : box)
        if (resource && sob && sob->getSobType() == SobType::DustCloud)
            resource->drawResource(*sob, AVF::Selecting | AVF::Visible);
}

void missilePass() {
    const Viewer* viewer = Viewer::instance();
    if (!viewer)
        return;
    const int local = localIndex();
    for (Sob* missile : viewer->getVisibleTypeList(SobType::Missile)) {
        if (!missile)
            continue;
        const VisibilityState seen = missile->getVisibility().getState(local);
        // Inside this switch "continue" moves on to the next missile, so the line after the switch
        // is reached only by a value that is none of the enumerators.
        switch (seen) {
        case VisibilityState::Unknown:
        case VisibilityState::Sensed: continue;
        case VisibilityState::Seen:
            // A missile without an owner is drawn with the enemy record.
            if (const ATIRelation* record = relationOf(missile->getOwner(), s_records.missiles))
                record->drawMissile(*missile, AVF::NearTOs);
            continue;
        }
        dbFatalfAux(__FILE__, __LINE__, "unknown visibility value %d", static_cast<int>(seen));
    }
}

/// The marker at the rally point of each of the local player's carriers, of all of them or of the selected ones, as
/// the tactical overlay's settings say.
void rallyPointPass(const UISelection& selection) {
    const std::uint32_t settings = TacticalOverlay::getSettings();
    // The setting for all carriers outranks the one for selected carriers: with both bits set, the
    // selection is not asked.
    const bool all = settings & TOSetting::RallyPointsAll;
    const ATIRelation* record = ATI::relation("rallyPoint");
    const Player* local = Universe::instance().getLocalPlayer();
    const Camera* camera = CameraCommand::instance() ? &CameraCommand::instance()->getCamera() : nullptr;
    // One guard for everything the loop needs. With neither setting on, the owned ships are not
    // walked at all.
    if (!record || !local || !camera || !(all || (settings & TOSetting::RallyPointsSelected)))
        return;
    for (Sob* sob : local->getOwnedShips()) {
        const Ship* ship = sob ? sob->asShip() : nullptr;
        const ShipHold* hold = ship ? ship->getShipHold() : nullptr;
        // A ship counts as a carrier here if it has a hold.
        if (hold && (all || selection.getSelected().contains(sob)))
            record->elements().draw3D(*camera, hold->getRallyPoint(), {1.0f, 1.0f, 1.0f}, 1.0f, {}, 0, 0.0f);
    }
}

}  // namespace

std::vector<SelectionMark> selectionMarks(const Selection& sobs, const UISelection& selection, std::uint32_t base) {
    const std::uint32_t settings = TacticalOverlay::getSettings();
    const SquadronsUnderMouse underMouse(selection.getMouseOver());
    std::vector<SelectionMark> marks;
    // Each object gives at most one mark, so this is the upper bound and the vector does not grow
    // again.
    marks.reserve(sobs.size());
    for (const Sob* sob : sobs) {
        if (!sob)
            continue;
        // A subsystem is settled here in every case: if it is not selectable it gets no mark, and
        // it does not fall through to the squadron test.
        if (const SubSystem* subsystem = sob->asSubSystem()) {
            if (sob->isSelectable())
                marks.push_back(
                    {.subsystem = subsystem, .flags = base | AVF::Selected | AVF::PlayerName | AVF::NearTOs});
            continue;
        }
        const Squadron* squadron = squadronOf(sob);
        if (!squadron || !marksShown(*squadron))
            continue;
        const bool local = isLocal(squadron->getPlayer());
        // Only the local player's squadrons can gain the near bit here. A base from
        // selectionBase() already carries it, so this decides the result only for a base without
        // it.
        const std::uint32_t flags = base | (local ? nearFlag(true, settings) : 0);
        // The subsystem stays null, which is how selectionPass() tells the two kinds apart. The
        // range flags are built as if the mouse were elsewhere.
        marks.push_back({.squadron = squadron,
                         .flags = selectedSquadronFlags(flags, underMouse.contains(squadron)),
                         .rangeFlags = selectedSquadronFlags(flags, false)});
    }
    return marks;
}

// The blink matters in the sensors view only: there the bit follows blinkOn, while the main view
// always sets it.
std::uint32_t selectionBase(bool sensorsView, bool blinkOn) {
    if (!sensorsView)
        return AVF::SMBlinkOn | AVF::MainGameView | AVF::NearTOs;
    return blinkOn ? AVF::SMBlinkOn | AVF::NearTOs : AVF::NearTOs;
}

// Has no near bit, unlike selectionBase(): everySquadronPass() adds it for each squadron through
// nearFlag().
std::uint32_t mouseOverBase(bool sensorsView) {
    return sensorsView ? AVF::SMBlinkOn : AVF::SMBlinkOn | AVF::MainGameView;
}

// With only the friendly bit set in the settings, the local player's squadrons get the near bit
// and all others get 0.
std::uint32_t nearFlag(bool localPlayers, std::uint32_t overlaySettings) {
    return (overlaySettings & (localPlayers ? TOSetting::Friendly : TOSetting::Enemy)) != 0 ? AVF::NearTOs : 0;
}

// Only adds bits; whatever the base holds is kept in both cases.
std::uint32_t selectedSquadronFlags(std::uint32_t base, bool underMouse) {
    const std::uint32_t flags = base | AVF::CommandIcon | AVF::TacticsIcon | AVF::Selected | AVF::GroupNumber;
    return underMouse ? flags | AVF::PlayerName | AVF::MouseOver | AVF::NearTOs : flags;
}

void draw(MainUIImpl& ui, bool sensorsView) {
    const MainUI* main = MainUI::instance();
    // The overlay follows the missions' switch both ways: switched on again, it draws again.
    ATI::setEnabled(!main || main->isATIDisplayEnabled());
    const UISelection& selection = *ui.selection;
    // Must come before the first pass, since the passes read s_records without looking anything up
    // themselves.
    lookUpRecords();
    const std::uint32_t base = selectionBase(sensorsView, SensorsManager::isBlinkOn());
    selectionPass(selection.getSelected(), selection, base);
    // Inspected objects go through the same pass and get the same flags as selected ones.
    selectionPass(selection.getInspected(), selection, base);
    mouseOverPass(selection, mouseOverBase(sensorsView));
    everySquadronPass(mouseOverBase(sensorsView));
    bandBoxPass(selection);
    missilePass();
    rallyPointPass(selection);
}

}  // namespace MainUIMarks
