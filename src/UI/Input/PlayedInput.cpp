#include "UI/Input/PlayedInput.h"

// PENDING(UI): parsing the file, playing each event into the platform input, and resolving element names
PlayedScript parsePlayedInput(std::string_view text) {
    return {};
}

PlayedInput::PlayedInput(PlayedScript script) : m_script(std::move(script)) {}
PlayedInput::Status PlayedInput::advance(double seconds) {
    static_cast<void>(m_next);
    return Status::Running;
}
bool PlayedInput::play(const PlayedEvent& event) {
    return false;
}
std::optional<std::pair<std::int32_t, std::int32_t>> PlayedInput::elementCentre(std::string_view name) const {
    return std::nullopt;
}
