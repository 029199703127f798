// The parts of the two libraries by which scripts ask about named groups of squadrons, and act on them.
//
// Actions take effect inside the call, without orders: a mission script runs within the step, on every machine alike.
#pragma once

#include "Command/Dock/DockCommand.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Squadron/Squadron.h"

// What the libraries are put together from. The program puts them together (ScriptView/Libraries/LuaSobGroupViewLibs.h)
// with the parts that reach the interface and the drawings.

/// "luateamquery": counts, owners, position, speed, health, commands, abilities and types.
void bindSobGroupQueries(LuaLibrary& lib);
void bindSobGroupSpatialQueries(LuaLibrary& lib);
/// "luateamactions": the commands, with the constants of tactics and of launching.
void bindSobGroupOrders(LuaLibrary& lib);
void bindSobGroupDockingActions(LuaLibrary& lib);
void bindSobGroupMembershipActions(LuaLibrary& lib);
void bindSobGroupPropertyActions(LuaLibrary& lib);
void bindSobGroupCampaignActions(LuaLibrary& lib);

/// The squadron's active or inactive command of that type, or null.
template <class C>
C* findCommand(const Squadron& squadron, CommandType type) {
    return dynamic_cast<C*>(squadron.getCommandOfType(type));
}

/// Null unless the squadron has finished docking.
inline const DockCommand* findCompletedDock(const Squadron& squadron) {
    const auto* dock = findCommand<DockCommand>(squadron, CommandType::Dock);
    return dock && dock->isDocked() ? dock : nullptr;
}

/// Every ship of the group.
Selection selectionOf(const SOBGroup& group);
/// Traces an index that is not a player's.
bool checkPlayerIndex(int index, Caller caller = {});

/// Two groups, looked up in order. It is false when either is missing.
struct GroupPair {
    GroupPair(const char* firstName, const char* secondName, Caller caller = {})
        : first(findGroup(firstName, caller)), second(first ? findGroup(secondName, caller) : nullptr) {}

    explicit operator bool() const { return second != nullptr; }

    SOBGroup* first;
    SOBGroup* second;
};
