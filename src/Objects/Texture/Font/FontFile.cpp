/*
 * Reads a bitmap font out of a nested chunk file into plain structures. The handler of a form
 * registers handlers for the chunks inside it and then parses again, so the nesting of the calls
 * follows that of the file. Pages and cells gather in a local face, which joins the font once its
 * whole form has parsed and its cells have been checked.
 */
#include "Objects/Texture/Font/FontFile.h"

#include "Debug/Debug.h"
#include "Orvask/IFF.h"

#include <algorithm>

namespace {

constexpr int kMaxPageSide = 8192;
constexpr std::size_t kSpareGlyphBytes = 6 * sizeof(std::uint32_t) + 1;

enum class PageFormat : std::uint32_t { RGBA = 0, Alpha = 1 };

bool skipString(IFF&, IFFChunk& chunk) {
    chunk.get<std::string>();
    return chunk.ok();
}

bool readPageHeader(IFF& iff, IFFChunk& chunk, FontFile::Page& page, std::uint32_t& dataSize) {
    PageFormat format{};
    if (!chunk.readAll(format, page.width, page.height, dataSize)) {
        return false;
    }
    if (format != PageFormat::RGBA && format != PageFormat::Alpha) {
        return iff.fail("a page has an unknown pixel format");
    }
    const auto isSide = [](int pixels) { return pixels > 0 && pixels <= kMaxPageSide; };
    const int bytesPerPixel = format == PageFormat::RGBA ? 4 : 1;
    // The sides are checked first, which keeps the product in range: 8192 * 8192 * 4 is 268435456
    // and fits an int. Data beyond the pixels is allowed.
    if (!isSide(page.width) || !isSide(page.height) ||
        dataSize < static_cast<std::uint32_t>(page.width * page.height * bytesPerPixel)) {
        return iff.fail("a page's size does not fit its data");
    }
    page.format = format == PageFormat::RGBA ? TextureFormat::RGBA8888 : TextureFormat::Alpha;
    return true;
}

bool readPage(IFF& iff, FontFile::Face& face) {
    FontFile::Page page;
    std::uint32_t dataSize = 0;
    iff.addHandler("NAME", skipString);
    // ATTR has to come before DATA, because it sets the size that DATA is read with. The other way
    // round, the page ends up without pixels and is refused.
    iff.addHandler("ATTR", [&](IFF&, IFFChunk& chunk) { return readPageHeader(iff, chunk, page, dataSize); });
    iff.addHandler("DATA", [&](IFF&, IFFChunk& chunk) { return chunk.readArray(page.pixels, dataSize); });
    if (!iff.parse() || page.pixels.empty() || page.pixels.size() != dataSize) {
        return iff.fail("a page has no pixels");
    }
    face.pages.push_back(std::move(page));
    return true;
}

bool readCell(IFFChunk& chunk, FontFile::Face& face) {
    GlyphCell cell;
    cell.character = chunk.get<char16_t>();
    cell.page = chunk.get<std::uint32_t>();
    chunk.readAll(cell.rect.x, cell.rect.y, cell.rect.width, cell.rect.height);
    face.cells.push_back(cell);
    return chunk.skip(kSpareGlyphBytes);
}

bool liesOnItsPage(const GlyphCell& cell, const FontFile::Face& face) {
    // Subtracting avoids the overflow that start + length could have. On a side of 256, a start of
    // 200 leaves room for a length of 56.
    const auto fits = [](int start, int length, int side) {
        return start >= 0 && length >= 0 && length <= side - start;
    };
    // The page number is checked first, since it then serves as an index.
    return cell.page < face.pages.size() && fits(cell.rect.x, cell.rect.width, face.pages[cell.page].width) &&
           fits(cell.rect.y, cell.rect.height, face.pages[cell.page].height);
}

bool readFace(IFF& iff, FontFile& font) {
    FontFile::Face face;
    iff.addHandler("NAME", [&](IFF&, IFFChunk& chunk) { return chunk.read(face.name); });
    iff.addHandler("ATTR", skipString);
    iff.addHandler("IMAG", ChunkKind::Form, [&](IFF&, IFFChunk&) { return readPage(iff, face); });
    iff.addHandler("GLPH", [&](IFF&, IFFChunk& chunk) { return readCell(chunk, face); });
    if (!iff.parse()) {
        return false;
    }
    // The check waits until the form is parsed, so glyphs may stand before the pages they refer
    // to.
    if (!std::ranges::all_of(face.cells, [&](const GlyphCell& cell) { return liesOnItsPage(cell, face); })) {
        return iff.fail("a glyph lies outside its page");
    }
    // Of two faces with one name, the later replaces the earlier.
    std::erase_if(font.faces, [&](const FontFile::Face& earlier) { return earlier.name == face.name; });
    font.faces.push_back(std::move(face));
    return true;
}

bool readStyles(IFFChunk& chunk, FontFile& font) {
    chunk.skip(sizeof(std::uint16_t));
    // The normal style has no flag in the file and keeps its initial true.
    for (const FontStyle style : {FontStyle::Bold, FontStyle::Italic, FontStyle::Underline}) {
        chunk.read(font.hasStyle[static_cast<std::size_t>(style)]);
    }
    return chunk.ok();
}

}  // namespace

FontFile FontFile::read(std::vector<std::uint8_t> bytes, std::string_view fileName) {
    FontFile font;
    IFF iff;
    iff.addHandler("FONT", ChunkKind::Form, [&](IFF&, IFFChunk&) {
        iff.addHandler("NAME", skipString);
        iff.addHandler("ATTR", [&](IFF&, IFFChunk& chunk) { return readStyles(chunk, font); });
        iff.addHandler("TYPE", ChunkKind::Form, [&](IFF&, IFFChunk&) { return readFace(iff, font); });
        return iff.parse();
    });
    if (!iff.attach(std::move(bytes), fileName) || !iff.parse()) {
        dbWarningf("Font '%s': %s", iff.getName().c_str(), iff.getError().c_str());
    }
    return font;
}
