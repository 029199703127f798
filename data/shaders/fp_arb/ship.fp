!!ARBfp1.0
# A hull in team colours, lit per pixel.
# Coordinate set 4 holds the normal and set 5 the mirrored view ray, both in eye space.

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

# The fill and ambient lights. Flashes nearby are lit at the vertices, and show where they outshine the rest.
DP3_SAT light.w, normal, state.light[1].position;
MAD light.rgb, light.w, state.light[1].diffuse, light;
ADD light.rgb, light, state.lightmodel.ambient;
MAX light.rgb, light, fragment.color;

# A faint rim where the hull turns away, which sets it off from the sky.
SUB_SAT normal.w, 0.7, normal.z;
MUL normal.w, normal.w, normal.w;
MAD shine.rgb, normal.w, state.lightmodel.ambient, shine;

TEMP colour;
MAD colour.rgb, paint, light, shine;
ADD colour.rgb, colour, glow;

PARAM fog = program.env[18];
LRP result.color.rgb, fog.a, fog, colour;
MOV result.color.a, fragment.color.a;
END
