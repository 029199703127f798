/*
 * Registers the running host; withdrawing any other host leaves it in place.
 */
#include "Sim/GameHost.h"

#include "Debug/Debug.h"

void GameHost::attach(GameHost& host) {
    dbAssert(s_host == nullptr);
    s_host = &host;
}

void GameHost::detach(GameHost& host) {
    if (s_host == &host)
        s_host = nullptr;
}
