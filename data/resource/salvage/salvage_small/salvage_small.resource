-- What is left of a frigate.
local salvage = StartSalvageConfig()
salvage.displayedName = "$61034"
salvage.sobDescription = "$61035"
salvage.salvageSpeedFraction = 0.8
salvage.resourceValue = 200
salvage.blobRadius = 360

salvage.AttackFamily = "Scenery"
salvage.ArmourFamily = "Rock"
salvage.AvoidanceFamily = "DontAvoid"
salvage.CollisionFamily = "Small"
salvage.maxhealth = 1000000000
salvage.mass = 60
salvage.maxVelocity = 0
salvage.maxAngularVelocity = 0.15
salvage.linearFriction = 15

salvage.upLOD = 1950
salvage.upLOD = 5200
salvage.downLOD = 1720
salvage.downLOD = 4740
salvage.meshRenderLimit = 14400
salvage.dotRenderLimit = 100000
salvage.SMRepresentation = "HardDot"
salvage.pixelSize = 2
salvage.pixelColour = {0.85, 0.65, 0.3, 1}
salvage.pixelColourDepleted = {0.35, 0.33, 0.3, 1}
salvage.selectionPriority = 10
