// The flash of a shot on a shield: a shell of light that swells and turns, and the wave of the hit turning the
// other way over it. Both add their light to what lies behind.
shieldhit
{
    {
        clampmap data:art/fx/bubble.tga
        blendFunc add
        tcMod rotate 40
        tcMod stretch sin 1 0.08 0 3
    }
    {
        clampmap data:art/fx/shockwave.tga
        blendFunc add
        tcMod rotate -90
    }
}
