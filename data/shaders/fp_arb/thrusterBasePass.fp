!!ARBfp1.0
# An engine's paint alone, unlit.

TEMP paint, glow;
TEX paint, fragment.texcoord[0], texture[0], 2D;
TEX glow, fragment.texcoord[0], texture[1], 2D;

# From the idle textures to those of full throttle.
PARAM throttle = program.env[19];
TEMP idle;
TEX idle, fragment.texcoord[0], texture[2], 2D;
LRP paint, throttle.x, paint, idle;
TEX idle, fragment.texcoord[0], texture[3], 2D;
LRP glow, throttle.x, glow, idle;

# The team's colours tint the paint.
PARAM teamBase = program.env[16];
PARAM teamStripe = program.env[17];
TEMP tint;
LRP tint, paint.a, teamBase, 1.0;
LRP tint, glow.a, teamStripe, tint;
MUL paint.rgb, paint, tint;

MOV result.color.rgb, paint;
MOV result.color.a, fragment.color.a;
END
