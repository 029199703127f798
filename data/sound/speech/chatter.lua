-- What the fleet says. For each kind of line: the chance that an event speaks it (before the chatter frequency of
-- the options scales it), the seconds before a line of that kind may be spoken again, and the lines, one of which is
-- picked at random. Each line is a file of speech/allships/fleet/, with its subtitle beside it.
-- Acknowledged, Docked and Launched answer the player's own orders (a launch from the launch window is one); what
-- the game or a mission's script docks, launches or orders by itself is not spoken of. A launch is answered with
-- Launched as it is ordered, in place of Acknowledged, and its ships coming out do not say it again within its interval.
chatter = {
    UnderAttack = { chance = 0.8, interval = 25, lines = { "underattack_1", "underattack_2", "underattack_3" } },
    Flanked = { chance = 0.6, interval = 30, lines = { "flanked_1" } },
    Damaged = { chance = 0.5, interval = 20, lines = { "damaged_1", "damaged_2" } },
    Critical = { chance = 0.9, interval = 15, lines = { "critical_1" } },
    TargetsDestroyed = { chance = 0.7, interval = 15, lines = { "targetsdestroyed_1", "targetsdestroyed_2" } },
    MineHit = { chance = 0.8, interval = 20, lines = { "minehit_1" } },
    LastShip = { chance = 1, interval = 30, lines = { "lastship_1" } },
    Acknowledged = { chance = 0.5, interval = 4, lines = { "ack_1", "ack_2", "ack_3" } },
    Docked = { chance = 0.3, interval = 20, lines = { "docked_1" } },
    Launched = { chance = 0.3, interval = 20, lines = { "launched_1" } },
    ResourcesDepleted = { chance = 0.7, interval = 40, lines = { "depleted_1" } },
    HyperspaceEntering = { chance = 1, interval = 10, lines = { "hyperspace_in_1" } },
    HyperspaceArrived = { chance = 1, interval = 10, lines = { "hyperspace_out_1" } },
    HyperspaceInhibited = { chance = 1, interval = 20, lines = { "inhibited_1" } },
    ConstructionComplete = { chance = 0.9, interval = 6, lines = { "built_1", "built_2" } },
    ResearchComplete = { chance = 1, interval = 5, lines = { "research_1" } },
    ShipLost = { chance = 0.7, interval = 15, lines = { "shiplost_1", "shiplost_2" } },
    ShipCaptured = { chance = 1, interval = 10, lines = { "captured_1" } },
    MissileIncoming = { chance = 0.8, interval = 20, lines = { "missiles_1" } },
}
