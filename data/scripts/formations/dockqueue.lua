-- Where squadrons wait for a dock path. Each dock family that is waiting gets a row, in this order; the directions are
-- in the "Docking" table of tuning.lua.
--
-- addDockQueueFamily(dock family, gap to the next row, gap between two squadrons of the row)

addDockQueueFamily("Resource", 150, 130)
addDockQueueFamily("Fighter", 200, 160)
addDockQueueFamily("Corvette", 300, 240)
addDockQueueFamily("Utility", 400, 380)
addDockQueueFamily("Frigate", 500, 340)
addDockQueueFamily("Capital", 900, 900)
