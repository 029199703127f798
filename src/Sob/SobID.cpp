#include "Sob/SobID.h"

// PENDING(Sob): everything; these are here for the link

SobID::SobID(std::uint32_t id) {}

Sob* SobID::getLiving() const {
    return nullptr;
}
