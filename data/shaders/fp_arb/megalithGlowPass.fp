!!ARBfp1.0
# A hull of no team under the lights that cast no shadow, with its glow.

TEMP paint, glow;
TEX paint, fragment.texcoord[0], texture[0], 2D;
TEX glow, fragment.texcoord[0], texture[1], 2D;

TEMP colour;
MAD colour.rgb, paint, fragment.color, glow;

PARAM fog = program.env[18];
LRP result.color.rgb, fog.a, fog, colour;
MOV result.color.a, fragment.color.a;
END
