#pragma once

#include "Sim/Task/Task.h"
#include "Sound/SoundManager.h"

/// Gives the sound manager its turn in every frame.
class SoundTask final : public Task {
public:
    int execute(float period) override {
        SoundManager::instance()->update();
        return kContinue;
    }
};
