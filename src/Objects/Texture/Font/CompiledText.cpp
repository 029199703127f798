/*
 * Groups laid-out glyphs by typeface and prints the groups in the order in which their typefaces
 * first came.
 */
#include "Objects/Texture/Font/CompiledText.h"

#include "Objects/Texture/Font/Typeface.h"

#include <tuple>

bool CompiledText::ColourLess::operator()(const vector4& a, const vector4& b) const {
    return std::tie(a.x, a.y, a.z, a.w) < std::tie(b.x, b.y, b.z, b.w);
}

CompiledText::Pages& CompiledText::pagesOf(const Typeface& typeface) {
    for (auto& [used, pages] : m_typefaces) {
        if (used == &typeface) {
            return pages;
        }
    }
    // A new entry can move the others in the vector, so a returned reference holds until the next
    // typeface is added.
    return m_typefaces.emplace_back(&typeface, Pages()).second;
}

void CompiledText::print(const rndTable& gl) const {
    for (const auto& [typeface, pages] : m_typefaces) {
        typeface->print(gl, pages);
    }
}
