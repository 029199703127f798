-- The most squadrons that a player may have. A family that is not named here cannot be built at all; a ship type that
-- is not named is limited by its family alone.
UC_Family("Fighter", 28)
UC_Family("Corvette", 24)
UC_Family("Frigate", 36)
UC_Family("Capital", 12)
UC_Family("Utility", 40)
UC_Family("Mothership", 1)

UC_ShipType("Collector", 30)
UC_ShipType("Destroyer", 9)
UC_ShipType("Carrier", 5)
