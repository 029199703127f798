Prefix = "Kor_"
dofilepath("data:scripts/building and research/commonresearch.lua")

research[getn(research) + 1] = {
    Name = "DefenseFields", DisplayedName = "$62124", Description = "$62125", DisplayPriority = 130,
    Cost = 900, Time = 60, RequiredResearch = "FrigateArmour", RequiredSubSystems = "Research",
}
