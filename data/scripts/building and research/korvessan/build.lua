Prefix = "Kor_"
dofilepath("data:scripts/building and research/commonbuild.lua")

offerShip("FieldFrigate", 61028, "DefenseFields", "FrigateProduction")
