#include "Sim/SimProxy.h"

#include "Net/Orders/Order.h"
#include "Rules/Player.h"
#include "Scriptory/LuaLibrary.h"

void SimProxy::registerLuaFunctions(LuaLibrary& library) {
    library.bind("GetRU", this, &SimProxy::getRU);
    // PENDING(Rules/Production): the other queries, sendOrder and the record of pending orders
}

void SimProxy::orderExecuted(const Order& order) {}

int SimProxy::getRU() const {
    return m_player.getResourceUnits();
}
