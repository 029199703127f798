#pragma once

#include "UI/Widgets/NewTextInput.h"

#include <string>
#include <vector>

namespace UI {

/// A text input that addresses a message by a destination typed at its start, with completion: after the prefix,
/// as soon as exactly one destination matches what was typed, the typed part becomes a header made from headerFormat
/// (its one "%s" is the destination, substituted literally, never as a printf format). Enter finds the destination
/// of a completed header. Names compare ignoring case; lengths are in wide characters.
class DestinationTextInput : public NewTextInput {
public:
    /// The text input's keys, "prefix", "headerFormat", "terminator" (texts, maybe localised) and "destinations" (a
    /// list of names), which a screen may also set after loading; then its own hooks on the input's accept,
    /// other-key and any-key lists.
    explicit DestinationTextInput(Scriptory& layout);
    /// The text-input part only; its own fields start empty.
    DestinationTextInput(const DestinationTextInput& other);
    ~DestinationTextInput() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// These go to this class's lists, called after its own handling.
    ListenerId addAcceptListener(Listeners::Function listener) override;
    ListenerId addKeyListener(Listeners::Function listener) override;
    ListenerId addAnyKeyListener(Listeners::Function listener) override;

    void addDestination(std::u16string_view name) { m_destinations.emplace_back(name); }
    void clearDestinations() { m_destinations.clear(); }
    /// Found at the last Enter; -1 none.
    std::int32_t getDestinationIndex() const { return m_destinationIndex; }
    void setPrefix(std::u16string_view prefix) { m_prefix = prefix; }
    void setHeaderFormat(std::u16string_view format) { m_headerFormat = format; }
    void setTerminator(std::u16string_view terminator) { m_terminator = terminator; }

private:
    void readAddressing(Scriptory& layout);
    void hook();
    void onAccepted(std::uint8_t key, std::int32_t modifiers);
    void onOtherKey(std::uint8_t key, std::int32_t modifiers);
    void onAnyKey(std::uint8_t key, std::int32_t modifiers);

    std::u16string m_completion;  ///< what the last completion put in; empty when not completed
    std::vector<std::u16string> m_destinations;
    std::int32_t m_destinationIndex = -1;
    std::u16string m_prefix;
    std::u16string m_headerFormat;
    std::u16string m_terminator;
    Listeners m_ownAcceptListeners;
    Listeners m_ownKeyListeners;
    Listeners m_ownAnyKeyListeners;
};

}  // namespace UI
