-- A boulder, too small to harvest.
local asteroid = StartAsteroidConfig()
asteroid.displayedName = "$61032"
asteroid.sobDescription = "$61033"
asteroid.resourceValue = 0
asteroid.blobRadius = 480

asteroid.AttackFamily = "Scenery"
asteroid.ArmourFamily = "Rock"
asteroid.AvoidanceFamily = "SmallRock"
asteroid.CollisionFamily = "Unmoveable"
asteroid.maxhealth = 1000000000
asteroid.mass = 160
asteroid.maxVelocity = 0
asteroid.maxAngularVelocity = 0.1
asteroid.linearFriction = 40

asteroid.upLOD = 2100
asteroid.upLOD = 5600
asteroid.downLOD = 1860
asteroid.downLOD = 5120
asteroid.meshRenderLimit = 15200
asteroid.dotRenderLimit = 100000
asteroid.SMRepresentation = "HardDot"
asteroid.pixelSize = 2
asteroid.pixelColour = {0.85, 0.65, 0.3, 1}
asteroid.pixelColourDepleted = {0.35, 0.33, 0.3, 1}
asteroid.selectionPriority = 0
