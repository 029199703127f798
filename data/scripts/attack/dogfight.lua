-- Strike craft against their like: straight at the target, jinking when hit.
--
-- While a formation is free to, it draws one action each step by weight: from BeingAttackedActions when it has just
-- been hit, else from FiringActions when it has just fired, else from RandomActions.

AttackStyleName = DogFight

Data = {
    howToBreakFormation = StraightAndScatter,
    minSpeedFraction = 0.7,

    RandomActions = {
        {Type = NoAction, Weighting = 200},
        {Type = PickNewTarget, Weighting = 6},
        {Type = FlightManeuver, Weighting = 1, FlightManeuverName = "BarrelRoll"},
    },
    BeingAttackedActions = {
        {Type = NoAction, Weighting = 8},
        {Type = FlightManeuver, Weighting = 2, FlightManeuverName = "Jink"},
        {Type = FlightManeuver, Weighting = 1, FlightManeuverName = "BreakLeft"},
        {Type = FlightManeuver, Weighting = 1, FlightManeuverName = "BreakRight"},
    },
    FiringActions = {
        {Type = NoAction, Weighting = 1},
    },
}
