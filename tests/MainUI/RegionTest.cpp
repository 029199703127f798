/*
 * Injects keys and mouse buttons into a started app and checks which region hears them, through
 * handlers that write into one list for each region.
 */
#include "MainUI/Region.h"
#include "Platform/InputInterface.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

namespace {

using namespace RegionEvent;
using testing::ElementsAre;
using testing::IsEmpty;

class Regions : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // The handler notes a binding's datum, or the event itself where the datum is 0, so one list
    // serves for both mouse events and key bindings.
    Region* add(std::vector<std::uint32_t>& heard, std::uint32_t mask) {
        Region* region = regCreate(nullptr, {}, mask);
        regSetEventFunction(region,
                            [&heard](std::uint32_t event, int datum, int) { heard.push_back(datum ? datum : event); });
        return region;
    }

    void key(KeyCode key, KeyEventType type) {
        InputInterface::i()->injectKey(key, type);
        AppObj::i()->step();
    }

    // The handlers hold references to these lists, which are declared before the app so that they
    // are destroyed after it.
    std::vector<std::uint32_t> front;
    std::vector<std::uint32_t> back;
    TestApp game;
};

TEST_F(Regions, TheFrontRegionHoldsAButtonUntilItIsReleased) {
    add(front, LeftPressed | LeftReleased);
    add(back, LeftPressed | LeftReleased);
    key(Key::LeftMouse, KeyEventType::Down);
    key(Key::LeftMouse, KeyEventType::Up);
    EXPECT_THAT(front, ElementsAre(LeftPressed, LeftReleased));
    EXPECT_THAT(back, IsEmpty());
}

TEST_F(Regions, TheLongestCombinationWinsAndOutlivesAnotherRegionsBindingOfItsKey) {
    Region* closing = add(front, Keyboard);
    Region* staying = add(back, Keyboard);
    regAddKeyBinding(closing, {.keys = {'A'}, .datum1 = 9});
    regAddKeyBinding(staying, {.keys = {'A'}, .datum1 = 1});
    regAddKeyBinding(staying, {.keys = {Key::Shift, 'A'}, .datum1 = 2});
    // This replaces the recording handler: the region now deletes itself while its own event is
    // being handled. The other region must still hear 1 for A, and then 2 alone for Shift and A.
    regSetEventFunction(closing, [closing](std::uint32_t, int, int) { regDelete(closing); });

    key('A', KeyEventType::Down);
    key('A', KeyEventType::Up);
    key(Key::Shift, KeyEventType::Down);
    key('A', KeyEventType::Down);
    EXPECT_THAT(back, ElementsAre(1, 2));
}

}  // namespace
