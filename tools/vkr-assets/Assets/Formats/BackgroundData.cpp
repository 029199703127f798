/*
 * Writes a level's background as two mesh files. The main one holds the sky tiles and the stars,
 * and a marker chunk if there are lights. The lights themselves go into the second, which has no
 * geometry. Both start with the version form.
 */
#include "Assets/Formats/BackgroundData.h"

#include "Orvask/IFFWriter.h"

namespace Assets {
namespace {

void writeStars(IFFWriter& file, const StarGroupData& group) {
    // The two layouts differ in order as well: points have a three-part colour before the size,
    // textured stars a four-part colour after it.
    if (group.texture.empty()) {
        file.beginChunk("STRF");
        file.write(countOf(group.stars));
        for (const StarData& star : group.stars)
            file.writeAll(star.position, star.colour.xyz(), star.size);
    } else {
        file.beginForm("BGSG");
        file.writeAll(group.texture, countOf(group.stars));
        for (const StarData& star : group.stars)
            file.writeAll(star.position, star.size, star.colour);
    }
    file.end();
}

}  // namespace

Bytes writeBackground(const BackgroundData& background) {
    IFFWriter file;
    writeVersionForm(file);
    file.beginForm("BGMS");
    // Each tile gets a geometry chunk of its own, since tiles sharing one could not be culled one
    // by one.
    for (const TriangleGroup& tile : background.skyTiles)
        writeGeometry(file, {tile});
    file.end();
    for (const StarGroupData& group : background.starGroups)
        writeStars(file, group);
    // An empty chunk: its presence alone tells of the lights file.
    if (!background.lights.empty())
        file.writeChunk("BGLT");
    return file.finish();
}

Bytes writeBackgroundLights(const BackgroundData& background) {
    IFFWriter file;
    writeVersionForm(file);
    writeMeshForm(file, {}, background.lights);
    return file.finish();
}

}  // namespace Assets
