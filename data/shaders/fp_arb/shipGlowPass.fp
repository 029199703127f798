!!ARBfp1.0
# A hull's glow alone.

TEMP glow;
TEX glow, fragment.texcoord[0], texture[1], 2D;

MOV result.color.rgb, glow;
MOV result.color.a, fragment.color.a;
END
