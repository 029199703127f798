/*
 * Feeds keys, mouse moves and system events into the shared input object and checks what callbacks
 * and pollers make of them, frame by frame. A catch-all callback writes down each event it hears,
 * and frame() pumps, updates and hands back what was heard since the last call. Injected input
 * waits in line until a frame takes it, so a test injects first, runs a frame and then polls. The
 * input object outlives a single test, which is why the platform is reset after each one. The last
 * test leaves frames aside and decodes a cursor file built in memory.
 */
#include "Orvask/ByteWriter.h"
#include "Platform/App.h"
#include "Platform/CursorImage.h"
#include "Platform/InputInterface.h"
#include "Platform/MainInterface.h"
#include "Platform/SystemInput.h"
#include "Platform/WindowInterface.h"

#include <SDL.h>
#include <gmock/gmock.h>

using testing::ElementsAre;
using enum KeyEventType;

namespace {

class Input : public testing::Test {
protected:
    using KeyEvent = std::pair<int, KeyEventType>;

    // The lambda writes to heard through this, which is sound here because members are built
    // before the constructor's body runs.
    Input() {
        input.addEveryKeyCallback(this, [this](KeyCode key, KeyEventType type) { heard.emplace_back(key, type); });
    }
    ~Input() override { Plat::App::reset(); }

    // Pumping comes before updating, so that system events already queued reach the same frame.
    // The exchange leaves heard empty, so events of one frame are not reported again with the
    // next.
    std::vector<KeyEvent> frame() {
        MainInterface::i()->pumpMessages();
        input.update();
        return std::exchange(heard, {});
    }

    InputInterface& input = *InputInterface::i();
    std::vector<KeyEvent> heard;
};

// Builds a cursor file of 86 bytes: 22 of directory, then 40 of header, 8 of palette, 8 of colour
// rows and 8 of mask rows.
std::vector<std::uint8_t> twoByTwoCursor() {
    using u16 = std::uint16_t;
    ByteWriter file;
    // The entry gives a size of 2 by 2, a hot spot at x 1, y 0, then the 64 bytes of image data
    // and their offset 22, right behind the directory.
    file.writeAll(u16{0}, u16{2}, u16{1}, 0x0202u, u16{1}, u16{0}, 64u, 22u);  // directory
    // The height is 4 for an image of two rows, because it counts the colour rows and the mask
    // rows together.
    file.writeAll(40u, 2, 4, u16{1}, u16{1}, 0u, 0u, 0u, 0u, 0u, 0u);          // bitmap header, one bit per pixel
    file.writeAll(0x0000FFu, 0xFF0000u);                                       // blue, red
    // Rows are padded to four bytes and their leftmost pixel is the highest bit of the first byte.
    // The bottom row is 00, blue and blue; the top row is 10, red and blue.
    file.writeAll(0b00'000000u, 0b10'000000u);                                 // colours, bottom row first
    // A set bit makes its pixel transparent, here the right one of the bottom row.
    file.writeAll(0b01'000000u, 0b00'000000u);                                 // transparency
    return file.bytes();
}

}  // namespace

// A frame takes no more than one change of a mouse button, so that a poller cannot miss a click
// that began and ended between two frames.
TEST_F(Input, AClickWithinOneFrameIsSeenByPollingWhereItHappened) {
    input.injectMouseMove({0.25f, 0.75f});
    input.injectKeyPress(Key::LeftMouse);
    input.injectKeyPress(Key::LeftDouble);
    input.injectMouseMove({2.0f, 0.5f});

    // The press ends the first frame's share, so the later move to 2.0 has not touched the pointer
    // yet and x is still 0.25.
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::LeftMouse, Down)));
    EXPECT_TRUE(input.isKeyDown(Key::LeftMouse));
    EXPECT_EQ(input.getMousePosition().x, 0.25f);
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::LeftMouse, Up)));
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::LeftDouble, Down)));
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::LeftDouble, Up)));
    // The fifth frame gets to the last move. Its 2.0 is held to the edge at 1.0, while the press
    // position keeps the 0.75 of the moment the button went down.
    frame();
    EXPECT_EQ(input.getMousePosition().x, 1.0f);
    EXPECT_EQ(input.getPressPosition(Key::LeftMouse).y, 0.75f);
}

TEST_F(Input, AQuickChordKeepsItsModifier) {
    input.injectKey(Key::Control, Down);
    frame();
    // The digit and the release of Control arrive together. The release has to wait a frame, or a
    // poller would find the digit without its modifier.
    input.injectKey('1', Down);
    input.injectKey(Key::Control, Up);
    frame();
    EXPECT_TRUE(input.isKeyDown(Key::Control) && input.isKeyDown('1'));

    // Control's own release is still waiting here, yet it must be heard once and not twice.
    input.releaseAllKeys();
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::Control, Up), KeyEvent('1', Up)));
}

TEST_F(Input, EveryWheelNotchCountsAndLastsOneFrame) {
    input.injectKeyPress(Key::WheelUp);
    input.injectKeyPress(Key::WheelUp);
    input.injectKeyPress(Key::WheelDown);
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::WheelUp, Down), KeyEvent(Key::WheelUp, Down),
                                     KeyEvent(Key::WheelDown, Down)));
    // A poller sees the key down once, and learns how many notches it stands for.
    EXPECT_TRUE(input.isKeyDown(Key::WheelUp));
    EXPECT_EQ(input.getWheelNotches(Key::WheelUp), 2);
    EXPECT_EQ(input.getWheelNotches(Key::WheelDown), 1);
    EXPECT_EQ(input.getWheelNotches(Key::LeftMouse), 0);
    // Two notches up gave two downs but give a single up, since they were one held key to a
    // poller.
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::WheelUp, Up), KeyEvent(Key::WheelDown, Up)));
    EXPECT_EQ(input.getWheelNotches(Key::WheelUp), 0);
}

TEST_F(Input, ACallbackMayRemoveAnotherAndIsRegisteredOnce) {
    int first = 0;
    int second = 0;
    for (int again = 0; again < 2; ++again) {
        // The address stands for the callback's owner. Adding again for the same key and owner
        // must not lead to a second call.
        input.addKeyCallback('A', &first, [&](KeyCode, KeyEventType) {
            ++first;
            input.removeKeyCallback('A', &second);
        });
    }
    input.addKeyCallback('A', &second, [&](KeyCode, KeyEventType) { ++second; });
    input.injectKey('A', Down);
    // No callback was added for this key, so it must not raise either counter.
    input.injectKey('B', Down);
    frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// The movement is the whole way from the middle, 1.5 - 0.5 = 1.0, and is not held to the window's
// edge as a free pointer is. The position stays at 0.5.
TEST_F(Input, ALockedPointerReportsOnlyItsMovement) {
    input.lockPointer(true);
    input.injectMouseMove({0.75f, 0.25f});
    input.injectMouseMove({1.5f, 0.25f});
    frame();
    EXPECT_EQ(input.getMouseMovement().x, 1.0f);
    EXPECT_EQ(input.getMousePosition().x, 0.5f);
    frame();
    EXPECT_EQ(input.getMouseMovement().x, 0.0f);
}

TEST_F(Input, ThePumpTranslatesTheSystemsEvents) {
    // SDL reads this variable when its video part starts, so it has to be set before the window is
    // created.
    ASSERT_EQ(SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    ASSERT_TRUE(WindowInterface::i()->createWindow({"test", 200, 100}));
    int deactivations = 0;
    MainInterface::i()->setDeactivationHandler([&] { ++deactivations; });

    // The key with scancode Q and symbol a counts as A, so the layout's symbol wins; é is no key
    // of its own, so that one falls back to its scancode, 2. The button's release says one click,
    // yet must release the double click that the press began.
    for (SDL_Event event : {
             SDL_Event{.motion = {.type = SDL_MOUSEMOTION, .x = 50, .y = 10, .xrel = 20, .yrel = 10}},
             SDL_Event{.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {SDL_SCANCODE_Q, SDLK_a}}},
             SDL_Event{.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {SDL_SCANCODE_2, U'é'}}},
             SDL_Event{.button = {.type = SDL_MOUSEBUTTONDOWN, .button = 3, .state = SDL_PRESSED, .clicks = 2}},
             SDL_Event{.button = {.type = SDL_MOUSEBUTTONUP, .button = 3, .state = SDL_RELEASED, .clicks = 1}},
             SDL_Event{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_LOST}},
             SDL_Event{.type = SDL_QUIT},
         }) {
        SDL_PushEvent(&event);
    }
    EXPECT_THAT(frame(), ElementsAre(KeyEvent('A', Down), KeyEvent('2', Down), KeyEvent(Key::RightDouble, Down)));
    // The window is 100 high and y grows upwards: 1 - 10 / 100 = 0.9, and a move of 10 down is
    // -0.1.
    EXPECT_NEAR(input.getMousePosition().y, 0.9f, 0.01f);
    EXPECT_FLOAT_EQ(input.getMouseMovement().y, -0.1f);
    EXPECT_THAT(frame(), ElementsAre(KeyEvent(Key::RightDouble, Up)));
    EXPECT_EQ(deactivations, 1);
    // The frames above dropped the pump's answer, so this shows that a quit is still reported by
    // later calls.
    EXPECT_FALSE(MainInterface::i()->pumpMessages());

    EXPECT_EQ(input.getKeyName(Key::LeftBracket), u"[");
    EXPECT_EQ(input.getKeyName(Key::F5), u"F5");
    EXPECT_EQ(input.getKeyName(250), u"");
}

TEST_F(Input, ACursorFileIsDecodedOrRefused) {
    const auto file = twoByTwoCursor();
    const CursorImage image = CursorImage::decode(file).value();
    // Pixels are alpha, red, green, blue with the top row first: red, blue, then blue and the
    // transparent one.
    EXPECT_THAT(image.pixels, ElementsAre(0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0));
    EXPECT_EQ(image.hotSpotX, 1);
    // Cuts the file at each length from 0 to 85 bytes, so that an end within any of its parts is
    // met.
    for (std::size_t size = 0; size < file.size(); ++size) {
        EXPECT_EQ(SystemInput::i()->createCursor(std::span(file).first(size)), CursorHandle::None);
    }
    const CursorHandle cursor = SystemInput::i()->createCursor(file);
    SystemInput::i()->setCursor(cursor);
    EXPECT_NE(SystemInput::i()->getCursor(), CursorHandle::None);
}
