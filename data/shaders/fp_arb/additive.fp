!!ARBfp1.0
# The current colour, for highlights.

MOV result.color, fragment.color;
END
