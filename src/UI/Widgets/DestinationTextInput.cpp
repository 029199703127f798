/*
 * Turns a prefix and a partly typed name into a header, and on accept removes that header and
 * remembers the index of the destination. The three handlers hooked on the base input's lists
 * share m_completion: onOtherKey sets it, onAnyKey drops it once the cursor is inside the header,
 * and onAccepted consumes it or, when it is empty, parses the typed text instead. Each handler
 * calls this class's own listeners last, so they see the text and index already updated.
 */
#include "UI/Widgets/DestinationTextInput.h"

#include "Localizer/Localizer.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Scriptory/Scriptory.h"
#include "UI/UIScript.h"

#include <algorithm>

namespace UI {

namespace {

/// The text buffers of the completion: longer texts are cut.
constexpr std::size_t kTextCapacity = 260;
/// The length of the one "%s" of the header format.
constexpr std::int32_t kPlaceholderLength = 2;

bool equalNoCase(std::u16string_view a, std::u16string_view b) {
    // The sizes must be compared first: std::equal takes its length from a alone and would read
    // past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return NewTextInput::letterCase(x, false) == NewTextInput::letterCase(y, false);
           });
}

bool startsWithNoCase(std::u16string_view text, std::u16string_view start) {
    return text.size() >= start.size() && equalNoCase(text.substr(0, start.size()), start);
}

std::u16string cut(std::u16string text) {
    if (text.size() > kTextCapacity - 1)
        text.resize(kTextCapacity - 1);
    return text;
}

std::int32_t length(std::u16string_view text) {
    return static_cast<std::int32_t>(text.size());
}

}  // namespace

DestinationTextInput::DestinationTextInput(Scriptory& layout) : NewTextInput(layout) {
    readAddressing(layout);
    hook();
}

void DestinationTextInput::readAddressing(Scriptory& layout) {
    // Texts may be localised ("$" and a number); a header's "%s" stays for the destination.
    const auto readText = [&](std::string_view key, std::u16string& out) {
        // A key that is missing leaves the member as it was.
        if (std::string text; layout.GetString(key, text, kTextCapacity - 1))
            out = Localizer::ConvertLocIDToLocalized(text);
    };
    readText("prefix", m_prefix);
    readText("headerFormat", m_headerFormat);
    readText("terminator", m_terminator);
    // The three texts are read before this, because Enter makes the nested table the one that
    // Entries and GetString work on while names lives.
    if (const auto names = layout.Enter("destinations"))
        for (const Scriptory::Entry& entry : layout.Entries())
            if (std::string name; entry.type == LuaType::String && layout.GetString(entry.key, name, kTextCapacity - 1))
                addDestination(Localizer::ConvertLocIDToLocalized(name));
}

DestinationTextInput::DestinationTextInput(const DestinationTextInput& other) : NewTextInput(other) {
    // The hooks capture this, so a copy has to add its own rather than rely on those of the other
    // input.
    hook();
}

DestinationTextInput::~DestinationTextInput() = default;

std::unique_ptr<InterfaceElement> DestinationTextInput::clone() const {
    // Goes through the copy constructor, so the clone has no prefix, header format, terminator or
    // destinations until they are set on it.
    return std::make_unique<DestinationTextInput>(*this);
}

void DestinationTextInput::hook() {
    // On the input's own lists, so that this class's listeners hear of a key only after it has been handled here.
    m_acceptListeners.add(
        [this](InterfaceElement*, std::uint8_t key, std::int32_t modifiers) { onAccepted(key, modifiers); });
    m_otherKeyListeners.add(
        [this](InterfaceElement*, std::uint8_t key, std::int32_t modifiers) { onOtherKey(key, modifiers); });
    m_anyKeyListeners.add(
        [this](InterfaceElement*, std::uint8_t key, std::int32_t modifiers) { onAnyKey(key, modifiers); });
}

ListenerId DestinationTextInput::addAcceptListener(Listeners::Function listener) {
    return m_ownAcceptListeners.add(std::move(listener));
}
ListenerId DestinationTextInput::addKeyListener(Listeners::Function listener) {
    return m_ownKeyListeners.add(std::move(listener));
}
ListenerId DestinationTextInput::addAnyKeyListener(Listeners::Function listener) {
    return m_ownAnyKeyListeners.add(std::move(listener));
}

void DestinationTextInput::onOtherKey(std::uint8_t key, std::int32_t modifiers) {
    const std::u16string& text = realText();
    // At least one character must follow the prefix, and the cursor must be at the end, so that
    // editing in the middle of a text is not overwritten by a completion.
    if (m_prefix.size() < text.size() && startsWithNoCase(text, m_prefix) && cursor() == length(text)) {
        const std::u16string_view typed = std::u16string_view(text).substr(m_prefix.size());
        std::int32_t matches = 0;
        const std::u16string* match = nullptr;
        // With "Anna" and "Anton" in the list, "an" matches both and nothing happens, while "ann"
        // leaves only "Anna" and completes. A name that is listed twice counts as two matches and
        // so does not complete.
        for (const std::u16string& destination : m_destinations)
            if (startsWithNoCase(destination, typed)) {
                ++matches;
                match = &destination;
            }
        if (matches == 1) {
            const std::u16string destination = *match;
            setText(cut(formatDataText(m_headerFormat, destination)), true);
            moveCursorToEnd();
            // Holds the spelling of the list, whatever case was typed.
            m_completion = destination;
        }
    }
    m_ownKeyListeners(this, key, modifiers);
}

void DestinationTextInput::onAnyKey(std::uint8_t key, std::int32_t modifiers) {
    // Length of the finished header: the format "To %s: " has 7 characters and "Anna" 4, so 7 + 4
    // - 2 = 9, the length of "To Anna: ". A cursor below 9 is inside the header.
    const std::int32_t headerEnd = length(m_headerFormat) + length(m_completion) - kPlaceholderLength;
    if (!m_completion.empty() && cursor() < headerEnd) {
        const std::u16string marked = realText();
        const std::u16string plain = cut(FontSystem::makeNotFancy(PrintText(marked)));
        // Keeps the cursor's distance from the end of the text: at 8 of 20 characters, with 14
        // left in the plain text, it goes to 2, still 12 from the end.
        std::int32_t at = cursor() + length(plain) - length(marked);
        if (at < 1)
            at = 0;
        setText(plain, true);
        setCursor(at);
        // With the completion forgotten the text is ordinary again, and onAccepted will parse it
        // by prefix and terminator.
        m_completion.clear();
    }
    m_ownAnyKeyListeners(this, key, modifiers);
}

void DestinationTextInput::onAccepted(std::uint8_t key, std::int32_t modifiers) {
    m_destinationIndex = -1;
    // A copy, because the views cut from it below are handed to setText, which changes the input's
    // own text.
    const std::u16string text = realText();
    if (!m_completion.empty()) {
        const auto found = std::ranges::find_if(
            m_destinations, [&](const std::u16string& destination) { return equalNoCase(destination, m_completion); });
        // The list may have changed since the completion. If the name is gone, the text stays
        // whole and the index stays -1.
        if (found != m_destinations.end()) {
            m_destinationIndex = static_cast<std::int32_t>(found - m_destinations.begin());
            // The header is removed by its length, without comparing its characters; a text no
            // longer than the header leaves an empty message.
            const auto headerLength = static_cast<std::size_t>(
                std::max(0, length(m_completion) + length(m_headerFormat) - kPlaceholderLength));
            setText(headerLength < text.size() ? std::u16string_view(text).substr(headerLength) : std::u16string_view{},
                    true);
        }
        m_completion.clear();
    } else if (startsWithNoCase(text, m_prefix)) {
        const std::u16string_view rest = std::u16string_view(text).substr(m_prefix.size());
        std::size_t longest = 0;
        for (std::size_t i = 0; i < m_destinations.size(); ++i) {
            const std::u16string& destination = m_destinations[i];
            // The longest name wins. With prefix "/w ", a space as terminator and the names "Ann"
            // and "Ann Lee", "/w ann lee hi" fits both, "Ann Lee" is taken and "hi" remains. The
            // index is tested as well because longest starts at 0, which would otherwise shut out
            // an empty name. Of equal names the first is kept.
            if (destination.size() <= longest && m_destinationIndex != -1)
                continue;
            if (startsWithNoCase(rest, destination) &&
                startsWithNoCase(rest.substr(destination.size()), m_terminator)) {
                m_destinationIndex = static_cast<std::int32_t>(i);
                longest = destination.size();
            }
        }
        if (m_destinationIndex != -1)
            setText(rest.substr(longest + m_terminator.size()), true);
    }
    m_ownAcceptListeners(this, key, modifiers);
}

}  // namespace UI
