-- Picket: beat off a raid. Catching its spotters as well earns a technology.

function OnInit()
    CPU_Enable(1, 0)

    -- The reserve wing arrives before the raid; the mission's own lines follow the cinematic.
    NISLoad("nis/m01_arrival")
    arrival = NISPlay("nis/m01_arrival")

    raidObjective = Objective_Add("Destroy the raiders", OT_Primary)
    Objective_AddDescription(raidObjective, "They are coming for the flagship, which must survive.")
    spotterObjective = Objective_Add("Destroy the spotters", OT_Secondary)
    Objective_AddDescription(spotterObjective, "Their wrecks may tell us how to hurt larger Drakth ships.")

    Rule_AddInterval("Rule_Intro", 1)
    Rule_AddInterval("Rule_Raid", 30)
    Rule_AddInterval("Rule_Spotters", 1)
    Rule_AddInterval("Rule_Outcome", 1)
end

function Rule_Intro()
    if NISComplete(arrival) == 1 then
        Sound_SpeechPlay("speech/campaign/m01_intro")
        Subtitle_Add(Actor_Commander, "After eleven silent years, the outer buoys report engines. Drakth raiders have crossed the border.", 8)
        Rule_Remove("Rule_Intro")
    end
end

function Rule_Raid()
    SobGroup_AttackPlayer("Raiders", 0)
    Rule_Remove("Rule_Raid")
end

function Rule_Spotters()
    if SobGroup_Empty("Spotters") == 1 then
        Objective_SetState(spotterObjective, OS_Complete)
        Player_GrantResearchOption(0, "PlasmaBombs")
        Sound_SpeechPlay("speech/campaign/m01_spotters")
        Subtitle_Add(Actor_Commander, "The spotters are down. Their wrecks will tell us more.", 5)
        Rule_Remove("Rule_Spotters")
    end
end

function Rule_Outcome()
    -- Nothing is decided while the opening plays: its ships would be taken for the fleet's.
    if NISComplete(arrival) == 0 then
        return
    end
    if SobGroup_Empty("Flagship") == 1 then
        finish(OS_Failed, 0)
    elseif SobGroup_Empty("Raiders") == 1 then
        finish(OS_Complete, 1)
    end
end

function finish(state, won)
    if won == 1 then
        Sound_SpeechPlay("speech/campaign/m01_won")
        Subtitle_Add(Actor_Commander, "The raiders are broken, and the flagship holds.", 5)
    else
        Sound_SpeechPlay("speech/campaign/m01_lost")
        Subtitle_Add(Actor_Commander, "The flagship is lost. The border is open.", 5)
    end
    Objective_SetState(raidObjective, state)
    Rule_Remove("Rule_Outcome")
    -- The commander's last line is heard out before the next mission loads, or the campaign ends.
    outcomeWon = won
    Rule_AddInterval("Rule_Leave", 5)
end

function Rule_Leave()
    Rule_Remove("Rule_Leave")
    setMissionComplete(outcomeWon)
end
