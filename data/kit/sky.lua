-- A whole background: a band of nebula round the sky, stars, a sun with its flare, and the lights.
--
--   sun, sunlight    the direction to the sun, and its colour
--   pole             the direction that the band goes round; `spread` is the band's width, up to 1
--   space            the colour of empty sky
--   outer, inner     the colours of thin and thick nebula; `accent` that of the far side
--   fill, ambient    the other two lights

function unit(v) return along({0, 0, 0}, v, 1 / sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3])) end

function nebulaSky(t)
    Sky = with({sun = unit(t.sun), pole = unit(t.pole)}, t)
    local sun = Sky.sun
    ambientLight(t.ambient)
    directionalLight("key", sun, t.sunlight)
    directionalLight("fill", {-sun[1], -0.35, -sun[3]}, t.fill)

    scatterStars("", 2600, 1.7, 3.4)
    scatterStars("bright.tga", 90, 16, 48)
    star("sun.tga", sun, 170, {t.sunlight[1], t.sunlight[2], t.sunlight[3], 1})
    saveText(Name .. ".lua", 'lensflares = {\n    {name = "sun", position = ' .. source(sun) .. ", infinite = 1},\n}\n")
end

-- Most stars are faint, and half of them crowd towards the band.
function scatterStars(file, count, smallest, largest)
    local pole = Sky.pole
    for i = 1, count do
        local y, angle = between(-1, 1), between(0, 360) + Sky.seed * 40
        local direction = {sqrt(1 - y * y) * cos(angle), y, sqrt(1 - y * y) * sin(angle)}
        if mod(i, 2) == 0 then
            direction = along(direction, pole, -0.75 * (direction[1] * pole[1] + y * pole[2] + direction[3] * pole[3]))
        end
        local rank, warmth = between(0, 1) ^ 3, between(0, 1)
        local light = 0.45 + 0.55 * sqrt(rank)
        star(file, direction, mix(smallest, largest, rank), {mix(0.7, 1, warmth) * light, 0.87 * light, mix(1, 0.7, warmth) * light, 1})
    end
end

function skyColour(x, y, z)
    local t = Sky
    local seed = t.seed * 13.7
    local u = x + 0.55 * (noise(x * 1.7 + seed, y * 1.7, z * 1.7, 3) - 0.5)
    local v = y + 0.55 * (noise(x * 1.7, y * 1.7 + seed, z * 1.7 + 5, 3) - 0.5)
    local height = (u * t.pole[1] + v * t.pole[2] + z * t.pole[3]) / t.spread
    local band = exp(-height * height * 2)
    local billow = noise(u * 2.6, v * 2.6, z * 2.6 + seed, 5)
    local gas = band * ease(0.22, 0.8, billow) + 0.16 * billow
    local dust = 1 - 0.8 * band * ease(0.5, 0.68, noise(u * 3.8 + seed, v * 5.5, z * 3.8, 4))

    local facing = x * t.sun[1] + y * t.sun[2] + z * t.sun[3]
    local farSide = ease(0.35, 0.65, noise(x * 1.1 + 9, y * 1.1 + seed, z * 1.1, 2) - 0.15 * facing)
    local glare = 0.34 * exp((facing - 1) * 26) + 0.1 * exp((facing - 1) * 3.5)
    local colour = {}
    for i = 1, 3 do
        local cloud = mix(t.outer[i], t.accent[i], farSide) * gas + t.inner[i] * gas ^ 3 * (0.75 + 0.35 * facing)
        colour[i] = 1 - exp(-(t.space[i] + cloud * dust + glare * (t.sunlight[i] * (0.25 + gas) + t.outer[i] + 0.5 * t.inner[i])) * 1.15)
    end
    setSkyColour(colour[1], colour[2], colour[3])
end
