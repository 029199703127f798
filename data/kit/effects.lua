-- Writes the game's effect definitions and model events from short tables.

function steady(value) return {0, value, 1, value} end

-- A value as Lua source. The lists of a list get the keys "entry_00" and on if `numbered` is set.
function source(value, numbered)
    if type(value) == "string" then return '"' .. value .. '"' end
    if type(value) == "number" then return format("%g", value) end
    local text = ""
    for i = 1, getn(value) do
        if i > 1 then text = text .. ", " end
        if numbered and type(value[i]) == "table" then text = text .. format("entry_%02d = ", i - 1) end
        text = text .. source(value[i])
    end
    return "{" .. text .. "}"
end

function sortedNames(t)
    local names = {}
    for key, value in t do
        if type(key) == "string" and key ~= "n" then tinsert(names, key) end
    end
    sort(names)
    return names
end

-- The properties whose type does not show in their value.
PropertyTypes = {
    Blending = "INT", SortOrder = "INT", Priority = "INT", Emitter_Direction = "INT", Particle_Dynamics = "INT",
    Loop = "BOOL", Billboard = "BOOL", SpinRandom = "BOOL", UseMesh = "BOOL", UseDepthTest = "BOOL", UseDepthSort = "BOOL",
    Emitter_Loop = "BOOL", Emitter_ScaleSpeed = "BOOL", Force_First = "BOOL", Infinite = "BOOL",
    ColourHead = "COLOUR", ColourTail = "COLOUR",
}

function propertyType(name, value)
    if PropertyTypes[name] then return PropertyTypes[name] end
    if type(value) == "string" then return "STRING" end
    if type(value) == "number" then return "FLOAT" end
    if type(value[1]) == "number" then return "ARRAY_TIMEFLOAT" end
    return getn(value[1]) == 4 and "ARRAY_TIMEVECTOR3" or "ARRAY_TIMECOLOUR"
end

function effect(name, style, properties)
    local text = 'fx = {\n    style = "STYLE_' .. style .. '",\n    properties = {\n'
    local keys = sortedNames(properties)
    for i = 1, getn(keys) do
        local key = keys[i]
        local value = properties[key]
        if strfind(key, "Texture2?$") or key == "Mesh" then value = "data:art/fx/" .. value end
        text = text .. format('        property_%02d = {name = "%s", type = "VARTYPE_%s", value = ', i - 1, key, propertyType(key, value))
        text = text .. source(value, 1) .. "},\n"
    end
    saveText(name .. ".lua", text .. "    },\n}\n")
end

-- What the model shows when the game plays one of its animations: `t` has the animation's settings, and lists its events.
Animations = {}

function on(name, length, t) tinsert(Animations, with(t, {name = name, length = length})) end

function saveEvents()
    local animations, events = "", ""
    for i = 1, getn(Animations) do
        local animation = Animations[i]
        animations = animations .. "        {"
        local keys = sortedNames(animation)
        for j = 1, getn(keys) do animations = animations .. keys[j] .. " = " .. source(animation[keys[j]]) .. ", " end
        animations = animations .. "},\n"
        for j = 1, getn(animation) do
            local event = with(animation[j], {anim = animation.name})
            events = events .. "        {"
            keys = sortedNames(event)
            for k = 1, getn(keys) do events = events .. source({keys[k], tostring(event[keys[k]])}) .. ", " end
            events = events .. "},\n"
        end
    end
    saveText(Name .. ".events", "effects = {\n    animations = {\n" .. animations .. "    },\n    events = {\n" .. events .. "    },\n}\n")
end

-- What every ship shows. A large one is racked by blasts for `agony` seconds before it bursts; its definition's
-- sobDieTime should be half a second longer.
function shipEvents(length)
    local agony = length > 400 and 5 or length > 250 and 3.5 or length > 100 and 1.5 or 0
    local duration = agony + 3
    local death = {}
    for i = 0, agony * 2 - 1 do
        tinsert(death, {fx = "explosion_small", animtime = i / 2 / duration, marker = "Damage" .. (1 + mod(i * 3, 4)),
                        fx_scale = floor(length * between(0.07, 0.13))})
    end
    local blast = length > 250 and "explosion_capital" or length > 40 and "explosion_medium" or "explosion_small"
    tinsert(death, {fx = blast, animtime = agony / duration, marker = "Centre", fx_scale = "entity", fx_nlips = "on"})
    on("Death", duration, death)

    local size = floor(length ^ 0.7 / 4) + 1
    on("Damage", 1, {})
    on("Damaged", 1, {loop = 1, parent = "Damage", minimum = 0.45, maximum = 1; {fx = "damage_smoke", marker = "Damage1", fx_scale = size}})
    on("Burning", 1, {loop = 1, parent = "Damage", minimum = 0.75, maximum = 1; {fx = "damage_fire", marker = "Damage2,Damage3,Damage4", fx_scale = size}})
    on("Repairing", 1, {loop = 1; {fx = "repair_sparks", marker = "Tool", fx_scale = 3}})
    on("Radiation", 1, {loop = 1; {fx = "static_arcs", marker = "Centre", fx_scale = "entity", fx_length = "entity"}})
    on("ChargedDustCloud", 1, {loop = 1; {fx = "static_arcs", marker = "Centre", fx_scale = "entity", fx_length = "entity"}})
end

-- For things that simply burst.
function deathEvent(fx)
    on("Death", 3, {{fx = fx, animtime = 0, marker = "Centre", fx_scale = "entity"}})
    saveEvents()
end
