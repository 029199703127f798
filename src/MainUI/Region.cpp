/*
 * Keeps a tree of screen rectangles, feeds them mouse and key events and draws them. The update
 * task reads the input and walks the tree children first and front to back, handing on a filter of
 * the events that are still untaken; the draw task walks the other way, so that front regions are
 * painted last. Input callbacks only queue keys on a region, and the walk turns them into commands
 * or events. Captures, key focus and taken keys live in one shared Library, so regStartup has to
 * run before regions are made or the tasks started.
 */
#include "MainUI/Region.h"

#include "Platform/CmdLine.h"
#include "Platform/InputInterface.h"
#include "Sim/Task/Task.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <utility>

namespace {

/// A mouse button, or its double click, and the events that tell of it.
struct Button {
    KeyCode key;
    std::uint32_t pressed;
    std::uint32_t held;
    std::uint32_t released;
};

using namespace RegionEvent;

constexpr std::size_t kPlainButtons = 3;  // their double clicks follow, in the same order
constexpr std::array<Button, 2 * kPlainButtons> kButtons{{
    {Key::LeftMouse, LeftPressed, LeftHeld, LeftReleased},
    {Key::RightMouse, RightPressed, RightHeld, RightReleased},
    {Key::MiddleMouse, MiddlePressed, MiddleHeld, MiddleReleased},
    {Key::LeftDouble, LeftDoublePressed, LeftDoubleHeld, LeftDoubleReleased},
    {Key::RightDouble, RightDoublePressed, RightDoubleHeld, RightDoubleReleased},
    {Key::MiddleDouble, MiddleDoublePressed, MiddleDoubleHeld, MiddleDoubleReleased},
}};

constexpr std::uint32_t pressesAndReleases() {
    std::uint32_t events = 0;
    for (const Button& button : kButtons)
        events |= button.pressed | button.released;
    return events;
}

}  // namespace

struct Region {
    RegionRect rect;
    std::uint32_t mask = 0;
    Region* parent = nullptr;
    std::vector<std::shared_ptr<Region>> children;  // front to back; a walk shares them, and so outlasts a deletion

    RegionDrawFunction draw;
    RegionEventFunction event;
    RegionCommandFunction command;
    std::vector<RegionKeyBinding> bindings;
    // Filled by the input callbacks and emptied by the walk, whether or not the region listens.
    std::vector<std::pair<KeyCode, KeyEventType>> pendingKeys;

    bool deleted = false;
    bool hidden = false;
    // Off, it stops only the drawing; hidden stops the region's events as well.
    bool drawn = true;
    bool mouseInside = false;
    // One bit for each entry of kButtons: the region took that press and has not yet seen the
    // button come up.
    std::bitset<kButtons.size()> holding;
};

namespace {

class RegUpdateTask final : public Task {
public:
    int execute(float period) override;
};

class RegDrawTask final : public Task {
public:
    int execute(float period) override;
};

struct Library {
    // Asks for no events and has no parent, so it must not go to regDelete, which erases a region
    // from its parent's list.
    Region root;
    // While a button has a holder here, the other regions are passed over for mouse events.
    std::array<Region*, kButtons.size()> captures{};
    Region* keyFocus = nullptr;
    /// The keys whose press a region's command took in this walk: the regions walked after it do not hear it too.
    std::vector<KeyCode> takenKeys;
    bool rendering = !CmdLine::Exist("noRender");
    RegUpdateTask updateTask;
    RegDrawTask drawTask;
};

std::unique_ptr<Library> s_library;
RegionKeyHook s_keyHook;
RegionFrameHook s_preDrawHook = nullptr;
RegionFrameHook s_postDrawHook = nullptr;

InputInterface& input() {
    return *InputInterface::i();
}

bool deliver(const Region& region, std::uint32_t event, std::uint32_t filter, int datum1 = 0, int datum2 = 0) {
    // True means that the region asked for an event still on offer, even if it has no event
    // function: such a region still takes a press from those behind it.
    if (region.deleted || region.hidden || !(region.mask & filter & event))
        return false;
    if (region.event)
        region.event(event, datum1, datum2);
    return true;
}

bool isModifier(KeyCode key) {
    return key == Key::Control || key == Key::Alt || key == Key::Shift;
}

const RegionKeyBinding* findKeyDownBinding(const Region& region, KeyCode key) {
    const auto isDown = [](KeyCode held) { return input().isKeyDown(held); };
    const RegionKeyBinding* best = nullptr;
    for (const RegionKeyBinding& binding : region.bindings) {
        // The last key triggers and the others must be held. With A and Control+A both bound, A
        // pressed under Control finds the longer binding; of equally long ones the first added
        // wins.
        if (binding.trigger == KeyEventType::Down && binding.keys.back() == key &&
            std::all_of(binding.keys.begin(), binding.keys.end() - 1, isDown) &&
            (!best || binding.keys.size() > best->keys.size()))
            best = &binding;
    }
    // Control and A is not A; but the numbered groups are told of their digit whatever is held.
    const bool modified = isDown(Key::Control) || isDown(Key::Alt) || isDown(Key::Shift);
    // A modifier is itself held during its own press, so without its exemption a binding of
    // Control alone would be dropped here.
    const bool overruled = best && best->keys.size() == 1 && modified && !isAsciiDigit(char(key)) && !isModifier(key);
    return overruled ? nullptr : best;
}

const RegionKeyBinding* findKeyUpBinding(const Region& region, KeyCode key) {
    // Searches from the back, so the binding added last wins, unlike for presses. Chords do not
    // answer releases.
    const auto found = std::find_if(region.bindings.rbegin(), region.bindings.rend(), [&](const auto& binding) {
        return binding.trigger == KeyEventType::Up && binding.keys.size() == 1 && binding.keys[0] == key;
    });
    return found == region.bindings.rend() ? nullptr : &*found;
}

void handleKey(Region& region, KeyCode key, KeyEventType type) {
    const RegionKeyBinding* found = type == KeyEventType::Down ? findKeyDownBinding(region, key)
                                    : type == KeyEventType::Up ? findKeyUpBinding(region, key)
                                                               : nullptr;
    // The region with the key focus also hears keys that it has not bound.
    if (!found && s_library->keyFocus != &region)
        return;

    // A question's Escape answers it, and the screen or the game behind it does not take the same press as well.
    std::vector<KeyCode>& taken = s_library->takenKeys;
    if (type == KeyEventType::Down && std::ranges::find(taken, key) != taken.end())
        return;
    const RegionKeyBinding binding = found ? *found : RegionKeyBinding{type, {key}, key, key};  // may be replaced
    if (binding.command.empty()) {
        // The type picks the event bit, so the key events must follow KeyDown in the order of
        // KeyEventType.
        deliver(region, KeyDown << static_cast<unsigned>(type), Keyboard, binding.datum1, binding.datum2);
    } else if (region.command && !region.deleted && region.command(binding.command) && type == KeyEventType::Down) {
        taken.push_back(key);
    }
}

void processKeys(Region& region) {
    const bool listening = ((region.mask & Keyboard) == Keyboard && !region.hidden) || s_library->keyFocus == &region;
    // Emptying the queue first drops the keys of a region that does not listen; otherwise they
    // would fire once it is shown again.
    for (const auto& [key, type] : std::exchange(region.pendingKeys, {})) {
        if (!listening)
            break;
        handleKey(region, key, type);
        if (s_keyHook)
            s_keyHook(key, type);
    }
}

bool containsMouse(const RegionRect& rect) {
    constexpr float kTopEdgeAllowance = 0.0001f;  // the pointer's highest row is at exactly 1
    const MousePoint mouse = input().getMousePosition();
    const float y = mouse.y - kTopEdgeAllowance;
    // Left and bottom edges count as inside, right and top edges do not. A pointer at height 1 is
    // tested at 0.9999 and so lies within a rectangle from 0 to 1.
    return mouse.x >= rect.left && mouse.x < rect.left + rect.width && y >= rect.bottom &&
           y < rect.bottom + rect.height;
}

/// To a region that does not ask for a double click, it is the plain button.
bool isButtonDown(const Region& region, std::size_t index) {
    // Index 1, the right button, gives 1 % 3 + 3 = 4, its double click; index 4 gives 4 again.
    const Button& twice = kButtons[index % kPlainButtons + kPlainButtons];
    const bool apart = region.mask & twice.pressed;
    if (index >= kPlainButtons)
        return apart && input().isKeyDown(twice.key);
    return input().isKeyDown(kButtons[index].key) || (!apart && input().isKeyDown(twice.key));
}

/// Returns whether the region took a press or a release.
bool processButton(Region& region, std::size_t index, std::uint32_t filter) {
    const Button& button = kButtons[index];
    Region*& capture = s_library->captures[index];
    if (!isButtonDown(region, index)) {
        if (capture == &region)
            capture = nullptr;
        // The hold ends even if the region is hidden by now and deliver refuses the release.
        if (!region.holding[index])
            return false;
        region.holding[index] = false;
        deliver(region, button.released, filter);
        return true;
    }
    // Tested before the pointer's place, so a drag that leaves the rectangle still gets its held
    // events.
    if (region.holding[index]) {
        if (capture == &region)
            deliver(region, button.held, filter);
        return false;
    }
    // A button that is already down when the pointer comes in counts as a press, unless another
    // region has captured it. The deleted test matters because an earlier handler in this same
    // pass may have deleted the region, and a capture would then outlive it.
    if (!region.mouseInside || region.hidden || region.deleted)
        return false;
    // Set before the handler runs: if that deletes the region, regDelete finds the capture and
    // clears it.
    capture = &region;
    return region.holding[index] = deliver(region, button.pressed, filter);
}

std::uint32_t processMouse(Region& region, std::uint32_t filter) {
    const auto isAnother = [&](const Region* holder) { return holder && holder != &region; };
    // Returning here leaves mouseInside as it was, so an Enter or Leave comes late, once the
    // capture has ended.
    if (!(region.mask & Mouse) || std::ranges::any_of(s_library->captures, isAnother))
        return filter;

    const bool inside = containsMouse(region.rect);
    if (std::exchange(region.mouseInside, inside) != inside)
        deliver(region, inside ? Enter : Leave, filter);
    bool taken = false;
    for (std::size_t index = 0; index < kButtons.size(); ++index)
        taken |= processButton(region, index, filter);
    // Only presses and releases are used up; Enter and Leave stay on offer to the regions behind.
    return taken ? filter & ~pressesAndReleases() : filter;
}

/// The filter holds the events that are still on offer; the result, those that are left.
std::uint32_t process(Region& region, std::uint32_t filter) {
    for (const auto& child : std::vector(region.children))
        filter = process(*child, filter);
    if (region.deleted)
        return filter;
    processKeys(region);
    return processMouse(region, filter);
}

void draw(const Region& region) {
    if (region.draw && region.drawn && !region.hidden && !region.deleted)
        region.draw();
    // Hiding a region does not hide its children: they are still drawn here and still walked by
    // process.
    for (const auto& child : std::vector(region.children.rbegin(), region.children.rend()))
        draw(*child);
}

int RegUpdateTask::execute(float period) {
    // The input is read first, so that the walk sees this frame's buttons and pointer.
    input().update();
    s_library->takenKeys.clear();
    process(s_library->root, All);
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->update(period);
    return kContinue;
}

int RegDrawTask::execute(float period) {
    if (s_preDrawHook)
        s_preDrawHook();
    // Both hooks run even when rendering is off.
    if (s_library->rendering) {
        draw(s_library->root);
        if (UIScreenManager* screens = UIScreenManager::instance())
            screens->renderAll();
    }
    if (s_postDrawHook)
        s_postDrawHook();
    return kContinue;
}

auto placeAmongSiblings(Region* region) {
    return std::ranges::find(region->parent->children, region, &std::shared_ptr<Region>::get);
}

}  // namespace

bool regStartup() {
    s_library = std::make_unique<Library>();
    input().addEveryKeyCallback(s_library.get(), [](KeyCode key, KeyEventType type) {
        // With a key focus set, every key goes to that region alone; the callbacks of
        // regAddKeyBinding then stand aside, so no key is queued twice.
        if (s_library->keyFocus)
            s_library->keyFocus->pendingKeys.emplace_back(key, type);
    });
    return true;
}

bool regShutdown() {
    // Each regDelete takes the region out of the root's list, which ends the loop. It needs the
    // library, so this comes before the reset.
    while (!s_library->root.children.empty())
        regDelete(s_library->root.children.back().get());
    input().removeEveryKeyCallback(s_library.get());
    s_library.reset();
    s_keyHook = nullptr;
    return true;
}

bool regStartTasks() {
    return s_library->updateTask.start("RegUpdate", 0.0f, TaskList::OncePerFrame) &&
           s_library->drawTask.start("RegDraw", 0.0f, TaskList::OncePerFrame);
}

bool regStopTasks() {
    s_library->drawTask.stop();
    s_library->updateTask.stop();
    return true;
}

Region* regCreate(Region* parent, const RegionRect& rect, std::uint32_t eventMask) {
    if (!parent)
        parent = &s_library->root;
    // The parent owns the region, and the pointer returned holds until regDelete. A new region
    // lies behind its older siblings.
    return parent->children.emplace_back(std::make_shared<Region>(Region{rect, eventMask, parent})).get();
}

void regDelete(Region* region) {
    if (region->deleted)
        return;
    while (!region->children.empty())
        regDelete(region->children.back().get());

    // The walk may still hold this region in its copied list, and the flag makes it pass over it.
    region->deleted = true;
    regRemoveKeyBindings(region);
    std::ranges::replace(s_library->captures, region, nullptr);
    if (s_library->keyFocus == region)
        s_library->keyFocus = nullptr;
    // Comes last, as it may drop the last owner and free the region.
    region->parent->children.erase(placeAmongSiblings(region));
}

void regSetRect(Region* region, const RegionRect& rect) {
    region->rect = rect;
}

void regSetDrawFunction(Region* region, RegionDrawFunction function) {
    region->draw = std::move(function);
}

void regSetEventFunction(Region* region, RegionEventFunction function) {
    region->event = std::move(function);
}

void regSetCommandFunction(Region* region, RegionCommandFunction function) {
    region->command = std::move(function);
}

// Sends no event itself.
void regSetHidden(Region* region, bool hidden) {
    region->hidden = hidden;
}

bool regIsHidden(const Region* region) {
    return region->hidden;
}

void regSetDrawTaskFlag(Region* region, bool on) {
    region->drawn = on;
}

void regBringToFront(Region* region) {
    const auto place = placeAmongSiblings(region);
    // With siblings A, B, C, bringing C forward gives C, A, B: the others keep their order.
    std::rotate(region->parent->children.begin(), place, place + 1);
}

// Null gives the keys back to the regions' own bindings.
void regSetKeyFocus(Region* region) {
    s_library->keyFocus = region;
}

void regTakeMouseCapture(Region* region) {
    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        if (Region*& holder = s_library->captures[index]) {
            // Moves only buttons that some region has captured. The holding bit goes along, so the
            // new holder gets held and release events without a press. Clearing before setting
            // keeps it right when the region is already the holder.
            std::exchange(holder, region)->holding[index] = false;
            region->holding[index] = true;
        }
    }
}

bool regHoldsMousePress(const Region* region) {
    return region->holding.any();
}

std::size_t regAddKeyBinding(Region* region, RegionKeyBinding binding) {
    for (const KeyCode key : binding.keys) {
        // The callback keeps a bare pointer to the region, so regRemoveKeyBindings has to run
        // before the region is freed; regDelete sees to that.
        input().addKeyCallback(key, region, [region](KeyCode pressed, KeyEventType type) {
            if (!s_library->keyFocus)
                region->pendingKeys.emplace_back(pressed, type);
        });
    }
    const std::size_t position = region->bindings.size();
    if (!binding.keys.empty())
        region->bindings.push_back(std::move(binding));
    return position;
}

void regRemoveKeyBindings(Region* region) {
    for (const RegionKeyBinding& binding : std::exchange(region->bindings, {})) {
        for (const KeyCode key : binding.keys)
            input().removeKeyCallback(key, region);
    }
}

void regSetKeyHook(RegionKeyHook hook) {
    s_keyHook = std::move(hook);
}

RegionFrameHook regSetPreDrawHook(RegionFrameHook hook) {
    // Returns the previous hook, so that a caller can put it back.
    return std::exchange(s_preDrawHook, hook);
}

RegionFrameHook regSetPostDrawHook(RegionFrameHook hook) {
    return std::exchange(s_postDrawHook, hook);
}

bool regSetRendering(bool on) {
    return std::exchange(s_library->rendering, on);
}

// An extra walk outside the update task, on the input as last read. It handles queued keys as well
// as the mouse, and does nothing without a library.
void regProcessMouseEvent() {
    if (s_library) {
        s_library->takenKeys.clear();
        process(s_library->root, All);
    }
}
