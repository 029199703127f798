-- A small asteroid, with room for two collectors.
local asteroid = StartAsteroidConfig()
asteroid.displayedName = "$61032"
asteroid.sobDescription = "$61033"
asteroid.resourceValue = 2500
asteroid.blobRadius = 1080

asteroid.AttackFamily = "Scenery"
asteroid.ArmourFamily = "Rock"
asteroid.AvoidanceFamily = "SmallRock"
asteroid.CollisionFamily = "Unmoveable"
asteroid.maxhealth = 1000000000
asteroid.mass = 360
asteroid.maxVelocity = 0
asteroid.maxAngularVelocity = 0.044
asteroid.linearFriction = 90

asteroid.upLOD = 2850
asteroid.upLOD = 7600
asteroid.downLOD = 2560
asteroid.downLOD = 7020
asteroid.meshRenderLimit = 19200
asteroid.dotRenderLimit = 100000
asteroid.SMRepresentation = "HardDot"
asteroid.pixelSize = 2
asteroid.pixelColour = {0.85, 0.65, 0.3, 1}
asteroid.pixelColourDepleted = {0.35, 0.33, 0.3, 1}
asteroid.selectionPriority = 10
