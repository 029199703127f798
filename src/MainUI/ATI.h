#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <string_view>

class Selection;
class Ship;
class Sob;
class SubSystem;
class Squadron;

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
constexpr std::uint32_t Visible = 0x1000;
constexpr std::uint32_t CommandIcon = 0x2000;
constexpr std::uint32_t TacticsIcon = 0x4000;
constexpr std::uint32_t Selecting = 0x20000;
constexpr std::uint32_t TO_SphereModifier = 0x10000000;
}  // namespace AVF

/// One record of the overlay file: the marks of objects of one kind and relation to the local player.
class ATIRelation {
public:
    // PENDING(MainUI): the element lists of the record and their drawing
    void drawSquadron(const Squadron& squadron, std::uint32_t flags, float time) const {}
    void drawSubsystem(const SubSystem& subsystem, std::uint32_t flags) const {}
    void drawMissile(const Sob& missile, std::uint32_t flags) const {}
    void drawResourceGroup(const Selection& resources, const vector4& colour, std::uint32_t flags) const {}
    void drawResource(const Sob& resource, std::uint32_t flags) const {}
    void drawSphere(const Ship& ship, float radius, const vector4& colour, std::uint32_t flags) const {}
};

/// The health bars and labels that are drawn over objects.
class ATI {
public:
    struct RelationColours {
        vector4 friendly{0.2f, 0.9f, 0.3f, 1.0f};
        vector4 allied{0.9f, 0.9f, 0.2f, 1.0f};
        vector4 enemy{0.9f, 0.2f, 0.2f, 1.0f};
    };

    // PENDING(MainUI): all but this entry point, whose colours come from "data:UI\ATI\ATI.lua"
    static RelationColours getRelationColours() { return {}; }
    /// Whether the overlay draws its elements at all.
    static void setEnabled(bool enabled) {}
    /// The record of that name ("friendly", "resource", "missileenemy", "subsystemAllied"...); null without one.
    static const ATIRelation* relation(std::string_view record) { return nullptr; }
};
