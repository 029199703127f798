// The tactical overlay on objects: the health bars, names, group numbers, command icons and the tactical icon that
// stands for a distant ship. "data:UI\ATI\ATI.lua" gives, for each kind of object and relation to the local player, a
// list of elements; each names a graphic, where it goes around the object's rectangle on the screen, the flags under
// which it shows, and which entries of the object's parameters feed it. The drawing code of an object fills the
// parameters and the flags, and the list does the rest. The overlay only reads the game.
#pragma once

#include "MainUI/ATIElement.h"
#include "Math/Vector.h"
#include "Rules/Players/ResourceUnits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Scriptory;
class Selection;
class Ship;
class Sob;
class SubSystem;
class Squadron;
class UIGraphicMesh2D;

/// The flag word of the objects whose marks are drawn: which elements of a record show.
namespace AVF {
constexpr std::uint32_t Selected = 0x1;
constexpr std::uint32_t Resources = 0x2;
constexpr std::uint32_t GroupNumber = 0x4;
constexpr std::uint32_t PlayerName = 0x8;
constexpr std::uint32_t MouseOver = 0x10;
constexpr std::uint32_t NearTOs = 0x20;
constexpr std::uint32_t Capture = 0x40;
constexpr std::uint32_t MainGameView = 0x80;
constexpr std::uint32_t SMBlinkOn = 0x100;
constexpr std::uint32_t EMPShield = 0x200;
constexpr std::uint32_t SphereModifiers = 0x400;
constexpr std::uint32_t AuxiliaryPower = 0x800;
constexpr std::uint32_t Visible = 0x1000;
constexpr std::uint32_t CommandIcon = 0x2000;
constexpr std::uint32_t TacticsIcon = 0x4000;
constexpr std::uint32_t SquadLeader = 0x8000;
constexpr std::uint32_t Selecting = 0x20000;
constexpr std::uint32_t TacticalOverlay = 0x80000;
constexpr std::uint32_t HealthBarStyle0 = 0x100000;
constexpr std::uint32_t CohesiveSquad = 0x1000000;
constexpr std::uint32_t GateCost = 0x2000000;
constexpr std::uint32_t TO_SphereModifier = 0x10000000;
constexpr std::uint32_t TO_SelectionIcons = 0x20000000;
constexpr std::uint32_t TO_DistantTOs = 0x40000000;
}  // namespace AVF

/// The entries of an object's parameters that the overlay files name.
namespace ATISlot {
constexpr int GroupNumber = 0;
constexpr int HealthColour = 1;
constexpr int HealthFraction = 2;
constexpr int Resources = 3;
constexpr int CommandIcon = 4;
constexpr int OwnerName = 5;
constexpr int TeamColour = 6;
constexpr int TypeName = 7;
constexpr int Amount = 8;
constexpr int TacticsIcon = 9;
constexpr int Capture = 10;
constexpr int HealthBar = 11;
constexpr int HealthBarOutline = 12;
constexpr int CallerColour = 15;
constexpr int IconColour = 16;
constexpr int IconMesh = 17;
constexpr int HealthBackColour = 18;
constexpr int TotalAmount = 19;
constexpr int CommandColour = 20;
constexpr int GateCost = 21;
constexpr int AuxiliaryLevel = 22;
constexpr int AuxiliaryColour = 23;
constexpr int UnknownAmount = 24;
constexpr int UnknownTotal = 25;
constexpr int Count = 26;
}  // namespace ATISlot

/// One record of the overlay file: the marks of objects of one kind and relation to the local player.
class ATIRelation {
public:
    /// From the current table of the overlay file; `full` reads the icon colours, clamps, texts and extra colours.
    ATIRelation(Scriptory& config, bool full);

    void drawSquadron(const Squadron& squadron, std::uint32_t flags, float time) const;
    /// The parameters of a squadron's marks, from its lead ship, and the flags they show under.
    std::uint32_t fillSquadron(const Squadron& squadron, std::span<ATIParameter> parameters, std::uint32_t flags) const;
    void drawSubsystem(const SubSystem& subsystem, std::uint32_t flags) const;
    /// The flags of a subsystem's marks: "AVF_Visible" while the local player sees its ship. None while its ship is on
    /// its way through hyperspace, and none while it lies on the screen no nearer than its type's "selectionLimit".
    static std::optional<std::uint32_t> subsystemFlags(const SubSystem& subsystem, std::uint32_t flags);
    void drawMissile(const Sob& missile, std::uint32_t flags) const;
    void drawResourceGroup(const Selection& resources, const vector4& colour, std::uint32_t flags) const;
    void drawResource(const Sob& resource, std::uint32_t flags) const;
    void drawSphere(const Ship& ship, float radius, const vector4& colour, std::uint32_t flags) const;

    /// Fills the icon's colour and mesh; AVF::TacticalOverlay when it shows.
    std::uint32_t tacticalIcon(std::span<ATIParameter> parameters, const Sob& object, std::uint32_t flags) const;

    const vector4& healthColour(float fraction) const;
    const vector4& healthBackColour(float fraction) const;

    const ATIElementList& elements() const { return m_elements; }

    vector4 healthOK{0.1f, 0.9f, 0.2f, 1.0f};
    vector4 healthHurt{0.9f, 0.8f, 0.1f, 1.0f};
    vector4 healthDying{0.9f, 0.1f, 0.1f, 1.0f};
    vector4 healthBackOK{0.0f, 0.2f, 0.0f, 0.6f};
    vector4 healthBackHurt{0.2f, 0.2f, 0.0f, 0.6f};
    vector4 healthBackDying{0.2f, 0.0f, 0.0f, 0.6f};
    vector4 tacticalIconColour;
    vector4 tacticalIconColourFar;
    float clampWidth = 1.0f;
    float clampHeight = 1.0f;
    std::u16string ruFormat, totalRUFormat, unknownRU, unknownTotalRU, gateCostFormat;
    vector4 commandColourScalar{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 cloakColour{0.5f, 0.5f, 1.0f, 1.0f};
    vector4 defenseFieldColour{0.3f, 0.8f, 1.0f, 1.0f};
    vector4 empColour{0.3f, 0.5f, 1.0f, 1.0f};
    float empLevelIgnore = 0.0f;

private:
    void fillAuxiliary(std::span<ATIParameter> parameters, const Ship& lead, std::uint32_t& flags) const;
    void fillGateCost(std::span<ATIParameter> parameters, const Squadron& squadron, const Ship& lead,
                      std::uint32_t& flags) const;

    ATIElementList m_elements;
};

/// The overlay's records and switches, from the "ATI" game module's start to its stop.
class ATI {
public:
    struct RelationColours {
        vector4 friendly{0.2f, 0.9f, 0.3f, 1.0f};
        vector4 allied{0.9f, 0.9f, 0.2f, 1.0f};
        vector4 enemy{0.9f, 0.2f, 0.2f, 1.0f};
    };

    /// The "ATI" game module: registers the keywords and reads the file.
    static bool startModule();
    static bool stopModule();
    /// Reads an overlay file in place of the one that is loaded; a missing file leaves every record absent.
    static void load(std::string_view path);

    /// The full health colours of the three ship records.
    static RelationColours getRelationColours();
    /// While false, nothing of the overlay is drawn.
    static void setEnabled(bool enabled);
    static bool isEnabled();
    /// The record of that name ("friendly", "resource", "missileenemy", "subsystemAllied"...); null without one.
    static const ATIRelation* relation(std::string_view record);
    /// The first of the file's "healthBars" and "healthBarOutlines"; null without.
    static UIGraphicMesh2D* healthBar();
    static UIGraphicMesh2D* healthBarOutline();
    /// What a passage through the gate that the ship's type forms costs, fixed point; 0 for a type that forms none.
    static FixedRU gateJumpCost(const Ship& ship);

    /// The health share under which the colours turn to hurt and to dying.
    static float hurtHealthValue;
    static float dyingHealthValue;

    static constexpr std::string_view kFile = "data:UI\\ATI\\ATI.lua";
};
