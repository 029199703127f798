Prefix = "Drk_"
dofilepath("data:scripts/building and research/commonresearch.lua")

research[getn(research) + 1] = {
    Name = "Cloaking", DisplayedName = "$62126", Description = "$62127", DisplayPriority = 140,
    Cost = 800, Time = 55, RequiredResearch = "FighterDrives", RequiredSubSystems = "Research",
}
