#include "UI/Widgets/Graphic.h"

namespace UI {

namespace {
bool s_pixelUVCoords = false;
}

// PENDING(UI): reading a graphic's table and loading its texture without mip-maps
Graphic::Graphic(Scriptory& table) {}
Graphic::Graphic(Texture* texture, std::string_view name) : m_name(name) {}
Graphic::Graphic(std::string_view textureName) {}
Graphic::Graphic(const Graphic& other) = default;
Graphic::~Graphic() = default;
void Graphic::update(std::uint32_t elapsedMs) {}
void Graphic::load(Scriptory& table) {}
void Graphic::setTexture(std::string_view textureName) {}
bool Graphic::tryLoadTexture(std::string_view textureName) {
    return false;
}

// PENDING(UI): aligned, placed and tiled drawing with clipped texture coordinates
void Graphic::draw(const UIBox& dest, const UIBox& clip, std::int32_t hAlign, std::int32_t vAlign) const {}
void Graphic::drawAt(UIPoint point, const UIBox& clip) const {}
void Graphic::drawTiled(UIPoint origin, const UIBox& area, const UIBox& clip) const {}
void Graphic::resetAnimation() {
    m_texture.TexAnimReset();
}

bool Graphic::setPixelUVCoords(bool pixels) {
    const bool previous = s_pixelUVCoords;
    s_pixelUVCoords = pixels;
    return previous;
}
bool Graphic::pixelUVCoords() {
    return s_pixelUVCoords;
}

}  // namespace UI
