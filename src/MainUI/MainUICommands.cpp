// The handlers of the interface commands and the direct key handlers.
#include "MainUI/MainUI.h"

MainUICommandHandler findCommandHandler(int id) {
    return nullptr;  // PENDING(MainUI): the interface commands' handler table
}

bool runDirectKeyHandler(int keyCommand, int argument) {
    return false;  // PENDING(MainUI): the direct key handlers
}
