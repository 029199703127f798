// The textures of a TeamColour: its badge, and the gradient of its engine trails.
#pragma once

#include "Math/Vector.h"

#include <memory>
#include <vector>

class TeamColour;
class Texture;

/// The trail colour, made bright enough to show.
vector4 getEffectiveTrailColour(const TeamColour& colour);
// Loaded or made when first asked for, and kept until the colour changes. A badge that cannot be had gives the
// built-in one.
const Texture* getBadgeTexture(const TeamColour& colour);
std::shared_ptr<const Texture> getTrailTexture(const TeamColour& colour);

/// For trails coloured from a reference picture: the hue at `shift`, from 0 to 1, along a table of hues whose first
/// entry is the team's `hue`. Neighbouring entries are joined the shorter way round the colour circle.
float lookUpTrailHue(const std::vector<float>& table, float hue, float shift);
