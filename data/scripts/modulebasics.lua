-- What the fleet's modules have in common. A ".subs" file reads this; whatever it assigns afterwards holds.

-- `kind` is the name by which research and build lists require it. A ship carries at most one module of a kind.
function anyModule(module, kind, health, sharedModel)
    if sharedModel then
        LoadSharedModel(module, sharedModel)
    else
        LoadModel(module)
    end
    module.type = "System"
    module.typeString = kind
    module.maxhealth = health
    module.regentime = 300
    module.minRegenTime = 300
    module.AttackFamily = "SubSystem"
    module.ArmourFamily = "SubSystem"
    module.CollisionFamily = "Small"
    module.selectionPriority = 10

    module.upLOD = 2500
    module.upLOD = 6000
    module.downLOD = 2200
    module.downLOD = 5500
    module.meshRenderLimit = 16000
end

-- One that is built, and can be destroyed.
function builtModule(module, cost, seconds)
    module.BuildFamily = "Module"
    module.DisplayFamily = "Module"
    module.costToBuild = cost
    module.timeToBuild = seconds
    module.collateralDamage = 1500
end

-- One that its ship is born with. It can only be knocked out for a while.
function innateModule(module)
    module.innate = 1
    module.costToBuild = 0
    module.inactiveTimeAfterDamage = 45
    module.activateHealthPercentage = 0.25
end
