-- The colours of players 0 to 5, and last those of everyone else, where the game's set-up does not choose others.
-- Each has: base colour, stripe colour, badge, and optionally a trail colour (else the base colour) and trail texture.
teamcolours = {
    {{0.20, 0.45, 0.80}, {0.95, 0.95, 0.95}, "data:badges/star.tga", {0.35, 0.65, 1.00}},
    {{0.75, 0.16, 0.12}, {0.12, 0.12, 0.12}, "data:badges/chevron.tga", {1.00, 0.40, 0.20}},
    {{0.20, 0.60, 0.28}, {0.90, 0.88, 0.70}, "data:badges/eclipse.tga", {0.35, 1.00, 0.50}},
    {{0.92, 0.70, 0.12}, {0.20, 0.16, 0.12}, "data:badges/trident.tga", {1.00, 0.85, 0.30}},
    {{0.50, 0.26, 0.72}, {0.85, 0.80, 0.92}, "data:badges/diamond.tga", {0.75, 0.45, 1.00}},
    {{0.10, 0.68, 0.70}, {0.95, 0.50, 0.15}, "data:badges/compass.tga", {0.30, 1.00, 0.95}},
    {{0.55, 0.55, 0.55}, {0.30, 0.30, 0.30}, "data:badges/star.tga"},
}
