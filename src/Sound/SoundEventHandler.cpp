#include "Sound/SoundEventHandler.h"

#include <memory>

namespace {
std::unique_ptr<SoundEventHandler> s_instance;
}

bool SoundEventHandler::startup() {
    s_instance = std::make_unique<SoundEventHandler>();  // PENDING(Sound): listen to the game's events
    return true;
}

bool SoundEventHandler::shutdown() {
    s_instance.reset();
    return true;
}

SoundEventHandler* SoundEventHandler::instance() {
    return s_instance.get();
}
