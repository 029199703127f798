#include "UI/Widgets/Movie.h"

#include "Sound/WebMVideoInterface.h"

namespace UI {

// PENDING(UI): reading the keys with the aspect correction, playing, the clock, fades, aborting, ending and drawing
// PENDING(Sound): decoding through the video player and the sound track through the sound manager
Movie::Movie(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
Movie::Movie(Scriptory& layout) {}
Movie::Movie(const Movie& other) : InterfaceElement(other) {}
Movie::~Movie() = default;
std::unique_ptr<InterfaceElement> Movie::clone() const {
    return std::make_unique<Movie>(*this);
}
void Movie::draw(UIPoint origin, const UIBox& clip) {}
void Movie::onUpdate(std::int32_t elapsedMs) {}
void Movie::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {}
void Movie::play(std::int32_t nis) {}
void Movie::stop() {
    static_cast<void>(m_texture), static_cast<void>(m_uLow), static_cast<void>(m_vLow), static_cast<void>(m_uHigh);
    static_cast<void>(m_vHigh), static_cast<void>(m_shownFrame), static_cast<void>(m_holdTime);
    static_cast<void>(m_maxHold), static_cast<void>(m_soundHandle), static_cast<void>(m_aborting);
    static_cast<void>(m_silent), static_cast<void>(m_otherSoundsOff), static_cast<void>(m_fadeByte);
    static_cast<void>(m_abortStart), static_cast<void>(m_nis);
}
std::int32_t Movie::getClock() {
    return m_clock;
}
Movie::EndCallback Movie::setEndCallback(EndCallback callback) {
    return std::exchange(m_endCallback, std::move(callback));
}
float Movie::timedFade(float seconds) {
    return 1;
}
void Movie::end() {}
void Movie::restoreOtherSounds() {}

}  // namespace UI
