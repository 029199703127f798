/*
 * Keeps and saves the id of the ship it was made for, and takes no action of its own.
 */
#include "Ship/Abilities/HyperspaceInhibitorManager.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"

const SaveTable HyperspaceInhibitorManager::s_fields{
    "HyperspaceInhibitorManager",
    {
        saveField<&HyperspaceInhibitorManager::m_owner>("m_owner", Deterministic),
    }};

HyperspaceInhibitorManager::HyperspaceInhibitorManager(const Ship& ship) : m_owner(ship.getSobID()) {}
