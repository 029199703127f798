-- The most squadrons that a player may have. A family that is not named here cannot be built at all; a ship type that
-- is not named is limited by its family alone.
UC_Family("Fighter", 14)
UC_Family("Corvette", 12)
UC_Family("Frigate", 18)
UC_Family("Capital", 7)
UC_Family("Utility", 24)
UC_Family("Mothership", 1)

UC_ShipType("Collector", 18)
UC_ShipType("Destroyer", 5)
UC_ShipType("Carrier", 3)
