// The ".vkm" files of a level's background.
#pragma once

#include "Assets/Formats/MeshData.h"

namespace Assets {

struct StarData {
    vector3 position;
    float size = 1.0f;
    vector4 colour;
};

struct StarGroupData {
    std::string texture;  ///< in Background/Stars; without one, the stars are points
    std::vector<StarData> stars;
};

struct BackgroundData {
    std::vector<TriangleGroup> skyTiles;  ///< coloured by their vertices, and culled one by one
    std::vector<StarGroupData> starGroups;
    std::vector<LightData> lights;
};

/// "<name>.vkm". If there are lights, it refers to "<name>_light.vkm".
Bytes writeBackground(const BackgroundData& background);
Bytes writeBackgroundLights(const BackgroundData& background);

}  // namespace Assets
