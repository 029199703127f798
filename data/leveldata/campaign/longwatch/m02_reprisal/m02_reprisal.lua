-- Reprisal: the fleet that survived the raid goes after the carrier that launched it.

function OnInit()
    SobGroup_LoadPersistantData("Kor_Mothership")
    SobGroup_Create("Flagship")
    if Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, "Kor_Mothership") == 0 then
        -- Started without the mission before it.
        SobGroup_SpawnNewShipInSobGroup(0, "Kor_Mothership", "Flagship", "Flagship", "PlayerStartPoint")
        Player_SetRU(0, 3000)
    end

    SobGroup_Create("Strike")
    NISLoad("nis/m02_approach")
    approach = NISPlay("nis/m02_approach")

    carrierObjective = Objective_Add("Destroy the Drakth carrier", OT_Primary)
    Objective_AddDescription(carrierObjective, "It builds new raiders for as long as it lives. The flagship must survive.")
    Rule_AddInterval("Rule_Intro", 1)
    Rule_AddInterval("Rule_Outcome", 1)
end

function Rule_Intro()
    if NISComplete(approach) == 1 then
        Sound_SpeechPlay("speech/campaign/m02_intro")
        Subtitle_Add(Actor_Commander, "Fighters do not cross the border alone. Something carried them. Follow the raiders back to their carrier.", 9)
        Rule_Remove("Rule_Intro")
    end
end

function Rule_Outcome()
    -- Nothing is decided while the opening plays: its ships would be taken for the fleet's.
    if NISComplete(approach) == 0 then
        return
    end
    if Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, "Kor_Mothership") == 0 then
        finish(OS_Failed, 0)
    elseif SobGroup_Empty("Carrier") == 1 then
        finish(OS_Complete, 1)
    end
end

function finish(state, won)
    if won == 1 then
        Sound_SpeechPlay("speech/campaign/m02_won")
        Subtitle_Add(Actor_Commander, "The carrier burns. The Long Watch goes on.", 5)
    else
        Sound_SpeechPlay("speech/campaign/m02_lost")
        Subtitle_Add(Actor_Commander, "We are beaten. The watch has failed.", 5)
    end
    Objective_SetState(carrierObjective, state)
    Rule_Remove("Rule_Outcome")
    -- The commander's last line is heard out before the campaign ends.
    outcomeWon = won
    Rule_AddInterval("Rule_Leave", 5)
end

function Rule_Leave()
    Rule_Remove("Rule_Leave")
    setMissionComplete(outcomeWon)
end
