/*
 * Keeps the one ShadowManager: i() gives null before startup and after shutdown, and a repeated
 * startup returns false and leaves the colour alone.
 */
#include "Objects/Core/Light/ShadowManager.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<ShadowManager> s_instance;

}  // namespace

bool ShadowManager::startup() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<ShadowManager>();
    return true;
}

bool ShadowManager::shutdown() {
    return std::exchange(s_instance, nullptr) != nullptr;
}

ShadowManager* ShadowManager::i() {
    return s_instance.get();
}
