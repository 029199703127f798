#include "Squadron/Squadron.h"

// PENDING(Squadron): everything; these are here for the link

Player* Squadron::getPlayer() const {
    return nullptr;
}

Ship* Squadron::getFirstShip() const {
    return nullptr;
}

const vector3& Squadron::getPosition() const {
    static constexpr vector3 origin;
    return origin;
}
