#pragma once

#include <cstdint>

class Selection;
class Ship;
class Sob;

/// The target that the ship would rather attack than any other; null for none. In order of weight it goes by: being
/// alive, not being captured by a friend, family priority with distance, being the preferred one, distance, the number
/// of attackers, and lying ahead.
Sob* findBestTarget(const Ship& attacker, const Selection& targets, const Sob* preferred = nullptr);

/// NoFamily for a thing that nobody can attack, which an order may still name.
std::int32_t attackFamilyOf(const Sob& sob);
