-- The most squadrons that a player may have. A family that is not named here cannot be built at all; a ship type that
-- is not named is limited by its family alone.
UC_Family("Fighter", 8)
UC_Family("Corvette", 6)
UC_Family("Frigate", 8)
UC_Family("Capital", 3)
UC_Family("Utility", 12)
UC_Family("Mothership", 1)

UC_ShipType("Collector", 8)
UC_ShipType("Destroyer", 2)
UC_ShipType("Carrier", 1)
