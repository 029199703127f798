-- The research that every race has. A race's research.lua sets Prefix, reads this file and adds its own.
--
-- RequiredResearch names other items, and RequiredSubSystems the typeString of modules anywhere in the fleet. Both join
-- names with & and |, strictly from left to right, and know ! and parentheses. Cost is spread over Time seconds. An
-- upgrade replaces an earlier one of the same UpgradeName; it does not add to it.

-- UpgradeType
Modifier, Ability = 0, 1
-- TargetType: a Family is a display family, a Ship one type
AllShips, Family, Ship = 0, 1, 2

research = {
    {
        Name = "PlasmaBombs", DisplayedName = "$62100", Description = "$62101", DisplayPriority = 10,
        Cost = 400, Time = 30, RequiredSubSystems = "Research",
    },
    {
        Name = "Mines", DisplayedName = "$62102", Description = "$62103", DisplayPriority = 20,
        Cost = 450, Time = 35, RequiredSubSystems = "Research & CorvetteProduction",
    },
    {
        Name = "IonBeams", DisplayedName = "$62104", Description = "$62105", DisplayPriority = 30,
        Cost = 700, Time = 50, RequiredSubSystems = "Research & FrigateProduction",
    },
    {
        Name = "Boarding", DisplayedName = "$62106", Description = "$62107", DisplayPriority = 40,
        Cost = 600, Time = 45, RequiredSubSystems = "Research & FrigateProduction",
    },
    {
        Name = "JumpGates", DisplayedName = "$62108", Description = "$62109", DisplayPriority = 50,
        Cost = 600, Time = 45, RequiredSubSystems = "Research & Hyperspace",
    },
    {
        Name = "HeavyKeels", DisplayedName = "$62110", Description = "$62111", DisplayPriority = 60,
        Cost = 1200, Time = 75, RequiredResearch = "IonBeams", RequiredSubSystems = "Research & CapitalProduction",
    },
    {
        Name = "FighterDrives", DisplayedName = "$62112", Description = "$62113", DisplayPriority = 70,
        Cost = 500, Time = 40, RequiredSubSystems = "Research",
        UpgradeType = Modifier, UpgradeName = "Speed", UpgradeValue = 1.15,
        TargetType = Family, TargetName = "Fighter",
    },
    {
        Name = "CorvetteArmour", DisplayedName = "$62114", Description = "$62115", DisplayPriority = 80,
        Cost = 650, Time = 45, RequiredSubSystems = "Research & CorvetteProduction",
        UpgradeType = Modifier, UpgradeName = "MaxHealth", UpgradeValue = 1.3,
        TargetType = Family, TargetName = "Corvette",
    },
    {
        Name = "FrigateArmour", DisplayedName = "$62116", Description = "$62117", DisplayPriority = 90,
        Cost = 900, Time = 55, RequiredSubSystems = "Research & FrigateProduction",
        UpgradeType = Modifier, UpgradeName = "MaxHealth", UpgradeValue = 1.3,
        TargetType = Family, TargetName = "Frigate",
    },
    {
        Name = "CapitalArmour", DisplayedName = "$62118", Description = "$62119", DisplayPriority = 100,
        Cost = 1400, Time = 70, RequiredResearch = "FrigateArmour", RequiredSubSystems = "Research & CapitalProduction",
        UpgradeType = Modifier, UpgradeName = "MaxHealth", UpgradeValue = 1.25,
        TargetType = Family, TargetName = "Capital",
    },
    {
        Name = "DeepHolds", DisplayedName = "$62120", Description = "$62121", DisplayPriority = 110,
        Cost = 450, Time = 35, RequiredSubSystems = "Research",
        UpgradeType = Modifier, UpgradeName = "ResourceCapacity", UpgradeValue = 1.4,
        TargetType = Ship, TargetName = Prefix .. "Collector",
    },
    {
        Name = "FireControl", DisplayedName = "$62122", Description = "$62123", DisplayPriority = 120,
        Cost = 1600, Time = 80, RequiredResearch = "IonBeams | PlasmaBombs", RequiredSubSystems = "Research",
        UpgradeType = Modifier, UpgradeName = "WeaponDamage", UpgradeValue = 1.1,
        TargetType = AllShips,
    },
}
