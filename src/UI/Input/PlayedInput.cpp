/*
 * Turns a text of timed events into a checked list, then feeds that list to the input layer as the
 * clock reaches each entry. The parser checks key names, typed characters and the pairing of held
 * keys, which lets the playing code dereference its key lookups without a test. advance() walks
 * the list with one index and hands each due event to play(). A right drag spans several calls and
 * holds back what follows until its button is released. The first failure, from parsing or from
 * playing, is kept and ends the run.
 */
#include "UI/Input/PlayedInput.h"

#include "MainUI/KeyBindings.h"
#include "Platform/InputInterface.h"
#include "Platform/WindowInterface.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::optional<KeyCode> keyOfName(std::string_view name) {
    return KeyBindings::keyOfName(name);
}

/// The key that types a character, and whether Shift is held for it; nothing for a character no key types.
std::optional<std::pair<KeyCode, bool>> keyOfCharacter(char c) {
    // Letter keys carry the code of the capital, so 'a' gives the code of 'A' without Shift.
    if (c >= 'a' && c <= 'z') {
        return std::pair{static_cast<KeyCode>(c - 'a' + 'A'), false};
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        // Digits come before capitals in the character set, so this one test says no Shift for '7'
        // and Shift for 'G'.
        return std::pair{static_cast<KeyCode>(c), c >= 'A'};
    }
    // Characters that share a key differ only in the Shift flag, as '-' and '_' do.
    switch (c) {
    case ' ': return std::pair{KeyCode{Key::Space}, false};
    case ',': return std::pair{KeyCode{Key::Comma}, false};
    case '.': return std::pair{KeyCode{Key::Period}, false};
    case '-': return std::pair{KeyCode{Key::Minus}, false};
    case '_': return std::pair{KeyCode{Key::Minus}, true};
    case '=': return std::pair{KeyCode{Key::Plus}, false};
    case '+': return std::pair{KeyCode{Key::Plus}, true};
    case '/': return std::pair{KeyCode{Key::Slash}, false};
    case '?': return std::pair{KeyCode{Key::Slash}, true};
    case ';': return std::pair{KeyCode{Key::Semicolon}, false};
    case ':': return std::pair{KeyCode{Key::Semicolon}, true};
    case '\'': return std::pair{KeyCode{Key::Apostrophe}, false};
    case '[': return std::pair{KeyCode{Key::LeftBracket}, false};
    case ']': return std::pair{KeyCode{Key::RightBracket}, false};
    case '\\': return std::pair{KeyCode{Key::Backslash}, false};
    default: return std::nullopt;
    }
}

/// The key's name without its SHIFT+ CTRL+ ALT+ prefixes, in any order; the modifier keys in the order written.
std::string_view withoutModifiers(std::string_view name, std::vector<KeyCode>* modifiers) {
    constexpr std::pair<std::string_view, KeyCode> kPrefixes[] = {
        {"SHIFT+", Key::Shift}, {"CTRL+", Key::Control}, {"ALT+", Key::Alt}};
    // Passes repeat until one strips nothing, which is what makes the order free. "ALT+SHIFT+A"
    // loses "ALT+" in the first pass and "SHIFT+" in the second, and leaves "A" with Alt, Shift
    // listed. The result is a view into the caller's text, which must outlive it.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, key] : kPrefixes) {
            if (name.starts_with(prefix)) {
                name.remove_prefix(prefix.size());
                // The parser passes null, as it only wants the bare name.
                if (modifiers) {
                    modifiers->push_back(key);
                }
                found = true;
            }
        }
    }
    return name;
}

/// The middle of a canvas unit, where the canvas is drawn in the window: the unit that the toolkit finds under it is
/// the one written, whatever the window's size.
MousePoint toWindow(std::int32_t x, std::int32_t y) {
    // A point on the unit's edge could fall to the neighbour through float rounding. Unit 10 is
    // sent as 10.5 and rounds down to 10 again.
    constexpr float kUnitCentre = 0.5f;
    return CanvasPointer::toWindow(static_cast<float>(x) + kUnitCentre, static_cast<float>(y) + kUnitCentre);
}

// Runs of spaces and tabs give no empty words. The words are views into the text passed in, and
// the "type" verb relies on that to find its place in the line.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it; the minimum turns "not found" into the end of the
        // text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

template <typename Number>
bool readNumber(std::string_view word, Number& out) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word has to be used up, so "12px" is refused, and so is "1.5" where an integer is
    // read. A value out of range reports an error as well.
    return error == std::errc() && end == word.data() + word.size();
}

// This tells "click OK" from "click 400 300" by the first word. A word such as "12a" is a name,
// since its number does not reach the end.
bool isElementName(std::string_view word) {
    std::int32_t dummy = 0;
    return !readNumber(word, dummy);
}

}  // namespace

PlayedScript parsePlayedInput(std::string_view text) {
    PlayedScript script;
    double last = 0;
    std::vector<KeyCode> held;  // by keydown, in the order pressed
    std::int32_t lineNumber = 0;
    // Drops the events read so far, so a script with an error has none to play. Each caller
    // returns straight afterwards, which keeps the message about the first bad line.
    const auto fail = [&](std::string_view what) {
        script.events.clear();
        script.error = "line " + std::to_string(lineNumber) + ": " + std::string(what);
    };
    while (!text.empty()) {
        ++lineNumber;
        // A last line without a newline runs to the end of the text. The second minimum below
        // keeps remove_prefix within the text in that case.
        const std::size_t newline = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(std::min(newline + 1, text.size()));
        // Files with CR LF line ends would otherwise carry the CR into the last word.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // The typed text runs to the end of the line, so "#" only starts a comment before it.
        const std::size_t hash = line.find('#');
        // Without a "#" the position is npos, and substr then takes the whole line.
        const std::vector<std::string_view> head = splitWords(line.substr(0, hash));
        // Blank lines and comment lines add no event but are counted, so messages give the line
        // number an editor shows.
        if (head.empty()) {
            continue;
        }
        PlayedEvent event;
        event.line = lineNumber;
        // from_chars also reads "inf" and "nan", and NaN would pass both comparisons with the last
        // time and zero, so finiteness is tested by itself.
        if (!readNumber(head[0], event.seconds) || !std::isfinite(event.seconds) || event.seconds < 0) {
            fail("\"" + std::string(head[0]) + "\" is not a time in seconds");
            return script;
        }
        // Equal times are allowed; such events play in the order of their lines.
        if (event.seconds < last) {
            fail("the time goes backwards");
            return script;
        }
        last = event.seconds;
        if (head.size() < 2) {
            fail("no event after the time");
            return script;
        }
        const std::string_view verb = head[1];
        std::vector<std::string_view> args(head.begin() + 2, head.end());
        // Fills the outputs from the arguments, all of which must be integers and exactly as many
        // as asked. A false ends in the shared "wrong arguments" message below.
        const auto numbers = [&](std::size_t count, std::initializer_list<std::int32_t*> outs) {
            if (args.size() != count) {
                return false;
            }
            std::size_t i = 0;
            for (std::int32_t* out : outs) {
                if (!readNumber(args[i++], *out)) {
                    return false;
                }
            }
            return true;
        };
        bool parsed = true;
        // A single number is no name, so "click 100" goes on to the next branch and fails there
        // for want of a second number.
        if (verb == "click" && args.size() == 1 && isElementName(args[0])) {
            event.kind = PlayedEvent::Kind::Click;
            event.element = args[0];
        } else if (verb == "click" || verb == "rclick" || verb == "dblclick") {
            event.kind = verb == "click"    ? PlayedEvent::Kind::Click
                         : verb == "rclick" ? PlayedEvent::Kind::RightClick
                                            : PlayedEvent::Kind::DoubleClick;
            parsed = numbers(2, {&event.x1, &event.y1});
        } else if (verb == "drag" || verb == "rdrag") {
            event.kind = verb == "drag" ? PlayedEvent::Kind::Drag : PlayedEvent::Kind::RightDrag;
            parsed = numbers(4, {&event.x1, &event.y1, &event.x2, &event.y2});
        } else if (verb == "wheel") {
            event.kind = PlayedEvent::Kind::Wheel;
            parsed = numbers(1, {&event.count});
        } else if (verb == "key") {
            event.kind = PlayedEvent::Kind::Key;
            parsed = args.size() == 1;
            if (parsed) {
                event.text = args[0];
                // The modifiers are stripped only for this check. The event keeps the full text,
                // and play() splits it again when it presses the keys.
                const std::string_view name = withoutModifiers(args[0], nullptr);
                if (!keyOfName(name)) {
                    fail("no key is named \"" + std::string(args[0]) + "\"");
                    return script;
                }
            }
        } else if (verb == "keydown" || verb == "keyup") {
            // A key held across the events between, as a hand holds Shift while the pointer moves.
            const bool down = verb == "keydown";
            event.kind = down ? PlayedEvent::Kind::KeyDown : PlayedEvent::Kind::KeyUp;
            parsed = args.size() == 1;
            if (parsed) {
                event.text = args[0];
                // No prefixes are stripped here: the whole word has to name one key, since one key
                // is held or let go.
                const std::optional<KeyCode> key = keyOfName(args[0]);
                if (!key) {
                    fail("no key is named \"" + std::string(args[0]) + "\"");
                    return script;
                }
                const auto found = std::ranges::find(held, *key);
                // One test covers both mistakes: a keydown of a held key (true and true) and a
                // keyup of a key that is not held (false and false).
                if (down == (found != held.end())) {
                    fail("\"" + std::string(args[0]) + (down ? "\" is held already" : "\" is not held"));
                    return script;
                }
                // push_back returns nothing and erase returns an iterator; the cast gives both
                // arms the same type.
                down ? held.push_back(*key) : void(held.erase(found));
            }
        } else if (verb == "type") {
            event.kind = PlayedEvent::Kind::Type;
            // The rest of the line after the verb and one space, up to a comment, keeping inner spaces.
            std::string_view rest = line.substr(0, hash);
            // The verb is a view into this line, so the pointers give its end. In "2 type ab  c"
            // the verb ends at offset 6, which leaves " ab  c", and "ab  c" once the separator is
            // gone.
            rest.remove_prefix(verb.data() + verb.size() - rest.data());
            if (!rest.empty()) {
                rest.remove_prefix(1);
            }
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
                rest.remove_suffix(1);
            }
            event.text = rest;
            parsed = !event.text.empty();
            // Checked here for each character, because play() dereferences keyOfCharacter without
            // testing it.
            for (const char c : event.text) {
                if (!keyOfCharacter(c)) {
                    fail(std::string("no key types '") + c + "'");
                    return script;
                }
            }
        } else if (verb == "hover" && args.size() == 1 && isElementName(args[0])) {
            event.kind = PlayedEvent::Kind::Hover;
            event.element = args[0];
        } else if (verb == "hover") {
            // A point of the game view, where no element is to be named.
            event.kind = PlayedEvent::Kind::Hover;
            parsed = numbers(2, {&event.x1, &event.y1});
        } else if (verb == "screenshot") {
            event.kind = PlayedEvent::Kind::Screenshot;
            // The file name is one word, so a path with spaces counts as wrong arguments.
            parsed = args.size() == 1;
            if (parsed) {
                event.text = args[0];
            }
        } else if (verb == "resize") {
            event.kind = PlayedEvent::Kind::Resize;
            parsed = numbers(2, {&event.x1, &event.y1});
        } else if (verb == "quit") {
            event.kind = PlayedEvent::Kind::Quit;
            parsed = args.empty();
        } else {
            fail("unknown event \"" + std::string(verb) + "\"");
            return script;
        }
        if (!parsed) {
            fail("wrong arguments for \"" + std::string(verb) + "\"");
            return script;
        }
        script.events.push_back(std::move(event));
    }
    return script;
}

PlayedInput::PlayedInput(PlayedScript script) : m_script(std::move(script)) {
    // A script that failed to parse becomes a failed run at once: the first advance() reports it.
    if (!m_script.error.empty()) {
        m_failure = m_script.error;
        m_next = m_script.events.size();
    }
}

PlayedInput::Status PlayedInput::advance(double seconds) {
    // A failure is final. Later calls return here and play nothing more.
    if (!m_failure.empty()) {
        return Status::Failed;
    }
    bool letGo = false;
    // A right drag in flight takes its next step before any due event is looked at.
    if (m_rightDrag) {
        if (!stepRightDrag()) {
            return Status::Running;  // what comes after waits until the button is let go
        }
        letGo = true;
    }
    // One call catches up on everything due. With events at 1.0, 1.5 and 3.0 seconds, a call at
    // 2.0 plays the first two.
    while (m_next < m_script.events.size() && m_script.events[m_next].seconds <= seconds) {
        // The next drag presses the button in a frame of its own, so that the view sees it let go in between:
        // pressed again in the frame of the release, the two drags would be one, and the pointer's jump from the
        // end of one to the start of the next would turn the camera too.
        if (letGo && m_script.events[m_next].kind == PlayedEvent::Kind::RightDrag) {
            break;
        }
        // The index moves on before the event is played, so no event is played twice.
        const PlayedEvent& event = m_script.events[m_next++];
        if (event.kind == PlayedEvent::Kind::Quit) {
            return Status::Quit;
        }
        if (!play(event)) {
            return Status::Failed;
        }
        // A right drag has just begun. Events due at the same moment wait until its button is up.
        if (m_rightDrag) {
            break;
        }
    }
    return Status::Running;
}

bool PlayedInput::stepRightDrag() {
    InputInterface& input = *InputInterface::i();
    const PlayedEvent& drag = *m_rightDrag;
    // Counts 1 to 8 for the moves, one a call; the ninth call releases the button. Multiplying
    // before dividing keeps the integer steps even: from 100 to 180 the first step is at 110 and
    // the eighth exactly at 180.
    if (++m_rightDragStep <= kDragSteps) {
        input.injectMouseMove(toWindow(drag.x1 + (drag.x2 - drag.x1) * m_rightDragStep / kDragSteps,
                                       drag.y1 + (drag.y2 - drag.y1) * m_rightDragStep / kDragSteps));
        return false;
    }
    input.injectKey(Key::RightMouse, KeyEventType::Up);
    // Ends the life of the event that `drag` refers to, so nothing may read it after this.
    m_rightDrag.reset();
    return true;
}

bool PlayedInput::play(const PlayedEvent& event) {
    InputInterface& input = *InputInterface::i();
    // Returns false, so that a case can report its message and fail in one statement.
    const auto failAt = [&](std::string what) {
        m_failure = "line " + std::to_string(event.line) + ": " + what;
        return false;
    };
    std::int32_t x = event.x1;
    std::int32_t y = event.y1;
    // A name is looked up when its event plays, not when the file is parsed, because the shown
    // screens and their layout can change during the run.
    if (!event.element.empty()) {
        const auto centre = elementCentre(event.element);
        if (!centre) {
            return failAt("no shown screen has an element named \"" + event.element + "\"");
        }
        std::tie(x, y) = *centre;
    }
    switch (event.kind) {
    case PlayedEvent::Kind::Click: input.injectClick(Key::LeftMouse, Key::LeftDouble, toWindow(x, y), false); break;
    case PlayedEvent::Kind::RightClick:
        input.injectClick(Key::RightMouse, Key::RightDouble, toWindow(x, y), false);
        break;
    case PlayedEvent::Kind::DoubleClick:
        // Two clicks at one point; the last argument marks the second as the double one.
        input.injectClick(Key::LeftMouse, Key::LeftDouble, toWindow(x, y), false);
        input.injectClick(Key::LeftMouse, Key::LeftDouble, toWindow(x, y), true);
        break;
    case PlayedEvent::Kind::Drag:
        // The pointer goes to the start first, so the press lands there. Unlike the right drag,
        // the whole movement is injected within this one call.
        input.injectMouseMove(toWindow(event.x1, event.y1));
        input.injectKey(Key::LeftMouse, KeyEventType::Down);
        // In steps, as a hand moves, so that the drag threshold is crossed on the way.
        for (int step = 1; step <= kDragSteps; ++step) {
            input.injectMouseMove(toWindow(event.x1 + (event.x2 - event.x1) * step / kDragSteps,
                                           event.y1 + (event.y2 - event.y1) * step / kDragSteps));
        }
        input.injectKey(Key::LeftMouse, KeyEventType::Up);
        break;
    case PlayedEvent::Kind::RightDrag:
        // The camera turns by what the pointer moves while it sees the button held at its own update, so the press,
        // each step and the release come in frames of their own, as a hand's would.
        input.injectMouseMove(toWindow(event.x1, event.y1));
        input.injectKey(Key::RightMouse, KeyEventType::Down);
        // The event is copied, and step 0 means that only the press has been sent. stepRightDrag()
        // goes on from here at the next call.
        m_rightDrag = event;
        m_rightDragStep = 0;
        break;
    case PlayedEvent::Kind::Wheel:
        // A count of -3 sends three WheelDown events, and 0 sends nothing.
        for (std::int32_t notch = 0; notch < std::abs(event.count); ++notch) {
            input.injectKey(event.count > 0 ? Key::WheelUp : Key::WheelDown, KeyEventType::Down);
        }
        break;
    case PlayedEvent::Kind::Key: {
        // A modifier that a keydown holds stays held.
        std::vector<KeyCode> modifiers;
        const std::string_view name = withoutModifiers(event.text, &modifiers);
        // The filtered list serves both the presses and the releases below. With Shift already
        // held, "SHIFT+A" presses and releases just A.
        std::erase_if(modifiers, [&](KeyCode modifier) { return std::ranges::find(m_held, modifier) != m_held.end(); });
        for (const KeyCode modifier : modifiers) {
            input.injectKey(modifier, KeyEventType::Down);
        }
        input.injectKeyPress(*keyOfName(name));
        // Let go in the reverse of the order pressed, so the modifiers nest around the key.
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
            input.injectKey(*modifier, KeyEventType::Up);
        }
        break;
    }
    case PlayedEvent::Kind::KeyDown: {
        const KeyCode key = *keyOfName(event.text);
        // Recorded so that Key and Type events know what is already down and do not release it.
        m_held.push_back(key);
        input.injectKey(key, KeyEventType::Down);
        break;
    }
    case PlayedEvent::Kind::KeyUp: {
        const KeyCode key = *keyOfName(event.text);
        std::erase(m_held, key);
        input.injectKey(key, KeyEventType::Up);
        break;
    }
    case PlayedEvent::Kind::Type:
        for (const char c : event.text) {
            const auto [key, needsShift] = *keyOfCharacter(c);
            // Shift is pressed around the character only when the character needs it and no
            // keydown holds it; releasing it here would otherwise end that hold early.
            const bool shifted = needsShift && std::ranges::find(m_held, KeyCode{Key::Shift}) == m_held.end();
            if (shifted) {
                input.injectKey(Key::Shift, KeyEventType::Down);
            }
            input.injectKeyPress(key);
            if (shifted) {
                input.injectKey(Key::Shift, KeyEventType::Up);
            }
        }
        break;
    case PlayedEvent::Kind::Hover: input.injectMouseMove(toWindow(x, y)); break;
    case PlayedEvent::Kind::Screenshot:
        // Without a writer set, a screenshot event fails the run.
        if (!m_screenshot || !m_screenshot(event.text)) {
            return failAt("the screenshot \"" + event.text + "\" could not be written");
        }
        break;
    case PlayedEvent::Kind::Resize:
        // Canvas points of later events are converted with the window's size at that time, so they
        // need no change after a resize.
        if (!WindowInterface::i()->resizeWindow(event.x1, event.y1)) {
            return failAt("the window cannot be " + std::to_string(event.x1) + " by " + std::to_string(event.y1) +
                          " pixels");
        }
        break;
    // advance() returns on Quit before calling play(), so this case only completes the switch.
    case PlayedEvent::Kind::Quit: break;
    }
    return true;
}

std::optional<std::pair<std::int32_t, std::int32_t>> PlayedInput::elementCentre(std::string_view name) const {
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager) {
        return std::nullopt;
    }
    const std::vector<UI::NewUIScreen*> screens = manager->activeScreens();
    // Walked from the back, where the top screen is, so the top screen wins when several have the
    // name.
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        if (UI::InterfaceElement* element = (*screen)->getElement(name)) {
            const UIBox box = element->getAbsoluteRect();
            // Halves are rounded down: a box at x 10 with width 101 gives 60.
            return std::pair{box.x + box.w / 2, box.y + box.h / 2};
        }
    }
    return std::nullopt;
}
