#pragma once

#include "Sim/GameEventSys.h"

/// Plays on the objects' models the animations of effects and sounds that their animation states and the types'
/// scripts start and stop in the simulation.
class ModelAnimationEvents final : public GameEventSys::Listener {
public:
    static bool startModule();
    static bool stopModule();

    void onEvent(const GameEventSys::Event& event) override;
};
