-- Profiles and shapes for model descriptions. The kit runs in alphabetical order; see docs/assets.md.

-- A copy of the table `t`, with `defaults` where it is silent.
function with(t, defaults)
    local result = {}
    for key, value in defaults do result[key] = value end
    for key, value in t do result[key] = value end
    return result
end

-- The point `distance` from `from` along `direction`.
function along(from, direction, distance)
    return {from[1] + direction[1] * distance, from[2] + direction[2] * distance, from[3] + direction[3] * distance}
end

-- A rounded profile. Exponents below 1 square it off, and above 1 pinch it.
function oval(steps, xPower, yPower)
    local profile = {rounded = 1}
    for i = 0, steps do
        local x, y = abs(sin(180 * i / steps)), cos(180 * i / steps)
        if i == 0 or i == steps then x = 0 end
        if 2 * i == steps then y = 0 elseif y < 0 then y = -((-y) ^ yPower) else y = y ^ yPower end
        tinsert(profile, {x ^ xPower, y})
    end
    return profile
end

Tube = oval(4, 1, 1)
Round = oval(8, 1, 1)
Lens = oval(8, 1, 1.35)
Foil = oval(4, 1, 1.2)
Pillow = oval(8, 0.6, 0.7)
Box = {{0, 1}, {1, 1}, {1, -1}, {0, -1}}
Slab = {{0, 1}, {0.8, 1}, {1, 0.65}, {1, -0.65}, {0.8, -1}, {0, -1}}
Hexagon = {{0, 1}, {0.55, 1}, {1, 0}, {0.55, -1}, {0, -1}}
Diamond = {{0, 1}, {1, 0}, {0, -1}}
Wedge = {{0, 1}, {0.4, 1}, {1, 0.15}, {0.92, -0.25}, {0.45, -1}, {0, -1}}
Roof = {{0, 1}, {0.5, 0.75}, {1, -1}, {0, -1}}
Prow = {{0, 1}, {0.55, 0.9}, {1, 0.35}, {1, -0.05}, {0.25, -1}, {0, -1}}

Upright = {-90, 0, 0}  -- stands a loft on its rear end
Inverted = {0, 0, 180}

-- Points on what has been built so far, as seen from far away.
function probe(from, direction)
    return castRay(from, direction) or error("no hull along the line through " .. from[1] .. ", " .. from[2] .. ", " .. from[3])
end
function onTop(x, z) return probe({x, 2000, z}, {0, -1, 0}) end
function onBelly(x, z) return probe({x, -2000, z}, {0, 1, 0}) end
function onSide(y, z) return probe({2000, y, z}, {-1, 0, 0}) end

-- A wing from `at`, raised by `angle`. Each row is {distance out, leading z, trailing z, half thickness}.
function fin(t)
    local shape = with(t, {profile = Race.finProfile, curved = Race.curvedFins, at = {0, 0, 0}, angle = 0})
    for i = 1, getn(t) do
        local row = t[i]
        shape[i] = {row[1], (row[2] - row[3]) / 2, row[4], 0, -(row[2] + row[3]) / 2; surface = row.surface}
    end
    shape.turn = {0, 90, shape.angle}
    shape.mirror = shape.at[1] ~= 0 or abs(shape.angle) ~= 90
    loft(shape)
end

-- A box with sloping ends. `size` is half its width, height and length.
function block(t)
    local w, h, l = t.size[1], t.size[2], t.size[3]
    local slope = min(h, l / 2)
    loft(with(t, {profile = Slab; {-l, w * 0.8, h * 0.6}, {slope / 2 - l, w, h}, {l - slope, w, h}, {l, w * 0.8, h * 0.5}}))
end

-- A smooth blister, of the same arguments.
function pod(t)
    local w, h, l = t.size[1], t.size[2], t.size[3]
    loft(with(t, {profile = Round, curved = 1;
        {-l, w * 0.25, h * 0.25}, {-l * 0.55, w * 0.85, h * 0.85}, {l * 0.2, w, h}, {l * 0.8, w * 0.6, h * 0.6}, {l, 0, 0}}))
end

-- A hoop round the z axis.
function hoop(t)
    local r, w, l = t.radius, t.thickness, t.length / 2
    loft(with(t, {profile = oval(r > 100 and 24 or 12, 1, 1), rear = "none", front = "none";
        {-l, r - w; surface = "machine"}, {-l * 0.8, r}, {l * 0.5, r; surface = "trim"}, {l, r - w; surface = "machine"},
        {l * 0.15, r - w * 1.2; surface = "light"}, {-l * 0.15, r - w * 1.2; surface = "machine"}, {-l, r - w}}))
end

-- An aerial.
function mast(t)
    loft(with(t, {profile = Diamond, turn = Upright, surface = "machine";
        {0, t.height / 22, t.height / 10}, {t.height, t.height / 90}}))
end

-- Small fittings strewn over the top of the hull, on both sides.
function fittings(t)
    for i = 1, t.count do
        local at = castRay({between(t.x[1], t.x[2]), 2000, between(t.z[1], t.z[2])}, {0, -1, 0})
        local w, h, l = t.size * between(0.4, 1), t.size * between(0.4, 0.9), t.size * between(0.9, 2.4)
        local surface = "machine"
        if between(0, 1) < 0.45 then surface = "trim" end
        if at then
            loft{profile = Box, at = at, mirror = 1, detail = 1, surface = surface; {-l, w, h}, {l, w * 0.8, h * 0.7}}
        end
    end
end

-- Overlapping plates of armour from z[1] forward to z[2]. The other arguments give the first plate and the last.
function scales(t)
    local step = (t.z[2] - t.z[1]) / t.count
    for i = 0, t.count - 1 do
        local share = i / max(t.count - 1, 1)
        local w, h, y = mix(t.width[1], t.width[2], share), mix(t.height[1], t.height[2], share), mix(t.y[1], t.y[2], share)
        local z = t.z[1] + i * step
        loft{profile = t.profile or Roof, at = {t.x or 0, y, z}, mirror = 1, surface = t.surface, rear = "machine";
            {0, w, h}, {step * 1.1, w * 0.86, h * 0.7, -h * 0.2}}
    end
end

function mix(from, to, share) return from + (to - from) * share end

function hypot(x, y) return sqrt(x * x + y * y) end

-- Paints a picture with `colour(x, y)`, which gives red, green, blue and alpha for x and y between -1 and 1.
function picture(width, height, colour)
    beginPicture(width, height)
    for row = 0, height - 1 do
        for column = 0, width - 1 do
            setPixel(column, row, colour((2 * column + 1) / width - 1, (2 * row + 1) / height - 1))
        end
    end
end

function texture(file, width, height, colour)
    picture(width, height, colour)
    savePicture(file)
end

-- A grey texture for adding to the picture, black where `brightness(x, y)` is 0.
function shine(file, width, height, brightness)
    texture(file, width, height, function(x, y)
        local value = %brightness(x, y)
        return value, value, value, 1
    end)
end

-- A white texture that is clear where `opacity(x, y)` is 0.
function veil(file, width, height, opacity)
    texture(file, width, height, function(x, y) return 1, 1, 1, %opacity(x, y) end)
end

-- A hot point in a soft halo.
function glint(x, y)
    local r = hypot(x, y)
    return (0.75 * exp(-r * r * 24) + 0.55 * exp(-r * 3.6)) * ease(1, 0.55, r)
end

-- The same with four rays.
function twinkle(x, y)
    local rays = exp(-abs(x) * 40) + exp(-abs(y) * 40)
    return glint(x * 1.7, y * 1.7) + 0.6 * rays * ease(1, 0, hypot(x, y)) ^ 2
end
