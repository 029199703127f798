/*
 * Keeps the pointer's shapes and shows the current one, either through the desktop's cursor or as
 * a textured rectangle drawn at the mouse. startup creates the single instance and loads every
 * listed shape, each with a desktop handle, a picture and an optional hot spot, before it selects
 * the normal one. setType and setVisible record the state, and draw applies it: in hardware mode
 * it shows or hides the desktop cursor, otherwise it hides that cursor and draws the picture.
 * Mouse positions and sizes are fractions of the window.
 */
#include "MainUI/Cursor.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/Draw.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FileStream.h"
#include "Platform/CmdLine.h"
#include "Platform/SystemInput.h"
#include "Platform/WindowInterface.h"

#include <charconv>
#include <memory>
#include <vector>

namespace {

// Null before startup, after shutdown and after a failed startup, and instance() then returns
// null.
std::unique_ptr<Cursor> s_instance;

std::string shapePath(std::string_view stem, std::string_view extension) {
    return std::string(Cursor::kFolder) + std::string(stem) + "." + std::string(extension);
}

/// The whole file, or nothing when it does not open.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    FileStream file;
    if (!file.Open(path, StreamMode::Read))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(file.GetLen());
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

// Width over height, used to turn a width fraction into a height fraction of equal pixels: at 1600
// by 900, 0.03 is 48 pixels wide and 0.03 * 16 / 9 is 48 high. Without a usable window it falls
// back to 4:3, which also avoids asking a window of no height.
float aspectRatio() {
    const WindowInterface* window = WindowInterface::i();
    return window && window->getHeight() > 0 ? window->getAspectRatio() : 4.0f / 3.0f;
}

}  // namespace

bool Cursor::startup() {
    s_instance = std::make_unique<Cursor>(CmdLine::Exist("hardwareCursor"));
    for (const auto& [shape, stem] : kShapeFiles) {
        // One shape that fails to load fails the whole startup; dropping the instance gives back
        // the pictures already taken.
        if (!s_instance->loadShape(shape, stem)) {
            s_instance.reset();
            return false;
        }
    }
    s_instance->setType(Normal);
    if (!s_instance->m_hardware && WindowInterface::i())
        WindowInterface::i()->showCursor(false);
    return true;
}

bool Cursor::shutdown() {
    // Goes first so that the destructor can return its pictures while the texture registry may
    // still be there.
    s_instance.reset();
    if (WindowInterface::i())
        WindowInterface::i()->showCursor(true);
    return true;
}

Cursor* Cursor::instance() {
    return s_instance.get();
}

Cursor::Cursor(bool hardware) : m_hardware(hardware) {
    m_rect.width = kDefaultWidth;
    m_rect.height = kDefaultHeight * aspectRatio();
}

Cursor::~Cursor() {
    for (auto& [shape, data] : m_shapes)
        if (data.texture && TextureRegistry::instance())
            TextureRegistry::instance()->releaseTexture(data.texture);
}

// Fills x and y from the text of a hot spot file. "X = 12" and "Y = 7" give 12 and 7; a line that
// does not fit is skipped and leaves its value as it was, and a repeated line overrides the
// earlier one.
void Cursor::readHotSpot(std::string_view text, int& x, int& y) {
    // Each line " X = n" or " Y = n"; spaces around the parts may vary.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break empties the text, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto trim = [](std::string_view part) {
            while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
                part.remove_prefix(1);
            while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r'))
                part.remove_suffix(1);
            return part;
        };
        line = trim(line);
        if (line.size() < 2 || (line[0] != 'X' && line[0] != 'Y'))
            continue;
        std::string_view rest = trim(line.substr(1));
        if (rest.empty() || rest[0] != '=')
            continue;
        // from_chars skips no leading blanks, so they must go first. It stops at the first
        // character that is no digit, so "12 px" still reads as 12, while a number too large for
        // an int is reported as an error and ignored.
        rest = trim(rest.substr(1));
        int value = 0;
        const auto [end2, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc() || end2 == rest.data())
            continue;
        (line[0] == 'X' ? x : y) = value;
    }
}

// Collects everything in a local record and stores it at the end, so a failed load leaves a shape
// loaded earlier untouched. The cursor file and the picture are required; without a hot spot file
// the record's defaults stand.
bool Cursor::loadShape(Shape shape, std::string_view stem) {
    ShapeData data;
    const std::string cursorPath = shapePath(stem, "cur");
    const auto cursorFile = readFile(cursorPath);
    if (!cursorFile) {
        dbWarningf("Cursor: the cursor file \"%s\" does not exist", cursorPath.c_str());
        return false;
    }
    data.handle = SystemInput::i()->createCursor(std::span<const std::uint8_t>(*cursorFile));
    if (data.handle == CursorHandle::None) {
        dbWarningf("Cursor: the desktop refused the cursor \"%s\"", cursorPath.c_str());
        return false;
    }

    const std::string imagePath = shapePath(stem, "tga");
    if (TextureRegistry* textures = TextureRegistry::instance())
        data.texture = textures->find(imagePath, true, true, false, kDefaultTextureGroup);
    if (!data.texture) {
        dbWarningf("Cursor: the picture \"%s\" does not exist", imagePath.c_str());
        return false;
    }
    // setWrap names no texture and acts on the bound one, hence the test. Clamping keeps filtering
    // at the picture's border from mixing in the opposite edge.
    if (data.texture->bind())
        Texture::setWrap(TextureWrap::Clamp);

    if (const auto hotSpot = readFile(shapePath(stem, "hotspot")))
        readHotSpot(std::string_view(reinterpret_cast<const char*>(hotSpot->data()), hotSpot->size()), data.hotSpotX,
                    data.hotSpotY);

    // Loading a shape again returns the picture it replaces, after the new one has been obtained.
    if (const auto old = m_shapes.find(shape); old != m_shapes.end() && old->second.texture)
        TextureRegistry::instance()->releaseTexture(old->second.texture);
    m_shapes[shape] = data;
    return true;
}

std::optional<std::pair<int, int>> Cursor::getHotSpot(std::int32_t shape) const {
    const auto found = m_shapes.find(shape);
    if (found == m_shapes.end())
        return std::nullopt;
    return std::pair(found->second.hotSpotX, found->second.hotSpotY);
}

void Cursor::setType(std::int32_t shape) {
    // Recorded even for a shape that was not loaded: the desktop cursor then stays as it was, and
    // draw paints nothing.
    m_current = shape;
    if (!m_hardware)
        return;
    if (const auto found = m_shapes.find(shape); found != m_shapes.end())
        SystemInput::i()->setCursor(found->second.handle);
}

bool Cursor::isInsideWindow(float x, float y) {
    // The upper bounds are excluded, so two areas side by side would not both claim their shared
    // edge.
    return x >= 0.0f && x < 1.0f && y >= 0.0f && y < 1.0f;
}

// Returns the former state so that a caller can put it back. With the pointer outside the window
// the desktop cursor is left alone, and draw applies the new state once the pointer is back.
bool Cursor::setVisible(bool visible) {
    const bool previous = std::exchange(m_visible, visible);
    if (m_hardware && WindowInterface::i()) {
        const MousePoint mouse = SystemInput::i()->getMousePosition();
        if (isInsideWindow(mouse.x, mouse.y))
            WindowInterface::i()->showCursor(visible);
    }
    return previous;
}

// The position is the mouse's own, without the hot spot's shift that draw applies to the picture.
std::optional<Cursor::Rect> Cursor::getRect() {
    if (!m_visible)
        return std::nullopt;
    const MousePoint mouse = SystemInput::i()->getMousePosition();
    m_rect.x = mouse.x;
    m_rect.y = mouse.y;
    return m_rect;
}

// The height is given in the same unit as the width, so equal values make a square on the screen.
// The window's shape is taken at this call.
void Cursor::setSize(float width, float height) {
    m_rect.width = width;
    m_rect.height = height * aspectRatio();
}

void Cursor::draw() {
    const MousePoint mouse = SystemInput::i()->getMousePosition();
    if (mouse.x < 0.0f || mouse.x > 1.0f || mouse.y < 0.0f || mouse.y > 1.0f)
        return;
    WindowInterface* window = WindowInterface::i();
    if (m_hardware) {
        if (window)
            window->showCursor(m_visible);
        return;
    }
    // Something else may have shown the desktop cursor since startup, and two pointers would then
    // be visible.
    if (window && window->isCursorShown())
        window->showCursor(false);
    const auto found = m_shapes.find(m_current);
    const rndTable* gl = Core::getTable();
    if (!m_visible || found == m_shapes.end() || !found->second.texture || !gl)
        return;

    m_rect.x = mouse.x;
    m_rect.y = mouse.y;
    const ShapeData& shape = found->second;
    // At least 1, since the hot spot is divided by it.
    const float textureWidth = static_cast<float>(std::max(shape.texture->getWidth(), 1));
    const float textureHeight = static_cast<float>(std::max(shape.texture->getHeight(), 1));
    // The hot spot is measured from the picture's top left; the rectangle is placed by its bottom left, y upward.
    const float left = m_rect.x - static_cast<float>(shape.hotSpotX) / textureWidth * m_rect.width;
    // With the mouse at y 0.5, a hot spot 8 pixels down a 32 pixel picture and a height of 0.08,
    // the top is 0.52 and the bottom 0.44, which puts the hot spot exactly on the mouse.
    const float top = m_rect.y + static_cast<float>(shape.hotSpotY) / textureHeight * m_rect.height;

    // These three put the render state back when the function returns, in reverse order, so they
    // must stay alive until after the rectangle is drawn.
    const ScopedAttributes saved(*gl, {});
    const ScopedBlendFactors factors(*gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    const ScopedState blending(*gl, RenderState::Blend, true);
    Draw::getInstance()->rectTexture({left, top - m_rect.height, m_rect.width, m_rect.height}, {1.0f, 1.0f, 1.0f, 1.0f},
                                     shape.texture, true);
}
