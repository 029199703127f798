!!ARBfp1.0
# A badge panel under the lights that cast no shadow, with its glow.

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

TEMP badge;
TEX badge, fragment.texcoord[0], texture[2], 2D;
LRP paint.rgb, badge.a, badge, paint;

TEMP colour;
MAD colour.rgb, paint, fragment.color, glow;

PARAM fog = program.env[18];
LRP result.color.rgb, fog.a, fog, colour;
MOV result.color.a, fragment.color.a;
END
