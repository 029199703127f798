/*
 * Writes the state of player 0 for a given mission number into a Lua file: resources, team
 * colours, research, strike groups and squadrons. writeFleet() opens the PersistantData table and
 * passes one Scriptory to the helpers, which write into whichever table is current. A TableScope
 * keeps its table current for as long as it lives, so the nesting of the C++ scopes becomes the
 * nesting of the file. The table is saved only once it has been filled.
 */
#include "Sim/PersistantData.h"

#include "Command/Move/MoveCommand.h"
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/TeamColourRegistry.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

namespace {

/// Those that are inside a ship of their own side are written with that ship.
bool carriesOver(const Squadron& squadron, const Player& player) {
    // The lead ship matters later too: writeSquadronBasics() dereferences it without asking.
    if (squadron.getPlayer() != &player || !squadron.getLeadShip())
        return false;
    const auto* move = squadron.getShipStatic()->getCommandInfo<MoveCommandStaticInfo>();
    const auto holdsIt = [&](const Sob* sob) {
        const ShipHold* hold = sob->asShip() ? sob->asShip()->getShipHold() : nullptr;
        return hold && std::ranges::count(hold->getSquadronsInHold(), &squadron) > 0;
    };
    // A squadron without a move command, or one whose moving deactivates its abilities, stays
    // behind. Sleeping ships are searched as well as owned ones, so a squadron in a sleeping
    // ship's hold is not listed on its own either.
    return move && !move->moveDeactivatesAbilities && !player.getOwnedShips().any(holdsIt) &&
           !player.getSleepingShips().any(holdsIt);
}

void writeSquadronBasics(Scriptory& lua, const Squadron& squadron) {
    const Ship& lead = *squadron.getLeadShip();
    std::uint32_t hotkeys = 0;
    // Starts at 1, so membership of group 0 is not recorded. A lead ship in groups 1 and 3 gets
    // the bits of both.
    for (int group = 1; group < HotkeyGroupCount; ++group)
        hotkeys |= lead.isInHotkeyGroup(group) ? PersistantData::hotkeyBit(group) : 0;
    lua.SetString("type", lead.getSobStatic().getName());
    lua.SetNumber("size", static_cast<double>(squadron.getShipCount()));
    lua.SetNumber("tactic", static_cast<int>(squadron.getTactics()));
    lua.SetNumber("hotkey", hotkeys);
    lua.SetNumber("teamColourHandle", lead.getOrigTeamColourHandle());
}

/// Adds a table to the list that is current, and enters it.
Scriptory::TableScope append(Scriptory& lua) {
    // In an empty table the first entry gets key 1, where Lua lists begin.
    return lua.EnterOrCreate(lua.CountEntry() + 1);
}

void writeBuildJobs(Scriptory& lua, const BuildQueue& queue) {
    for (const auto& job : queue.getJobs()) {
        // Without the + 1 of append(), so the first job gets key 0.
        const auto entry = lua.EnterOrCreate(lua.CountEntry());
        lua.SetNumber("rusSpent", toWholeRU(job->getCostSpent()));
        lua.SetString("name", job->m_jobTypeOwner->sobNameToBuild);
    }
}

void writeSquadron(Scriptory& lua, const Squadron& squadron) {
    const auto table = append(lua);
    lua.SetString("name", squadron.getName());
    writeSquadronBasics(lua, squadron);
    int builders = 0;
    for (std::size_t index = 0; index < squadron.getShipCount(); ++index) {
        const Ship& ship = *squadron.getShip(index);
        for (const SubSystem* subSystem : ship.getSubSystems()) {
            // Entered inside the loop, so a squadron without subsystems gets no such list, while
            // later ships add to the one already made. The index says which ship, counted from 0,
            // an entry belongs to.
            const auto list = lua.EnterOrCreate("subsystems");
            const auto entry = append(lua);
            lua.SetNumber("index", static_cast<double>(index));
            lua.SetString("name", subSystem->getSobStatic().getName());
        }
        if (const ShipHold* hold = ship.getShipHold()) {
            const auto list = lua.EnterOrCreate("shiphold");
            for (const Squadron* docked : hold->getSquadronsInHold()) {
                // Docked squadrons get the basics alone, with no name, subsystems or hold of their
                // own. One without a lead ship has to be skipped before writeSquadronBasics()
                // dereferences it.
                if (!docked->getLeadShip() || docked->getPlayer() != squadron.getPlayer())
                    continue;
                const auto entry = append(lua);
                lua.SetNumber("index", static_cast<double>(index));
                writeSquadronBasics(lua, *docked);
            }
        }
        if (const BuildQueue* queue = ship.getBuildQueue()) {
            const auto list = lua.EnterOrCreate("buildjobs");
            // Counts only the ships that have a build queue: if ships 0 and 2 of three have one,
            // their keys are 0 and 1, so a key is not the ship's index.
            const auto entry = lua.EnterOrCreate(builders++);
            writeBuildJobs(lua, *queue);
        }
    }
}

void writeResearch(Scriptory& lua, const ResearchManager& research) {
    const auto table = lua.EnterOrCreate("Research");
    const auto write = [&](const ResearchData& item, double progress) {
        const auto entry = append(lua);
        lua.SetString("name", VkrIdentify::getResearchName(item.getId()));
        lua.SetNumber("progress", progress);
    };
    for (const ResearchData* item : research.getDoneResearch())
        write(*item, 1.0);
    // Progress is the share of the cost paid so far: 125 of 500 gives 0.25. An item that costs
    // nothing gets 0.0 instead of a division by zero.
    for (const ResearchData* item : research.getResearchQueue())
        write(*item,
              item->getCost() > 0 ? static_cast<double>(toWholeRU(item->getMoneySpent())) / item->getCost() : 0.0);
    // Written after the items, so that it cannot shift the keys append() takes from the entry
    // count.
    lua.SetNumber("paused", research.isPaused());
}

void writeSquadrons(Scriptory& lua, const Player& player) {
    const Universe& universe = Universe::instance();
    // The groups are not filtered by player: one with no squadron to carry over is still written,
    // with an empty Squadrons list.
    for (const auto& [id, group] : universe.getStrikeGroups()) {
        const auto groups = lua.EnterOrCreate("StrikeGroups");
        const auto entry = append(lua);
        lua.SetString("name", group->getName());
        const auto list = lua.EnterOrCreate("Squadrons");
        for (const Squadron* squadron : group->getSquadrons()) {
            if (carriesOver(*squadron, player))
                writeSquadron(lua, *squadron);
        }
    }
    // The scopes of the strike groups are closed by now, so this list lies beside StrikeGroups,
    // not inside it.
    const auto list = lua.EnterOrCreate("Squadrons");
    for (const auto& [id, squadron] : universe.getSquadrons()) {
        // A sleeping squadron counts only while it is in hyperspace or has a dock command. Strike
        // group members are left out here, as their group has already listed them.
        const bool inPlay =
            !squadron->isSleeping() || squadron->isInHyperspace() || squadron->getCommandOfType(CommandType::Dock);
        if (inPlay && !squadron->getStrikeGroup() && carriesOver(*squadron, player))
            writeSquadron(lua, *squadron);
    }
}

}  // namespace

std::string PersistantData::fileName(int mission) {
    return strFormat("persist%d.lua", mission);
}

void PersistantData::writeFleet(int mission) {
    const Player& player = *Universe::instance().getPlayer(0);
    Scriptory lua{{}, Scriptory::DataBudget};
    {
        // This scope must end before the save, so that SaveVar() finds PersistantData by name from
        // the outermost level.
        const auto table = lua.EnterOrCreate("PersistantData");
        lua.SetNumber("RUs", player.getResourceUnits());
        TeamColourRegistry::instance()->writeTeamColours(lua);
        writeResearch(lua, player.getResearchManager());
        writeSquadrons(lua, player);
    }
    const std::string path = "campaign:" + fileName(mission);
    // The steps run in this order and stop at the first that fails, which is fatal.
    if (!lua.StartSave(path) || !lua.SaveVar("PersistantData") || !lua.EndSave())
        dbFatalf("PersistantData: Error could not write persist file, check readonly flag! (%s)", path.c_str());
}

void PersistantData::deleteFiles() {
    // The names come back without the "campaign:" prefix, so it is put on again. The pattern
    // covers the files of every mission number.
    for (const std::string& name : FilePath::Find("campaign:persist*.lua"))
        FilePath::RemoveFile("campaign:" + name);
}
