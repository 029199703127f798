#pragma once

#include "Sim/GameEventSys.h"

/// Plays on the objects' models the animations of effects and sounds that the simulation starts and stops: those of
/// the animation states and the types' scripts, of missiles and of boarding parties.
class ModelAnimationEvents final : public GameEventSys::Listener {
public:
    static bool startModule();
    static bool stopModule();

    void onEvent(const GameEventSys::Event& event) override;
};
