/*
 * Turns the state of squadrons, subsystems, missiles, resources and spheres into marks on the
 * screen. Loading builds one record per named Lua table and keeps them all in s_overlay, where
 * callers look them up by name. A record's draw method finds the object's screen rectangle, fills
 * an array indexed by ATISlot, gathers AVF flags and hands all three to its element list. Loading
 * again or stopping the module destroys the records and meshes, so pointers to them must not be
 * kept across either.
 */
#include "MainUI/ATI.h"

#include "Command/Command.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Localizer/Localizer.h"
#include "Lumenor/RenderScope.h"
#include "MainUI/MainUI.h"
#include "MainUI/SelTarg.h"
#include "MainUI/TacticalOverlay.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Icons/CommandIcons.h"
#include "SimVis/Icons/TacticalIcon.h"
#include "SimVis/Icons/TacticsIcons.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Resource/Resource.h"
#include "Sob/SobFlags.h"
#include "Sob/Visibility.h"
#include "Squadron/Squadron.h"
#include "UI/UIGraphicMesh2D.h"
#include "UI/UIGraphicTexture2D.h"
#include "Util/CheckedFormat.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

float ATI::hurtHealthValue = 0.5f;
float ATI::dyingHealthValue = 0.25f;

namespace {

// These names stand for flag values in the overlay files. The four style bits run from 0x100000 to
// 0x800000 and together make the mask 0xF00000. The array size is written by hand: more entries
// than that do not compile, fewer leave blank ones at the end.
constexpr std::array<ATIKeywords::Keyword, 29> kKeywords{{
    {"AVF_Selected", AVF::Selected},
    {"AVF_Resources", AVF::Resources},
    {"AVF_GroupNumber", AVF::GroupNumber},
    {"AVF_PlayerName", AVF::PlayerName},
    {"AVF_MouseOver", AVF::MouseOver},
    {"AVF_NearTOs", AVF::NearTOs},
    {"AVF_Capture", AVF::Capture},
    {"AVF_MainGameView", AVF::MainGameView},
    {"AVF_SMBlinkOn", AVF::SMBlinkOn},
    {"AVF_EMPShield", AVF::EMPShield},
    {"AVF_SphereModifiers", AVF::SphereModifiers},
    {"AVF_AuxiliaryPower", AVF::AuxiliaryPower},
    {"AVF_Visible", AVF::Visible},
    {"AVF_CommandIcon", AVF::CommandIcon},
    {"AVF_TacticsIcon", AVF::TacticsIcon},
    {"AVF_SquadLeader", AVF::SquadLeader},
    {"AVF_Selecting", AVF::Selecting},
    {"AVF_TacticalOverlay", AVF::TacticalOverlay},
    {"AVF_HealthBarStyle0", AVF::HealthBarStyle0},
    {"AVF_HealthBarStyle1", AVF::HealthBarStyle0 << 1},
    {"AVF_HealthBarStyle2", AVF::HealthBarStyle0 << 2},
    {"AVF_HealthBarStyle3", AVF::HealthBarStyle0 << 3},
    {"AVN_HealthBarStyles", 0x4},
    {"AVM_HealthBarStyles", 0xF00000},
    {"AVF_CohesiveSquad", AVF::CohesiveSquad},
    {"AVF_GateCost", AVF::GateCost},
    {"AVF_TO_SphereModifier", AVF::TO_SphereModifier},
    {"AVF_TO_SelectionIcons", AVF::TO_SelectionIcons},
    {"AVF_TO_DistantTOs", AVF::TO_DistantTOs},
}};

// Must agree with the style keywords above. A fifth style would shift to 0x1000000, which is
// already AVF::CohesiveSquad.
constexpr int kHealthBarStyles = 4;
// Caps the id, the text found for it and the finished gate cost text alike, counted in characters
// of the string at hand and not in bytes.
constexpr std::size_t kLongestLocId = 63;

// State shared by the whole module. The transparent comparison lets a string_view be looked up
// without building a string. Clearing the records leaves `enabled` as it was, so the switch
// survives a reload.
struct Overlay {
    bool enabled = true;
    std::map<std::string, std::unique_ptr<ATIRelation>, std::less<>> relations;
    std::vector<std::unique_ptr<UIGraphicMesh2D>> healthBars;
    std::vector<std::unique_ptr<UIGraphicMesh2D>> healthBarOutlines;
};
Overlay s_overlay;

// Each name is both the Lua table to read and the key for ATI::relation, so spelling and case
// count.
constexpr std::array<std::string_view, 8> kFullRecords{
    "friendly",        "allied",        "enemy",        "resource",
    "missilefriendly", "missileallied", "missileenemy", "sphereRangeModifierAllied"};
// Records that read just their elements and health colours; clamps, texts and icon colours stay at
// their defaults.
constexpr std::array<std::string_view, 4> kListRecords{"subsystemFriendly", "subsystemAllied", "subsystemEnemy",
                                                       "rallyPoint"};

// A missing key or an empty id gives an empty text, which formatCount passes on as empty instead
// of formatting it.
std::u16string localised(Scriptory& config, const char* key) {
    std::string id;
    if (!config.Get(key, id) || id.empty())
        return {};
    return Localizer::ConvertLocIDToLocalized(id.substr(0, kLongestLocId)).substr(0, kLongestLocId);
}

// Reads entries from index 1 and stops at the first that is not a table, so a gap in the list
// hides what follows. `entry` looks unused but keeps the entry's table current while the mesh
// reads itself from it.
void readMeshList(Scriptory& config, const char* key, std::vector<std::unique_ptr<UIGraphicMesh2D>>& out) {
    const auto list = config.Enter(key);
    if (!list)
        return;
    for (int i = 1; config.GetType(i) == LuaType::Table; ++i) {
        const auto entry = config.Enter(i);
        out.push_back(std::make_unique<UIGraphicMesh2D>(config));
    }
}

/// On its way through hyperspace. Only the jump itself answers to its command type, so the type says as much as the
/// command's class does, without a search of the class tree for every squadron of every frame.
bool isJumping(const Squadron& squadron) {
    const Command* command = squadron.getActiveCommand();
    return command && command->getType() == HyperSpaceCommandStaticInfo::Type;
}

// Masking comes before the shift, so the other settings cannot spill into unrelated flag bits.
std::uint32_t stageBits() {
    return (TacticalOverlay::getSettings() & TOSetting::kStageBits) << TOSetting::kStageBitsShift;
}

ATIRect toRect(const SelTarg::Rect& r) {
    return {r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y};
}

/// A text that names a count: the localised format with the number, never the format itself as a printf format.
std::u16string formatCount(const std::u16string& format, int count) {
    if (format.empty())
        return {};
    return formatChecked(format, count);
}

// Without a maximum the fraction is 0 rather than a division by zero, and the object takes the
// dying colours. The three slots are written together so that bar and colours agree when a
// squadron's ships are drawn in turn.
void fillHealth(std::span<ATIParameter> p, const ATIRelation& relation, const Sob& sob) {
    const float maximum = sob.getMaxHealth();
    const float fraction = maximum > 0.0f ? sob.getHealth() / maximum : 0.0f;
    p[ATISlot::HealthFraction] = ATIParameter::ofFloat(fraction);
    p[ATISlot::HealthColour] = ATIParameter::ofColour(relation.healthColour(fraction));
    p[ATISlot::HealthBackColour] = ATIParameter::ofColour(relation.healthBackColour(fraction));
}

// An object without an owner leaves both slots untouched, so they stay empty only if the caller
// passed them empty.
void fillOwner(std::span<ATIParameter> p, const Player* owner) {
    if (!owner)
        return;
    p[ATISlot::OwnerName].setText(owner->getName());
    if (TeamColourRegistry* colours = TeamColourRegistry::instance())
        p[ATISlot::TeamColour] =
            ATIParameter::ofColour(colours->getTeamColour(owner->getTeamColourHandle()).getBaseColour());
}

vector4 times(const vector4& a, const vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

// An object that is not a Resource counts as 0, so salvage of another class can stand in a group
// without adding to its total.
FixedRU resourceAmount(const Sob& sob) {
    const auto* resource = dynamic_cast<const Resource*>(&sob);
    return resource ? resource->getResourceValue() : 0;
}

// No viewer, no selection target and a target off the screen all give an empty result, which the
// draw methods take as nothing to draw.
std::optional<ATIRect> screenRectOf(const Sob& sob) {
    const Viewer* viewer = Viewer::instance();
    const SelTarg* target = viewer ? viewer->getSelectionTarget(sob) : nullptr;
    if (!target || !target->isOnScreen())
        return std::nullopt;
    return toRect(target->screenRect());
}

const Camera* currentCamera() {
    CameraCommand* command = CameraCommand::instance();
    return command ? &command->getCamera() : nullptr;
}

/// The 3D parts of an overlay draw over the scene without writing depth, and add their light.
struct Spatial3DState {
    explicit Spatial3DState(const rndTable& gl)
        : attributes(gl, {}), depth(gl, false), blend(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha) {}
    ScopedAttributes attributes;
    ScopedDepthWrite depth;
    // The new colour is weighed by its alpha against the scene: at alpha 0.25 a quarter comes from
    // the element and three quarters from what is already there.
    ScopedBlendFactors blend;
};

}  // namespace

// Records

ATIRelation::ATIRelation(Scriptory& config, bool full) {
    // Reads from whichever table is current, so the caller has to keep the record's table entered
    // until the constructor returns.
    m_elements.readCurrent(config);
    m_elements.sortByName();
    config.Get("healthColourOK", healthOK);
    config.Get("healthColourHurt", healthHurt);
    config.Get("healthColourDying", healthDying);
    config.Get("healthColourBGOK", healthBackOK);
    config.Get("healthColourBGHurt", healthBackHurt);
    config.Get("healthColourBGDying", healthBackDying);
    // A short record ends here. Its clamps remain 1, its texts empty and its EMP limit 0.
    if (!full)
        return;
    config.Get("tacticalIconColour", tacticalIconColour);
    config.Get("tacticalIconColourFar", tacticalIconColourFar);
    config.Get("clampATIWidth", clampWidth);
    config.Get("clampATIHeight", clampHeight);
    ruFormat = localised(config, "RUFormatString");
    totalRUFormat = localised(config, "totalRUFormatString");
    unknownRU = localised(config, "unknownRUFormatString");
    unknownTotalRU = localised(config, "unknownTotalRUFormatString");
    gateCostFormat = localised(config, "gateCostFormatString");
    config.Get("commandColourScalar", commandColourScalar);
    config.Get("cloakColour", cloakColour);
    config.Get("defenseFieldColour", defenseFieldColour);
    config.Get("EMPColour", empColour);
    config.Get("EMPLevelIgnore", empLevelIgnore);
}

// Both limits belong to the better side only when exceeded: with 0.5 and 0.25, a share of 0.5 is
// already hurt and 0.25 already dying.
const vector4& ATIRelation::healthColour(float fraction) const {
    return fraction > ATI::hurtHealthValue ? healthOK : fraction > ATI::dyingHealthValue ? healthHurt : healthDying;
}

// Uses the same limits as healthColour, so the bar and its background change in the same step.
const vector4& ATIRelation::healthBackColour(float fraction) const {
    return fraction > ATI::hurtHealthValue    ? healthBackOK
           : fraction > ATI::dyingHealthValue ? healthBackHurt
                                              : healthBackDying;
}

// Works out the icon's alpha from the distance to the camera: it fades in from near, holds the
// record's alpha over the middle range, then moves towards the far alpha. The slots can be filled
// even when the result is 0, so callers go by the returned flag and not by the slots.
std::uint32_t ATIRelation::tacticalIcon(std::span<ATIParameter> p, const Sob& object, std::uint32_t flags) const {
    // An icon colour with zero alpha switches the icon off for the whole record.
    if (tacticalIconColour.w == 0.0f || object.isCulled())
        return 0;
    const SobStatic& type = object.getSobStatic();
    const TacticalIcon* icon = TacticalOverlay::instance().getIconByIndex(type.TOIcon);
    if (!icon)
        return 0;
    // Under the mouse, or with NearTOs set, the type's second pair of near distances applies.
    const bool near = (flags & (AVF::MouseOver | AVF::NearTOs)) != 0;
    const float fade = near ? type.TODistanceFade1 : type.TODistanceFade0;
    const float disappear = near ? type.TODistanceDisappear1 : type.TODistanceDisappear0;
    const UIGraphicMesh2D* mesh =
        (flags & AVF::MouseOver) && icon->getMouseOverMesh() ? icon->getMouseOverMesh() : icon->getMesh();
    p[ATISlot::IconMesh] = ATIParameter::ofGraphic(mesh);
    vector4 colour = tacticalIconColour;
    const float e = viewOf(object).distanceToCamera;
    // Far range. With TODistanceDisappear2 at 100, TODistanceFade2 at 200, a normal alpha of 1 and
    // a far alpha of 0.4, a distance of 150 gives 0.4 + 50 * 0.6 / 100 = 0.7. From 200 on the icon
    // is gone. The test of span keeps equal distances from dividing by zero.
    if (e > type.TODistanceDisappear2) {
        const float span = type.TODistanceFade2 - type.TODistanceDisappear2;
        if (e < type.TODistanceFade2 && span != 0.0f)
            colour.w = tacticalIconColourFar.w +
                       (type.TODistanceFade2 - e) * (tacticalIconColour.w - tacticalIconColourFar.w) / span;
        else
            colour.w = 0.0f;
    } else if (fade > e) {
        // Near range: with `disappear` at 10 and `fade` at 30, a distance of 20 gives half the
        // record's alpha, and 10 or less gives none.
        colour.w =
            e > disappear && fade != disappear ? (e - disappear) * tacticalIconColour.w / (fade - disappear) : 0.0f;
    }
    p[ATISlot::IconColour] = ATIParameter::ofColour(colour);
    return colour.w > 0.0f ? AVF::TacticalOverlay : 0;
}

/// The bar of a ship's defense field or cloak, replaced by its EMP shield while that is down or being hit.
void ATIRelation::fillAuxiliary(std::span<ATIParameter> p, const Ship& lead, std::uint32_t& flags) const {
    // Field, cloak and EMP write the same two slots one after another, so the last that applies
    // wins. Changing their order changes which one the bar shows.
    if (const DefenseFieldManager* field = lead.getDefenseFieldManager(); field && lead.canDoAbility(AB_DefenseField)) {
        p[ATISlot::AuxiliaryLevel] = ATIParameter::ofFloat(field->getRemainingFraction());
        p[ATISlot::AuxiliaryColour] = ATIParameter::ofColour(defenseFieldColour);
        flags |= AVF::AuxiliaryPower;
    }
    if (const CloakManager* cloak = lead.getCloakManager(); cloak && lead.canDoAbility(AB_Cloak)) {
        // The cloak's share is turned round: a charge fraction of 0.25 shows as a level of 0.75.
        p[ATISlot::AuxiliaryLevel] = ATIParameter::ofFloat(1.0f - cloak->getChargeFraction());
        p[ATISlot::AuxiliaryColour] = ATIParameter::ofColour(cloakColour);
        flags |= AVF::AuxiliaryPower;
    }
    const float maxEMP = lead.getMaxShield(ShieldType::EMP);
    // With empLevelIgnore at 100, a recent hit shows the bar of a ship whose maximum is 80 but not
    // of one with 120. A disabled ship shows it whatever its maximum.
    const bool empShown = lead.isDisabled() || (maxEMP < empLevelIgnore && lead.isShieldRecentlyHit(ShieldType::EMP));
    if (!empShown)
        return;
    // A disabled ship shows an empty bar, and a maximum of zero never becomes a divisor.
    const float level = lead.isDisabled() || maxEMP == 0.0f ? 0.0f : lead.getShield(ShieldType::EMP) / maxEMP;
    p[ATISlot::AuxiliaryLevel] = ATIParameter::ofFloat(level);
    p[ATISlot::AuxiliaryColour] = ATIParameter::ofColour(empColour);
    // AuxiliaryPower is not cleared here, so a ship with a field or cloak can carry both flags.
    flags |= AVF::EMPShield;
}

// A type without gate data costs 0. The clamp comes before the conversion to fixed point, so a
// negative cost becomes 0 and a huge one stops at kMaxWholeRU.
FixedRU ATI::gateJumpCost(const Ship& ship) {
    const auto* gate = ship.getShipStatic().getCommandInfo<FormHyperspaceGateCommandStaticInfo>();
    return gate ? toFixedRU(std::clamp(gate->passageCost, 0, kMaxWholeRU)) : 0;
}

// Takes the caller's flags and returns them with bits added or cleared; without a lead ship they
// come back unchanged and no slot is written. The span must reach every slot used here, and its
// entries should be empty on entry, because a value that does not apply is skipped, not reset.
std::uint32_t ATIRelation::fillSquadron(const Squadron& squadron, std::span<ATIParameter> p,
                                        std::uint32_t flags) const {
    const Ship* lead = squadron.getLeadShip();
    if (!lead)
        return flags;
    flags |= stageBits();
    fillHealth(p, *this, *lead);
    fillAuxiliary(p, *lead, flags);
    fillGateCost(p, squadron, *lead, flags);
    if (squadron.isCohesive())
        flags |= AVF::CohesiveSquad;
    if (const CaptureManager* capture = lead->getCaptureManager(); capture && capture->getProgress() > 0.0f) {
        p[ATISlot::Capture] = ATIParameter::ofFloat(capture->getProgress());
        flags |= AVF::Capture;
    }
    if (UIGraphicMesh2D* bar = ATI::healthBar())
        p[ATISlot::HealthBar] = ATIParameter::ofGraphic(bar);
    if (UIGraphicMesh2D* outline = ATI::healthBarOutline())
        p[ATISlot::HealthBarOutline] = ATIParameter::ofGraphic(outline);
    const SobStatic& type = lead->getSobStatic();
    // Style 2 sets 0x400000. A style outside 0 to 3 sets no bit, which also keeps the shift from
    // touching other flags.
    if (type.healthBarStyle >= 0 && type.healthBarStyle < kHealthBarStyles)
        flags |= AVF::HealthBarStyle0 << type.healthBarStyle;
    // The active command comes first, the inactive one stands in when there is none. CommandIcon
    // is only ever cleared here: the caller asks for it, and it is dropped when no icon is found.
    const Command* command = squadron.getActiveCommand() ? squadron.getActiveCommand() : squadron.getInactiveCommand();
    if (const UIGraphicTexture2D* icon = command ? CommandIcons::getIcon(command->getType()) : nullptr)
        p[ATISlot::CommandIcon] = ATIParameter::ofGraphic(icon);
    else
        flags &= ~AVF::CommandIcon;
    // The load is turned from fixed point into whole units to match the capacity: 50 of 200 gives
    // 0.25. The flag is set or cleared to fit the ship, whatever the caller passed.
    if (lead->getResourceCapacity() > 0) {
        p[ATISlot::Resources] = ATIParameter::ofFloat(static_cast<float>(toWholeRU(lead->getResources())) /
                                                      static_cast<float>(lead->getResourceCapacity()));
        flags |= AVF::Resources;
    } else {
        flags &= ~AVF::Resources;
    }
    // The group the ship shows: the one it was last put in or selected by, not the lowest of those it is in.
    if (const std::int32_t group = lead->getDisplayedHotkeyGroup(); group >= 1 && group <= kHotkeyGroupCount)
        p[ATISlot::GroupNumber].setText(toWide(std::to_string(group)));
    fillOwner(p, lead->getOwner());
    p[ATISlot::TypeName].setText(type.displayedName);
    if (const UIGraphicTexture2D* tactics = TacticsIcons::getIcon(squadron.getTactics()))
        p[ATISlot::TacticsIcon] = ATIParameter::ofGraphic(tactics);
    // One ship in the selection preview is enough to mark the whole squadron.
    for (const Sob* ship : squadron.getShips())
        if (ship && ship->testLocalFlags(SobLocalFlag::SelectionPreview)) {
            flags |= AVF::Selecting;
            break;
        }
    return flags;
}

/// While the player picks a gate to travel through, a gate shows what its passage costs.
void ATIRelation::fillGateCost(std::span<ATIParameter> p, const Squadron& squadron, const Ship& lead,
                               std::uint32_t& flags) const {
    const MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    // The price is taken from the squadron's first ship, while the ability to form a gate is asked
    // of the lead ship.
    const Ship* first = squadron.getFirstShip();
    if (!ui || ui->commandMode() != CommandMode::HyperspaceViaGate || !first ||
        !lead.canDoAbility(AB_FormHyperspaceGate))
        return;
    const std::int32_t cost = toWholeRU(ATI::gateJumpCost(*first));
    // A type that forms no gate gives 0 and ends here, so no price of 0 is shown.
    if (cost < 1)
        return;
    p[ATISlot::GateCost] = ATIParameter::ofText(formatCount(gateCostFormat, cost).substr(0, kLongestLocId));
    flags |= AVF::GateCost;
}

void ATIRelation::drawSquadron(const Squadron& squadron, std::uint32_t flags, float time) const {
    if (!s_overlay.enabled)
        return;
    const Ship* lead = squadron.getLeadShip();
    Viewer* viewer = Viewer::instance();
    const Viewer::ScreenExtents* extents = viewer ? viewer->getScreenExtents(squadron) : nullptr;
    // Extents whose maximum lies below the minimum enclose nothing and would give a negative size.
    if (!lead || !extents || extents->maxX < extents->minX || extents->maxY < extents->minY)
        return;
    ATIRect r{extents->minX, extents->minY, extents->maxX - extents->minX, extents->maxY - extents->minY};
    // Narrows the rectangle around its centre: x 0.1 and width 0.6 clamped to 0.4 become x 0.2 and
    // width 0.4. The height follows the same rule.
    if (r.w > clampWidth) {
        r.x += (r.w - clampWidth) / 2.0f;
        r.w = clampWidth;
    }
    if (r.h > clampHeight) {
        r.y += (r.h - clampHeight) / 2.0f;
        r.h = clampHeight;
    }
    // A squadron on its way through hyperspace shows no marks.
    if (isJumping(squadron))
        return;
    // Kept from one squadron to the next, so that the texts keep their room; every entry is empty as a draw starts.
    static std::array<ATIParameter, ATISlot::Count> p;
    // Only the type is reset, not the text behind it. Without this, a slot that the next squadron
    // does not fill would still show the previous one's value.
    for (ATIParameter& entry : p)
        entry.type = ATIParamType::None;
    flags = fillSquadron(squadron, p, flags);
    // Computed once from the lead ship and used for all the squadron's ships.
    const std::uint32_t icon = tacticalIcon(p, *lead, flags);
    viewer->markDrawn(squadron);  // the squadron's overlay is drawn in this frame
    // A single ship is drawn in the clamped squadron rectangle and counts as its own leader.
    // Larger squadrons use each ship's own rectangle, without the clamp.
    if (squadron.getShipCount() < 2) {
        m_elements.draw2D(r, p, flags | icon | AVF::SquadLeader, time);
        return;
    }
    for (const Sob* ship : squadron.getShips()) {
        if (!ship || ship->isSleeping() || ship->isCulled())
            continue;
        const std::optional<ATIRect> own = screenRectOf(*ship);
        if (!own)
            continue;
        // Health is refilled for each ship; the other slots keep the lead ship's values.
        fillHealth(p, *this, *ship);
        // SquadLeader goes to the lead ship alone, so elements that ask for it, such as a name,
        // need not repeat on every ship.
        m_elements.draw2D(*own, p, flags | icon | (ship == lead ? AVF::SquadLeader : 0), time);
    }
}

std::optional<std::uint32_t> ATIRelation::subsystemFlags(const SubSystem& subsystem, std::uint32_t flags) {
    const Ship* parent = subsystem.getParentShip();
    const Squadron* squadron = parent ? parent->getSquadron() : nullptr;
    // The marks of a ship on its way through hyperspace are hidden, its subsystems' with them.
    if (squadron && isJumping(*squadron))
        return std::nullopt;
    // Beyond its type's selection distance a subsystem can no longer be picked, and shows no marks either.
    const Viewer* viewer = Viewer::instance();
    // The limit itself is already too far: with 500, a depth of 499 shows and 500 does not. A
    // subsystem without a selection target passes this test, and drawSubsystem then stops for want
    // of a rectangle.
    if (const SelTarg* target = viewer ? viewer->getSelectionTarget(subsystem) : nullptr;
        target && !(subsystem.getSobStatic().selectionLimit > target->depth))
        return std::nullopt;
    const Player* local = Universe::instance().getLocalPlayer();
    if (parent && local && parent->getVisibility().isSeenBy(local->getIndex()))
        flags |= AVF::Visible;
    return flags | stageBits();
}

void ATIRelation::drawSubsystem(const SubSystem& subsystem, std::uint32_t flags) const {
    if (!s_overlay.enabled)
        return;
    const std::optional<std::uint32_t> shown = subsystemFlags(subsystem, flags);
    const std::optional<ATIRect> r = shown ? screenRectOf(subsystem) : std::nullopt;
    if (!r)
        return;
    // A fresh array for each call, so nothing has to be reset as in drawSquadron.
    std::array<ATIParameter, ATISlot::Count> p{};
    fillHealth(p, *this, subsystem);
    const Ship* parent = subsystem.getParentShip();
    fillOwner(p, parent ? parent->getOwner() : nullptr);
    p[ATISlot::TypeName] = ATIParameter::ofText(subsystem.getSobStatic().displayedName);
    m_elements.draw2D(*r, p, *shown, 0.0f);
}

void ATIRelation::drawMissile(const Sob& missile, std::uint32_t flags) const {
    if (!s_overlay.enabled)
        return;
    std::optional<ATIRect> r = screenRectOf(missile);
    const Camera* camera = currentCamera();
    if (!r || !camera)
        return;
    // The height is derived from the width and the target's own is dropped: width 0.1 at an aspect
    // of 1.5 gives 0.15. The area passed to draw3D uses this new height.
    r->h = camera->getAspect() * r->w;
    std::array<ATIParameter, ATISlot::Count> p{};
    flags |= stageBits() | AVF::Visible;
    flags |= tacticalIcon(p, missile, flags);
    m_elements.draw2D(*r, p, flags, 0.0f);
    // A currentNlips of 0 leaves the element at its normal size.
    const float scale = (viewOf(missile).currentNlips + 1.0f);
    m_elements.draw3D(*camera, getInterpolatedPosition(missile), {scale, scale, scale}, r->w * r->h, p, flags, 0.0f);
}

void ATIRelation::drawResourceGroup(const Selection& resources, const vector4& colour, std::uint32_t flags) const {
    if (!s_overlay.enabled)
        return;
    const Camera* camera = currentCamera();
    const rndTable* gl = Core::getTable();
    if (!camera || !gl)
        return;
    // Collected in a first pass because every object's parameters carry the total, which has to be
    // known before the first one is drawn.
    std::vector<const Sob*> considered;
    FixedRU total = 0;
    for (const Sob* sob : resources)
        if (sob && (sob->getSobType() == SobType::Asteroid || sob->getSobType() == SobType::Salvage) &&
            !sob->testLocalFlags(SobLocalFlag::NotSelectable)) {
            considered.push_back(sob);
            // Summed in fixed point and converted once at the end, so converting each amount does
            // not add up small errors. Culled objects count here although they are not drawn.
            total += resourceAmount(*sob);
        }
    std::array<ATIParameter, ATISlot::Count> p{};
    // A single object would show its own amount twice, so the total needs at least two.
    if (considered.size() > 1 && total != 0)
        p[ATISlot::TotalAmount] = ATIParameter::ofText(formatCount(totalRUFormat, toWholeRU(total)));
    p[ATISlot::UnknownTotal] = ATIParameter::ofText(unknownTotalRU);
    p[ATISlot::CallerColour] = ATIParameter::ofColour(colour);
    p[ATISlot::CommandColour] = ATIParameter::ofColour(times(commandColourScalar, colour));
    p[ATISlot::UnknownAmount] = ATIParameter::ofText(unknownRU);
    // Lives until the method returns, so the state covers the 2D and 3D elements of all objects in
    // the loop.
    const Spatial3DState state(*gl);
    for (const Sob* sob : considered) {
        if (sob->isCulled())
            continue;
        std::optional<ATIRect> r = screenRectOf(*sob);
        if (!r)
            continue;
        r->h = camera->getAspect() * r->w;
        p[ATISlot::Amount] = ATIParameter::ofText(formatCount(ruFormat, toWholeRU(resourceAmount(*sob))));
        std::uint32_t own = flags | stageBits() | AVF::Resources | AVF::Visible;
        if (sob->testLocalFlags(SobLocalFlag::SelectionPreview))
            own |= AVF::Selecting;
        // Marks one object of the group, so elements that ask for this flag, such as the total,
        // appear at most once.
        if (sob == considered.front())
            own |= AVF::SquadLeader;
        own |= tacticalIcon(p, *sob, own);
        m_elements.draw2D(*r, p, own, 0.0f);
        const float scale = viewOf(*sob).currentNlips + 1.0f;
        m_elements.draw3D(*camera, getInterpolatedPosition(*sob), {scale, scale, scale}, r->w * r->h, p, own, 0.0f);
    }
}

void ATIRelation::drawResource(const Sob& resource, std::uint32_t flags) const {
    if (!s_overlay.enabled)
        return;
    std::optional<ATIRect> r = screenRectOf(resource);
    const Camera* camera = currentCamera();
    if (!r || !camera)
        return;
    r->h = camera->getAspect() * r->w;
    // No parameters are passed, so the elements have only the rectangle and the flags to go by.
    m_elements.draw2D(*r, {}, flags | stageBits(), 0.0f);
}

void ATIRelation::drawSphere(const Ship& ship, float radius, const vector4& colour, std::uint32_t flags) const {
    const Camera* camera = currentCamera();
    const rndTable* gl = Core::getTable();
    if (!s_overlay.enabled || !camera || !gl)
        return;
    std::array<ATIParameter, ATISlot::Count> p{};
    p[ATISlot::CallerColour] = ATIParameter::ofColour(colour);
    p[ATISlot::CommandColour] = ATIParameter::ofColour(times(commandColourScalar, colour));
    flags |= stageBits();
    flags |= tacticalIcon(p, ship, flags);
    const Spatial3DState state(*gl);
    // The 2D elements get the fixed rectangle from 0 to 1 instead of one around the ship, so no
    // selection target is needed here.
    m_elements.draw2D({0.0f, 0.0f, 1.0f, 1.0f}, p, flags, 0.0f);
    m_elements.draw3D(*camera, getInterpolatedPosition(ship), {radius, radius, radius}, radius, p, flags, 0.0f);
}

// The module

bool ATI::startModule() {
    // The keywords go in before the file is read, since its elements refer to flags by these
    // names. A file that does not load is not a failure of the module.
    ATIKeywords::add(kKeywords);
    load(kFile);
    return true;
}

bool ATI::stopModule() {
    // Undoes startModule in reverse: the records go first, then the keywords.
    s_overlay.relations.clear();
    s_overlay.healthBars.clear();
    s_overlay.healthBarOutlines.clear();
    ATIKeywords::remove(kKeywords);
    return true;
}

void ATI::load(std::string_view path) {
    // The old data goes before the file is opened, so a failed load leaves the overlay empty and
    // not on its former records.
    s_overlay.relations.clear();
    s_overlay.healthBars.clear();
    s_overlay.healthBarOutlines.clear();
    Scriptory lua{"ATI", Scriptory::kDataBudget};
    if (!lua.LoadFile(path))
        return;
    // `table` keeps the named table entered while the record reads itself. A table the file lacks
    // adds no record, and ATI::relation then returns null.
    for (const std::string_view name : kFullRecords)
        if (const auto table = lua.Enter(std::string(name)))
            s_overlay.relations[std::string(name)] = std::make_unique<ATIRelation>(lua, true);
    for (const std::string_view name : kListRecords)
        if (const auto table = lua.Enter(std::string(name)))
            s_overlay.relations[std::string(name)] = std::make_unique<ATIRelation>(lua, false);
    // Read after the loops, when the record tables have been left and the lists are found at the
    // top level again.
    readMeshList(lua, "healthBars", s_overlay.healthBars);
    readMeshList(lua, "healthBarOutlines", s_overlay.healthBarOutlines);
}

// A share of 1 picks the OK colour as long as hurtHealthValue is below 1. A record that is not
// loaded leaves the default of its colour.
ATI::RelationColours ATI::getRelationColours() {
    RelationColours colours;
    if (const ATIRelation* r = relation("friendly"))
        colours.friendly = r->healthColour(1.0f);
    if (const ATIRelation* r = relation("allied"))
        colours.allied = r->healthColour(1.0f);
    if (const ATIRelation* r = relation("enemy"))
        colours.enemy = r->healthColour(1.0f);
    return colours;
}

void ATI::setEnabled(bool enabled) {
    // Checked by the draw methods only; fillSquadron and tacticalIcon still work while the overlay
    // is off.
    s_overlay.enabled = enabled;
}

bool ATI::isEnabled() {
    return s_overlay.enabled;
}

const ATIRelation* ATI::relation(std::string_view record) {
    // An exact match that adds no entry for an unknown name, as indexing the map would.
    const auto found = s_overlay.relations.find(record);
    return found == s_overlay.relations.end() ? nullptr : found->second.get();
}

UIGraphicMesh2D* ATI::healthBar() {
    // The overlay keeps ownership. Further meshes in the list are loaded, but this hands out only
    // the first.
    return s_overlay.healthBars.empty() ? nullptr : s_overlay.healthBars.front().get();
}

UIGraphicMesh2D* ATI::healthBarOutline() {
    return s_overlay.healthBarOutlines.empty() ? nullptr : s_overlay.healthBarOutlines.front().get();
}
