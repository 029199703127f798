#include "Sob/Sob.h"

// PENDING(Sob): everything; this is here for the link

const Ship* Sob::asShip() const {
    return nullptr;
}
