#include "UI/UISoundMap.h"

// PENDING(UI): the instance, reading the sound file and playing a sound at the interface volume
void UISoundMap::startup() {}
UISoundMap* UISoundMap::instance() {
    return nullptr;
}
void UISoundMap::shutdown() {}
UISoundMap::UISoundMap() = default;
UISoundMap::~UISoundMap() = default;
void UISoundMap::load(std::string_view file) {}
void UISoundMap::play(std::string_view name) {}
