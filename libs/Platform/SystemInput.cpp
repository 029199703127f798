/*
 * Keeps the mouse settings and event handlers, and turns cursor files into SDL cursors. A handle
 * is the cursor's place in m_cursors plus one, so it holds until destroyCursors() empties the
 * list; after that the numbers start again from 1.
 */
#include "Platform/SystemInput.h"

#include "Orvask/FilePath.h"
#include "Platform/CursorImage.h"
#include "Platform/WindowInterface.h"

#include <SDL.h>
#include <algorithm>

namespace {

SDL_Cursor* createNativeCursor(CursorImage& image) {
    constexpr int BitsPerPixel = 32;
    // The surface borrows the image's pixels, so the image must outlive it. The pitch is in bytes:
    // a row 32 pixels wide takes 32 * 32 / 8 = 128.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, BitsPerPixel,
                                           image.width * BitsPerPixel / 8, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, image.hotSpotX, image.hotSpotY) : nullptr;
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

SystemInput* SystemInput::i() {
    static SystemInput instance;
    return &instance;
}

bool SystemInput::start() {
    // Applies a choice that may have been stored while there was no window to grab the mouse for.
    confineMouse(m_confined);
    return WindowInterface::i()->isOpen();
}

void SystemInput::setEventHandler(KeyCode event, InputInterface::KeyCallback handler) {
    m_handlers[event] = std::move(handler);
}

void SystemInput::dispatch(KeyCode event, KeyEventType type) const {
    // A copy, because a handler may replace itself.
    if (const InputInterface::KeyCallback handler = m_handlers[event]) {
        handler(event, type);
    }
}

void SystemInput::confineMouse(bool confine) {
    m_confined = confine;
    if (SDL_Window* window = WindowInterface::i()->getNativeWindow()) {
        SDL_SetWindowMouseGrab(window, confine && WindowInterface::i()->isFullScreen() ? SDL_TRUE : SDL_FALSE);
    }
}

void SystemInput::setMouseRange(float left, float right, float bottom, float top) {
    m_rangeLow = {left, bottom};
    m_rangeHigh = {right, top};
}

// With the initial range of 0 to 1, an x of 1.5 becomes min(1, max(0, 1.5)) = 1. If the ends are
// reversed, the high end wins.
MousePoint SystemInput::clampToRange(MousePoint position) const {
    // In this order of arguments, a coordinate that is not a number becomes the low end.
    return {std::min(m_rangeHigh.x, std::max(m_rangeLow.x, position.x)),
            std::min(m_rangeHigh.y, std::max(m_rangeLow.y, position.y))};
}

CursorHandle SystemInput::createCursor(std::string_view path) {
    const auto file = FilePath::ReadFile(path);
    return file ? createCursor(*file) : CursorHandle::None;
}

CursorHandle SystemInput::createCursor(std::span<const std::uint8_t> file) {
    auto image = CursorImage::decode(file);
    if (!image) {
        return CursorHandle::None;
    }
    // A null takes a place too, so the size still yields a distinct handle.
    m_cursors.push_back(WindowInterface::i()->hasDisplay() ? createNativeCursor(*image) : nullptr);
    return static_cast<CursorHandle>(m_cursors.size());
}

void SystemInput::setCursor(CursorHandle cursor) {
    const auto number = static_cast<std::size_t>(cursor);
    // Equal is allowed: with 3 cursors, handle 3 is the last one, at index 2.
    if (number > m_cursors.size()) {
        return;
    }
    m_current = cursor;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetCursor(cursor == CursorHandle::None ? SDL_GetDefaultCursor() : m_cursors[number - 1]);
    }
}

void SystemInput::destroyCursors() {
    // Otherwise m_current would go on naming a cursor that is freed below.
    setCursor(CursorHandle::None);
    std::ranges::for_each(m_cursors, SDL_FreeCursor);
    m_cursors.clear();
}

void SystemInput::reset() {
    // Must come first: the assignment would drop the pointers without freeing the cursors.
    destroyCursors();
    *this = {};
}
