// What happens when two space objects touch: the exact tests that confirm a pair, and the responses.
#pragma once

#include "Math/Shapes.h"

#include <cstdint>
#include <optional>

class Ship;
class Sob;
enum class AvoidanceVerdict : std::uint8_t;

/// Where two objects touch, and the way that the surface faces there.
struct ContactInfo {
    vector3 point;
    vector3 normal;
};

/// The place on a box's surface that belongs to a point inside or outside it.
ContactInfo boxContactFace(const AABB& box, const vector3& point);

/// The exact test of a pair from the collision index. Only a missile's contact has a point and a normal.
std::optional<ContactInfo> findContact(const Sob& a, const Sob& b, float dt);

void collisionResponse(Sob& a, Sob& b, const ContactInfo& contact);
void avoidanceResponse(Sob& a, Sob& b);

/// Which objects of a pair steer round the other, as far as that can be told ahead of the pair's turn.
struct AvoidanceChoice {
    AvoidanceVerdict first{};  // No
    AvoidanceVerdict second{};

    /// Either may steer.
    explicit operator bool() const;
};
/// What avoidanceResponse() decides for a pair, but for what a formation works out as it is read, which is left to
/// the response. It only reads the pair and what they belong to, none of which a response changes, and writes
/// nothing, so that the choices of many pairs may be made before their responses, and on any thread.
AvoidanceChoice chooseAvoidance(const Sob& a, const Sob& b);
/// avoidanceResponse() for a pair whose choice has been made.
void avoidanceResponse(Sob& a, Sob& b, AvoidanceChoice choice);

/// Damages two ships that touch and pushes them apart, as their collision families say.
void shipShipCollision(Ship& a, Ship& b);
/// The ship passes through the other: it is docking with it, latched, or the like.
bool isCollisionExempt(const Ship& ship, const Ship& other);
/// Each ship suffers in proportion to the other's health. Allies do not.
void applyCollisionDamage(Ship& a, Ship& b);

void equalFamilyResponse(Ship& a, Ship& b);
void largerFamilyResponse(Ship& big, Ship& small);
void unmoveableResponse(Ship& mover, Ship& fixed);
void smallFamilyResponse(Ship& a, Ship& b);
