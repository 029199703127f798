-- A piece of a capital ship.
local salvage = StartSalvageConfig()
salvage.displayedName = "$61034"
salvage.sobDescription = "$61035"
salvage.salvageSpeedFraction = 0.55
salvage.resourceValue = 450
salvage.blobRadius = 840

salvage.AttackFamily = "Scenery"
salvage.ArmourFamily = "Rock"
salvage.AvoidanceFamily = "DontAvoid"
salvage.CollisionFamily = "Small"
salvage.maxhealth = 1000000000
salvage.mass = 140
salvage.maxVelocity = 0
salvage.maxAngularVelocity = 0.15
salvage.linearFriction = 35

salvage.upLOD = 2550
salvage.upLOD = 6800
salvage.downLOD = 2280
salvage.downLOD = 6260
salvage.meshRenderLimit = 17600
salvage.dotRenderLimit = 100000
salvage.SMRepresentation = "HardDot"
salvage.pixelSize = 2
salvage.pixelColour = {0.85, 0.65, 0.3, 1}
salvage.pixelColourDepleted = {0.35, 0.33, 0.3, 1}
salvage.selectionPriority = 10
