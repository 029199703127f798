-- How the camera moves. Distances are in world units, times in seconds, angles in degrees.

-- The view
verticalFOV = 50
nearClip = 8
farClip = 300000

-- How near and how far the player can zoom. The last is for the sensors view.
cameraDistanceMin = 40
cameraDefaultMaxDistance = 24000
cameraDistanceMax = 90000

-- Focusing on a group leaves out the ships that are farther from the rest than this many maximum distances.
farClipCullFactor = 0.25
-- 1 keeps the eye's distance when the new focus is in view already, and is closer or farther than the old one.
retainDistanceFocusCloser = 1
retainDistanceFocusFarther = 0

-- The slow drift that keeps a still picture alive
cameraFloatEnableTime = 2
cameraFloatShape = 0.7
cameraFloatFrequency = 0.2
cameraFloatAmplitude = {2, 1.5}
cameraFloatDistanceFactor = 0.002

-- Panning. The zones are the fractions of the screen, at its edges, in which the pointer pans.
panModel = PAN_VerticalGoesForwardLocked
panModifierKey = 16 -- Shift
panModifierAction = PMA_UpWorld
panVerticalZone = 0.004
panHorizontalZone = 0.003
cameraTwkPanAccelTime = 3
cameraTwkPanAccelCurve = 1
cameraTwkPanDecelTime = 0.5
cameraTwkPanUnfocussedDist = 1500
cameraTwkPanSpeedFactor = 0.5
cameraTwkMinPanSpeed = 200
cameraTwkMaxPanSpeed = 12000
cameraTwkPanUnderFactor = 0.5

-- The springs that carry the camera to where it should be. Speeds are per step.
cameraTrackingTimeSteps = 240
cameraTrackingAngleSpeedUser = 0.1
cameraTrackingPositionSpeed = 0.02
cameraTrackingPositionThreshold = 0.2
cameraTrackingPositionBase = 2

-- The mouse. The scalars are for a drag across the whole window.
cameraDragRotateScalar = 240
cameraDragZoomScalar = 4
cameraMouseWheelEvalThreshold = 0.001
cameraMouseWheelTrackingTimeSteps = 240
cameraMouseWheelZoomTrack = 0.05
