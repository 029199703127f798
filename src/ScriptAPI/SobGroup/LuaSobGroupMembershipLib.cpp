// Makes and combines groups, and hands them to other players.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Rules/Players/FamilyList.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>

namespace {

// Members

void SobGroup_Create(const char* name) {
    // The name goes straight to the manager, with no lookup first, because a group that does not
    // exist yet is the normal case here.
    Universe::instance().getSOBGroupManager().findOrCreate(name);
}

void SobGroup_Clear(const char* name) {
    // Only the member list is emptied. The group itself stays under its name, so later calls still
    // find it.
    if (SOBGroup* group = findGroupToChange(name))
        group->getSquadrons().clear();
}

void SobGroup_SobGroupAdd(const char* name, const char* source) {
    // Adds to what the group already holds; nothing is cleared first, unlike in the Fill
    // functions, which hand fillGroup a whole new list.
    if (SOBGroup* group = findGroupToChange(name))
        for (Squadron* squadron : squadronsOf(source))
            group->addSquadron(squadron);
}

// Joins the two lists without looking for repeats: members 1, 2 and 2, 3 give 1, 2, 2, 3, so a
// squadron of both groups reaches fillGroup twice. The result is a list of its own, complete
// before fillGroup runs, so the output may be one of the two inputs.
Squadrons membersOfEither(const SOBGroup& a, const SOBGroup& b) {
    Squadrons members = squadronsOf(a);
    members.insert(members.end(), b.getSquadrons().begin(), b.getSquadrons().end());
    return members;
}

/// The members of `a` that are in `b`, or those that are not.
Squadrons membersOf(const SOBGroup& a, const SOBGroup& b, bool inB) {
    Squadrons members = squadronsOf(a);
    // The flag turns one test into two set operations. With 1, 2, 3 in `a` and 2, 3, 4 in `b`,
    // true leaves 2, 3 (SobGroup_FillCompare) and false leaves 1 (SobGroup_FillSubstract). The
    // order of `a` is kept.
    std::erase_if(members, [&](const Squadron* squadron) { return b.containsSquadron(squadron) != inB; });
    return members;
}

void SobGroup_FillUnion(const char* outputName, const char* a, const char* b) {
    if (SOBGroup* output = findGroupToChange(outputName)) {
        const GroupPair groups(a, b);
        // When either input is missing, the output is filled from an empty list, so it does not
        // keep its earlier members.
        fillGroup(*output, groups ? membersOfEither(*groups.first, *groups.second) : Squadrons{});
    }
}

void SobGroup_FillCompare(const char* outputName, const char* a, const char* b) {
    if (SOBGroup* output = findGroupToChange(outputName)) {
        const GroupPair groups(a, b);
        fillGroup(*output, groups ? membersOf(*groups.first, *groups.second, true) : Squadrons{});
    }
}

void SobGroup_FillSubstract(const char* outputName, const char* a, const char* b) {
    SOBGroup* output = findGroupToChange(outputName);
    if (!output)
        return;
    const GroupPair groups(a, b);
    // A missing input leaves the output as it was, whereas the union and the comparison fill it
    // with nothing.
    if (!groups)
        return;
    // The output may be the first group, but not the one being subtracted. The exception is a
    // group subtracted from itself: with all three names the same the call goes on, and the result
    // is empty.
    if (output == groups.second && groups.first != groups.second)
        return Caller().trace("can't subtract (%s) from (%s) and assign to (%s)", b, a, outputName);
    fillGroup(*output, membersOf(*groups.first, *groups.second, false));
}

void SobGroup_FillShipsByType(const char* outputName, const char* source, const char* shipType) {
    if (SOBGroup* output = findGroupToChange(outputName))
        fillGroup(*output, keepOfType(squadronsOf(source), shipType));
}

Squadrons membersOfFamily(const SOBGroup& group, const char* kind, const char* name, Caller caller = {}) {
    // The kind is matched exactly, case included. Any other word is traced and gives an empty
    // list, which SobGroup_FillShipsByFamily then puts into the output.
    const bool byAttack = std::string_view(kind) == "attackFamily";
    if (!byAttack && std::string_view(kind) != "buildFamily") {
        caller.trace("could not find family '%s' member '%s'", kind, name);
        return {};
    }
    const FamilyList& families = FamilyList::instance();
    // The index and the getter below must come from the same kind of family. An index from the
    // attack list compared with a ship's build family would match unrelated ships.
    const std::int32_t family = (byAttack ? families.attack : families.build).getIndex(name);
    const auto familyOf = byAttack ? &SobStatic::getAttackFamily : &SobStatic::getBuildFamily;
    Squadrons members = squadronsOf(group);
    // The lead ship speaks for its whole squadron. A squadron without one belongs to no family and
    // is dropped.
    std::erase_if(members, [&](const Squadron* squadron) {
        const Ship* lead = squadron->getLeadShip();
        return !lead || (lead->getSobStatic().*familyOf)() != family;
    });
    return members;
}

void SobGroup_FillShipsByFamily(const char* outputName, const char* sourceName, const char* kind, const char* family) {
    if (SOBGroup* output = findGroupToChange(outputName)) {
        const SOBGroup* source = findGroup(sourceName);
        fillGroup(*output, source ? membersOfFamily(*source, kind, family) : Squadrons{});
    }
}

void SobGroup_RemoveType(const char* name, const char* shipType) {
    // The squadrons to remove are gathered first and then taken out one by one, so the choice is
    // not affected by the removals.
    if (SOBGroup* group = findGroupToChange(name))
        for (Squadron* squadron : keepOfType(squadronsOf(*group), shipType))
            group->getSquadrons().remove(squadron);
}

// Owners

void SobGroup_SetSwitchOwnerFlag(const char* name, bool leaveOnSwitch) {
    if (SOBGroup* group = findGroup(name))
        group->setRemoveOnOwnerSwitch(leaveOnSwitch);
}

void SobGroup_SwitchOwner(const char* group, int player) {
    if (!checkPlayerIndex(player))
        return;
    // The walk runs over a list of its own, from last to first, so it stays valid if a transfer
    // takes a squadron out of the group, as the flag of SobGroup_SetSwitchOwnerFlag asks.
    // Squadrons without ships are skipped.
    const Squadrons squadrons = squadronsOf(group, "SobGroupSwitchOwner");
    for (auto each = squadrons.rbegin(); each != squadrons.rend(); ++each)
        if ((*each)->hasShips())
            Vorn::transferSquadronToPlayer(**each, player);
}

int SobGroup_OwnedBy(const char* name) {
    const SOBGroup* group = findGroup(name);
    const Ship* lead = group ? firstLeadShipOf(*group) : nullptr;
    // The answer for no player covers a missing group as well as one in which no squadron has a
    // lead ship.
    return lead ? lead->getOwnerIndex() : SOBGroup::kNoPlayer;
}

bool SobGroup_InWorldBound(const char* name, bool inner) {
    const SOBGroup* group = findGroup(name);
    // An existing group without squadrons counts as inside, since there is nothing to fail the
    // test; a missing group gives false.
    return group && std::ranges::all_of(group->getSquadrons(),
                                        inner ? &Squadron::isInsideWorldBounds : &Squadron::isInsideOuterWorldBounds);
}

}  // namespace

// The functions above are local to this source, so a script can reach them only through an entry
// here. The names in each string follow the order of the function's parameters.
void bindSobGroupMembershipActions(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_Create, "name")).does("Makes an empty group of that name, unless it exists.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Clear, "group")).does("Takes every squadron out of the group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SobGroupAdd, "group, sourceGroup"))
        .does("Adds the source group's squadrons to the group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillUnion, "outputGroup, group, otherGroup"))
        .does("Fills the output group with the squadrons of either group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillCompare, "outputGroup, group, otherGroup"))
        .does("Fills the output group with the squadrons that are in both groups.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillSubstract, "outputGroup, group, otherGroup"))
        .does("Fills the output group with the squadrons of the group that are not in the other group; the other group "
              "cannot be the output.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillShipsByType, "outputGroup, group, shipType"))
        .does("Fills the output group with the group's squadrons of that ship type.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillShipsByFamily, "outputGroup, group, familyKind, family"))
        .does("Fills the output group with the group's squadrons of the family; the kind is \"attackFamily\" or "
              "\"buildFamily\".");
    lib.bind(SCRIPT_FUNCTION(SobGroup_RemoveType, "group, shipType"))
        .does("Takes the group's squadrons of that ship type out of it.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_SetSwitchOwnerFlag, "group, leaveOnSwitch"))
        .does("Sets whether a squadron leaves the group when it changes owner.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SwitchOwner, "group, player")).does("Gives the group's squadrons to the player.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_OwnedBy, "group"))
        .does("The player who owns the group's first lead ship; -1 for an empty group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_InWorldBound, "group, inner"))
        .does("Whether every squadron of the group is inside the world's bounds: the inner ones, or else the outer "
              "ones.");
}
