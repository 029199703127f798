Prefix = "Drk_"
dofilepath("data:scripts/building and research/commonbuild.lua")

offerShip("Infiltrator", 61030, "Cloaking")
