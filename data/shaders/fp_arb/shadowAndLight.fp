!!ARBfp1.0
# A hull under one light, through its shadow map, with soft edges.
# Coordinate set 4 holds the normal and set 5 the mirrored view ray, both in eye space.
OPTION ARB_fragment_program_shadow;

TEMP paint, glow;
TEX paint, fragment.texcoord[0], texture[0], 2D;
TEX glow, fragment.texcoord[0], texture[1], 2D;

# The team's colours tint the paint.
PARAM teamBase = program.env[16];
PARAM teamStripe = program.env[17];
TEMP tint;
LRP tint, paint.a, teamBase, 1.0;
LRP tint, glow.a, teamStripe, tint;
MUL paint.rgb, paint, tint;

# The key light, and its highlight.
PARAM gloss = 14.0;
TEMP normal, mirror, light, shine;
DP3 normal.w, fragment.texcoord[4], fragment.texcoord[4];
RSQ normal.w, normal.w;
MUL normal.xyz, fragment.texcoord[4], normal.w;
DP3_SAT light.w, normal, state.light[0].position;
MUL light.rgb, light.w, state.light[0].diffuse;
DP3 mirror.w, fragment.texcoord[5], fragment.texcoord[5];
RSQ mirror.w, mirror.w;
DP3 shine.w, fragment.texcoord[5], state.light[0].position;
MUL_SAT shine.w, shine.w, mirror.w;
POW shine.w, shine.w, gloss.x;
MAD mirror.w, paint.g, 0.8, 0.15;
MUL shine.w, shine.w, mirror.w;
MUL shine.rgb, shine.w, light;

# How much of the light gets through. The first environment parameters are the offsets of the samples.
TEMP place, sample, lit;
RCP place.w, fragment.texcoord[3].w;
MUL place.xyz, fragment.texcoord[3], place.w;
TEX lit, place, texture[3], SHADOW2D;
MOV sample, place;
TEMP tap;
ADD sample.xy, place, program.env[0];
TEX tap, sample, texture[3], SHADOW2D;
ADD lit, lit, tap;
ADD sample.xy, place, program.env[1];
TEX tap, sample, texture[3], SHADOW2D;
ADD lit, lit, tap;
ADD sample.xy, place, program.env[2];
TEX tap, sample, texture[3], SHADOW2D;
ADD lit, lit, tap;
ADD sample.xy, place, program.env[3];
TEX tap, sample, texture[3], SHADOW2D;
ADD lit, lit, tap;
MUL lit, lit, 0.2;

PARAM fog = program.env[18];
PARAM shadowColour = program.env[20];
TEMP colour;
MAD colour.rgb, paint, light, shine;
LRP lit.rgb, lit.x, 1.0, shadowColour;
MUL colour.rgb, colour, lit;
LRP result.color.rgb, fog.a, 0.0, colour;
MOV result.color.a, fragment.color.a;
END
