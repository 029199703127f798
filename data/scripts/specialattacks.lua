-- The special attacks that a ship's "SpecialAttack" ability can name: the name, and the text that the player reads.

Attacks = {
    {"StunPulse", "$3700"},
}
