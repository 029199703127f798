#pragma once

#include "Sob/SobUnmoveable.h"

struct ContactInfo;

/// The sphere round a ship that stops shots.
class DefenseField : public SobUnmoveable {
public:
    // PENDING(Sob/Environment): all but these entry points
    explicit DefenseField(const SobID& owner) : SobUnmoveable(SobType::DefenseField, "DefenseField", true) {}
    bool stopsMissile(Missile& missile, const ContactInfo& contact) { return false; }
    void setSphere(const vector3& centre, float radius) {}
    void setPlayerIndex(int playerIndex) {}
};
