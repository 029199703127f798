-- Deathmatch, with a camera that turns to the fighting now and then.

dofilepath("data:leveldata/multiplayer/deathmatch.lua")

startDeathmatch = OnInit

function turnCamera()
    SobGroup_Clear("Watched")
    SobGroup_FillProximitySobGroup("Watched", "Player_Ships0", "Player_Ships1", 1500)
    if SobGroup_Empty("Watched") == 1 then
        SobGroup_FillShipsByType("Watched", "Player_Ships0", "Kor_Mothership")
    end
    if SobGroup_Empty("Watched") == 0 then
        Camera_FocusSobGroup("Watched", 1, 2000, 3)
    end
end

function openShow()
    Rule_Remove("openShow")
    turnCamera()
end

function OnInit()
    startDeathmatch()
    SobGroup_Create("Watched")
    Rule_Add("openShow")
    Rule_AddInterval("turnCamera", 30)
end
