-- An asteroid with room for four collectors.
local asteroid = StartAsteroidConfig()
asteroid.displayedName = "$61032"
asteroid.sobDescription = "$61033"
asteroid.resourceValue = 7000
asteroid.blobRadius = 2040

asteroid.AttackFamily = "Scenery"
asteroid.ArmourFamily = "Rock"
asteroid.AvoidanceFamily = "BigRock"
asteroid.CollisionFamily = "Unmoveable"
asteroid.maxhealth = 1000000000
asteroid.mass = 680
asteroid.maxVelocity = 0
asteroid.maxAngularVelocity = 0.024
asteroid.linearFriction = 170

asteroid.upLOD = 4050
asteroid.upLOD = 10800
asteroid.downLOD = 3680
asteroid.downLOD = 10060
asteroid.meshRenderLimit = 25600
asteroid.dotRenderLimit = 100000
asteroid.SMRepresentation = "HardDot"
asteroid.pixelSize = 3
asteroid.pixelColour = {0.85, 0.65, 0.3, 1}
asteroid.pixelColourDepleted = {0.35, 0.33, 0.3, 1}
asteroid.selectionPriority = 10
