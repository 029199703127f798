// The functions of ".sky" descriptions; docs/assets.md explains them.
#include "Assets/Formats/BackgroundData.h"
#include "Assets/Modelling/Shapes.h"
#include "Assets/Scripts/Description.h"

#include <algorithm>

namespace Assets {
namespace {

// Tiles and stars are both placed at this distance from the origin, so they lie on one sphere.
constexpr float kSkyRadius = 100.0f;
/// The game sizes plain stars in pixels, but textured ones in the sky's own units.
constexpr float kUnitsPerPixel = kSkyRadius / 1000.0f;
constexpr int kCubeFaces = 6;
// The cube gives 6 * 4 * 4 = 96 tiles of 19 * 19 = 361 vertices, so the script is asked for 34656
// colours; raising either count raises that by about its square.
constexpr int kTilesAcrossFace = 4;
constexpr int kCellsAcrossTile = 18;

/// A piece of the sphere, facing inward. Its vertices are spaced by angle, so that all cells are about as large.
TriangleGroup buildTile(int face, int tileX, int tileY) {
    // Turns a cell's edge into a coordinate on the cube's face, by way of an angle from -45 to 45
    // degrees: fraction 0 gives -1, 0.5 gives 0 and 1 gives 1. Cell 18 of tile 0 and cell 0 of
    // tile 1 both have the fraction 18/72, so neighbouring tiles meet without a gap.
    const auto onFace = [](int tile, int cell) {
        const float fraction = float(tile * kCellsAcrossTile + cell) / (kTilesAcrossFace * kCellsAcrossTile);
        return Math::tan((fraction - 0.5f) * kHalfPi);
    };
    // Columns count points, not cells. The patch only serves to make the triangles: its indices
    // are reused for the tile, so both must receive their points in the same order.
    Patch patch{.columns = kCellsAcrossTile + 1};
    TriangleGroup tile{.components = TriangleGroup::Position | TriangleGroup::Colour};
    for (int y = 0; y <= kCellsAcrossTile; ++y) {
        for (int x = 0; x <= kCellsAcrossTile; ++x) {
            const vector3 direction = pointOnCube(face, onFace(tileX, x), onFace(tileY, y)).normalized();
            patch.points.push_back({.position = direction * kSkyRadius, .normal = -direction});
            tile.addVertex({.position = direction * kSkyRadius});
        }
    }
    for (const Patch::Triangle& triangle : patch.triangles())
        tile.indices.insert(tile.indices.end(), triangle.begin(), triangle.end());
    return tile;
}

/// Asks the script's function "skyColour" about each vertex; it answers through "setSkyColour".
void paintSky(Description& description, BackgroundData& background) {
    Scriptory& lua = description.lua();
    vector4 answer;
    const auto binding = LuaBinding::bindFree(lua, "setSkyColour", [&](float red, float green, float blue) {
        // The answer outlives each call, so a script that sets no colour for a vertex leaves it
        // with the one before.
        answer = {red, green, blue, 1.0f};
    });
    for (int face = 0; face < kCubeFaces; ++face) {
        for (int i = 0; i < kTilesAcrossFace * kTilesAcrossFace; ++i) {
            TriangleGroup tile = buildTile(face, i % kTilesAcrossFace, i / kTilesAcrossFace);
            for (Vertex& vertex : tile.vertices) {
                // Undoes the scaling in buildTile, so the script sees a direction of length 1.
                const vector3 direction = vertex.position / kSkyRadius;
                if (!lua.CallGlobal("skyColour", direction.x, direction.y, direction.z))
                    description.fail("skyColour is missing or has failed: " + lua.GetLastError());
                vertex.colour = answer;
            }
            background.skyTiles.push_back(std::move(tile));
        }
    }
}

}  // namespace

void describeSky(Description& description, const std::vector<std::filesystem::path>& kit) {
    Scriptory& lua = description.lua();
    BackgroundData background;
    lua.bind("star", [&](std::string texture, vector3 direction, float size, vector4 colour) {
        // Stars that share a texture share a group, and groups keep the order in which the script
        // first names them. Plain stars gather under the empty name and keep their size; a
        // textured star of size 5 becomes 0.5 units wide.
        auto& groups = background.starGroups;
        auto group = std::find_if(groups.begin(), groups.end(), [&](auto& each) { return each.texture == texture; });
        if (group == groups.end())
            group = groups.insert(group, {.texture = texture});
        group->stars.push_back(
            {direction.withLength(kSkyRadius), texture.empty() ? size : size * kUnitsPerPixel, colour});
    });
    lua.bind("ambientLight", [&](vector3 colour) {
        background.lights.push_back({.name = "ambient", .kind = LightData::Kind::Ambient, .diffuse = colour});
    });
    lua.bind("directionalLight", [&](std::string name, vector3 towardsLight, vector3 colour) {
        background.lights.push_back({name, LightData::Kind::Directional, towardsLight.normalized(), colour, colour});
    });
    // The script must run after the functions above are bound, because it calls them, and before
    // the painting, which calls the function it defines.
    description.run(kit);
    paintSky(description, background);

    // The products capture copies of the background, so they can be written after this function
    // has returned, but whatever is added to it below this point would be lost.
    description.addProduct({description.name() + ".vkm", [=] { return writeBackground(background); }});
    if (!background.lights.empty())
        description.addProduct({description.name() + "_light.vkm", [=] { return writeBackgroundLights(background); }});
}

}  // namespace Assets
