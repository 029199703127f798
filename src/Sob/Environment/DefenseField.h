#pragma once

#include "Sob/SobUnmoveable.h"

/// The sphere round a ship that stops shots.
class DefenseField : public SobUnmoveable {
public:
    // PENDING(Sob/Environment): all but these entry points
    void setSphere(const vector3& centre, float radius) {}
    void setPlayerIndex(int playerIndex) {}
};
