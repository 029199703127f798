-- A large asteroid, with room for six collectors.
local asteroid = StartAsteroidConfig()
asteroid.displayedName = "$61032"
asteroid.sobDescription = "$61033"
asteroid.resourceValue = 18000
asteroid.blobRadius = 3840

asteroid.AttackFamily = "Scenery"
asteroid.ArmourFamily = "Rock"
asteroid.AvoidanceFamily = "BigRock"
asteroid.CollisionFamily = "Unmoveable"
asteroid.maxhealth = 1000000000
asteroid.mass = 1280
asteroid.maxVelocity = 0
asteroid.maxAngularVelocity = 0.013
asteroid.linearFriction = 320

asteroid.upLOD = 6300
asteroid.upLOD = 16800
asteroid.downLOD = 5780
asteroid.downLOD = 15760
asteroid.meshRenderLimit = 37600
asteroid.dotRenderLimit = 100000
asteroid.SMRepresentation = "HardDot"
asteroid.pixelSize = 3
asteroid.pixelColour = {0.85, 0.65, 0.3, 1}
asteroid.pixelColourDepleted = {0.35, 0.33, 0.3, 1}
asteroid.selectionPriority = 10
