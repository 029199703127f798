/*
 * Builds the script library for debug displays. Clearing and the two flags are bound straight to
 * DebugRender's static functions, while text goes through a small adapter that turns plain numbers
 * into a Text2D record.
 */
#include "Objects/Core/DebugRender/LuaDebugRenderLib.h"

#include "Objects/Core/DebugRender/DebugRender.h"

namespace {

// Divides whole-number channels into fractions: 128 becomes 0.5, and 255 becomes about 0.996.
constexpr float kColourSteps = 256.0f;

// Alpha is fixed at 1, and the justification and font keep the defaults of Text2D: left, and the
// default font.
void text2d(std::string_view display, float x, float y, std::string text, int red, int green, int blue) {
    const vector3 colour(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
    DebugRender::Draw(DebugRender::Text2D{{x, y}, std::move(text), {colour / kColourSteps, 1.0f}}, display);
}

}  // namespace

LuaLibrary makeLuaDebugRenderLib() {
    LuaLibrary library(LUALIB_DEBUGRENDER);
    library.bind("dr_text2d", &text2d)
        .does("Writes the text on the debug display of that name at that place on the screen, in the colour of red, "
              "green and blue from 0 to 255.");
    library.bind("dr_clear", &DebugRender::Clear).does("Takes everything off the debug display of that name.");
    library.bind("dr_setautoclear", &DebugRender::SetAutoClear)
        .does("Clears the debug display of that name at every frame, or keeps what it shows.");
    library.bind("dr_setdisplay", &DebugRender::SetDisplay).does("Shows or hides the debug display of that name.");
    return library;
}
